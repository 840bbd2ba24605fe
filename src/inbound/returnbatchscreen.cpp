/*
 * Builds a customer return from one header and the rows collected in qr_rows. ReturnBatchFamily
 * describes fields, columns and procedures to the batch base as plain data, while the screen class
 * adds what depends on the login, the partner and the check boxes. A row gets its rate and unit
 * price in NewRowValues, is kept consistent as its fields are left, is held to the rate limits in
 * RowRefusal and receives amount and VAT in BeforeRowPost. The last accepted rate is remembered in
 * last_rate and proposed for the next row.
 */
#include "inbound/returnbatchscreen.h"

#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/linevalues.h"
#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace dx {

using namespace batchbase;
using docbase::LineAmount;
using docbase::LineVat;
using docbase::NetPrice;
namespace t = inbound::texts;

namespace {

// These repeat the parameter names given to the header fields in ReturnBatchFamily. The code below
// finds the fields by them, so a rename has to be made in both places.
const QString kPubParam = QStringLiteral("P_PUB_CODE");
const QString kCust = QStringLiteral("P_CUST_CODE");
const QString kInGbParam = QStringLiteral("P_IN_GB");
const QString kRetGubun = QStringLiteral("P_RET_GUBUN");
const QString kRcvDate = QStringLiteral("P_RCV_DATE");
const QString kInvDate = QStringLiteral("P_INV_DATE");
const QString kLump = QStringLiteral("P_LUMP");

// With no administrator configured nobody qualifies. Without the test for empty, a blank login id
// would equal a blank setting.
bool isAdminUser() {
    const QString admin = AppSettings().adminUserId;
    return !admin.isEmpty() && LoginUserId == admin;
}

} // namespace

