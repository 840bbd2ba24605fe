#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dx {
namespace mw {
class Connection;
}

// The logged-in user's password change. The old password is proved by a login of its own as the
// user's role; the new one reaches the server only as a verifier.
class TPASWORDF : public QDialog {
    Q_OBJECT
public:
    explicit TPASWORDF(mw::Connection& db, QWidget* parent = nullptr);

    QPushButton* btn_post = nullptr;
    QPushButton* btn_canc = nullptr;
    QLineEdit* edt_username = nullptr;
    QLineEdit* edt_description = nullptr;
    QLineEdit* edt_password = nullptr;
    QLineEdit* edt_newpassword = nullptr;
    QLineEdit* edt_comppassword = nullptr;

    void btn_postClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    mw::Connection& m_db;
};

} // namespace dx
