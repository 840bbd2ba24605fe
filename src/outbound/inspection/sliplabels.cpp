/*
 * Reads a slip from the database, fills label forms from it and sends them out page by page.
 * PrintSlipLabels and PrintPackLabels start from a header id, while PrintLabelPages takes a slip
 * already read and a bundle count that may differ from the stored one. Pages pass through
 * outputLabel, where a sink set by SetLabelSink replaces printing. One form object serves all
 * pages of a run, so the fill functions set their fields anew for each page.
 */
#include "outbound/inspection/sliplabels.h"

#include "core/cp949.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/settings.h"
#include "dialogs/labelforms.h"
#include "dialogs/labelprinter.h"
#include "outbound/inspection/inspectiontexts.h"
#include "platform/formatfloat.h"
#include "platform/middleware/query.h"

#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace dx::outbound::labels {

namespace labeltext = outbound::inspect::texts::labels;

namespace {


LabelSink& sink() {
    static LabelSink s;
    return s;
}

// Loaded at first use and kept until the program ends, so an edit to the settings file takes
// effect after a restart.
const LabelSettings& settings() {
    static const LabelSettings s = LoadLabelSettings();
    return s;
}

// CP949 stores a Hangul syllable in 2 bytes and an ASCII letter in 1, so the count roughly follows
// the printed width: 가나 AB gives 4 + 1 + 2 = 7.
int bytes(const QString& text) {
    return cp949::byteLength(text.trimmed());
}

} // namespace

// The built-in names serve twice: as the result when the file is missing and as the fallback for
// an absent key. A key that is present but empty overrides them with an empty name.
LabelSettings LoadLabelSettings(const QString& path) {
    LabelSettings s;
    s.courier = QStringLiteral("택배");
    s.packCourier = QStringLiteral("합포장 택배");
    const QString file = path.isEmpty() ? DefaultSettingsPath() : path;
    if (!QFileInfo::exists(file)) return s;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Labels"));
    s.courier = ini.value(QStringLiteral("Courier"), s.courier).toString();
    s.packCourier = ini.value(QStringLiteral("PackCourier"), s.packCourier).toString();
    return s;
}

// An unknown id gives nullopt, and so does a cancelled slip under liveOnly. A null DMF throws
// instead, so it cannot pass for a missing slip.
std::optional<LabelSlip> ReadLabelSlip(const QString& headerId, bool liveOnly) {
    if (!DMF) throw std::runtime_error("no data module");
    mw::Query q(&DMF->Request1);
    // SUBSTR counts from 1, so both derived columns skip the first 2 characters of HEADER_ID:
    // BAR_NUM takes the next 18, and SLIP_NUM shows the same 18 cut as 8-6-4. The outer join keeps
    // a slip whose partner row is missing.
    q.setSql(QStringList{
        QStringLiteral("SELECT B.PUB_NAME, C.CUST_NAME, C.TEL_NUM1, A.END_YN, A.JIP_YN, A.LUMP, A.COMMENTS, A.TOT_QTY,"),
        QStringLiteral("       A.DELI_GUBUN, C.REGION, C.COURSE_NO, A.SAL_TYPE, A.DELIVERY_ADDR, A.DELIVERY_NAME,"),
        QStringLiteral("       A.DELIVERY_HP, A.HEADER_ID, SUBSTR(A.HEADER_ID, 3, 18) BAR_NUM,"),
        QStringLiteral("       SUBSTR(A.HEADER_ID, 3, 8) || '-' || SUBSTR(A.HEADER_ID, 11, 6) || '-' || SUBSTR(A.HEADER_ID, 17, 4) SLIP_NUM"),
        QStringLiteral("  FROM DX_TRX_HDR A"),
        QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"),
        QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"),
        QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID") +
            (liveOnly ? QStringLiteral(" AND A.CANCEL_YN = 'N'") : QString())});
    q.addParam(QStringLiteral("HEADER_ID"), headerId);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    q.first();
    auto s = [&q](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); };
    LabelSlip l;
    l.pubName = s("PUB_NAME");
    l.custName = s("CUST_NAME");
    l.telNum1 = s("TEL_NUM1");
    l.endYn = s("END_YN");
    l.jipYn = s("JIP_YN");
    l.lump = q.fieldByName(QStringLiteral("LUMP")).asFloat();
    l.comments = s("COMMENTS");
    l.totQty = q.fieldByName(QStringLiteral("TOT_QTY")).asFloat();
    l.deliGubun = s("DELI_GUBUN");
    l.region = s("REGION");
    l.courseNo = s("COURSE_NO");
    l.salType = s("SAL_TYPE");
    l.deliveryAddr = s("DELIVERY_ADDR");
    l.deliveryName = s("DELIVERY_NAME");
    l.deliveryHp = s("DELIVERY_HP");
    l.headerId = s("HEADER_ID");
    l.barNum = s("BAR_NUM");
    l.slipNum = s("SLIP_NUM");
    return l;
}

