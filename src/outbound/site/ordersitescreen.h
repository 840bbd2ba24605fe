#pragma once
// The ordering site inside the program, logged on with the chosen publisher's site account, in
// an embedded browser whose profile keeps nothing: no history, cache, cookies or other storage
// reaches the disk, so the logon address with the password is nowhere kept.
#include <QUrl>
#include <QWidget>

class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

namespace dx {
struct Settings;
namespace pattern {
class LookupField;
}

// The site's home page, or its logon page with the account when the ID is not blank; the
// scheme is https unless the settings say http. Empty when no site is configured.
QUrl OrderSiteUrl(const Settings& settings, const QString& ordId, const QString& ordPw);

class TPBP0050F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP0050F(QWidget* parent = nullptr);
    ~TPBP0050F() override;

    QToolButton *btn_open, *btn_close;
    pattern::LookupField* edt_pub_name; // 출판사
    QWebEngineView* WebBrowser1;
    QWebEngineProfile* profile;

    QString v_pub_code() const;
    void btn_openClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};

} // namespace dx
