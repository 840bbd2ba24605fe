#pragma once
// The month's publisher bills: the list, the bill run, the re-work of one bill, one publisher's
// bill and the delete guarded by the deletion password. A bill is edited in TPDP0021F
// (billeditdialog.h).
#include "bases/pattern/listscreen.h"
#include "billing/billprint.h"
#include "billing/billrules.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;

namespace dx {

namespace grid {
class Grid;
}
class TCalendarMonth;

class TPDP0020F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0020F(QWidget* parent = nullptr);

    TCalendarMonth* dtm_fdate;
    QLineEdit* edt_cust_name;
    QComboBox* cmb_rate;
    QToolButton* btn_bach;
    QToolButton* btn_preview;
    QToolButton* btn_image;
    QToolButton* btn_imageAll;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* C1;
    QAction* N2;
    QAction* N4;
    QAction* N3;

    void btn_bachClick();
    void btn_deleteClick();
    void ReworkClick(billing::Rework kind);
    void N3Click();
    void btn_previewClick();
    void btn_printClick() override;
    void btn_allClick() override;
    void btn_imageClick();
    void btn_imageAllClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override { return QStringLiteral("PUB_CODE"); }
    pattern::TEditDialog* CreateDialog() override;
    QWidget* FirstCriterion() const override;
    bool MemberKeyDown(QKeyEvent* event) override;
    void UpdateButtonsMember() override;

private:
    // The print-out's key of the current row, or of a row of the list.
    billing::BillKey KeyOfCurrentRow() const;
    QList<billing::BillKey> AllKeys();
    void PrintOrPreview(bool preview);
    // Runs a bill procedure inside the working pop-up; its answer, "OK" or the message.
    QString RunProcedure(const mw::SqlRequest& call);
    // A run replaces the month's bills with their hand edits: where some were edited, the user is
    // asked first, with their number; false when the answer is No.
    bool ConfirmRunOverEdits(const QString& month);
    // The month's run in steps of a block of publishers, under the progress bar; "OK" or the
    // message. Committed whole or rolled back whole.
    QString RunInSteps(const QString& month);
    void SearchAndGoTo(const QString& pubCode);
};

} // namespace dx
