#pragma once
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace dx {

// Shows a long message in large type and waits for "확  인". Set msg_strS, then call prg_run.
class TERRMSGF : public QDialog {
    Q_OBJECT
public:
    explicit TERRMSGF(QWidget* parent = nullptr);

    void prg_run();

    QString msg_strS; // the message; each CR, LF or CR LF starts a new line
    QPlainTextEdit* cx_msg = nullptr;
    QPushButton* btn_conf = nullptr;
};

} // namespace dx
