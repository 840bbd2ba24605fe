#pragma once
// Common codes: the code types ("대분류", those of TYPE_GUB '1') in the master grid and the codes
// of the current type ("소분류") in the detail grid, which follows the master half a second after
// the last move. Insert, edit and delete act on the grid that has the focus; the one dialog
// TPAP0041F works in four modes: "1" new type, "2" edit type, "3" new code, "4" edit code.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTimer;

namespace dx {

class TPAP0040F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0040F(QWidget* parent = nullptr);
    ~TPAP0040F() override;

    QLineEdit* edt_name;
    QLineEdit* edt_code;
    grid::Grid* gr_main02;
    QTimer* Timer1;
    grid::GridView* detailView() const { return m_detailView; }
    pattern::PatternDataset& qr_main02() const { return *m_detail; }
    bool detailActive() const { return m_detailActive; }

    void LoadDetail(); // act_qury20 for the current type
    void InsertClick();
    void EditClick();
    void DeleteClick();
    void ExcelClick();
    void btn_allClick() override;
    // Moves the focus into the detail grid (as a click on it does).
    void EnterDetail();
    void EnterMaster();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    QWidget* FirstCriterion() const override;
    void UpdateButtonsMember() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RunCodeDialog(const QString& mode, const QString& key);
    QString CurrentType() const;

    grid::GridView* m_detailView;
    std::unique_ptr<pattern::PatternDataset> m_detail;
    bool m_detailActive = false;
    bool m_exporting = false;
};

class TPAP0041F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0041F(QWidget* owner);

    QWidget* pnl_edit01;
    QWidget* pnl_edit02;
    QLineEdit* edt_type_code;
    QLineEdit* edt_type_Name;
    QLineEdit* edt_lookup_code;
    QLineEdit* edt_lookup_name;
    QCheckBox* chk_use_yn;
    QSpinBox* edt_sort1;

    // prg_run in one of the four modes (ShareMode "1" to "4" on the way in; left as it was).
    int Run();
    QString codeMode() const { return m_codeMode; }

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override;
    QString KeyNames() const override;
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    bool DuplicateCheck() override;
    bool ClosesWhateverSaved() const override { return true; }

private:
    bool typeMode() const { return m_codeMode == u"1" || m_codeMode == u"2"; }
    QString m_codeMode;
};

} // namespace dx
