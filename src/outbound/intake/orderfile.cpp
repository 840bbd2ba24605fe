/*
 * Turns an order text file or an order workbook into order lines, then writes those lines to the
 * staging tables inside one transaction. The readers throw on the first bad record, so staging
 * receives a complete list or is not reached. The staging loop compares each line with the one
 * before to find where an order starts, and hands the lines to a run object that opens orders,
 * numbers lines and queues them for block inserts. A refusal by a stored procedure travels back as
 * a message and an error as an exception; both roll the run back.
 */
#include "outbound/intake/orderfile.h"

#include "core/caretlist.h"
#include "core/cp949.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"
#include "platform/workbook/workbookreader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <optional>
#include <tuple>

namespace dx::orders {

namespace {

// Byte positions of the order file (1-based, width).
struct Pos {
    int pos, width;
};
// The fields are cut by bytes, and a Hangul character takes two of them, so the 30-byte orderer
// name holds at most 15. Price fills bytes 231 to 237 and quantity 238 to 241; byte 1 and bytes 55
// to 126 are not read.
constexpr Pos kDate{2, 8}, kOrderCode{10, 15}, kOrderName{25, 30}, kBarCode{127, 13}, kTitle{140, 45},
    kPubName{185, 30}, kAuthor{215, 16}, kPrice{231, 7}, kQty{238, 4};
// Compared with the trimmed text in characters, although the column itself is 15 bytes wide.
constexpr int kOrderCodeChars = 8;

std::optional<double> number(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    return text.toDouble();
}

// Because this never returns, ReadOrderText can dereference its optionals after a failed check has
// called it.
[[noreturn]] void lineError(int lineNo, const QString& what) {
    throw mw::DxError(QStringLiteral(" %1번째 줄: %2").arg(lineNo).arg(what));
}

QString orDefault(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text;
}

// The file's lines in CP949 bytes. A byte-order mark names the encoding of the rest; lines in
// another encoding are turned into CP949 so that positions count as in the code page.
std::vector<QByteArray> splitLines(const QByteArray& content) {
    QByteArray bytes = content;
    // Stays empty for a file without a byte-order mark, whose bytes are then used as CP949
    // unchanged.
    std::optional<QStringConverter::Encoding> unicode;
    if (bytes.startsWith("\xEF\xBB\xBF")) unicode = QStringConverter::Utf8;
    else if (bytes.startsWith("\xFF\xFE")) unicode = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF")) unicode = QStringConverter::Utf16BE;
    if (unicode) {
        QStringDecoder decoder(*unicode, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder(bytes);
        bytes = cp949::encode(QString(text).remove(QChar(0xFEFF)));
    }
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    // A newline at the very end adds no empty line: "A\r\nB\n" gives A and B, as start reaches the
    // size after the second newline. An empty line in the middle is kept, so later line numbers
    // still match the file, and ReadOrderText then refuses it as too short. Empty content gives no
    // lines.
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) nl = bytes.size();
        QByteArray line = bytes.mid(start, nl - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

QString textField(const QByteArray& line, Pos p) {
    return Trim(cp949::field(line, p.pos, p.width));
}

} // namespace

std::vector<OrderLine> ReadOrderText(const QByteArray& content) {
    std::vector<OrderLine> out;
    const auto lines = splitLines(content);
    out.reserve(lines.size());
    int lineNo = 0;
    for (const QByteArray& line : lines) {
        ++lineNo;
        // Checked before any field is cut, since a broken byte could shift the character
        // boundaries of what follows. The result counts from 0 and is negative when nothing is
        // wrong, hence the + 1 in the message.
        const qsizetype bad = cp949::firstInvalidByte(line);
        if (bad >= 0) lineError(lineNo, QStringLiteral("잘못된 문자가 있습니다 (%1번째 바이트)").arg(bad + 1));
        // The line must reach the first quantity byte, not the last: 238 bytes are enough for a
        // one-digit quantity, 237 are refused.
        if (line.size() < kQty.pos) lineError(lineNo, QStringLiteral("자료가 짧습니다 (%1바이트)").arg(line.size()));
        OrderLine l;
        l.lineNo = lineNo;
        l.ordDate = cp949::field(line, kDate.pos, kDate.width);
        l.orderCode = textField(line, kOrderCode);
        l.orderName = textField(line, kOrderName);
        // A blank barcode does not stop the file; the line goes on with X, as blank publisher and
        // author get their own filler text.
        l.barCode = orDefault(textField(line, kBarCode), QStringLiteral("X"));
        l.bookName = textField(line, kTitle);
        l.pubName = orDefault(textField(line, kPubName), texts::noInfo);
        l.author = orDefault(textField(line, kAuthor), texts::noInfo);
        const QString price = textField(line, kPrice);
        const QString qty = textField(line, kQty);
        // Blank counts as an error here, unlike in ReadOrderSheet. With several faults on one
        // line, the price is reported before the quantity and the quantity before the orderer
        // code.
        const auto p = number(price);
        if (!p) lineError(lineNo, QStringLiteral("정가가 숫자가 아닙니다 [ %1 ]").arg(price));
        const auto q = number(qty);
        if (!q) lineError(lineNo, QStringLiteral("수량이 숫자가 아닙니다 [ %1 ]").arg(qty));
        if (l.orderCode.size() > kOrderCodeChars)
            lineError(lineNo, QStringLiteral("주문처코드가 %1자를 넘습니다 [ %2 ]").arg(kOrderCodeChars).arg(l.orderCode));
        l.price = *p;
        l.qty = *q;
        out.push_back(l);
    }
    return out;
}

std::vector<OrderLine> ReadOrderSheet(const std::vector<QStringList>& rows) {
    std::vector<OrderLine> out;
    // Rows may differ in length, so a missing cell reads as empty instead of running past the end
    // of the row.
    auto cell = [&](size_t r, int c) { return c < rows[r].size() ? Trim(rows[r][c]) : QString(); };
    // Index 0 is the heading row. Index 1 is the second worksheet row, so messages and lineNo use
    // r + 1.
    for (size_t r = 1; r < rows.size(); ++r) {
        // The first empty barcode ends the data, and rows below such a gap are not read.
        if (cell(r, 0).isEmpty()) break;
        const int rowNo = static_cast<int>(r) + 1;
        OrderLine l;
        l.lineNo = rowNo;
        l.barCode = cell(r, 0);
        l.bookName = cell(r, 1);
        const QString price = cell(r, 2), qty = cell(r, 3);
        const auto p = price.isEmpty() ? std::optional<double>(0) : number(price);
        const auto q = qty.isEmpty() ? std::optional<double>(0) : number(qty);
        // When both values are bad, the message names the price and shows its cell.
        if (!p || !q)
            throw mw::DxError(texts::excelError + QStringLiteral(" (%1번째 행: %2 [ %3 ])")
                                                      .arg(rowNo)
                                                      .arg(!p ? QStringLiteral("정가가 숫자가 아닙니다")
                                                              : QStringLiteral("수량이 숫자가 아닙니다"))
                                                      .arg(!p ? cell(r, 2) : cell(r, 3)));
        l.price = *p;
        l.qty = *q;
        out.push_back(l);
    }
    return out;
}

std::vector<OrderLine> LoadOrderFile(const QString& path, bool sheet) {
    // The two paths give lines of different completeness: workbook lines lack date, orderer and
    // publisher, which stageAll fills in from the StageTarget.
    if (sheet) return ReadOrderSheet(workbook::ReadActiveSheet(path).rows);
    QFile f(path);
    // Opened without text translation, so the bytes arrive as stored and splitLines removes the
    // carriage returns itself.
    if (!f.open(QIODevice::ReadOnly))
        throw mw::DxError(QStringLiteral(" 파일을 읽을수 없습니다 [ %1 ] %2").arg(QFileInfo(path).fileName(), f.errorString()));
    return ReadOrderText(f.readAll());
}

namespace {

// The partner an orderer code stands for, and the note of that tie.
std::pair<QString, QString> partnerOf(mw::Connection& db, const QString& pubCode, const QString& orderCode) {
    mw::Query q(&db);
    // If several partners are tied to one orderer code, the sort makes the lowest CUST_CODE win
    // each time.
    q.setSql(QStringLiteral("SELECT CUST_CODE, COMMENTS FROM ORDERPIA_MATCH"
                            " WHERE PUB_CODE = :PUB_CODE AND ORDER_CODE = :ORDER_CODE ORDER BY CUST_CODE LIMIT 1"));
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.addParam(QStringLiteral("ORDER_CODE"), orderCode);
    q.open();
    // A missing tie is not a failure: the order is passed on under the placeholder partner with an
    // empty note.
    if (q.isEmpty()) return {texts::unmatched, QString()};
    return {q.fieldByName(QStringLiteral("CUST_CODE")).asString(), q.fieldByName(QStringLiteral("COMMENTS")).asString()};
}

// What the run remembers of an order it has opened: the answer of the delete procedure in jobGub,
// and the last line number given out, so that numbering can go on when the order comes up again.
struct Order {
    QString custCode;
    QString comments;
    QString jobGub;
    int lastLine = 0;
};

// Holds the state of one staging run. Call begin before the first add, and flush once after the
// last; each returns an empty string to go on or the refusal that must end the run. The target is
// kept by reference and has to outlive the object.
class Run {
public:
    Run(mw::Connection& db, const StageTarget& target)
        : m_db(db), m_target(target), m_del(&db, QStringLiteral("ORD_AUTO_HDR_DEL")),
          m_ins(&db, QStringLiteral("ORD_AUTO_DTL_INS_LIST")) {}

    // Starts (or, when its key came up before in this run, resumes) the order; the message of a
    // refusal, else empty.
    QString begin(const QString& date, const QString& custCode, const QString& orderCode, const QString& comments) {
        const auto key = std::make_tuple(date, custCode, orderCode);
        auto it = m_orders.find(key);
        if (it != m_orders.end()) {
            m_current = &it->second;
            return {};
        }
        // Queued lines go first, so that a refusal comes in file order.
        if (QString err = flush(); !err.isEmpty()) return err;
        // One procedure object serves all orders, so the parameters of the previous order must go
        // first.
        m_del.clearParams();
        m_del.addParam(QStringLiteral("P_PUB_CODE"), m_target.pubCode);
        m_del.addParam(QStringLiteral("P_ORD_DATE"), date);
        m_del.addParam(QStringLiteral("P_CUST_CODE"), custCode);
        m_del.addParam(QStringLiteral("P_ORDER_CODE"), orderCode);
        m_del.execProc();
        const QString err = m_del.paramByName(QStringLiteral("ERR_MSG")).toString();
        if (err != u"OK") return err;
        Order o{custCode, comments, m_del.paramByName(QStringLiteral("JOB_GUB")).toString(), 0};
        // The pointer stays valid while further orders are added, because a std::map does not move
        // its elements.
        m_current = &m_orders.emplace(key, o).first->second;
        return {};
    }

    // Queues the line for the current order when that order is to be staged.
    QString add(const OrderLine& l, const QString& date, const QString& custName, const QString& orderCode) {
        // Lines of an order that is not to be staged are dropped without a message and use up no
        // line number; stageAll still counts them as processed.
        if (m_current->jobGub != u"Y") return {};
        m_dates << date;
        m_lineNums << ++m_current->lastLine;
        m_custCodes << m_current->custCode;
        m_custNames << custName;
        m_orderCodes << orderCode;
        m_barCodes << l.barCode;
        m_bookNames << l.bookName;
        m_pubNames << l.pubName;
        m_authors << l.author;
        m_prices << l.price;
        m_qtys << l.qty;
        m_comments << m_current->comments;
        // A refusal returned here may concern any line of the block, not just the one being added.
        return m_lineNums.size() >= kBlock ? flush() : QString();
    }

    // Stages the queued lines in one request: a request and its savepoint per line cost more
    // than the line itself. The first refusal comes back as it would for a single line.
    QString flush() {
        // Lets begin and stageAll flush without checking whether something is waiting.
        if (m_lineNums.isEmpty()) return {};
        m_ins.clearParams();
        m_ins.addParam(QStringLiteral("P_PUB_CODE"), m_target.pubCode);
        // Publisher and user are single values for the whole block. The other parameters are lists
        // of equal length, in which the same index belongs to the same line.
        m_ins.addParam(QStringLiteral("P_ORD_DATE"), m_dates);
        m_ins.addParam(QStringLiteral("P_LINE_NUM"), m_lineNums);
        m_ins.addParam(QStringLiteral("P_CUST_CODE"), m_custCodes);
        m_ins.addParam(QStringLiteral("P_CUST_NAME"), m_custNames);
        m_ins.addParam(QStringLiteral("P_ORDER_CODE"), m_orderCodes);
        m_ins.addParam(QStringLiteral("P_BAR_CODE"), m_barCodes);
        m_ins.addParam(QStringLiteral("P_BOOK_NAME"), m_bookNames);
        m_ins.addParam(QStringLiteral("P_PUB_NAME"), m_pubNames);
        m_ins.addParam(QStringLiteral("P_AUTHOR"), m_authors);
        m_ins.addParam(QStringLiteral("P_PRICE"), m_prices);
        m_ins.addParam(QStringLiteral("P_QTY"), m_qtys);
        m_ins.addParam(QStringLiteral("P_COMMENTS"), m_comments);
        m_ins.addParam(QStringLiteral("P_EMP_NO"), m_target.userId);
        // Emptied before the call, so that nothing stays queued whether the call succeeds, is
        // refused or throws.
        for (QVariantList* v : {&m_dates, &m_lineNums, &m_custCodes, &m_custNames, &m_orderCodes, &m_barCodes,
                                &m_bookNames, &m_pubNames, &m_authors, &m_prices, &m_qtys, &m_comments})
            v->clear();
        m_ins.execProc();
        const QString err = m_ins.paramByName(QStringLiteral("ERR_MSG")).toString();
        return err == u"OK" ? QString() : err;
    }

private:
    mw::Connection& m_db;
    const StageTarget& m_target;
    mw::StoredProc m_del;
    mw::StoredProc m_ins;
    static constexpr int kBlock = 500;
    // Parallel columns of the queue: add appends one value to each of them and flush clears them
    // together. A new column needs a place in add, in the parameters and in the clearing loop, or
    // the lengths drift apart.
    QVariantList m_dates, m_lineNums, m_custCodes, m_custNames, m_orderCodes, m_barCodes, m_bookNames, m_pubNames,
        m_authors, m_prices, m_qtys, m_comments;
    std::map<std::tuple<QString, QString, QString>, Order> m_orders;
    // Null until the first successful begin, and add uses it without a check.
    Order* m_current = nullptr;
};

StageResult stageAll(mw::Connection& db, const StageTarget& t, const std::vector<OrderLine>& lines,
                     const std::function<void(int, int)>& progress) {
    StageResult r;
    Run run(db, t);
    const int total = static_cast<int>(lines.size());
    std::map<QString, std::pair<QString, QString>> partners; // orderer code -> partner, note
    QString prevDate, prevCode = QStringLiteral("xxxxx"), prevName = QStringLiteral("xxxxx");
    bool first = true;
    for (const OrderLine& l : lines) {
        // For a workbook, date, code and name are the same on each line, so begin runs once and
        // all lines fall into one order.
        const QString date = t.sheet ? t.sheetDate : l.ordDate;
        const QString code = t.sheet ? QStringLiteral("1") : l.orderCode;
        const QString name = t.sheet ? t.sheetCustName : l.orderName;
        // The flag makes the first line open an order whatever its fields hold, even if they equal
        // the starting values.
        if (first || date != prevDate || code != prevCode || name != prevName) {
            std::pair<QString, QString> partner{t.sheetCustCode, QString()};
            if (!t.sheet) {
                auto it = partners.find(code);
                // The unmatched result is remembered too, so each orderer code costs one query per
                // run.
                if (it == partners.end()) it = partners.emplace(code, partnerOf(db, t.pubCode, code)).first;
                partner = it->second;
            }
            const QString err = run.begin(date, partner.first, code, partner.second);
            if (!err.isEmpty()) {
                r.message = err;
                return r;
            }
            prevDate = date;
            prevCode = code;
            prevName = name;
            first = false;
        }
        // A copy, because the caller's lines are const and a workbook line still needs its
        // publisher and author.
        OrderLine staged = l;
        if (t.sheet) {
            staged.pubName = t.pubName;
            staged.author = texts::editorial;
        }
        const QString err = run.add(staged, date, name, code);
        if (!err.isEmpty()) {
            r.message = err;
            return r;
        }
        // The first date is taken while the count is still 0. For a workbook, StageOrders sets it
        // after the commit.
        if (r.processed++ == 0 && !t.sheet) r.firstDate = date;
        if (progress) progress(r.processed, total);
    }
    // Sends the last, partly filled block. For one order of 1200 lines, add sends 500 and 500, and
    // the remaining 200 go here.
    if (const QString err = run.flush(); !err.isEmpty()) {
        r.message = err;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

StageResult StageOrders(mw::Connection& db, const StageTarget& target, const std::vector<OrderLine>& lines,
                        const std::function<void(int, int)>& progress) {
    // A file of which no line was read stages nothing and says so, a workbook as a text file.
    if (lines.empty()) return {false, texts::noData, 0, {}};
    StageResult r;
    db.startTransaction();
    try {
        r = stageAll(db, target, lines, progress);
    } catch (...) {
        // Undoes the blocks already sent, then lets the caller see the original exception.
        db.rollBack();
        throw;
    }
    // A refusal raises no exception, so it needs its own rollback; the message and the count
    // reached are still returned.
    if (!r.ok) {
        db.rollBack();
        return r;
    }
    db.commit();
    if (target.sheet) r.firstDate = target.sheetDate;
    return r;
}

} // namespace dx::orders