// Reads neither session nor check boxes, so the description is the same for every user. What
// differs by user, such as the starting warehouse, is applied later by InitEntryMember and
// applyWarehouseRule.
BatchFamily ReturnBatchFamily() {
    BatchFamily f;
    f.stem = QStringLiteral("반품");
    f.screenCaption = t::returnDialog;
    using K = HeaderKind;
    HeaderField date = MakeField("edt_ret_date", QStringLiteral("반품일자"), "P_RET_DATE", K::Date);
    date.outOfTabOrder = true;
    HeaderField pub = MakeField("edt_pub_name", QStringLiteral("출판사"), "P_PUB_CODE", K::Publisher, {}, {},
                                t::selectPublisher);
    // Publisher and warehouse both go into BookLookup, so changing either after the first row
    // would leave rows that were found under other values.
    pub.lockOnFirstAdd = true;
    HeaderField cust = MakeField("edt_cust_name", QStringLiteral("거래처"), "P_CUST_CODE", K::Partner, {}, {},
                                 t::selectPartner);
    HeaderField inGb = MakeField("cmb_in_gb", QStringLiteral("창고구분"), "P_IN_GB", K::Combo, QStringLiteral("IN_GB"));
    inGb.lockOnFirstAdd = true;
    HeaderField type = MakeField("cmb_ret_type", QStringLiteral("반품구분"), "P_RET_TYPE", K::Combo,
                                 QStringLiteral("RET_TYPE"), QStringLiteral("1"), t::selectRetType);
    type.lockOnFirstAdd = true;
    HeaderField gubun = MakeField("cmb_ret_gubun", QStringLiteral("배송구분"), "P_RET_GUBUN", K::Combo,
                                  QStringLiteral("RET_GUBUN"), {}, t::selectRetGubun);
    gubun.outOfTabOrder = true;
    gubun.keep = true; // follows the partner, which may be kept
    HeaderField rcv = MakeField("edt_rcv_date", QStringLiteral("인수일자"), "P_RCV_DATE", K::DateText, {}, {},
                                t::enterRcvDate);
    HeaderField inv = MakeField("edt_inv_date", QStringLiteral("명세서일자"), "P_INV_DATE", K::DateText, {}, {},
                                t::enterInvDate);
    HeaderField lump = MakeField("edt_lump", QStringLiteral("덩이수"), "P_LUMP", K::Number, {}, QStringLiteral("1"));
    lump.outOfTabOrder = true;
    HeaderField comments = MakeField("edt_comments", QStringLiteral("비고사항"), "P_COMMENTS", K::Text);
    comments.outOfTabOrder = true;
    comments.maxLength = 100;
    f.headerFields = {date, pub, cust, inGb, type, gubun, rcv, inv, lump, comments};

    f.headerProc = QStringLiteral("DX_RET_HDR_IMSI_INS");
    f.numOutput = QStringLiteral("R_RET_NUM");
    f.dateParam = QStringLiteral("P_RET_DATE");
    f.lineProc = QStringLiteral("DX_RET_DTL_IMSI_INS_NEW");
    f.lineNumParam = QStringLiteral("P_RET_NUM");
    // Each name yields a pair: GOOD_CODE becomes the parameter P_GOOD_CODE, filled from the row
    // column GOOD_CODE. A name added here therefore needs a column of the same name in rowFields.
    for (const char* c : {"GOOD_CODE", "LOC_CODE", "PRICE", "QTY", "OUT_RATE", "AMT", "OUT_PRICE", "TAX_YN", "TAX_AMT", "BIGO"})
        f.lineParams.append({QStringLiteral("P_") + QString::fromLatin1(c), QString::fromLatin1(c), {}});
    f.confirmProc = QStringLiteral("DX_RET_HDR_COMP_TR");
    f.confirmTakesGroup = true;

    using T = mw::FieldType;
    f.rowFields = {{QStringLiteral("HEADER_ID"), T::String, 20}, {QStringLiteral("PUB_CODE"), T::String, 6},
                   {QStringLiteral("RET_DATE"), T::String, 8},   {QStringLiteral("RET_NUM"), T::String, 4},
                   {QStringLiteral("LINE_NUM"), T::String, 4},   {QStringLiteral("GOOD_CODE"), T::String, 12},
                   {QStringLiteral("LOC_CODE"), T::String, 20},  {QStringLiteral("PRICE"), T::Float, 0},
                   {QStringLiteral("QTY"), T::Float, 0},         {QStringLiteral("OUT_RATE"), T::Float, 0},
                   {QStringLiteral("OUT_PRICE"), T::Float, 0},   {QStringLiteral("AMT"), T::Float, 0},
                   {QStringLiteral("TAX_YN"), T::String, 1},     {QStringLiteral("TAX_AMT"), T::Float, 0},
                   {QStringLiteral("CANCEL_YN"), T::String, 1},  {QStringLiteral("GRADE"), T::String, 1},
                   {QStringLiteral("BIGO"), T::String, 50},      {QStringLiteral("MOD_DATE"), T::DateTime, 0},
                   {QStringLiteral("MOD_EMP"), T::String, 8},    {QStringLiteral("BAR_CODE"), T::String, 15},
                   {QStringLiteral("BOOK_NAME"), T::String, 100}, {QStringLiteral("USER_NAME"), T::String, 50}};
    // The third entry of a line names its column in rowFields. The limit of 50 for BIGO equals the
    // size of that column, so the two have to change together.
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_out_rate"), QStringLiteral("반품율"), QStringLiteral("OUT_RATE"), 2, false, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금 액"), QStringLiteral("AMT"), 0, true, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, true, 0},
        {QStringLiteral("edt_out_price"), QStringLiteral("반품단가"), QStringLiteral("OUT_PRICE"), 0, false, 0},
        {QStringLiteral("edt_bigo"), QStringLiteral("비고"), QStringLiteral("BIGO"), -1, false, 50},
    };
    f.lineHelp = t::returnHelp;
    f.upload.label = t::returnUploadOrder;
    f.upload.rate = 3;
    f.upload.qty = 4;
    f.upload.needsPartner = false;
    f.upload.merge = false;
    f.digitsOnly = false;
    f.emptyBarcode = t::enterBarcode;
    f.multiPick = false;
    f.emptyNameRepeats = true;
    f.askSave = t::askReturnSave;
    f.saved = t::returnSaved;
    f.saveError = t::returnSaveError;
    return f;
}

