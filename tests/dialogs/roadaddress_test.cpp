/*
 * Follows an address search from the typed keyword through request, XML answer and grid to the
 * caller's fields. The fixture replaces the fetcher and the pop-up responder, so a test sets body,
 * failure or the input box's answer, runs the search and reads back requests, pop-ups and
 * ShareKey. A chosen row comes out of the dialog as postcode, ^ and road address in ShareKey.
 * Settings, fetcher and responder are shared by the whole program and are put back after each
 * fixture test. The last tests go over HTTP to a local stub, to cover what the replaced fetcher
 * skips.
 */
#include "core/common.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/roadaddress.h"
#include "platform/grid/grid.h"

#include "support/onmodal.h"

#include <QLineEdit>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace dx;
using dxtest::onModal;

namespace {

// The service's answer as it comes: header, then one element per address.
QByteArray answerXml(int totalCount, const QList<JusoRow>& rows, const QByteArray& extra = {}) {
    // The count is passed apart from the rows, so that a test can make the two disagree. Texts go
    // in unescaped: a row must hold no < or &. extra lands after the common block and before the
    // first address.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results>\n  <common>\n"
                     "    <errorMessage>정상</errorMessage>\n    <countPerPage>100</countPerPage>\n"
                     "    <totalCount>" +
                     QByteArray::number(totalCount) +
                     "</totalCount>\n    <errorCode>0</errorCode>\n    <currentPage>1</currentPage>\n"
                     "  </common>\n" +
                     extra;
    for (const JusoRow& r : rows) {
        xml += "  <juso>\n";
        // A null text leaves its element out, whereas an empty one would write an empty element.
        if (!r.roadAddr.isNull()) xml += "    <roadAddr>" + r.roadAddr.toUtf8() + "</roadAddr>\n";
        if (!r.jibunAddr.isNull()) xml += "    <jibunAddr>" + r.jibunAddr.toUtf8() + "</jibunAddr>\n";
        if (!r.zipNo.isNull()) xml += "    <zipNo>" + r.zipNo.toUtf8() + "</zipNo>\n";
        if (!r.detBdNmList.isNull()) xml += "    <detBdNmList>" + r.detBdNmList.toUtf8() + "</detBdNmList>\n";
        xml += "  </juso>\n";
    }
    return xml + "</results>\n";
}

const JusoRow sinsa{QStringLiteral("06035"), QStringLiteral("서울특별시 강남구 가로수길 5"),
                    QStringLiteral("서울특별시 강남구 신사동 536-9"), QStringLiteral("신사빌딩")};
const JusoRow nonhyeon{QStringLiteral("06120"), QStringLiteral("서울특별시 강남구 강남대로 470"),
                       QStringLiteral("서울특별시 강남구 논현동 200"), QString()};

QList<QStringList> gridRows(grid::GridView* v) {
    QList<QStringList> out;
    for (int r = 0; r < v->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < v->columnCount(); ++c)
            cells << v->rawValue(r, c).toString();
        out << cells;
    }
    return out;
}

// Must keep the grid's column order, since gridRows reads cells from column 0 up. A null text
// compares equal to an empty one in Qt, so a missing element matches an empty cell.
QStringList cellsOf(const JusoRow& r) {
    return {r.zipNo, r.roadAddr, r.jibunAddr, r.detBdNmList};
}

// Settings, fetcher and pop-up answers of one test; restored afterwards.
class AddressSearch : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AppSettings();
        Settings s = saved_;
        s.addressHost = QStringLiteral("juso.test.invalid");
        // Holds +, / and =, which the tests expect to see percent-encoded in the query.
        s.addressKey = QStringLiteral("KEY+of/the=operator");
        SetAppSettings(s);
        // The request is noted before the failure is thrown, so failed tries are counted as well.
        // body and failure are read at the time of the call, so a test can change them between
        // searches.
        previousFetcher_ = SetAddressFetcher([this](const QNetworkRequest& request) {
            requests.push_back(request);
            if (!failure.empty()) throw std::runtime_error(failure);
            return body;
        });
        previousResponder_ = SetPopupResponder([this](const PopupRequest& r) {
            popups.push_back(r);
            if (r.routine == PopupRoutine::InputBoxEx) return PopupAnswer{inputResult, inputText};
            return PopupAnswer{mrOk, {}};
        });
        ShareKey = QStringLiteral("before");
    }
    // Both lambdas hold this, so they must be taken out of the program before the fixture is
    // destroyed.
    void TearDown() override {
        SetAddressFetcher(previousFetcher_);
        SetPopupResponder(previousResponder_);
        SetAppSettings(saved_);
    }

    QStringList messages() const {
        QStringList out;
        for (const PopupRequest& p : popups)
            if (p.routine == PopupRoutine::ShowMsgBox) out << p.message;
        return out;
    }

    QByteArray body;
    std::string failure;
    int inputResult = mrOk;
    QString inputText;
    std::vector<QNetworkRequest> requests;
    std::vector<PopupRequest> popups;

