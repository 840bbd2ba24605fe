#pragma once
// The ordering site's order intake: a wizard of four pages that turns one staged order of a
// publisher and order date into a confirmed outbound slip. P01 lists the staged orders (loaded
// through the order file reader, orderers tied to partners through the matching dialog), P02
// starts the server's book matching, P03 matches the remaining lines by hand, P04 sets the
// rates and classes and registers the slip.
// Each page is built and run in a file of its own (intakeorderspage.cpp: P01,
// intakematchpages.cpp: P02 and P03, intakeslippage.cpp: P04); intakescreen.cpp holds the frame.
#include "platform/middleware/query.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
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

class TPBP0060F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP0060F(QWidget* parent = nullptr);

    QString v_pub_code() const;
    int link_cnt = 0;

    QWidget* ToolBar1;
    QToolButton *btn_open, *btn_close;
    QStackedWidget* NB;
    QWidget *P01, *P02, *P03, *P04;
    // P01
    pattern::LookupField* edt_pub_name;
    QDateEdit* dtm_fdate;
    QCheckBox* chk_sale;
    QDateEdit* dtm_sale_date;
    QToolButton *btn_orderpia, *btn_excel, *btn_process;
    QLabel* LinkLabel1;
    QTimer* Timer2;
    grid::Grid* gr_main01;
    QMenu* PopupMenu1;
    QAction* N1;
    // P02
    QLabel *la_cust, *la_data;
    QToolButton *btn_prev2, *btn_next;
    // P03
    grid::Grid *gr_main02, *gr_main03;
    QLineEdit *edt_bookname, *edt_barcode;
    QToolButton *btn_name_find, *btn_bar_find, *btn_sel, *btn_none, *btn_prev3, *btn_next3;
    // P04
    QComboBox *cmb_out_type, *cmb_sal_type, *cmb_sel_type;
    QLineEdit *edt_comments, *edt_cust_name;
    grid::Grid* gr_Main04;
    QMenu* PopupMenu2;
    QAction* N2;
    QToolButton *btn_del, *btn_canc, *btn_comp;

    mw::Query qr_main01, qr_main02, qr_main03, qr_main04;

    grid::GridView* view01() const;
    grid::GridView* view02() const;
    grid::GridView* view03() const;
    grid::GridView* view04() const;

    void btn_openClick();
    void LoadFile(bool orderSite);
    void N1Click();
    void btn_processClick();
    void btn_nextClick();
    void BarcodeSearch();
    void TitleSearch();
    void btn_selClick();
    void btn_noneClick();
    void ShowSlipLines();
    void N2Click();
    void btn_delClick();
    void btn_cancClick();
    void btn_compClick();
    // A rate typed into the slip grid's current line.
    void SetLineRate(double rate);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildOrdersPage();
    QWidget* buildOrderPage();
    QWidget* buildMatchPage();
    QWidget* buildSlipPage();
    void wireLookup();
    void matchRowChanged();
    void enableMatchNext();
    bool recheckPublisher();
    bool allowed(QToolButton* b) const;
    void showPage(QWidget* page);
    void Timer2Timer();

    bool m_shown = false;
    QString m_manualFile;
};

} // namespace dx