// The limits rise and the first match wins: ten Hangul syllables are 20 bytes, pass the tests for
// 17 and 19, and get 48 points.
double ReceiverPoints(const QString& t) {
    const int b = bytes(t);
    if (b <= 17) return 56;
    if (b <= 19) return 54;
    if (b <= 21) return 48;
    if (b <= 23) return 42;
    if (b <= 25) return 38;
    if (b <= 27) return 36;
    if (b <= 29) return 32;
    return 30;
}

// 14 and 15 bytes have sizes of their own: seven syllables give 48 points, while eight are 16
// bytes and drop to 40.
double PublisherPoints(const QString& t) {
    const int b = bytes(t);
    if (b <= 13) return 52;
    if (b == 14) return 48;
    if (b == 15) return 44;
    if (b <= 17) return 40;
    if (b <= 19) return 36;
    return 28;
}

// A parcel's receiver has no 48-point step: 7 bytes give 36 for a parcel and 48 otherwise, and 10
// bytes give 36 against 28.
double PackReceiverPoints(const QString& t, bool parcel) {
    const int b = bytes(t);
    if (parcel) return b <= 10 ? 36 : b <= 24 ? 28 : 20;
    if (b <= 7) return 48; // 7 bytes keeps the design size, which is 48 on this form
    if (b <= 9) return 36;
    if (b <= 24) return 28;
    return 20;
}

double PackPublisherPoints(const QString& t) {
    const int b = bytes(t);
    return b <= 10 ? 28 : b <= 12 ? 26 : 24;
}

// salType 5 marks a parcel, which shows delivery name, phone, address and courier where other
// slips show partner, region, comments and course. The bundle count is a parameter because the
// reprint dialog passes one newer than the slip it read.
void FillLabel(TFLabelNew& f, const LabelSlip& slip, double bundles, int page, const QString& courier) {
    const bool parcel = slip.salType == u"5";
    const QString receiver = parcel ? slip.deliveryName : slip.custName.trimmed();
    f.ql_cust_name->caption = receiver;
    f.ql_cust_name->fontPoints = ReceiverPoints(receiver);
    const bool inverse = slip.deliGubun == u"3" || slip.deliGubun == u"4";
    // Text and background switch together; white text on a transparent background would not show
    // on paper.
    f.ql_cust_name->fontColor = inverse ? Qt::white : Qt::black;
    f.ql_cust_name->color = inverse ? QColor(Qt::black) : QColor(Qt::transparent);
    f.ql_hp->caption = parcel ? slip.deliveryHp : slip.region;
    // A parcel with a blank address falls back to the slip's comments.
    f.ql_comments->caption =
        parcel && !slip.deliveryAddr.trimmed().isEmpty() ? slip.deliveryAddr : slip.comments;
    f.ql_course_no->caption = parcel ? courier : slip.courseNo;
    f.ql_pub_name->caption = slip.pubName;
    f.ql_pub_name->fontPoints = PublisherPoints(slip.pubName);
    f.ql_slip_num->caption = slip.slipNum;
    f.ql_tel_num->caption = slip.telNum1;
    f.ql_qty->caption = FormatFloat(QStringLiteral("##,###"), slip.totQty);
    f.ql_lump->caption = FormatFloat(QStringLiteral("###"), bundles);
    f.ql_page_no->caption = FormatFloat(QStringLiteral("###"), page);
}

