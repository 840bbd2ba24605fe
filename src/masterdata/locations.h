#pragma once
// Warehouse locations of the user's business group: the location master with its rack classes and
// text labels (TPAP0150F / TPAP0151F, DX_LOC_MST) and the location-number list with its barcode
// labels (TPAP0230F / TPAP0231F, DX_LOC_TEMP).
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

#include <QLineEdit>
#include <functional>

class QComboBox;
class QMenu;

namespace dx {

class FormReport;
class TFLocation3;

namespace locations {

inline const QString locTable = QStringLiteral("DX_LOC_MST");
inline const QString tempTable = QStringLiteral("DX_LOC_TEMP");
inline const QString locKeys = QStringLiteral("GRP_CODE^LOC_CODE");

inline const QString needLocCode = QStringLiteral(" 위치번호를 입력하세요.!!");
inline const QString needLocGub = QStringLiteral(" 랙구분을 선택하세요.!!");
inline const QString knownLocCode = QStringLiteral(" 이미등록된 위치번호입니다. 확인바랍니다");
inline const QString inStock = QStringLiteral("  재고정보에 로케이션정보가  존재합니다. 삭제할수 없습니다");
inline const QString askPrintAllText = QStringLiteral("조회된 모든 위치번호를 출력하시겠습니까?");
inline const QString askPrintAllBarcodes = QStringLiteral("조회된 모든 데이타를 바코드 출력하시겠습니까?");
inline const QString printDone = QStringLiteral(" 인쇄작업을 완료하였습니다 ");
// After a label that failed: the printer's error, then how far the run came.
inline const QString printStopped = QStringLiteral(" %1 건 중 %2 건을 출력하였습니다");

mw::SqlRequest MasterSearchSql(const QString& grpCode, const QString& locCode);
mw::SqlRequest TempSearchSql(const QString& grpCode, const QString& locCode);
mw::SqlRequest LoadSql(const QString& table, const QString& grpCode, const QString& locCode);
mw::SqlRequest CountSql(const QString& table, const QString& grpCode, const QString& locCode);
QList<pattern::DeleteGuard> MasterDeleteGuards(const QString& locCode);

// The barcode label of one location: its code under the symbol; a short code (7 characters or
// fewer) gets its symbol moved right, to 20 form units (96 to the inch) from the band's left edge.
void FillBarcodeLabel(TFLocation3& form, const QString& locCode);
inline constexpr double shortCodeBarcodeLeftMm = 20 * 25.4 / 96;

// Where a finished label goes: the form's own printer unless a test or a preview replaces it.
// Throws when the label cannot be printed.
using LabelSink = std::function<void(const FormReport& report)>;
void SetLabelSink(LabelSink sink);
void PrintLabel(const FormReport& report);

} // namespace locations

class TLocationList : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TLocationList(QWidget* parent);
    QLineEdit* edt_loc_code;

protected:
    QStringList KeyFields() const override;
    QString LocateField() const override;
    bool CanInsert() override { return true; }
    QString InsertKey() const override { return QStringLiteral("xxx"); }
    QWidget* FirstCriterion() const override;
    // The trimmed LOC_CODE of every row, in list order.
    QStringList ListedCodes() const;
};

class TPAP0150F : public TLocationList {
    Q_OBJECT
public:
    explicit TPAP0150F(QWidget* parent = nullptr);
    int prt_idx = -1;
    void btn_printClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override { return locations::locTable; }
    QList<pattern::DeleteGuard> DeleteGuards() const override;
    void FormShowMember() override;
};

class TPAP0230F : public TLocationList {
    Q_OBJECT
public:
    explicit TPAP0230F(QWidget* parent = nullptr);
    QMenu* PopupMenu1;
    QAction* mi_print_all;
    void btn_printClick() override;
    // Prints a label of every listed location number; the number printed.
    int PrintAll();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override { return locations::tempTable; }
};

class TPAP0151F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0151F(QWidget* owner);
    QLineEdit* edt_loc_code;
    QComboBox* cmb_loc_gub;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return QStringLiteral("로케이션 등록"); }
    QString EditCaption() const override { return QStringLiteral("로케이션 수정"); }
    QString Table() const override { return locations::locTable; }
    QString KeyNames() const override { return locations::locKeys; }
    QString SavedKey() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    bool DuplicateCheck() override;
    void BeforePost() override;
    bool ClosesWhateverSaved() const override { return true; }
};

class TPAP0231F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0231F(QWidget* owner);
    QLineEdit* edt_loc_code;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return QStringLiteral("위치번호 등록"); }
    QString EditCaption() const override { return QStringLiteral("위치번호 수정"); }
    QString Table() const override { return locations::tempTable; }
    QString KeyNames() const override { return locations::locKeys; }
    QString SavedKey() const override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override { return edt_loc_code; }
    QList<pattern::CheckStep> Checks() const override;
    bool DuplicateCheck() override;
    void BeforePost() override;
    bool ClosesWhateverSaved() const override { return true; }
};

} // namespace dx