private:
    Settings saved_;
    AddressFetcher previousFetcher_;
    PopupResponder previousResponder_;
};

} // namespace

TEST(CleanKeyword, RemovesMarkupAndSqlWords) {
    struct Case {
        QString typed, sent;
    };
    // The words are removed whatever their case and even inside other words, which is why Oregon
    // comes out as egon. Blanks around a removed word stay, so the four words before 강남대로 leave
    // four blanks. Of the last row's characters none is taken.
    const Case cases[] = {
        {QStringLiteral("/[%=><]\\+!@#$^&*()-?.,;:\""), QString()},
        {QStringLiteral("신사동 OR 논현동"), QStringLiteral("신사동  논현동")},
        {QStringLiteral("Oregon"), QStringLiteral("egon")},
        {QStringLiteral("테헤란로 123-45, 2층"), QStringLiteral("테헤란로 12345 2층")},
        // Words go one after another: taking out OR makes a SELECT that goes next.
        {QStringLiteral("SELorECT 가로수길"), QStringLiteral(" 가로수길")},
        {QStringLiteral("union drop Truncate exec 강남대로"), QStringLiteral("    강남대로")},
        {QStringLiteral("  세종로  ~_'`{}|"), QStringLiteral("  세종로  ~_'`{}|")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanKeyword(c.typed), c.sent) << c.typed.toStdString();
}

TEST(BuildAddressRequest, QueryInOrderEncodedFromUtf8) {
    struct Case {
        QString host;
        QString url; // the request without its query
    };
    // A host without a scheme gets https, while a given http stays. Blanks around it, a closing
    // slash and a path of its own are dropped; a port is kept.
    const Case cases[] = {
        {QStringLiteral("juso.test.invalid"),
         QStringLiteral("https://juso.test.invalid/addrlink/addrLinkApi.do")},
        {QStringLiteral(" juso.test.invalid:8443/ "),
         QStringLiteral("https://juso.test.invalid:8443/addrlink/addrLinkApi.do")},
        {QStringLiteral("http://127.0.0.1:8080/"),
         QStringLiteral("http://127.0.0.1:8080/addrlink/addrLinkApi.do")},
        {QStringLiteral("HTTPS://juso.test.invalid/other/path"),
         QStringLiteral("https://juso.test.invalid/addrlink/addrLinkApi.do")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const QNetworkRequest r =
            BuildAddressRequest(c.host, QStringLiteral("신사 동-1"), QStringLiteral("K+y/=1"));
        // The keyword is cleaned on the way into the request: 신사 동-1 loses its hyphen, so the
        // encoded text ends in 1 straight after %99. The + of the key must become %2B, since
        // servers commonly read a bare + in a query as a blank.
        EXPECT_EQ(QString::fromLatin1(r.url().toEncoded()),
                  c.url +
                      QStringLiteral("?currentPage=1&countPerPage=100&keyword=%EC%8B%A0%EC%82%AC%20%EB%8F%991"
                                     "&confmKey=K%2By%2F%3D1"));
        EXPECT_EQ(r.rawHeader("Referer"), c.url.toLatin1());
        EXPECT_EQ(r.header(QNetworkRequest::ContentTypeHeader).toByteArray(), "application/json");
        EXPECT_EQ(r.transferTimeout(), AddressTimeoutMs);
    }
    // Refused are an empty or blank host, a scheme such as ftp, a host with user name and
    // password, and a scheme with no host behind it.
    for (const QString& host :
         {QString(), QStringLiteral("  "), QStringLiteral("ftp://juso.test.invalid"),
          QStringLiteral("https://user:pw@juso.test.invalid"), QStringLiteral("https://")})
        EXPECT_THROW(BuildAddressRequest(host, QStringLiteral("a"), QStringLiteral("k")), std::runtime_error)
            << host.toStdString();
}

TEST_F(AddressSearch, AnswerFillsTheGrid) {
    struct Case {
        const char* name;
        QByteArray xml;
        QList<QStringList> rows;
    };
    const QByteArray errorAnswer =
        "<results><common><errorMessage>승인되지 않은 KEY 입니다.</errorMessage><errorCode>E0001</errorCode>"
        "<totalCount>0</totalCount></common></results>";
    // The count decides whether rows are read: with 0 or no count at all, an address in the answer
    // is ignored. The count comes from the first common block. An address nested in an unknown
    // element isn't taken either, so 99999 must not reach the grid.
    const Case cases[] = {
        {"two addresses, one without building names",
         answerXml(2, {sinsa, nonhyeon}),
         {cellsOf(sinsa), cellsOf(nonhyeon)}},
        {"no hits", answerXml(0, {}), {}},
        {"rows only when the count says so", answerXml(0, {sinsa}), {}},
        {"an error instead of addresses", errorAnswer, {}},
        {"no count", "<results><juso><zipNo>06035</zipNo></juso></results>", {}},
        {"only the first common counts",
         "<results><common><totalCount>1</totalCount></common><common><totalCount>0</totalCount></common>"
         "<juso><zipNo>06035</zipNo></juso></results>",
         {{"06035", "", "", ""}}},
        {"unknown elements are passed over",
         answerXml(1, {sinsa}, "  <notice><juso><zipNo>99999</zipNo></juso></notice>\n"),
         {cellsOf(sinsa)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = c.xml;
        // A new dialog per case, so rows of the case before can't pass for new ones. SearchAddress
        // is called directly, without the modal prg_run.
        TFJUSO dialog;
        dialog.SearchAddress(QStringLiteral("강남"));
        EXPECT_EQ(gridRows(dialog.gr_main01TableView1), c.rows);
        EXPECT_EQ(dialog.gr_main01TableView1->focusedRow(), c.rows.isEmpty() ? -1 : 0);
    }
}

TEST_F(AddressSearch, BadAnswerOrFailedRequestShowsItsMessageAndNoDialog) {
    struct Case {
        const char* name;
        QByteArray xml;
        std::string failure;
        QString message; // empty: any message
    };
    // The page number is converted as well as the count: with a count of 1 and an empty
    // currentPage the whole answer is refused. A bad answer and a failed request take the same way
    // out, one message and no dialog.
    const Case cases[] = {
        {"not XML", "<html><body>Service Unavailable", {}, {}},
        {"empty answer", "", {}, {}},
        {"count not a number",
         "<results><common><totalCount>many</totalCount></common></results>",
         {},
         QStringLiteral("'many' is not a valid integer value")},
        {"page not a number",
         "<results><common><totalCount>1</totalCount><currentPage/></common></results>",
         {},
         QStringLiteral("'' is not a valid integer value")},
        {"request failed", {}, "Connection refused", QStringLiteral("Connection refused")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = c.xml;
        failure = c.failure;
        popups.clear();
        QLineEdit zip(QStringLiteral("old zip")), addr(QStringLiteral("old address"));
        inputText = QStringLiteral("신사동");
        // A dialog that showed up would hang here; it must not.
        EXPECT_FALSE(RunAddressSearch(nullptr, &zip, &addr, nullptr));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_FALSE(messages().front().isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages().front(), c.message);
        }
        EXPECT_EQ(zip.text(), u"old zip");
        EXPECT_EQ(addr.text(), u"old address");
        EXPECT_EQ(ShareKey, u"before");
    }
}

TEST_F(AddressSearch, EnterDoubleClickAndEscape) {
    struct Case {
        const char* name;
        int hits;
        std::function<void(TFJUSO*)> act;
        int result;
        QString shareKey;
        QStringList messages;
    };
    auto enter = [](TFJUSO* d) { QTest::keyClick(d->gr_main01TableView1, Qt::Key_Return); };
    auto escape = [](TFJUSO* d) { QTest::keyClick(d->gr_main01TableView1, Qt::Key_Escape); };
    const Case cases[] = {
        {"Enter takes the current row", 2, enter, mrOk, sinsa.zipNo + u'^' + sinsa.roadAddr, {}},
        {"double-click takes its row",
         2,
         [](TFJUSO* d) {
             grid::GridView* v = d->gr_main01TableView1;
             const QRect cell = v->visualRect(v->model()->index(1, 1));
             // Cell 1, 1 is the road address of the second row, so the result has to come from the
             // clicked row and not from row 0, where the focus starts.
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
         },
         mrOk,
         nonhyeon.zipNo + u'^' + nonhyeon.roadAddr,
         {}},
        {"Esc cancels", 2, escape, mrCancel, QStringLiteral("before"), {}},
        {"Enter on an empty list asks for a row and stays",
         0,
         [&](TFJUSO* d) {
             // Enter alone must not close the empty list. The Esc after it ends the modal loop;
             // without it prg_run wouldn't return.
             enter(d);
             EXPECT_TRUE(d->isVisible());
             escape(d);
         },
         mrCancel,
         QStringLiteral("before"),
         {QStringLiteral("데이타를 선택하세요")}},
    };
    TCommon common;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = answerXml(c.hits, c.hits ? QList<JusoRow>{sinsa, nonhyeon} : QList<JusoRow>{});
        popups.clear();
        ShareKey = QStringLiteral("before");
        TFJUSO dialog;
        common.SetDefaultStyle(&dialog);
        onModal([&](QWidget*) { c.act(&dialog); });
        EXPECT_EQ(dialog.prg_run(QStringLiteral("강남")), c.result);
        EXPECT_EQ(ShareKey, c.shareKey);
        EXPECT_EQ(messages(), c.messages);
    }
}

TEST_F(AddressSearch, CallerFillsItsFieldsOnlyAfterAChoice) {
    struct Case {
        int inputResult;
        QString typed;
        bool searched;
        bool filled;
    };
    // Blanks alone count as no keyword, and a cancelled input box wins over the text typed in it;
    // in both cases no request is sent and the fields stay.
    const Case cases[] = {
        {mrOk, QStringLiteral("가로수길"), true, true},
        {mrOk, QStringLiteral("   "), false, false},
        {mrOk, QString(), false, false},
        {mrCancel, QStringLiteral("가로수길"), false, false},
    };
    body = answerXml(1, {sinsa});
    QWidget screen;
    auto* zip = new QLineEdit(&screen);
    auto* addr = new QLineEdit(&screen);
    auto* detail = new QLineEdit(&screen);
    screen.show();
    QApplication::setActiveWindow(&screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        requests.clear();
        popups.clear();
        zip->setText(QStringLiteral("zip"));
        addr->setText(QStringLiteral("addr"));
        zip->setFocus();
        inputResult = c.inputResult;
        inputText = c.typed;
        if (c.searched)
            onModal([](QWidget* w) {
                QTest::keyClick(static_cast<TFJUSO*>(w)->gr_main01TableView1, Qt::Key_Enter);
            });
        EXPECT_EQ(RunAddressSearch(&screen, zip, addr, detail), c.filled);
        ASSERT_FALSE(popups.empty());
        EXPECT_EQ(popups.front().caption, u"주소조회");
        EXPECT_EQ(popups.front().message, u"검색명을 입력하세요 예)신사동");
        EXPECT_EQ(requests.size(), c.searched ? 1u : 0u);
        EXPECT_EQ(zip->text(), c.filled ? sinsa.zipNo : QStringLiteral("zip"));
        EXPECT_EQ(addr->text(), c.filled ? sinsa.roadAddr : QStringLiteral("addr"));
        if (c.filled) {
            EXPECT_EQ(screen.focusWidget(), detail);
        }
        if (c.searched) {
            EXPECT_EQ(QUrlQuery(requests.front().url()).queryItemValue(QStringLiteral("keyword")), c.typed);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Over HTTP to a stub on the loopback address.

namespace {

class HttpStub : public QObject {
public:
    explicit HttpStub(QByteArray status, QByteArray body, bool silent = false)
        : status_(std::move(status)), body_(std::move(body)), silent_(silent) {
        // A proxy from the environment must not take the loopback requests elsewhere.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Port 0 lets the system choose a free one; base reads it back from the server.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QList<QByteArray> heads; // request line and headers of each request

private:
    // Data may arrive in pieces, so it is gathered until the blank line that ends the headers. The
    // one buffer serves every connection, which requires requests to come one after another. A GET
    // has no body to wait for.
    void readFrom(QTcpSocket* s) {
        buffer_ += s->readAll();
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) return;
        heads << buffer_.left(end);
        buffer_.clear();
        // The head is already noted, so a test can see that the request arrived; the open
        // connection without an answer then lets the client's time-out run.
        if (silent_) return;
        s->write("HTTP/1.1 " + status_ + "\r\nContent-Type: text/xml;charset=UTF-8\r\nContent-Length: " +
                 QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    QByteArray status_, body_, buffer_;
    bool silent_;
};

// Splitting at the line feed leaves a carriage return at the end of a line, which trimmed removes
// along with the blank after the colon. The name is matched without regard to case, and a missing
// header gives an empty value.
QByteArray headerOf(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':')) return line.mid(name.size() + 1).trimmed();
    return {};
}

} // namespace

TEST_F(AddressSearch, OverHttpTheFirstHundredInTheServicesOrder) {
    // An empty fetcher brings back the real HTTP one; the fixture's tear-down restores what was
    // there before the test.
    SetAddressFetcher({});
    QList<JusoRow> hundred;
    for (int i = 0; i < 100; ++i)
        hundred << JusoRow{QStringLiteral("%1").arg(10000 + i), QStringLiteral("도로 %1").arg(i),
                           QStringLiteral("지번 %1").arg(i), QString()};
    // The count of 250 is larger than the 100 rows sent. One request and 100 grid rows are
    // expected, so no further page is asked for, and the footer shows the rows in the grid instead
    // of the service's total.
    HttpStub stub("200 OK", answerXml(250, hundred));
    Settings s = AppSettings();
    s.addressHost = stub.base();
    SetAppSettings(s);

    TFJUSO dialog;
    // SELECT is removed and the blank behind it stays, hence the %20 at the start of the keyword
    // below.
    dialog.SearchAddress(QStringLiteral("SELECT 도로"));

    ASSERT_EQ(stub.heads.size(), 1);
    const QByteArray head = stub.heads.front();
    EXPECT_TRUE(head.startsWith("GET /addrlink/addrLinkApi.do?currentPage=1&countPerPage=100&keyword=%20"
                                "%EB%8F%84%EB%A1%9C&confmKey=KEY%2Bof%2Fthe%3Doperator HTTP/1.1\r\n"))
        << head.toStdString();
    EXPECT_EQ(headerOf(head, "Referer"),
              (stub.base() + QStringLiteral("/addrlink/addrLinkApi.do")).toLatin1());
    EXPECT_EQ(headerOf(head, "Content-Type"), "application/json");
    const QList<QStringList> rows = gridRows(dialog.gr_main01TableView1);
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.front(), (QStringList{"10000", "도로 0", "지번 0", ""}));
    EXPECT_EQ(rows.back(), (QStringList{"10099", "도로 99", "지번 99", ""}));
    const auto footer = dialog.gr_main01TableView1->footerText(0, 0);
    ASSERT_TRUE(footer.has_value());
    EXPECT_EQ(*footer, u"[ 100 ]건");
}

TEST(HttpGet, FailuresCarryNoServiceKey) {
    struct Case {
        const char* name;
        QByteArray status;
        bool silent;
    };
    const Case cases[] = {
        {"HTTP error", "404 Not Found", false},
        {"no answer within the time-out", "200 OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpStub stub(c.status, "<results/>", c.silent);
        QNetworkRequest request =
            BuildAddressRequest(stub.base(), QStringLiteral("가로수길"), QStringLiteral("SECRET+KEY"));
        // Replaces the request's AddressTimeoutMs, so that the silent stub costs 300 ms.
        request.setTransferTimeout(300);
        try {
            HttpGet(request);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // Qt's own error texts can quote the URL, and the URL has the key in its query. So the
            // message is searched for part of the key and for the parameter's name.
            const QString message = QString::fromUtf8(e.what());
            EXPECT_FALSE(message.isEmpty());
            EXPECT_FALSE(message.contains(QLatin1String("SECRET"))) << e.what();
            EXPECT_FALSE(message.contains(QLatin1String("confmKey"))) << e.what();
        }
        // The request did arrive, so the error comes from the answer, or its absence, and not from
        // a failed connection.
        EXPECT_EQ(stub.heads.size(), 1);
    }
}
