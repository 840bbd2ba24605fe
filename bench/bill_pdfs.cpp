// A month's bills of 300 publishers written as PDF files into a folder, as the bill screen's
// "전체저장" writes them (each bill's two queries through the data layer, the bill form, one file
// each); against the same pages painted straight into a QPdfWriter: the same two queries sent
// bare through libpq, the same texts, boxes and lines at the same places in the same fonts, one
// file each, written whole under a temporary name and renamed as the bills are. The fixture's
// month has 300,000 movements (the argument gives another count).
#include "bases/pattern/wiring.h"
#include "billbench.h"
#include "billing/billprint.h"
#include "billing/billrules.h"
#include "billing/billsql.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/session.h"
#include "goal.h"
#include "platform/middleware/sqltranslate.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <array>
#include <map>

namespace {

using dx::mm;

// Both the head and the body take their fonts from this one face; a different face on either would
// change the text work being compared.
const QString kFace = QStringLiteral("굴림체");

// The rows of a bill query as text, by upper-case field name for the bill row.
struct BareRows {
    // Cells are held by position in the order of the result's fields, so a row is read by name
    // only through the columns map.
    std::vector<std::vector<QString>> rows;
    std::map<QString, int> columns;
    // A field the query does not return and a row past the end both read as an empty text, so a
    // bill query without rows still paints a page, with 0 for its amounts.
    QString value(int row, const QString& field) const {
        const auto it = columns.find(field);
        return it == columns.end() || row >= int(rows.size()) ? QString() : rows[size_t(row)][size_t(it->second)];
    }
};

// The data layer's request is turned into positional parameters, so this side sends the same
// statement as the bill form without the data layer's own execution and conversion. Throws on a
// failed query.
BareRows bareQuery(PGconn* conn, const dx::mw::SqlRequest& request) {
    const dx::mw::TranslatedSql t = dx::mw::translateParams(request.text());
    std::vector<QByteArray> values;
    // The values are pushed in the order of t.names, which has to match the numbering of the
    // placeholders. They go as UTF-8 text and the server infers their types; a null value would
    // arrive as an empty text, not as SQL NULL.
    for (const QString& name : t.names)
        values.push_back(request.param(name).toString().toUtf8());
    // These pointers lead into the byte arrays of values, so they are collected after that list is
    // complete, and the list has to stay alive until PQexecParams returns.
    std::vector<const char*> pointers;
    for (const QByteArray& v : values)
        pointers.push_back(v.constData());
    const QByteArray sql = t.sql.toUtf8();
    PGresult* r = PQexecParams(conn, sql.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message is copied into a string first, because the exception has to carry its own
        // text after the result is freed.
        const std::string m = PQerrorMessage(conn);
        PQclear(r);
        throw std::runtime_error(m);
    }
    BareRows out;
    const int fields = PQnfields(r);
    // PostgreSQL folds unquoted names to lower case while the painting code asks for upper-case
    // ones. If two fields share a name, the later one wins in the map.
    for (int c = 0; c < fields; ++c)
        out.columns[QString::fromUtf8(PQfname(r, c)).toUpper()] = c;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<QString> row;
        // PQgetvalue gives an empty string for NULL, so NULL and an empty text are the same from
        // here on: whole turns both into 0, blankZero into nothing.
        for (int c = 0; c < fields; ++c)
            row.push_back(QString::fromUtf8(PQgetvalue(r, i, c)));
        out.rows.push_back(std::move(row));
    }
    PQclear(r);
    return out;
}

// The English locale puts commas between the thousands whatever the machine's own locale is:
// "1234567.00" becomes "1,234,567". Text that is not a number counts as 0.
QString whole(const QString& v) {
    return QLocale(QLocale::English).toString(v.toDouble(), 'f', 0);
}

// The test is made on the unrounded value, so "0.00" and an empty text leave the cell blank, while
// 0.4 still prints as 0.
QString blankZero(const QString& v) {
    return v.toDouble() == 0 ? QString() : whole(v);
}

