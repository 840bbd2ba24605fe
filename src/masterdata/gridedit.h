#pragma once
// A list screen whose grid is edited in place in one column: the rates by partner and by book
// and the new-book quantities. "저장" writes the rows whose value differs from the value as read,
// one upsert each in one transaction; the pop-up's bulk change writes one value into every listed
// row; the rate screens add a copy through a server procedure. Writes and re-reads always take
// the keys of the search that filled the grid, never criteria changed since.
#include "bases/pattern/listscreen.h"
#include "core/workingpopup.h"

class QAction;
class QMenu;

namespace dx {

class TGridEditScreen : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TGridEditScreen(QWidget* parent = nullptr);

    QMenu* PopupMenu1;
    QAction* N1; // bulk change
    QAction* N2; // copy (rate screens only)

    void btn_postClick() override;
    void N1Click();
    void N2Click();

    // What the last search was run for (the publisher and the subject: partner, book or class).
    QString searchedPub() const { return m_searchedPub; }
    QString searchedSubject() const { return m_searchedSubject; }

protected:
    // ---- what a member states ----
    virtual QString EditedField() const = 0;
    virtual QString OldField() const = 0;
    // The write of the current row of qr_main01 with the value.
    virtual mw::SqlRequest RowWrite(const QVariant& value) const = 0;
    // The search for the publisher and subject (and the criteria's optional filter).
    virtual mw::SqlRequest SearchFor(const QString& pubCode, const QString& subject) const = 0;
    // The subject as the criteria now hold it (re-checked first when its field has the focus);
    // empty: BeforeSearch shows SubjectMissingText and focuses SubjectField.
    virtual QString CurrentSubject() = 0;
    virtual QString SubjectMissingText() const = 0;
    virtual QWidget* SubjectField() const = 0;
    struct Bulk {
        QString caption, prompt, outOfRange;
        double max = 0;
    };
    virtual Bulk BulkTexts() const = 0;
    // The copy: none on the quantities screen.
    struct Copy {
        QString missingSubject, caption, prompt, same;
        QString (*ask)(const QString& name) = nullptr;
        pattern::FindRequest (*lookup)(const QString& pubCode, const QString& typed) = nullptr;
        mw::SqlRequest (*call)(const QString& pubCode, const QString& target, const QString& source,
                                    const QString& empNo) = nullptr;
    };
    virtual std::optional<Copy> CopyTexts() const { return std::nullopt; }

    // ---- the base's hooks ----
    void BuildSearch(mw::SqlRequest& sql) override;
    bool BeforeSearch() override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
    void UpdateButtonsMember() override;
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    bool WriteCell(int row, const QString& field, const QVariant& value);
    // The statements in one transaction under the working pop-up; a failure closes the pop-up
    // before it says so.
    bool Write(const QList<mw::SqlRequest>& statements, WorkingPopup& working);
    // Runs the last search again (its keys, not the criteria's).
    void SearchAgain();

    QString m_searchedPub;
    QString m_searchedSubject;
    mw::SqlRequest m_lastSearch;
    bool m_again = false;
};

} // namespace dx
