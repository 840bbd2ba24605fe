#pragma once
// The statement print run: confirmed slips of the logistics warehouse by date and filters, the
// lines of the slip under the cursor, statements printed for the current slip, every unprinted
// slip or the ticked ones (the last two queued per user), the statement and inspection steps of
// the slips, their notes, distribution class, delivery class and date, and the line edits.
#include "platform/middleware/query.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QIdentityProxyModel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx::pattern {
class LookupField;
}

namespace dx {

class TPBP0070F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP0070F(QWidget* parent = nullptr);

    // The three order imports, by button: 0 "주문등록", 1 "벨코주문", 2 "엑셀주문".
    enum Import { ImportOrders = 0, ImportBelko = 1, ImportWorkbook = 2 };

    QWidget* ToolBar1;
    QToolButton *btn_open, *btn_edit, *btn_delete, *btn_excel, *btn_print, *btn_print_all, *btn_print_sel,
        *btn_upload, *btn_belko, *btn_excelUpload, *btn_prtsetup, *btn_EnaAll, *btn_close;
    QWidget* pnl_view;
    QDateEdit *dtm_fdate, *dtm_tdate;
    QCheckBox *chk_deli, *chk_jip_yn, *chk_update;
    QWidget* pn_pub_name;
    pattern::LookupField *edt_pub_name, *edt_cust_name, *edt_book_Name;
    QLineEdit* edt_TRX_NUM;
    QComboBox *cmb_sal_type, *cmb_out_type, *cmb_end_yn, *cmb_ord_type, *cmb_deli_gubun, *cmb_store_gb;
    grid::Grid *gr_main01, *gr_main02;
    QMenu *PopupMenu1, *PopupMenu2;
    QAction *N1, *a1, *N2;                     // statement cancel, statement confirm, inspection cancel
    QAction *T1, *N7, *N3, *N4, *N5, *N6, *N8; // line edits
    QTimer* Timer1;

    mw::Query qr_main01, qr_main02;
    int prt_idx = -1;
    int Write_cnt = 0;
    QString v_slip_msg, v_slip_msg2;
    bool qty_update = false;
    QString v_line_num;

    grid::GridView* view01() const;
    grid::GridView* view02() const;
    int mode() const { return _mode; }
    bool searched() const { return Search_chk; }

    void btn_openClick();
    void OpenSlipList();
    void OpenSlipLines();
    void btn_printClick();
    void PrintRun(bool selectedOnly);
    void SetStatement(const QString& jipYn); // a1 "Y", N1 "N"
    void CancelInspection();                 // N2
    void InspectCurrent();                   // double-click on 검수
    void ShowPublisherInfo();                // double-click on 출판사
    void ShowPartnerInfo();                  // double-click on 거래처명
    void btn_editClick();
    void btn_excelClick();
    void btn_EnaAllClick();
    void btn_prtsetupClick();
    void EditSlipLine(QChar action);
    void ChangeSlipBook(const QString& mode);
    // A cell of the slip list typed or ticked by the user; false leaves the cell as it was.
    bool CellTyped(int row, const QString& field, const QVariant& value);
    void ToggleTick(int row);
    // The search again, after an order import saved slips.
    void ImportSaved();
    // Opens the order import of the button (ImportOrders, ImportBelko, ImportWorkbook), held to the
    // user's own publisher unless the user distributes for several; searches again after a save.
    void OpenImport(int which);

    // Where the statements go: the chosen printer by default (tests write PDF files).
    std::function<void(const QString& headerId, int writeCnt)> printSlip;
    // The print dialog when no statement printer is found: the index chosen, nothing on cancel.
    std::function<std::optional<int>()> choosePrinter;
    // The pauses of a queued run (tests make them instant).
    std::function<void(int ms)> pause;
    // Runs an import dialog by class name, held to heldPub: its modal result (tests answer it).
    std::function<int(const QString& className, const QString& heldPub)> runImport;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildCriteria();
    void buildGrids();
    void buildMenus();
    void wireLookups();
    void setMode(int mode);
    void UpdateButtons();
    bool allowed(const QToolButton* b) const;
    bool chooseStatementPrinter();
    void printOne(const QString& headerId, int writeCnt);
    QString current(const char* field) const;
    QString currentLine(const char* field) const;
    void takeTotals(double qty, double amt, double vat);
    void setRowValues(const QStringList& fields, const QVariantList& values);
    void setClassEditing(bool on);

    int _mode = 0;
    bool Search_chk = false;
    bool m_shown = false;
    bool m_directLines = false;
    QIdentityProxyModel* m_list = nullptr; // the slip list's model under the view's own proxies
};

} // namespace dx