// The head of each page: the title, the publisher, the period and the daily table's captions.
void paintHead(QPainter& p, const dx::billing::BillKey& k) {
    const double y = mm(10);
    p.setFont(dx::reportFontPt(kFace, 20, true));
    p.drawText(QRectF(0, y, mm(190), mm(12)), Qt::AlignCenter, QStringLiteral("청  구  서"));
    p.setFont(dx::reportFontPt(kFace, 10));
    p.drawText(QRectF(0, y + mm(15), mm(120), mm(6)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("출판사명 : ") + k.pubName);
    p.drawText(QRectF(0, y + mm(21), mm(120), mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("청구기간 : ") + k.startDate + QStringLiteral(" ~ ") + k.endDate);
    p.drawText(QRectF(mm(110), y + mm(21), mm(80), mm(6)), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("인쇄일자:"));
    p.setFont(dx::reportFontPt(kFace, 11, true));
    p.drawText(QRectF(mm(130), y + mm(15), mm(60), mm(6)), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("결재일:") + k.guljae);
    const auto& captions = dx::BillDayColumns();
    // The day column takes 14 mm and the other 176 mm are shared by fourteen figure columns of
    // about 12.57 mm. A fifteenth caption would run out of the frame. paintBill repeats the same
    // two widths, and they must change together or the rows no longer line up with their captions.
    const double dayCol = 14, figureCol = (190.0 - dayCol) / 14;
    p.setFont(dx::reportFontPt(kFace, 7, true));
    const double top = y + mm(30);
    p.drawRect(QRectF(0, top, mm(190), mm(8)));
    p.drawText(QRectF(0, top, mm(dayCol), mm(8)), Qt::AlignCenter, QStringLiteral("일자"));
    for (size_t i = 0; i < captions.size(); ++i) {
        const double x = mm(dayCol + figureCol * double(i));
        p.drawLine(QPointF(x, top), QPointF(x, top + mm(8)));
        p.drawText(QRectF(x, top, mm(figureCol), mm(8)), Qt::AlignCenter | Qt::TextWordWrap, captions[i]);
    }
}

// One bill as the bill form lays it out, drawn without the report engine: the head and the day
// lines, and the charges and totals below them, or on a second page under its head when they do
// not fit (as the form's pages break).
void paintBill(QPdfWriter& writer, QPainter& p, const dx::billing::BillKey& k, const BareRows& days, const BareRows& bill) {
    const auto& fields = dx::BillDayFields();
    const double dayCol = 14, figureCol = (190.0 - dayCol) / 14;
    p.save();
    // This shift is the left margin, 10 + 190 + 10 mm making the 210 mm of A4. The top margin is
    // part of the y values instead. The shift belongs to the painter's state, so it still holds
    // after newPage.
    p.translate(mm(10), 0);
    paintHead(p, k);
    // The captions end at 10 + 30 + 8 = 48 mm, so day rows starting at 50 mm leave a gap of 2 mm
    // under them.
    double top = mm(10) + mm(40);
    for (int row = 0; row < int(days.rows.size()); ++row, top += mm(5)) {
        const QString label = days.value(row, QStringLiteral("GUB_NAME"));
        // The sum row is known by its label alone, the space inside it included. It gets a grey
        // ground and bold figures.
        const bool total = label == u"합 계";
        // The ground is filled before the frame and the column lines are drawn, as a later fill
        // would cover them.
        p.fillRect(QRectF(0, top, mm(190), mm(5)), total ? QColor(216, 216, 216) : QColor(Qt::white));
        p.drawRect(QRectF(0, top, mm(190), mm(5)));
        p.setFont(dx::reportFontPt(kFace, 7, total));
        p.drawText(QRectF(0, top, mm(dayCol), mm(5)), Qt::AlignCenter, label);
        for (size_t i = 0; i < fields.size(); ++i) {
            const double x = mm(dayCol + figureCol * double(i));
            p.drawLine(QPointF(x, top), QPointF(x, top + mm(5)));
            // The box is 0.8 mm narrower than its column, which keeps right-aligned digits off the
            // next column line.
            p.drawText(QRectF(x, top, mm(figureCol - 0.8), mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                       blankZero(days.value(row, fields[i])));
        }
    }
    // The two tables of charges: item, class, rate, quantity, amount.
    if (top + mm(150) > mm(297 - 10)) {
        // A new page is blank, so the head is painted again and top goes back to the place where
        // the day rows began.
        writer.newPage();
        paintHead(p, k);
        top = mm(10) + mm(40);
    }
    // The row height is already in painter units, but the column widths are plain millimetres and
    // pass through mm() when drawn. They add up to 94 mm, so the tables at 0 and 96 mm leave 2 mm
    // between them and end at 190 mm.
    const double lh = mm(5.2), colW[] = {20, 22, 16, 16, 20};
    // The left edge is given in millimetres, y0 in painter units. Each entry names the bill fields
    // for the rate, quantity and amount columns, and the result is the y of the table's lower
    // edge.
    auto table = [&](double left, double y0, const std::vector<std::array<const char*, 3>>& lines) {
        double ty = y0;
        p.setFont(dx::reportFontPt(kFace, 8, true));
        // Line -1 is the caption row, so the entries of lines start one row height below y0.
        for (int line = -1; line < int(lines.size()); ++line, ty += lh) {
            double x = left;
            for (int i = 0; i < 5; ++i) {
                QString text;
                // Columns 2 to 4 take names 0 to 2 of the entry, hence i - 2. All three are read
                // from row 0, as a bill is a single row.
                if (line >= 0 && i >= 2) text = whole(bill.value(0, QString::fromLatin1(lines[size_t(line)][size_t(i - 2)])));
                else if (line < 0) text = QStringLiteral("항목");
                p.drawRect(QRectF(mm(x), ty, mm(colW[i]), lh));
                p.drawText(QRectF(mm(x + 0.6), ty, mm(colW[i] - 1.2), lh), Qt::AlignRight | Qt::AlignVCenter, text);
                x += colW[i];
            }
        }
        return ty;
    };
    const double summaryTop = top + mm(4);
    // Where a line has one sum for the whole row, its field is named three times, so that the
    // three figure cells are still formatted and drawn.
    const double leftEnd = table(0, summaryTop,
                                 {{"CH_KP_QTY", "CH_KP_QTY", "CH_KP_AMT"}, {"CH_KP_OVER", "CH_KP_OV_QTY", "CH_KP_OV_AMT"},
                                  {"KP_HAP_AMT", "KP_HAP_AMT", "KP_HAP_AMT"}, {"CH_MT_QTY", "CH_MT_QTY", "CH_MT_AMT"},
                                  {"CH_MT_OVER", "CH_MT_OV_QTY", "CH_MT_OV_AMT"}, {"CH_MT_JIK", "CH_MT_JIK_QTY", "CH_MT_JIK_AMT"},
                                  {"CH_MT_JONG", "CH_MT_JONG_QTY", "CH_MT_JONG_AMT"},
                                  {"CH_MT_SUGEO", "CH_MT_SUGEO_QTY", "CH_MT_SUGEO_AMT"},
                                  {"MT_HAP_AMT", "MT_HAP_AMT", "MT_HAP_AMT"}, {"CH_TAKBAE", "CH_TAKBAE", "CH_TAKBAE_AMT"},
                                  {"CH_YOUNG", "CH_YOUNG", "CH_YOUNG_AMT"}, {"CH_HWAMUL", "CH_HWAMUL", "CH_HWAMUL_AMT"},
                                  {"SEND_HAP_AMT", "SEND_HAP_AMT", "SEND_HAP_AMT"}, {"CH_OTHER_AMT", "CH_OTHER_AMT", "CH_OTHER_AMT"}});
    // This table has 16 lines against 14 on the left. With the caption row they are 88.4 and 78 mm
    // high, so the totals below must start from the lower of the two ends.
    const double rightEnd = table(96, summaryTop,
                                  {{"CH_BP_QTY", "CH_BP_QTY_QTY", "CH_BP_QTY_AMT"}, {"CH_BP_JONG", "CH_BP_JONG_QTY", "CH_BP_JONG_AMT"},
                                   {"CH_BP_JAESENG", "CH_BP_JAESENG_QTY", "CH_BP_JAESENG_AMT"},
                                   {"BP_HAP_AMT", "BP_HAP_AMT", "BP_HAP_AMT"},
                                   {"CH_BP_JIKJUB", "CH_BP_JIKJUB_QTY", "CH_BP_JIKJUB_AMT"},
                                   {"CH_BP_JIBANG", "CH_BP_JIBANG_QTY", "CH_BP_JIBANG_AMT"},
                                   {"BP_HAP_AMT2", "BP_HAP_AMT2", "BP_HAP_AMT2"}, {"CH_ET_MYUNG", "CH_ET_MYUNG_QTY", "CH_ET_MYUNG_AMT"},
                                   {"CH_ET_DAEMJI", "CH_ET_DAEMJI_QTY", "CH_ET_DAEMJI_AMT"}, {"DISP_BOX", "DISP_QTY", "BOX_TOT_AMT"},
                                   {"CH_ET_LABEL", "CH_ET_LABEL_QTY", "CH_ET_LABEL_AMT"},
                                   {"CH_ET_LUMARIS", "CH_ET_LUMARIS_QTY", "CH_ET_LUMARIS_AMT"},
                                   {"CH_BP_RAPPING", "CH_BP_RAPPING_QTY", "CH_BP_RAPPING_AMT"},
                                   {"CH_ET_PAEGI", "CH_ET_PAEGI_QTY", "CH_ET_PAEGI_AMT"}, {"CH_PROGRAM", "CH_PROGRAM", "CH_PROGRAM"},
                                   {"ET_HAP_AMT", "ET_HAP_AMT", "ET_HAP_AMT"}});
    double y = std::max(leftEnd, rightEnd) + mm(4);
    p.setFont(dx::reportFontPt(kFace, 10, true));
    // The labels take 40 mm and the amounts 54 mm from 96 mm on, which ends them at 190 mm, flush
    // with the table above.
    for (const char* f : {"CH_HAP_AMT", "CH_VAT_AMT", "CH_TOT_AMT", "CH_MISU_AMT", "CH_TOT_SUM"}) {
        p.drawText(QRectF(mm(96), y, mm(40), lh), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("당월합계"));
        p.drawText(QRectF(mm(136), y, mm(54), lh), Qt::AlignRight | Qt::AlignVCenter, whole(bill.value(0, QString::fromLatin1(f))));
        y += lh;
    }
    p.setFont(dx::reportFontPt(kFace, 10));
    for (const QString& line : {QStringLiteral("상기와 같이 청구합니다."), QStringLiteral("송금계좌 "),
                                QStringLiteral("문의 : 전산 주문담당자에게 해주세요"), QStringLiteral("대표 "), QString()}) {
        // y already stands below the last total, so adding a row height before drawing leaves one
        // empty line between the totals and the closing texts.
        y += lh;
        p.drawText(QRectF(0, y, mm(190), lh), Qt::AlignLeft | Qt::AlignVCenter, line);
    }
    p.setFont(dx::reportFontPt(kFace, 16, true));
    p.drawText(QRectF(0, y + lh, mm(120), mm(9)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("물류"));
    p.restore();
}

// The two queries are sent again for each bill, not once for the month, because the bill form's
// side does so too. A failure throws and stops the loop; files committed before it stay in the
// folder.
void barePdfs(PGconn* conn, const QList<dx::billing::BillKey>& keys, const QString& folder) {
    for (const dx::billing::BillKey& k : keys) {
        const BareRows days =
            bareQuery(conn, dx::billing::BillPrintDaysSql(k.closMont, k.pubCode, k.startDate, k.endDate));
        const BareRows bill = bareQuery(conn, dx::billing::BillPrintRowSql(k.closMont, k.pubCode));
        // The page is collected in memory and goes to disk in a single write. The array is
        // declared before the buffer and the writer that use it, so it is destroyed after them.
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Set before the painter begins, since the scale below is worked out from the writer's
        // resolution.
        writer.setResolution(1200);
        // With margins of zero the painter's origin is the corner of the paper; paintBill adds its
        // own 10 mm.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        QPainter p;
        if (!p.begin(&writer)) throw std::runtime_error("bare PDF writer");
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Turns the report's units into the writer's dots: kUnitsPerMm units become 1200 / 25.4,
        // about 47.24 dots, which is one millimetre. Without it the mm() positions would not land
        // where the form puts them.
        p.scale(writer.logicalDpiX() / (25.4 * dx::kUnitsPerMm), writer.logicalDpiY() / (25.4 * dx::kUnitsPerMm));
        paintBill(writer, p, k, days, bill);
        // Ending the painter writes the closing part of the PDF into the buffer, so the bytes must
        // not be read before this.
        p.end();
        // Written whole or not at all, as the bills must be: a temporary file renamed once complete.
        QSaveFile out(QDir(folder).filePath(dx::billing::BillFileBase(k.closMont, k.pubName) + QStringLiteral(".pdf")));
        // A short write counts as a failure. Without commit, QSaveFile drops its temporary file
        // and leaves the target name untouched.
        if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
            throw std::runtime_error("bare file");
    }
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. It lets the run work without a display; a value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int movements = bench::rowsArg(argc, argv, 300000);
    // Declared outside the try block so that the handler can still use it to remove the fixture.
    stockbench::Session s;
    try {
        // Rows left by a run that broke off are cleared first. The bills must then be made before
        // BillListSql is asked for them further down.
        billbench::removeFixture(s);
        billbench::addFixture(s, movements);
        billbench::runBills(s);

        dx::TCommon common;
        dx::CommonObj = &common;
        dx::TDMF dm;
        dm.Request1.connect(benchdb::paramsFromDsn());
        // From here on the session has the staff role's rights instead of those of the login in
        // the connection string. The server allows such a switch to another role only to a
        // superuser login.
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        dx::DMF = &dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        dx::pattern::InstallPatternServices();

        // The handle is borrowed from the data layer, so the bare queries run under the staff role
        // too. The two sides must take turns on it, as one connection handles one query at a time.
        PGconn* bare = benchdb::sameSession(dm.Request1);
        // The list is read once and outside the timing, and both sides then write the bills of the
        // same keys.
        const BareRows list = bareQuery(bare, dx::billing::BillListSql(QString::fromLatin1(billbench::kMonth),
                                                                        QStringLiteral("001"), QStringLiteral("bench ")));
        QList<dx::billing::BillKey> keys;
        for (int i = 0; i < int(list.rows.size()); ++i)
            keys << dx::billing::BillKey{list.value(i, QStringLiteral("CLOS_MONT")), list.value(i, QStringLiteral("PUB_CODE")),
                                         list.value(i, QStringLiteral("PUB_NAME")), list.value(i, QStringLiteral("BILL_GULJAE")),
                                         list.value(i, QStringLiteral("START_DATE")), list.value(i, QStringLiteral("END_DATE"))};
        if (keys.size() != billbench::kPublishers)
            throw std::runtime_error("the list holds " + std::to_string(keys.size()) + " bills, not 300");

        // Removes itself with all the PDFs when the block is left, also through an exception.
        QTemporaryDir dir;
        int written = 0;
        const bench::Pair t = bench::alternate(
            3,
            [&] {
                // The folder is emptied and made again before the clock starts, so neither the
                // deletion of an earlier round's files nor their replacement is timed.
                QDir(dir.filePath(QStringLiteral("project"))).removeRecursively();
                QDir().mkpath(dir.filePath(QStringLiteral("project")));
                return bench::timeMs([&] {
                    // Overwritten in each round, so the check below sees the count of the last
                    // one.
                    written = int(dx::billing::WriteBillPdfs(keys, dir.filePath(QStringLiteral("project")), 85, {}).size());
                });
            },
            [&] {
                // Prepared in the same way as the other side's folder, again outside the timed
                // part.
                QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
                QDir().mkpath(dir.filePath(QStringLiteral("bare")));
                return bench::timeMs([&] { barePdfs(bare, keys, dir.filePath(QStringLiteral("bare"))); });
            });
        // dm lives in this block, so the global pointer is cleared before the object goes away.
        dx::DMF = nullptr;
        std::printf("%d bill PDFs of a month: data layer and bill form %.0f ms, bare painter %.0f ms\n", written,
                    t.project, t.baseline);
        // A fast time for too few files would mean nothing, so a wrong count ends the run with an
        // error before the goal is recorded. The times have been printed by then.
        if (written != billbench::kPublishers) throw std::runtime_error("not every bill was written");
        bench::atMost("bill pdfs", t.project, t.baseline, "ms", 1.5);
        billbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // An error must not leave the fixture's movements in the database either.
        billbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
