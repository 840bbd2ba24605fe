#pragma once
// The header dialog of a document family: a new header (its number and HEADER_ID from the server,
// in the transaction of the insert) or the editable columns of an existing one. An edit writes
// only those columns, so a confirmation or totals written meanwhile stay as they are. The date
// with its today button, the publisher, the warehouse class and the note are laid out here; a
// member adds its own rows between the warehouse class and the note (or after it), its checks,
// its defaults and what a new header starts with.
#include "bases/docscreen/doclogic.h"
#include "bases/pattern/editdialog.h"

#include <QPair>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace dx::docbase {

// What a family's dialog is, besides its own fields.
struct HeaderDialogKind {
    QString kind;             // "IB": the two letters of the number series that lead HEADER_ID
    QString table;            // "PO_RCV_HDR"
    QString dateColumn;       // "TRX_DATE"
    QString numColumn;        // "RCV_NUM"
    const char* dateObject;   // "edt_trx_date"
    QString dateCaption;      // "입고일자"
    QString inGbCaption;      // "입고창고"
    QString title, insertCaption, editCaption;
    bool loadLiveOnly = true; // the load by key skips cancelled headers
    // The columns an edit writes besides the keys (MOD_EMP and MOD_DATE come with them).
    QStringList editable;
    // Names joined from other tables by the member's joins ("B.BIND_NAME"): shown, never written
    // (PUB_NAME comes with them).
    QStringList joined;
    // What a new header starts with besides COMP_YN = CANCEL_YN = 'N' and CRE_EMP.
    QStringList flagsNo;                       // more 'N' flags ("TAX_YN")
    QList<QPair<QString, QString>> flagValues; // flags of another value ("BILL_YN" = "Y")
    QStringList zeros = {QStringLiteral("TOT_QTY"), QStringLiteral("TOT_AMT")};
};

class THeaderDialog : public pattern::TEditDialog {
    Q_OBJECT
public:
    THeaderDialog(QWidget* owner, HeaderDialogKind kind);

    QLabel* lbl_date;
    QDateEdit* edt_date;
    QToolButton* btn_today;
    pattern::LookupField* edt_pub_name;
    QComboBox* cmb_in_gb;
    QLineEdit* edt_comments = nullptr;

    const HeaderDialogKind& kind() const { return m_kind; }
    // The columns an edit writes besides the keys.
    QStringList EditableColumns() const;
    // The header's date as the server stores it ("yyyyMMdd").
    QString DateText() const;

protected:
    // The member's rows, in the order they are added: a caption and its editor, the note row (the
    // member places it; a member without rows of its own calls it at once), a widget over the
    // whole width.
    template <class W>
    W* AddRow(const QString& caption, W* editor) {
        addEditorRow(caption, editor, 2);
        return editor;
    }
    void AddEditorRow(const QString& caption, QWidget* editor, int span) { addEditorRow(caption, editor, span); }
    void AddNoteRow();
    void AddWideRow(QWidget* widget);
    QGridLayout* grid() const { return m_grid; }
    int nextRow() const { return m_row; }
    void skipRow() { ++m_row; }

    // The member's part of the load: joins of the names in kind().joined, and their binds.
    virtual void AddLoadJoins(mw::SqlRequest& r) const { Q_UNUSED(r); }
    // True when the closing refuses a header of this key (publisher, date, warehouse class).
    virtual bool DateClosedFor(const DocKey& key) const = 0;
    // Checks between the closing and the publisher (a question about the date), and after them.
    virtual QList<pattern::CheckStep> DateChecks() const { return {}; }
    virtual QList<pattern::CheckStep> MemberChecks() const { return {}; }
    // A new header's values beyond the publisher and warehouse class the list gave.
    virtual void MemberDefaults(pattern::PatternDataset& d) { Q_UNUSED(d); }
    // The member's editors by mode, after the date, publisher and warehouse class.
    virtual void MemberEditors() {}
    // The editor a new header starts in once the publisher is known.
    virtual QWidget* FirstAfterPublisher() const;
    // A new header's values drawn at the save, after its number (the date is DateText()).
    virtual void NewHeaderValues(pattern::PatternDataset& d) { Q_UNUSED(d); }

    bool publisherGiven() const { return m_pubGiven; }

    mw::SqlRequest LoadSql(const QString& shareKey) const final;
    QString InsertCaption() const final { return m_kind.insertCaption; }
    QString EditCaption() const final { return m_kind.editCaption; }
    QString Table() const final { return m_kind.table; }
    QString KeyNames() const final;
    QString SavedKey() const final;
    QStringList DisplayOnlyFields() const final;
    void InsertDefaults() final;
    void PrepareEditors() final;
    QWidget* FirstEditor() const final;
    QList<pattern::CheckStep> Checks() const final;
    void BeforePost() final;
    bool SaveInTransaction() const final { return true; }

private:
    void addEditorRow(const QString& caption, QWidget* editor, int span);

    HeaderDialogKind m_kind;
    QGridLayout* m_grid;
    int m_row = 0;
    bool m_pubGiven = false;
};

} // namespace dx::docbase
