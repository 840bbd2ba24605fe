#pragma once
// The inspection's slip lookup: confirmed slips of the logistics warehouse by date range,
// publisher and partner name; Enter on a row hands its slip barcode back.
#include "platform/middleware/sqlrequest.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx::grid {
class GridView;
}

namespace dx {

namespace outbound {
class RowsModel;
}

// The lookup's search: dates "YYYYMMDD", pubCode empty for every publisher of the group.
mw::SqlRequest SlipLookupSql(const QString& fromDate, const QString& toDate, const QString& grpCode,
                                  const QString& pubCode, const QString& custName);

class TPBP0134F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0134F(QWidget* owner);

    QDateEdit* edt_fdate;
    QDateEdit* edt_tdate;
    QLineEdit* edt_pub_name;
    QToolButton* btn_pub;
    QLineEdit* edt_cust_name;
    QToolButton* btn_open;
    QToolButton* btn_close;
    grid::GridView* view;

    // mrOk with the 18-character slip barcode in ShareKey, else mrCancel.
    int prg_run();
    void Search();
    void Take();
    void PickPublisher();
    void ResolvePublisher();
    QString pubCode() const { return pubCode_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    outbound::RowsModel* model_;
    QString pubCode_;
    QString pubName_;
    bool searched_ = false;
};

} // namespace dx
