#pragma once
// Ties an unmatched orderer of a staged order to a trading partner (ORDERPIA_MATCH_PRS).
#include <QDialog>

class QAction;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0062F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0062F(QWidget* owner = nullptr);

    QString v_pub_code;
    QString v_ord_date;
    QString v_order_code;
    QString v_order_name;
    QString v_cust_code;

    QLineEdit* edt_order_code = nullptr;
    QLineEdit* edt_order_name = nullptr;
    QLineEdit* edt_cust_name = nullptr;
    QToolButton* btn_cust = nullptr;
    QLineEdit* edt_comments = nullptr;
    QAction* btn_post = nullptr;
    QAction* btn_canc = nullptr;

    // ShareKey = PUB_CODE^ORD_DATE^ORDER_CODE^ORDER_NAME; mrOk leaves CUST_CODE^CUST_NAME in it.
    int prg_run();
    // The same with the order's key given as it is (an imported code may hold a caret).
    int prg_run(const QString& pubCode, const QString& ordDate, const QString& orderCode, const QString& orderName);
    void btn_postClick();
    void custLookup();
    void custRecheck();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_custEdited = false;
};

} // namespace dx