// The boxes are created after the base has been constructed, and methods such as BookLookup and
// KeptOnReset read them without a null test. Those methods must not run before this constructor is
// through.
TPBP0090F::TPBP0090F(QWidget* parent) : TBatchScreen(ReturnBatchFamily(), parent) {
    setObjectName(QStringLiteral("PBP0090F"));
    chk_keep_pub = addCheck(true, "chk_keep_pub", t::keepPublisher);
    chk_unused_partners = addCheck(true, "chk_unused_partners", t::unusedPartners);
    chk_keep_cust = addCheck(true, "chk_keep_cust", t::keepPartner);
    chk_post_at_scan = addCheck(false, "chk_post_at_scan", t::postAtScan);
    chk_rate_table = addCheck(false, "chk_rate_table", t::rateFromTables);
    chk_unused_books = addCheck(false, "chk_unused_books", t::unusedBooks);
    chk_rate_over = addCheck(false, "chk_rate_over", t::rateOver100);
}

QList<grid::GridColumn> TPBP0090F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString whole = QStringLiteral(",0.;-,0.");
    return {
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c, {}, SummaryKind::Count, QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BOOK_NAME", QStringLiteral(" 도서명"), 220),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, whole),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("OUT_RATE", QStringLiteral("반품율"), 60, r, QStringLiteral("0.00")),
        grid::MakeColumn("OUT_PRICE", QStringLiteral("반품단가"), 70, r, whole),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("TAX_AMT", QStringLiteral("부가세"), 70, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
        grid::MakeColumn("BIGO", QStringLiteral("비고사항"), 150),
    };
}

// The box for unused books is read at each search, so ticking it takes effect from the next scan
// without a reload.
pattern::FindRequest TPBP0090F::BookLookup(const QString& text, bool barcode) const {
    return inbound::ReturnBookRequest(Warehouse(), LoginGrpCode, v_pub_code(), text, barcode,
                                      chk_unused_books->isChecked());
}

// An uploaded book is matched by the beginning of its barcode together with its exact price,
// within the chosen publisher and login group. The price narrows the hits when several barcodes
// share that beginning. ALL_YN bound as Y makes the USE_YN condition true for each book, which is
// how the box for unused books works here.
mw::SqlRequest TPBP0090F::UploadBookSql(const UploadRow& row) const {
    mw::SqlRequest q(QStringLiteral(
        "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PRICE, '999999' RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
        " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND (USE_YN = 'Y' OR :ALL_YN = 'Y')"
        " AND BAR_CODE LIKE concat(:BAR_CODE, '%') AND PRICE = CAST(:PRICE AS numeric)"));
    q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode)
        .bind(QStringLiteral("PUB_CODE"), v_pub_code())
        .bind(QStringLiteral("ALL_YN"), chk_unused_books->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"))
        .bind(QStringLiteral("BAR_CODE"), LikeEscape(row.barcode))
        .bind(QStringLiteral("PRICE"), row.price);
    return q;
}

pattern::FindRequest TPBP0090F::PartnerLookup(const QString& typed) const {
    return inbound::ReturnPartnerRequest(v_pub_code(), chk_unused_partners->isChecked(), typed);
}

// Token 3 of the answer decides whether the partner takes returns, tokens 4 and 5 lead to the
// delivery kind. These positions depend on the column order of the partner search, so a change
// there has to be followed here. False goes back only after the clerk has been told.
bool TPBP0090F::PartnerTaken(const QString& answer) {
    if (inbound::PartnerRefusesReturns(GetToken(answer, 3))) {
        ShowMsgBox(t::partnerNoReturns, MsgInformation);
        return false;
    }
    const QString gubun = inbound::RetGubunOfPartner(GetToken(answer, 4), GetToken(answer, 5));
    // findData gives -1 for a kind the combo does not list; the current choice then stays as it
    // is.
    if (combo(kRetGubun)->findData(gubun) >= 0) setHeaderValue(kRetGubun, gubun);
    return true;
}

