#pragma once
// A slip's note, receiver, partner, distribution class and outbound kind, edited from the
// statement print run and saved through the server.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace dx::pattern {
class LookupField;
}

namespace dx {

class TPBP0071F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0071F(QWidget* owner);

    QToolButton *btn_post, *btn_canc;
    pattern::LookupField* edt_cust_name;
    QComboBox *cmb_sal_type, *cmb_out_type;
    QLineEdit *edt_comments, *edt_delivery_name, *edt_delivery_tel, *edt_delivery_hp, *edt_delivery_addr,
        *edt_delivery_Post;
    QToolButton *btn_address, *btn_pub, *btn_name;

    // ShareKey in: HEADER_ID; out on OK: the eleven fields the list takes, joined by "^".
    int prg_run();
    void Load(const QString& headerId);
    void PickPartner();
    void PartnerAddress();
    void PublisherAddress();
    void EarlierReceiver();
    void btn_postClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString headerId_, pubCode_;
};

} // namespace dx
