#pragma once
// The slip copy: one confirmed slip copied to any number of other partners of its publisher, all
// copies in one transaction. The dialog stays open for another run and hands nothing back.
#include "outbound/slips/slips.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace dx {

class TPBP0032F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0032F(QWidget* owner);

    QLineEdit *edt_header_id, *edt_pub_name, *edt_src_cust, *edt_tot_qty, *edt_tot_amt;
    QDateEdit* edt_trx_date;
    QLineEdit* edt_cust_name;
    QToolButton *btn_find, *btn_alldel, *btn_save, *btn_close;
    QTableWidget* gr_cust;
    QLabel* lbl_count;

    // Loads the slip of ShareKey and shows the dialog modally; always Rejected.
    int prg_run();
    void LoadSource(const QString& headerId);
    void SearchPartner();
    void AddTarget(const QString& code, const QString& name);
    void DeleteCurrent();
    void DeleteAll();
    void Save();
    QStringList targets() const;
    const std::optional<outbound::CopySource>& source() const { return m_source; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCount();
    std::optional<outbound::CopySource> m_source;
    QString m_lastName;
};

} // namespace dx
