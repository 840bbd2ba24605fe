#pragma once
// The book of a new distribution ("도서선택"): ShareKey holds the publisher on entry and
// GOOD_CODE^class^base rate^list price^stock on OK.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dx {
namespace pattern {
class LookupField;
}

class TPBP0191F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0191F(QWidget* owner);

    pattern::LookupField* edt_book_name; // "도서명"
    QLineEdit* edt_price;                // "정가"
    QLineEdit* edt_qty;                  // "재고수량"
    QLineEdit* edt_out_rate;             // "기본출고율"
    QComboBox* cmb_new_gub;              // "신간구분"
    QPushButton* btn_post;
    QPushButton* btn_canc;

    int prg_run();
    void btn_postClick();
    // The date the book is planned for (the workstation's today).
    QDate planDate() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_pubCode;
};

} // namespace dx
