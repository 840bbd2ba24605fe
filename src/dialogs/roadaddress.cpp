/*
 * Searches postal addresses over HTTP and hands the picked one back as a single string in
 * ShareKey. RunAddressSearch asks for the word and runs the dialog; SearchAddress builds the
 * request, fetches it through the installed fetcher or HttpGet, parses the XML and loads the rows
 * into the grid. Failures in that chain travel as exceptions to prg_run, which shows the message
 * and returns mrCancel without opening the dialog. The answer is parsed in full before the dataset
 * is touched, and Choose sets ShareKey just before closing with mrOk.
 */
#include "dialogs/roadaddress.h"

#include "core/caretlist.h"
#include "core/common.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/grid/grid.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <memory>
#include <stdexcept>

namespace dx {

namespace {

namespace addressText {
const QString caption = QStringLiteral("주소조회");
const QString prompt = QStringLiteral("검색명을 입력하세요 예)신사동");
const QString post = QStringLiteral("  확인  ");
const QString cancel = QStringLiteral("취소");
const QString zipNo = QStringLiteral("우편번호");
const QString roadAddr = QStringLiteral("도로명주소");
const QString jibunAddr = QStringLiteral("지번주소");
const QString detBdNmList = QStringLiteral("상세건물명");
const QString footerCount = QStringLiteral("[ ,0 ]건");
const QString selectRow = QStringLiteral("데이타를 선택하세요");
const QString noHost = QStringLiteral("주소검색 서비스가 설정되지 않았습니다 (Address/Host)");
const QString badHost = QStringLiteral("주소검색 서비스 주소가 올바르지 않습니다 (Address/Host)");
const QString notInteger = QStringLiteral("'%1' is not a valid integer value");
} // namespace addressText

const QString servicePath = QStringLiteral("/addrlink/addrLinkApi.do");

// The service refuses requests that look like markup or SQL. Removed in this order, letters
// compared without regard to case, also inside longer words.
const QStringList removedCharacters = {
    QStringLiteral("/"), QStringLiteral("["), QStringLiteral("%"),  QStringLiteral("="), QStringLiteral(">"),
    QStringLiteral("<"), QStringLiteral("]"), QStringLiteral("\\"), QStringLiteral("+"), QStringLiteral("!"),
    QStringLiteral("@"), QStringLiteral("#"), QStringLiteral("$"),  QStringLiteral("^"), QStringLiteral("&"),
    QStringLiteral("*"), QStringLiteral("("), QStringLiteral(")"),  QStringLiteral("-"), QStringLiteral("?"),
    QStringLiteral("."), QStringLiteral(","), QStringLiteral(";"),  QStringLiteral(":"), QStringLiteral("\""),
};
const QStringList removedWords = {
    QStringLiteral("OR"),     QStringLiteral("SELECT"), QStringLiteral("INSERT"),  QStringLiteral("DELETE"),
    QStringLiteral("UPDATE"), QStringLiteral("CREATE"), QStringLiteral("DROP"),    QStringLiteral("EXEC"),
    QStringLiteral("UNION"),  QStringLiteral("FETCH"),  QStringLiteral("DECLARE"), QStringLiteral("TRUNCATE"),
};

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// Built on first use, so it does not depend on the order in which static objects are created. The
// reference lets SetAddressFetcher replace the function and SearchAddress call it.
AddressFetcher& fetcherSlot() {
    static AddressFetcher f;
    return f;
}

// The key travels in the query, and the network layer names the whole address in some of its
// messages: take every spelling of the query (and of the key) out of them.
QString withoutQuery(QString message, const QUrl& url) {
    const QString bare = url.adjusted(QUrl::RemoveQuery).toString();
    // QUrl spells percent-encoded characters differently depending on the format asked for, and a
    // message may hold any of these forms. Replacing them with the bare address keeps host and
    // path readable.
    for (const QString& spelled : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString(),
                                   QString::fromLatin1(url.toEncoded())})
        message.replace(spelled, bare);
    const QUrlQuery query(url);
    // Catches a key that appears by itself, outside a complete address, which the loop above would
    // not match.
    for (const QString& key : {query.queryItemValue(QStringLiteral("confmKey"), QUrl::FullyDecoded),
                               query.queryItemValue(QStringLiteral("confmKey"), QUrl::FullyEncoded)})
        if (!key.isEmpty()) message.replace(key, QString());
    return message;
}

// Accepts blanks around the number, so " 12 " gives 12. Empty text, "1,234" and values beyond the
// int range throw, and the message quotes the text untrimmed.
int toCount(const QString& value) {
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok) fail(addressText::notInteger.arg(value));
    return n;
}

