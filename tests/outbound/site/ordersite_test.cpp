// The ordering-site page offscreen against a loopback HTTP server of the test's own: the home
// page for a staff member without a publisher, the logon page with the publisher's account in
// the query, and nothing of it written to disk.
#include "../fixture.h"
#include "support/session.h"

#include "core/settings.h"
#include "outbound/site/ordersitescreen.h"

#include <QDir>
#include <QDirIterator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace ofx;

// In the checked build: the browser engine's own library frees some of its objects through a
// pointer of another size, which AddressSanitizer reports as a type mismatch of new and delete.
// That check alone is off in this program; every other one stays.
extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace {

// Before the application exists: the browser's sandbox cannot run as root in a container, and
// everything the browser might keep goes into a folder of the test's own.
QString& home() {
    static QString h;
    return h;
}
const bool prepared = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    home() = QDir::tempPath() + QStringLiteral("/dorvex-site-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(home());
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(v, home().toUtf8());
    return true;
}();

// Answers every request with a small page and remembers the request targets.
class Site : public QTcpServer {
public:
    QStringList targets;
    Site() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray head = s->readAll();
                    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
                    if (first.size() >= 2 && first[1] != "/favicon.ico") targets << QString::fromLatin1(first[1]);
                    const QByteArray body = "<html><body>site</body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
};

class OrderSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prepared);
        previous = dx::SetPopupResponder([](const dx::PopupRequest&) { return dx::PopupAnswer{dx::mrOk, {}}; });
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        dx::Settings s;
        s.orderSiteHost = QStringLiteral("127.0.0.1:%1").arg(site.serverPort());
        s.orderSiteScheme = QStringLiteral("http");
        dx::SetAppSettings(s);
        dx::mw::Query q(&dm.Request1);
        q.setSql(QStringLiteral("SELECT dx_pub_ord_pw_set('001002', :PW)"));
        q.addParam(QStringLiteral("PW"), password);
        q.open();
        dxtest::superExec("UPDATE dx_pub_mst SET ord_id = 'hb-site' WHERE pub_code = '001002'");
    }
    void TearDown() override {
        delete screen;
        dxtest::superExec("UPDATE dx_pub_mst SET ord_id = NULL, ord_pw = NULL WHERE pub_code = '001002'");
        dx::SetAppSettings({});
        dx::SetPopupResponder(previous);
        dx::DMF = nullptr;
        dx::ClearSession();
    }
    // Waits for the server to have seen n requests.
    void waitFor(int n) {
        for (int i = 0; i < 300 && site.targets.size() < n; ++i) QTest::qWait(100);
        ASSERT_GE(site.targets.size(), n);
        QTest::qWait(200);
    }

    const QString password = QStringLiteral("p&w=1+x %");
    Site site;
    dx::TDMF dm;
    dx::TPBP0050F* screen = nullptr;
    dx::PopupResponder previous;
};

} // namespace

TEST(OrderSiteUrl, HttpsUnlessTheSettingSaysHttpAndOnlyAHost) {
    dx::Settings s;
    EXPECT_TRUE(dx::OrderSiteUrl(s, "id", "pw").isEmpty());
    s.orderSiteHost = QStringLiteral("www.example.com");
    EXPECT_EQ(dx::OrderSiteUrl(s, " ", "pw").toString(), u"https://www.example.com/");
    s.orderSiteScheme = QStringLiteral("ftp");
    EXPECT_EQ(dx::OrderSiteUrl(s, "", "").scheme(), u"https");
    s.orderSiteScheme = QStringLiteral("HTTP");
    EXPECT_EQ(dx::OrderSiteUrl(s, "a+b", "1&2").toString(QUrl::FullyEncoded),
              u"http://www.example.com/logon.php?id=a%2Bb&passwd=1%262");
    s.orderSiteHost = QStringLiteral("user:pw@www.example.com");
    EXPECT_TRUE(dx::OrderSiteUrl(s, "", "").isEmpty());
}

TEST_F(OrderSite, AStaffMemberSeesTheHomePageThenThePublishersLogonAndNothingReachesTheDisk) {
    screen = new dx::TPBP0050F;
    screen->resize(900, 600);
    screen->show();
    EXPECT_TRUE(screen->profile->isOffTheRecord());
    waitFor(1);
    EXPECT_EQ(site.targets.first(), u"/");

    screen->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    screen->btn_openClick();
    waitFor(2);
    const QUrl logon(QStringLiteral("http://h") + site.targets.last());
    EXPECT_EQ(logon.path(), u"/logon.php");
    const QUrlQuery q(logon);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), u"hb-site");
    EXPECT_EQ(q.queryItemValue(QStringLiteral("passwd"), QUrl::FullyDecoded), password);

    // A name that is no publisher clears the field: the home page again.
    screen->edt_pub_name->setText(QStringLiteral("없는출판사"));
    screen->btn_openClick();
    waitFor(3);
    EXPECT_EQ(site.targets.last(), u"/");
    EXPECT_TRUE(screen->v_pub_code().isEmpty());

    delete screen;
    screen = nullptr;
    QTest::qWait(500);
    QStringList holding;
    for (QDirIterator it(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray content = f.readAll();
            if (content.contains("hb-site") || content.contains("logon.php")) holding << f.fileName();
        }
    }
    EXPECT_TRUE(holding.isEmpty()) << holding.join(u' ').toStdString();
    QDir(home()).removeRecursively();
}