// The rate comes from the upload row if there is one, else from the rate on file if that box is
// ticked, else from the last accepted row. With last_rate at 60, an uploaded 70 gives 70, a filed
// 55 gives 55, and a filed 0 counts as no rate and leaves 60.
void TPBP0090F::NewRowValues(const BookRow& book, AddKind kind, const UploadRow* upload) {
    double rate = last_rate;
    if (kind == AddKind::Upload && upload) {
        rate = upload->rate;
    } else if (chk_rate_table->isChecked()) {
        const double onFile = DMF->GetOutRate(v_pub_code(), v_cust_code(), book.goodCode);
        if (onFile != 0) rate = onFile;
    }
    // The same fixed location that UploadBookSql selects as RELE_LOC, so scanned and uploaded rows
    // agree.
    setRowValue(QStringLiteral("LOC_CODE"), QStringLiteral("999999"));
    setRowValue(QStringLiteral("OUT_RATE"), rate);
    // Must follow the choice of rate, as the unit price is worked out from the book's price and
    // that rate.
    setRowValue(QStringLiteral("OUT_PRICE"), NetPrice(book.price, rate));
}

// With posting at scan, a row is completed as one copy and the cursor returns to the barcode for
// the next book. QTY has to be set before postRow, and RowToEdits comes last so the editors show
// the posted figures. Without the box the base decides where the cursor goes.
QWidget* TPBP0090F::NewRowFocus() {
    if (!chk_post_at_scan->isChecked()) return TBatchScreen::NewRowFocus();
    setRowValue(QStringLiteral("QTY"), 1);
    postRow();
    RowToEdits();
    return edt_barcode;
}

// Rate and unit price determine each other: leaving one recalculates the other from PRICE. Leaving
// a different field, such as QTY, touches neither. AMT comes last because it needs the unit price
// that may just have changed.
void TPBP0090F::LineFieldLeft(const QString& column) {
    const double price = rowNumber(QStringLiteral("PRICE"));
    if (column == u"OUT_RATE")
        setRowValue(QStringLiteral("OUT_PRICE"), NetPrice(price, rowNumber(QStringLiteral("OUT_RATE"))));
    else if (column == u"OUT_PRICE")
        setRowValue(QStringLiteral("OUT_RATE"), Percent(price, rowNumber(QStringLiteral("OUT_PRICE"))));
    setRowValue(QStringLiteral("AMT"), LineAmount(rowNumber(QStringLiteral("QTY")), rowNumber(QStringLiteral("OUT_PRICE"))));
}

QString TPBP0090F::RowRefusal(QLineEdit** focus) {
    const double rate = rowNumber(QStringLiteral("OUT_RATE"));
    // Both ends are allowed. A rate of 110 is refused normally and accepted with the box ticked;
    // 100 passes either way.
    const double ceiling = chk_rate_over->isChecked() ? 999 : 100;
    if (rate < 0 || rate > ceiling) {
        *focus = lineEdits.value(QStringLiteral("OUT_RATE"));
        return docbase::texts::rateCheck(family().stem);
    }
    // Stored only after the check has passed, so a refused rate is not proposed for the next row.
    // This makes the check more than a test: calling it changes what NewRowValues starts from.
    last_rate = rate;
    return {};
}

// AMT is worked out again although LineFieldLeft does so too, because a row posted at scan gets
// its quantity from code without a field being left. Mind the argument order: LineAmount takes the
// quantity first, LineVat the unit price.
void TPBP0090F::BeforeRowPost() {
    const double qty = rowNumber(QStringLiteral("QTY"));
    const double outPrice = rowNumber(QStringLiteral("OUT_PRICE"));
    setRowValue(QStringLiteral("AMT"), LineAmount(qty, outPrice));
    setRowValue(QStringLiteral("TAX_AMT"), LineVat(rowText(QStringLiteral("TAX_YN")), outPrice, qty));
}

// F5 counts as handled even when ChangeAllRates finds nothing to do; other keys are reported as
// not handled.
bool TPBP0090F::MemberBarcodeKey(int key) {
    if (key != Qt::Key_F5) return false;
    ChangeAllRates();
    return true;
}