// Texts of the first child of each wanted name; other children are skipped.
void readChildren(QXmlStreamReader& r,
                  const QList<std::pair<QLatin1StringView, std::optional<QString>*>>& wanted) {
    // Expects the reader on the parent's start tag and leaves it on the parent's end tag, so the
    // caller's own loop goes on with the next sibling.
    while (r.readNextStartElement()) {
        bool taken = false;
        for (const auto& [name, into] : wanted) {
            // A repeated child finds its target already filled, matches nothing and is skipped
            // below, so the first text stays.
            if (r.name() == name && !into->has_value()) {
                *into = r.readElementText(QXmlStreamReader::IncludeChildElements);
                taken = true;
                break;
            }
        }
        // readElementText has already moved to the child's end tag. Skipping after that as well
        // would swallow the rest of the parent.
        if (!taken) r.skipCurrentElement();
    }
}

} // namespace

// Characters go first, then words, each removed in one pass; blanks stay. "Floor (B)" becomes
// "Floor B" and then "Flo B", because OR is also taken out of longer words.
QString CleanKeyword(const QString& keyword) {
    QString s = keyword;
    for (const QString& c : removedCharacters)
        s.remove(c);
    for (const QString& w : removedWords)
        s.remove(w, Qt::CaseInsensitive);
    return s;
}

QUrl AddressServiceBase(const QString& hostSetting) {
    QString h = hostSetting.trimmed();
    if (h.isEmpty()) fail(addressText::noHost);
    // Done before parsing, since "host:8443" by itself would be read with "host" as the scheme.
    if (!h.contains(QLatin1String("://"))) h.prepend(QLatin1String("https://"));
    QUrl url(h, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // User info, a query or a fragment makes the setting unusable, while a path is accepted and
    // dropped by the return below, as BuildAddressRequest sets its own.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http") ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        fail(addressText::badHost);
    return url.adjusted(QUrl::RemovePath);
}

QNetworkRequest BuildAddressRequest(const QString& hostSetting, const QString& keyword, const QString& key) {
    QUrl url = AddressServiceBase(hostSetting);
    url.setPath(servicePath);
    // toPercentEncoding escapes everything but letters, digits and "-._~", so a '+', '&' or '=' in
    // the key can neither split the query nor be read as a blank.
    const QByteArray query = "currentPage=" + QByteArrayLiteral("1") +
                             "&countPerPage=" + QByteArrayLiteral("100") +
                             "&keyword=" + QUrl::toPercentEncoding(CleanKeyword(keyword)) +
                             "&confmKey=" + QUrl::toPercentEncoding(key);
    // The text is already encoded and pure ASCII, so Latin-1 loses nothing and strict mode takes
    // it without repairing it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);

    QNetworkRequest request(url);
    request.setRawHeader("Referer", url.adjusted(QUrl::RemoveQuery).toEncoded());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Qt aborts when no bytes move for this many milliseconds, here 10 seconds; it is not a limit
    // on the whole transfer. HttpGet has no timer of its own and relies on it.
    request.setTransferTimeout(AddressTimeoutMs);
    return request;
}

JusoAnswer ReadJusoAnswer(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    std::optional<QString> total, page, perPage;
    bool commonSeen = false;
    QList<JusoRow> rows;
    // Enters the root element, whatever its name; the inner loop then walks the root's children.
    if (r.readNextStartElement()) {
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1StringView("common") && !commonSeen) {
                commonSeen = true;
                readChildren(r, {{QLatin1StringView("totalCount"), &total},
                                 {QLatin1StringView("currentPage"), &page},
                                 {QLatin1StringView("countPerPage"), &perPage}});
            } else if (r.name() == QLatin1StringView("juso")) {
                // Declared anew for each element, so a value missing in one address cannot be
                // taken over from the one before.
                std::optional<QString> zip, road, jibun, building;
                readChildren(r, {{QLatin1StringView("zipNo"), &zip},
                                 {QLatin1StringView("roadAddr"), &road},
                                 {QLatin1StringView("jibunAddr"), &jibun},
                                 {QLatin1StringView("detBdNmList"), &building}});
                rows.append({zip.value_or(QString()), road.value_or(QString()), jibun.value_or(QString()),
                             building.value_or(QString())});
            } else {
                r.skipCurrentElement();
            }
        }
    }
    // The whole document must be well formed, not just the part read above.
    while (!r.atEnd())
        r.readNext();
    // One check is enough: after an error the reading loops above simply end, and the reader keeps
    // the error until here.
    if (r.hasError()) fail(r.errorString());

    JusoAnswer answer;
    // Converted only after the document proved well formed, so a damaged answer reports the XML
    // error and not a bad number.
    if (total) answer.totalCount = toCount(*total);
    if (page) answer.currentPage = toCount(*page);
    if (perPage) answer.countPerPage = toCount(*perPage);
    answer.rows = std::move(rows);
    return answer;
}

