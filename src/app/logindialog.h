#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dx {
namespace mw {
class Connection;
}

// Fields whose input turns into capitals as it is typed.
void MakeUpperCaseInput(QLineEdit* edit);

// The login dialog. Accepted after a successful login (the session then runs as the user's own
// role and the session state is filled), rejected when the user gives up.
class TFLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFLogin(mw::Connection& db, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // user ID
    QLineEdit* Edit2 = nullptr; // password
    QPushButton* btn_ok = nullptr;
    QPushButton* btn_cancel = nullptr;

    void Login_check();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btn_okClick();

    mw::Connection& m_db;
};

} // namespace dx