void TPBP0090F::ChangeAllRates() {
    // The loop below moves through the rows, so it does not start while one is still pending.
    if (qr_rows.isEmpty() || pendingRow()) return;
    const inbound::TypedValue v = inbound::ParseBulkRate(InputBoxEx(t::bulkCaption, t::bulkPrompt, QString(), QString()));
    // Cancelling and a refused entry both leave before the loop, so no row has been touched by
    // then.
    if (v.cancelled) return;
    if (!v.refusal.isEmpty()) {
        ShowMsgBox(v.refusal, MsgInformation);
        return;
    }
    // The loop moves the dataset's cursor. The position is kept here and restored afterwards, and
    // RowToEdits then shows the new figures of the row the clerk was on.
    const int current = qr_rows.currentRow();
    for (int row = 0; row < qr_rows.recordCount(); ++row) {
        qr_rows.moveTo(row);
        qr_rows.edit();
        setRowValue(QStringLiteral("OUT_RATE"), v.value);
        // Worked out from the row's own PRICE: the rows share the rate, not the unit price.
        setRowValue(QStringLiteral("OUT_PRICE"), NetPrice(rowNumber(QStringLiteral("PRICE")), v.value));
        postRow();
    }
    qr_rows.moveTo(current);
    RowToEdits();
}

// An empty header field counts as warehouse 1, so BookLookup does not search with a blank one.
QString TPBP0090F::Warehouse() const {
    const QString w = headerValue(kInGbParam);
    return w.isEmpty() ? QStringLiteral("1") : w;
}

// The combo opens only for the administrator and only while the header is unlocked. It has to be
// applied again after each change of the lock, since unlocking alone must not open it to other
// users.
void TPBP0090F::applyWarehouseRule() {
    combo(kInGbParam)->setEnabled(isAdminUser() && !headerLocked());
}

// The partner is kept only for staff, so for a publisher user the box has no effect. Fields other
// than these two follow the base, which is where the keep mark of the delivery kind comes in.
bool TPBP0090F::KeptOnReset(const HeaderField& f) const {
    if (f.param == kPubParam) return chk_keep_pub->isChecked();
    if (f.param == kCust) return staff() && chk_keep_cust->isChecked();
    return TBatchScreen::KeptOnReset(f);
}

// The receipt date is preset in the digits-only form that HeaderRefusal later checks. The
// statement date gets no preset here.
void TPBP0090F::InitEntryMember() {
    setHeaderValue(kInGbParam, staff() ? QStringLiteral("1") : QStringLiteral("2"));
    setHeaderValue(kRcvDate, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    applyWarehouseRule();
}

// Puts the cursor on the first field still to be filled. Staff start at the publisher, at the
// partner if the publisher is kept, and at the statement date if both are kept. Keeping only the
// partner still starts at the publisher. Publisher users start at the partner.
void TPBP0090F::EntryFocus() {
    if (!staff() || chk_keep_pub->isChecked()) {
        if (staff() && chk_keep_cust->isChecked())
            textEdit(kInvDate)->setFocus();
        else
            lookup(kCust)->edit()->setFocus();
        return;
    }
    lookup(kPubParam)->edit()->setFocus();
}

// The argument is not needed because applyWarehouseRule asks headerLocked itself. The lock state
// must therefore be up to date when this is called.
void TPBP0090F::HeaderLockChanged(bool unlock) {
    Q_UNUSED(unlock);
    applyWarehouseRule();
}

// The first failing field gives the message and receives the cursor, in the order lump, receipt
// date, statement date. Empty or non-numeric lump text converts to 0 and is refused by the same
// test as a typed 0; 1 and 100 are the outermost values accepted.
QString TPBP0090F::HeaderRefusal(bool headerEnter, QWidget** focus) {
    Q_UNUSED(headerEnter);
    const int lump = headerValue(kLump).toInt();
    if (lump <= 0 || lump > 100) {
        *focus = textEdit(kLump);
        return t::checkLump;
    }
    if (!IsValidYmd(headerValue(kRcvDate))) {
        *focus = textEdit(kRcvDate);
        return t::checkRcvDate;
    }
    if (!IsValidYmd(headerValue(kInvDate))) {
        *focus = textEdit(kInvDate);
        return t::checkInvDate;
    }
    return {};
}

DX_REGISTER_SCREEN(TPBP0090F)

} // namespace dx