QByteArray HttpGet(const QNetworkRequest& request) {
    // Declared before the reply and so destroyed after it, as the reply belongs to this manager.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // A reply that is already finished would not emit the signal again, and the loop would wait
    // for nothing.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Synchronous for the user: nothing else may be started on this thread meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (reply->error() != QNetworkReply::NoError) fail(withoutQuery(reply->errorString(), request.url()));
    return reply->readAll();
}

// Passing the returned function back in later restores the earlier fetcher, or the default if it
// is empty.
AddressFetcher SetAddressFetcher(AddressFetcher fetcher) {
    AddressFetcher previous = std::move(fetcherSlot());
    fetcherSlot() = std::move(fetcher);
    return previous;
}

// ---------------------------------------------------------------------------------------------

TFJUSO::TFJUSO(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_rows(new mw::Dataset(this)), m_model(new mw::DatasetModel(m_rows, this)) {
    setObjectName(QStringLiteral("FJUSO"));
    setWindowTitle(addressText::caption);
    setFixedSize(1033, 576);
    setProperty("keyPreview", true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tool_bar = new QFrame(this);
    tool_bar->setObjectName(QStringLiteral("tool_bar"));
    auto* buttons = new QHBoxLayout(tool_bar);
    btn_post = new QPushButton(addressText::post, tool_bar);
    btn_post->setObjectName(QStringLiteral("btn_post"));
    btn_canc = new QPushButton(addressText::cancel, tool_bar);
    btn_canc->setObjectName(QStringLiteral("btn_canc"));
    for (QPushButton* b : {btn_post, btn_canc}) {
        // Enter must choose the focused row, not press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    connect(btn_post, &QPushButton::clicked, this, Guard([this] { Choose(); }));
    connect(btn_canc, &QPushButton::clicked, this, &TFJUSO::reject);
    layout->addWidget(tool_bar);
    tool_bar->hide();

    gr_main01 = new grid::Grid(this);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    layout->addWidget(gr_main01, 1);
    gr_main01TableView1 = gr_main01->view();
    gr_main01TableView1->setObjectName(QStringLiteral("gr_main01TableView1"));

    // SearchAddress fills its cells in this field order, and the columns and Choose find the
    // fields by these names, so a change here has to be made there too.
    m_rows->setFieldDefs({{QStringLiteral("ZIPNO")},
                          {QStringLiteral("ROADADDR")},
                          {QStringLiteral("JIBUNADDR")},
                          {QStringLiteral("DETBDNMLIST")}});
    m_rows->open();

    grid::GridView* v = gr_main01TableView1;
    v->setModel(m_model);
    auto column = [](const QString& field, const QString& caption, int width) {
        grid::GridColumn c;
        c.fieldName = field;
        c.caption = caption;
        c.width = width;
        c.focusing = false;
        return c;
    };
    grid::GridColumn zip = column(QStringLiteral("ZIPNO"), addressText::zipNo, 77);
    zip.alignment = Qt::AlignCenter;
    zip.footer = {{grid::SummaryKind::Count, addressText::footerCount, {}}};
    grid::GridColumn building = column(QStringLiteral("DETBDNMLIST"), addressText::detBdNmList, 160);
    building.sorting = false;
    building.filtering = false;
    v->setColumns({zip, column(QStringLiteral("ROADADDR"), addressText::roadAddr, 393),
                   column(QStringLiteral("JIBUNADDR"), addressText::jibunAddr, 357), building});
    v->setEditingAllowed(false);
    v->setInsertingAllowed(false);
    v->setDeletingAllowed(false);
    v->setDataRowHeight(22);
    v->setHeaderHeight(25);
    v->setIndicatorWidth(20);
    const QColor silver(0xC0, 0xC0, 0xC0);
    v->setGridLineColor(silver);
    v->setRowSeparatorColor(silver);
    v->setFooterVisible(true);
    // The view has the focus and gets key presses before the dialog does; eventFilter picks Enter
    // out of them.
    v->installEventFilter(this);
    connect(v, &QAbstractItemView::doubleClicked, this, Guard([this] { Choose(); }));
}

TFJUSO::~TFJUSO() = default;

void TFJUSO::SearchAddress(const QString& keyword) {
    const Settings& settings = AppSettings();
    const QNetworkRequest request = BuildAddressRequest(settings.addressHost, keyword, settings.addressKey);
    // A reference to the slot, not a copy, so SetAddressFetcher must not be called while the fetch
    // runs.
    const AddressFetcher& fetch = fetcherSlot();
    const QByteArray body = fetch ? fetch(request) : HttpGet(request);
    const JusoAnswer answer = ReadJusoAnswer(body);
    // No match is not a failure: the dataset stays as it was, and prg_run still shows the dialog.
    if (answer.totalCount <= 0) return;

    grid::GridView* v = gr_main01TableView1;
    v->setNewItemRowVisible(false);
    // One flat list, four cells per address, row after row: three addresses give 12 cells, and the
    // road address of the second is at index 1 * 4 + 1 = 5.
    std::vector<QVariant> cells;
    cells.reserve(size_t(answer.rows.size()) * 4);
    for (const JusoRow& row : answer.rows)
        for (const QString* cell : {&row.zipNo, &row.roadAddr, &row.jibunAddr, &row.detBdNmList})
            cells.emplace_back(*cell);
    // The definitions are copied before the close so that openWith can reopen the dataset with the
    // same four fields.
    const std::vector<mw::FieldDef> defs = m_rows->fieldDefs();
    m_rows->close();
    m_rows->openWith(defs, std::move(cells));
    // With the first row focused, Enter can choose at once.
    v->setFocusedRow(0);
}

int TFJUSO::prg_run(const QString& keyword) {
    try {
        SearchAddress(keyword);
    } catch (const std::exception&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        return mrCancel;
    }
    CenterPopup(this, nullptr);
    gr_main01TableView1->setFocus();
    return exec();
}

void TFJUSO::Choose() {
    grid::GridView* v = gr_main01TableView1;
    const int row = v->focusedRow();
    // Without a focused row the dialog stays open and ShareKey keeps its old content.
    if (row < 0) {
        ShowMsgBox(addressText::selectRow, MsgInformation);
        return;
    }
    // The caret separates the two parts for GetToken: "12345" and "Main 1" become "12345^Main 1",
    // read back as tokens 1 and 2.
    ShareKey = v->rawValue(row, v->columnIndex(QStringLiteral("ZIPNO"))).toString() + QLatin1Char('^') +
               v->rawValue(row, v->columnIndex(QStringLiteral("ROADADDR"))).toString();
    done(mrOk);
}

void TFJUSO::reject() {
    done(mrCancel);
}

bool TFJUSO::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gr_main01TableView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            // Ends the delivery here, so the same key press cannot reach keyPressEvent and run
            // Choose a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles Enter when the focus is outside the grid view. Other keys go to QDialog, which turns Esc
// into reject.
void TFJUSO::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

bool RunAddressSearch(QWidget* owner, QLineEdit* zipEdit, QLineEdit* addressEdit, QWidget* detailEdit) {
    const QString word = InputBoxEx(addressText::caption, addressText::prompt, QString(), QString());
    // Exactly "X" ends the search like a blank answer, while "x" is searched. The word is trimmed
    // only for this test and goes on as typed.
    if (word.trimmed().isEmpty() || word == u"X") return false;
    TFJUSO dialog(owner);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    // ShareKey is read only after mrOk, because on a cancel or a failure it still holds whatever
    // was there before.
    if (dialog.prg_run(word) != mrOk) return false;
    // Each target may be null and is then left out; the result is still true.
    if (zipEdit) zipEdit->setText(GetToken(ShareKey, 1));
    if (addressEdit) addressEdit->setText(GetToken(ShareKey, 2));
    if (detailEdit) detailEdit->setFocus();
    return true;
}

} // namespace dx
