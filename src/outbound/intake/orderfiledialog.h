#pragma once
// The order file reader: loads the ordering site's order file ("I") or a one-partner order
// workbook (any other ShareMode) into the staging tables.
#include <QDialog>

class QAction;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0061F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0061F(QWidget* owner = nullptr);

    QString v_pub_code;
    QString v_pub_name;
    QString v_cust_code;

    QAction* btn_post = nullptr;
    QAction* btn_canc = nullptr;
    QFrame* pn_cust = nullptr;
    QDateEdit* dtm_date = nullptr;
    QLineEdit* edt_cust_name = nullptr;
    QToolButton* btn_cust = nullptr;
    QLineEdit* edt_filename = nullptr;
    QToolButton* btn_file = nullptr;
    QLabel* la_gub = nullptr;

    // Splits ShareKey into publisher code and name, sets the mode from ShareMode and shows the
    // dialog modally. mrOk: ShareKey holds the order date.
    int prg_run();

    bool textMode() const { return m_textMode; }
    void btn_postClick();
    void chooseFile();
    void custLookup();
    void custRecheck();
    // The text reader and the workbook reader; they set SaveErrYn.
    void OrderPia();
    void ExcelUpload();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(bool text);
    void runStaging(bool sheet);

    bool m_textMode = true;
    bool m_custEdited = false;
};

} // namespace dx