// The count shown is the stored slip.lump, not the number of pages, which PrintPackLabels raises
// to at least 1. Parcels carry the courier in the course box, so their course barcode is disabled.
void FillPackLabel(TFLabel& f, const LabelSlip& slip, int page, const QString& courier) {
    const bool parcel = slip.salType == u"5";
    const QString receiver = parcel ? slip.deliveryName : slip.custName;
    f.ql_cust_name->caption = receiver;
    f.ql_cust_name->fontPoints = PackReceiverPoints(receiver, parcel);
    f.ql_hp->caption = parcel ? slip.deliveryHp : slip.region;
    f.ql_comments->caption = parcel ? slip.deliveryAddr : slip.comments;
    f.ql_course_no->caption = parcel ? courier : slip.courseNo;
    f.ql_course_no->fontPoints = parcel ? 24 : 28;
    f.psQrBarcode2->text = slip.courseNo;
    f.psQrBarcode2->enabled = !parcel;
    f.ql_pub_name->caption = slip.pubName;
    f.ql_pub_name->fontPoints = PackPublisherPoints(slip.pubName);
    f.ql_slip_num->caption = slip.slipNum;
    f.ql_tel_num->caption = slip.telNum1;
    // The page number makes the barcodes of one slip differ: page 3 is barNum followed by -3.
    f.psQrBarcode1->text = slip.barNum + u'-' + QString::number(page);
    f.ql_qty->caption = FormatFloat(QStringLiteral("##,###"), slip.totQty);
    f.ql_lump->caption = FormatFloat(QStringLiteral("###"), slip.lump);
    f.ql_page_no->caption = FormatFloat(QStringLiteral("###"), page);
}

void SetLabelSink(LabelSink s) {
    sink() = std::move(s);
}

namespace {
// The index is set before the branch, so a sink receives the form as Print would use it. The
// caller refills that form for the next page, so a sink must copy what it wants to keep.
void outputLabel(FormReport& label, int printerIndex) {
    label.PrinterIndex = printerIndex;
    if (sink())
        sink()(label, printerIndex);
    else
        label.Print();
}
} // namespace

// True means a printer was chosen, not that pages came out: with pages at 0 or below the loop does
// not run.
bool PrintLabelPages(const LabelSlip& slip, int pages, double bundles, int& printerIndex, QWidget* parent) {
    const int printer = LabelPrinterIndex(printerIndex, parent);
    if (printer < 0) return false;
    TFLabelNew form;
    for (int i = 1; i <= pages; ++i) {
        FillLabel(form, slip, bundles, i, settings().courier);
        outputLabel(form.QuickRep1, printer);
    }
    return true;
}

// Cancelled slips are read as well, and an unknown id ends without a message. The stored lump
// serves both as the number of pages and as the count shown on them.
void PrintSlipLabels(const QString& headerId, int& printerIndex, QWidget* parent) {
    const std::optional<LabelSlip> slip = ReadLabelSlip(headerId, false);
    if (!slip) return;
    if (slip->endYn == u"N" && !AskYes(labeltext::askNotInspected)) return;
    const int lump = int(slip->lump);
    if (lump == 0) {
        ShowMsgBox(labeltext::zeroLump, MsgInformation);
        return;
    }
    PrintLabelPages(*slip, lump, lump, printerIndex, parent);
}

void PrintPackLabels(const QString& headerId, int& printerIndex, QWidget* parent) {
    const std::optional<LabelSlip> slip = ReadLabelSlip(headerId, true);
    if (!slip) {
        ShowMsgBox(labeltext::noSlip, MsgInformation);
        return;
    }
    if (slip->jipYn == u"N") {
        ShowMsgBox(labeltext::notPrinted, MsgInformation);
        return;
    }
    // The value is cut to a whole number before the test: 3 gives 3 pages, while 0 or a negative
    // count gives 1.
    const int pages = int(slip->lump) > 0 ? int(slip->lump) : 1;
    const int printer = LabelPrinterIndex(printerIndex, parent);
    if (printer < 0) return;
    TFLabel form;
    for (int i = 1; i <= pages; ++i) {
        FillPackLabel(form, *slip, i, settings().packCourier);
        outputLabel(form.QuickRep1, printer);
    }
}

} // namespace dx::outbound::labels
