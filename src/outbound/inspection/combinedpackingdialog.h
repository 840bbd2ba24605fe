#pragma once
// Combined packing: inspected parcel slips of one publisher packed in one box with a master slip,
// recorded in one transaction, then the labels of every slip of the box.
#include <QDialog>
#include <QVariantList>

class QLineEdit;
class QSpinBox;
class QToolButton;

namespace dx::grid {
class GridView;
}

namespace dx {

namespace outbound {
class RowsModel;
}

class TPBP0132F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0132F(QWidget* owner);

    QLineEdit* edt_order;     // "주문번호": the master slip
    QLineEdit* edt_pub_name;  // read-only
    QLineEdit* edt_cust_name; // read-only
    QSpinBox* edt_box1;
    QSpinBox* edt_box2;
    QSpinBox* edt_box3;
    QSpinBox* edt_box4;
    QLineEdit* edt_include; // "귀속주문번호"
    grid::GridView* view;
    QToolButton* btn_del_all;
    QToolButton* btn_save;
    QToolButton* btn_close;

    int prg_run();
    void ResetPacking();
    void MasterEntered();
    void ean_chk();
    void DeleteCurrent();
    void DeleteAll();
    void Save();
    int includedCount() const;
    QString masterHeaderId() const { return headerId_; }
    int printerIndex() const { return printer_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CheckOrderNoEntered();
    bool Chk_record(const QString& headerId);
    bool packed(const QString& include, const QString& order = {}) const;
    void Focus_change();
    void refuseInclude(const QString& message);

    outbound::RowsModel* model_;
    QString headerId_, pubCode_, custCode_;
    int printer_ = -1;
};

} // namespace dx
