/*
 * Turns a publisher's stored site account into a logon address and loads it in an embedded
 * browser. The first show decides which publisher the user works with and opens the site at once;
 * later openings come from the button or from picking a publisher, and all of them run through
 * btn_openClick. That method reads the account, lets OrderSiteUrl build the address and hands it
 * to the view. The view's page depends on the profile, so the two are destroyed in a fixed order.
 */
#include "outbound/site/ordersitescreen.h"

#include "bases/docscreen/lookupwiring.h"
#include "bases/pattern/lookupfield.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "outbound/importgrid.h"
#include "platform/middleware/query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace dx {

QUrl OrderSiteUrl(const Settings& s, const QString& ordId, const QString& ordPw) {
    if (s.orderSiteHost.trimmed().isEmpty()) return {};
    QUrl url;
    // Plain http needs the exact word, in upper or lower case; a blank or misspelled setting ends
    // up as https.
    url.setScheme(s.orderSiteScheme.trimmed().compare(u"http", Qt::CaseInsensitive) == 0 ? QStringLiteral("http")
                                                                                          : QStringLiteral("https"));
    url.setAuthority(s.orderSiteHost.trimmed());
    // The setting names a host (and port) only: an account or a path in it is refused.
    if (!url.isValid() || !url.userInfo().isEmpty() || url.host().isEmpty()) return {};
    // Without an ID the password is ignored and the home page is returned, so a publisher with no
    // site account still gets a usable page.
    if (ordId.trimmed().isEmpty()) {
        url.setPath(QStringLiteral("/"));
        return url;
    }
    url.setPath(QStringLiteral("/logon.php"));
    // Values go in fully encoded, so that "+", "&", "=" and "%" of a password arrive as typed.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(ordId.trimmed())));
    // The password is not trimmed, unlike the ID, because spaces may belong to it. As an example,
    // "a+b&c" travels as "a%2Bb%26c".
    query.addQueryItem(QStringLiteral("passwd"), QString::fromLatin1(QUrl::toPercentEncoding(ordPw)));
    url.setQuery(query);
    return url;
}

TPBP0050F::TPBP0050F(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PBP0050F"));
    setWindowTitle(QStringLiteral("오더피아 홈페이지"));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(new QLabel(QStringLiteral("출판사"), bar));
    edt_pub_name = new pattern::LookupField(bar);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    edt_pub_name->setMinimumWidth(220);
    docbase::WirePublisherLookup(edt_pub_name);
    barLayout->addWidget(edt_pub_name);
    btn_open = outbound::ToolButton(bar, "btn_open", QStringLiteral("열기"));
    btn_close = outbound::ToolButton(bar, "btn_close", QStringLiteral("닫기"));
    barLayout->addStretch();

    // A profile without a storage name is off the record: it keeps everything in memory.
    profile = new QWebEngineProfile(this);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The page is a child of the view, so deleting the view in the destructor deletes the page
    // too, while the profile still exists.
    WebBrowser1->setPage(new QWebEnginePage(profile, WebBrowser1));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(WebBrowser1, 1);

    connect(btn_open, &QToolButton::clicked, this, Guard([this] { btn_openClick(); }));
    connect(edt_pub_name, &pattern::LookupField::picked, this, Guard([this] { btn_openClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
}

TPBP0050F::~TPBP0050F() {
    // The page must go before the profile it was made with.
    delete WebBrowser1;
}

QString TPBP0050F::v_pub_code() const {
    return edt_pub_name->code();
}

// Show events can come again after the screen was hidden, so m_shown keeps a later one from
// resetting the publisher and reloading the page. A login with LoginDistYn "Y" starts with an
// empty, editable field and therefore the home page; other logins are fixed to their own
// publisher.
void TPBP0050F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    if (LoginDistYn == u"Y") {
        edt_pub_name->setCodeAndText({}, {});
    } else {
        edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
        edt_pub_name->setEnabled(false);
    }
    Guarded([this] { btn_openClick(); });
}

// A locked field holds the login's own code and needs no recheck. With no code, no DMF or no
// matching row, id and pw stay empty and OrderSiteUrl falls back to the home page.
void TPBP0050F::btn_openClick() {
    if (edt_pub_name->isEnabled()) edt_pub_name->recheck();
    QString id, pw;
    if (!v_pub_code().isEmpty() && DMF) {
        mw::Query q(&DMF->Request1);
        q.setSql(QStringLiteral("SELECT ORD_ID, dx_pub_ord_pw(PUB_CODE) AS ORD_PW FROM DX_PUB_MST WHERE PUB_CODE = :PUB_CODE"));
        q.addParam(QStringLiteral("PUB_CODE"), v_pub_code());
        q.open();
        if (!q.isEmpty()) {
            q.first();
            id = q.fieldByName(QStringLiteral("ORD_ID")).asString();
            pw = q.fieldByName(QStringLiteral("ORD_PW")).asString();
        }
    }
    const QUrl url = OrderSiteUrl(AppSettings(), id, pw);
    // An empty address means that the site setting is blank or was refused; the blank page then
    // replaces whatever was shown before.
    WebBrowser1->setUrl(url.isEmpty() ? QUrl(QStringLiteral("about:blank")) : url);
}

DX_REGISTER_SCREEN(TPBP0050F)

} // namespace dx
