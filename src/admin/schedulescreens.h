#pragma once
// The development schedule: every executable menu entry with its schedule row (developer, dates,
// manual), the dialog that edits the row and uploads the entry's user manual into the file store,
// and the order-scan dialog of the partner firm's scanned orders.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace dx {

class TPDEPTF : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDEPTF(QWidget* parent = nullptr);

    QLineEdit* edt_name;
    QComboBox* cmb_menu_mst;
    void EditClick();
    void btn_allClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

class TDEPT_REGF : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TDEPT_REGF(QWidget* owner);

    QLineEdit* edt_dept_name;
    QLineEdit* edt_old_prg_name;
    QLineEdit* edt_sche_date;
    QLineEdit* edt_dept_date;
    QLineEdit* edt_comp_date;
    QPlainTextEdit* edt_comments;
    QLineEdit* edt_filename;
    QToolButton* btn_file;
    QToolButton* btn_cancel; // "파일전송"
    QProgressBar* pgb;

    void btn_cancelClick();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_DEPT_MST"); }
    QString KeyNames() const override { return QStringLiteral("MENU_TAG"); }
    QString SavedKey() const override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool ClosesWhateverSaved() const override { return true; }
    bool MemberKeyDown(QKeyEvent* event) override;
};

class TDEPT_IMAGEF : public QDialog {
    Q_OBJECT
public:
    explicit TDEPT_IMAGEF(QWidget* owner);

    QLineEdit* edt_ord_no;
    QLineEdit* edt_ord_gubun;
    QToolButton* Button1;
    QLabel* Image1;
    QToolButton* btn_post;
    QToolButton* btn_canc;

    int prg_run(bool modal);
    void Button1Click();
};

} // namespace dx
