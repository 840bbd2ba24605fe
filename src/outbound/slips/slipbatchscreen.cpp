/*
 * Supplies the outbound-slip rules to the general batch entry screen it derives from.
 * OutboundBatchFamily describes the header fields, row fields and stored procedures as data, and
 * the overrides add the lookups, prices, checks and locks. A chosen partner leaves its rate in
 * m_outRate, which NewRowValues uses for books added later; rate, unit price, amount and VAT are
 * then kept in step as a row is edited and posted. Warehouse and sale type influence which header
 * fields are open and whether the delivery panel shows. The delivery fields can be filled from
 * earlier slips or an address search.
 */
#include "outbound/slips/slipbatchscreen.h"

#include "bases/docscreen/doctexts.h"
#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/roadaddress.h"
#include "outbound/outboundtexts.h"
#include "outbound/slips/slips.h"
#include "outbound/slips/sliptexts.h"
#include "platform/grid/gridview.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace batchbase;
using namespace outbound;

namespace {

// These keys repeat the parameter names given to MakeField in OutboundBatchFamily. Header values
// are found by this text, so a renamed parameter has to change in both places.
const QString kPub = QStringLiteral("P_PUB_CODE");
const QString kCust = QStringLiteral("P_CUST_CODE");
const QString kOutType = QStringLiteral("P_OUT_TYPE");
const QString kSalType = QStringLiteral("P_SAL_TYPE");
const QString kInGb = QStringLiteral("P_IN_GB");

} // namespace

// Maps a partner's OUT_TYPE to the slip's sale type. Each code is translated once and not chained:
// "8" gives "A" and stops there, although an incoming "A" gives "C". Codes without a case, the
// empty one included, pass through unchanged.
QString SalTypeOfPartner(const QString& t) {
    if (t == u"8") return QStringLiteral("A");
    if (t == u"9") return QStringLiteral("7");
    if (t == u"A") return QStringLiteral("C");
    return t;
}

// Runs before the base class is constructed, as the constructor passes its result on, so it must
// not depend on the screen. The configured free-code publisher is read here and thus stays as it
// was when the screen was created.
BatchFamily OutboundBatchFamily() {
    BatchFamily f;
    f.stem = QStringLiteral("출고");
    f.screenCaption = QStringLiteral("출고등록");
    using K = HeaderKind;
    HeaderField date = MakeField("edt_trx_date", QStringLiteral("출고일자"), "P_TRX_DATE", K::Date);
    date.outOfTabOrder = true;
    HeaderField pub = MakeField("edt_pub_name", QStringLiteral("출판사"), "P_PUB_CODE", K::Publisher, {}, {},
                            commontexts::selectPublisher);
    // Publisher, warehouse and stock type carry this flag, while the partner does not. The
    // publisher code goes into the book queries and rate lookups of the rows, so rows of one batch
    // rely on it staying the same.
    pub.lockOnFirstAdd = true;
    HeaderField cust = MakeField("edt_cust_name", QStringLiteral("거래처"), "P_CUST_CODE", K::Partner, {}, {},
                             commontexts::selectPartner);
    HeaderField out = MakeField("cmb_out_type", QStringLiteral("출고구분"), "P_OUT_TYPE", K::Combo, QStringLiteral("OUT_TYPE"),
                            QStringLiteral("01"), QStringLiteral(" 출고구분을 선택바랍니다 "));
    HeaderField sal = MakeField("cmb_sal_type", QStringLiteral("배본구분"), "P_SAL_TYPE", K::Combo, QStringLiteral("SAL_TYPE"),
                            {}, outboundtexts::chooseSalType);
    HeaderField ord = MakeField("cmb_ord_type", QStringLiteral("주문구분"), "P_ORD_TYPE", K::Combo, QStringLiteral("ORD_TYPE"),
                            QStringLiteral("1"), QStringLiteral(" 주문구분을 선택바랍니다 "));
    ord.outOfTabOrder = true;
    HeaderField inGb = MakeField("cmb_in_gb", QStringLiteral("창고구분"), "P_IN_GB", K::Combo, QStringLiteral("IN_GB"),
                             QStringLiteral("1"));
    inGb.lockOnFirstAdd = true;
    HeaderField sel = MakeField("cmb_sel_type", QStringLiteral("재고구분"), "P_SEL_TYPE", K::Combo, QStringLiteral("SEL_TYPE"),
                            QStringLiteral("A"), QStringLiteral(" 재고구분을 선택바랍니다 "));
    sel.lockOnFirstAdd = true;
    HeaderField comments = MakeField("edt_comments", QStringLiteral("비고사항"), "P_COMMENTS", K::Text);
    comments.outOfTabOrder = true;
    comments.maxLength = 100;
    f.headerFields = {date, pub, cust, out, sal, ord, inGb, sel, comments};
    const struct {
        const char* name;
        const char* caption;
        const char* param;
        int length;
    } deli[] = {{"edt_deli_name", "고객명", "P_DELI_NAME", 50},  {"edt_deli_tel", "일반전화", "P_DELI_TEL", 20},
                {"edt_deli_hp", "핸드폰", "P_DELI_HP", 20},      {"edt_deli_addr", "주소", "P_DELI_ADDR", 200},
                {"edt_deli_post", "우편번호", "P_DELI_POST", 10}};
    // The delivery fields differ in name, caption, parameter and length alone, so one loop gives
    // them the same flags. The captions are Korean byte strings and need fromUtf8; reading them as
    // Latin-1 would garble them.
    for (const auto& d : deli) {
        HeaderField h = MakeField(d.name, QString::fromUtf8(d.caption), d.param, K::Text);
        h.delivery = true;
        h.outOfTabOrder = true;
        h.maxLength = d.length;
        f.headerFields.append(h);
    }

    f.headerProc = QStringLiteral("DX_TRX_HDR_IMSI_INS");
    f.numOutput = QStringLiteral("R_TRX_NUM");
    f.dateParam = QStringLiteral("P_TRX_DATE");
    f.lineProc = QStringLiteral("DX_TRX_DTL_IMSI_INS2");
    f.lineNumParam = QStringLiteral("P_TRX_NUM");
    // One name serves as both the procedure parameter and the row field: "QTY" is sent as P_QTY
    // from the field QTY. A name added here must therefore also exist in rowFields below.
    for (const char* c : {"GOOD_CODE", "LOC_CODE", "PRICE", "QTY", "OUT_RATE", "AMT", "OUT_PRICE", "TAX_YN", "TAX_AMT", "BIGO"})
        f.lineParams.append({QStringLiteral("P_") + QString::fromLatin1(c), QString::fromLatin1(c), {}});
    f.confirmProc = QStringLiteral("DX_TRX_HDR_COMP_TR");
    f.confirmTakesGroup = true;

    using T = mw::FieldType;
    // The grid columns, line fields and setRowValue calls of this screen address these fields by
    // name, so renaming one means following it through all of them. The numbers are the text
    // lengths, with 0 for the numeric and time fields.
    f.rowFields = {{QStringLiteral("HEADER_ID"), T::String, 20}, {QStringLiteral("PUB_CODE"), T::String, 6},
                   {QStringLiteral("TRX_DATE"), T::String, 8},   {QStringLiteral("TRX_NUM"), T::String, 4},
                   {QStringLiteral("LINE_NUM"), T::String, 4},   {QStringLiteral("GOOD_CODE"), T::String, 12},
                   {QStringLiteral("CONVERT_CODE"), T::String, 15}, {QStringLiteral("LOC_CODE"), T::String, 20},
                   {QStringLiteral("PRICE"), T::Float, 0},       {QStringLiteral("QTY"), T::Float, 0},
                   {QStringLiteral("OUT_RATE"), T::Float, 0},    {QStringLiteral("AMT"), T::Float, 0},
                   {QStringLiteral("OUT_PRICE"), T::Float, 0},   {QStringLiteral("TAX_YN"), T::String, 1},
                   {QStringLiteral("TAX_AMT"), T::Float, 0},     {QStringLiteral("CANCEL_YN"), T::String, 1},
                   {QStringLiteral("CANCEL_REASON"), T::String, 50}, {QStringLiteral("GRADE"), T::String, 1},
                   {QStringLiteral("JOB_GB"), T::String, 1},     {QStringLiteral("BIGO"), T::String, 50},
                   {QStringLiteral("CRE_DATE"), T::DateTime, 0}, {QStringLiteral("CRE_EMP"), T::String, 8},
                   {QStringLiteral("MOD_DATE"), T::DateTime, 0}, {QStringLiteral("MOD_EMP"), T::String, 8},
                   {QStringLiteral("BAR_CODE"), T::String, 15},  {QStringLiteral("BOOK_NAME"), T::String, 100},
                   {QStringLiteral("USER_NAME"), T::String, 50}};
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_out_rate"), QStringLiteral("출고율"), QStringLiteral("OUT_RATE"), 2, false, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금액"), QStringLiteral("AMT"), 0, true, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, true, 0},
        {QStringLiteral("edt_out_price"), QStringLiteral("출고단가"), QStringLiteral("OUT_PRICE"), 0, false, 0},
        {QStringLiteral("edt_bigo"), QStringLiteral("비고"), QStringLiteral("BIGO"), -1, false, 50},
    };
    f.stockBox = true;
    f.upload.label = QStringLiteral("엑셀순서 => 바코드  도서명  정가  부수");
    const QString freeCode = AppOutboundSettings().freeCodePublisher;
    // A blank setting adds nothing to the list; otherwise an empty publisher code would itself
    // count as an entry.
    if (!freeCode.isEmpty()) f.freeCodePublishers << freeCode;
    f.askPastDate = outbound::texts::askPastDate;
    f.askSave = outboundtexts::askRegisterBooks;
    f.saved = QStringLiteral(" 출고등록이 완료되었습니다 ");
    f.saveError = QStringLiteral(" 출고 등록시 에러발생 ");
    return f;
}

// The field editors come from the base class, so they can be looked up here once its constructor
// has run. The filter is installed on four of them: eventFilter answers F1 on name and the two
// phone fields, and a double click on the address.
TPBP0040F::TPBP0040F(QWidget* parent) : TBatchScreen(OutboundBatchFamily(), parent) {
    setObjectName(QStringLiteral("PBP0040F"));
    for (const char* p : {"P_DELI_NAME", "P_DELI_TEL", "P_DELI_HP", "P_DELI_ADDR"})
        textEdit(QString::fromLatin1(p))->installEventFilter(this);
    btn_deli_addr = pattern::AttachFieldButton(textEdit(QStringLiteral("P_DELI_ADDR")), "btn_deli_addr");
    connect(btn_deli_addr, &QToolButton::clicked, this, Guard([this] { AddressSearch(); }));
}

// The field names must match rowFields in OutboundBatchFamily. Prices and quantities keep up to
// two decimals where present, while unit price, amount and VAT use the whole-number format. The
// book count sits under the bar code, and the totals under quantity, amount and VAT.
QList<grid::GridColumn> TPBP0040F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString num = QStringLiteral(",0.##;-,0.##"), whole = QStringLiteral(",0.;-,0.");
    return {
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c, {}, SummaryKind::Count, QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 220),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, num),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, num, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("OUT_RATE", QStringLiteral("출고율"), 60, r, QStringLiteral("0.00")),
        grid::MakeColumn("OUT_PRICE", QStringLiteral("출고단가"), 70, r, whole),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("TAX_AMT", QStringLiteral("부가세"), 70, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
        grid::MakeColumn("BIGO", QStringLiteral("비고사항"), 150),
    };
}

pattern::FindRequest TPBP0040F::BookLookup(const QString& text, bool barcode) const {
    return BookFindRequest(BookView(), LoginGrpCode, v_pub_code(), text, barcode);
}

pattern::FindRequest TPBP0040F::SeriesLookup(const QString& text) const {
    return SeriesFindRequest(v_pub_code(), text);
}

// Returns the SQL text and writes the parameter names and values through the two pointers, which
// must not be null. Both lists are joined with "^" and match by position, so a name added to one
// needs its value at the same place in the other. A non-empty series code takes the third place
// instead of the typed title, and the same flag selects the matching SQL.
QString TPBP0040F::MultiLookup(const QString& text, const QString& seriesCode, QString* names,
                               QString* values) const {
    const bool bySeries = !seriesCode.isEmpty();
    *names = bySeries ? QStringLiteral("GRP_CODE^PUB_CODE^SERIES_CODE^CUST_CODE")
                      : QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME^CUST_CODE");
    *values = LoginGrpCode + u'^' + v_pub_code() + u'^' + (bySeries ? seriesCode : text.toUpper()) + u'^' +
              v_cust_code();
    return MultiBookSql(BookView(), bySeries).text();
}

// Finds the book of an uploaded row. The bar code is matched as a beginning, so a shorter code in
// the sheet can still find a longer stored one, while the price must be equal and narrows the
// result. The bar code passes through LikeEscape because it becomes part of a LIKE pattern. The
// partner's rate comes back in the same row as SEL_RATE, and a book without a release location
// gets '999999'.
mw::SqlRequest TPBP0040F::UploadBookSql(const UploadRow& row) const {
    mw::SqlRequest q(QStringLiteral(
        "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
        " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN, FN_OUT_RATE(:PUB_CODE, :CUST_CODE, GOOD_CODE) SEL_RATE"
        " FROM DX_GOOD_MST_VIEW WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
        " AND BAR_CODE LIKE concat(:BAR_CODE, '%') AND PRICE = CAST(:PRICE AS numeric)"));
    q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode)
        .bind(QStringLiteral("PUB_CODE"), v_pub_code())
        .bind(QStringLiteral("CUST_CODE"), v_cust_code())
        .bind(QStringLiteral("BAR_CODE"), LikeEscape(row.barcode))
        .bind(QStringLiteral("PRICE"), row.price);
    return q;
}

pattern::FindRequest TPBP0040F::PartnerLookup(const QString& typed) const {
    pattern::FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION,"
                           " COALESCE(OUT_RATE, 0) OUT_RATE FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y'"
                           " AND PUB_CODE = :PUB_CODE AND UPPER(CUST_NAME) LIKE concat('%', :CUST_NAME, '%')");
    // PartnerTaken reads this answer by position, counted from 1: status is 3, OUT_TYPE 4,
    // telephone 5, fax 6 and rate 7. Reordering or inserting a field here shifts those numbers.
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE^TEL_NUM1^FAX^OUT_RATE");
    r.caption = QStringLiteral("거래처조회");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    // The typed name is upper-cased to match UPPER(CUST_NAME) in the query, and it may occur
    // anywhere in the partner's name.
    r.paramValues = v_pub_code() + u'^' + LikeEscape(typed.trimmed().toUpper());
    r.paramCount = 2;
    return r;
}

// Takes over the partner chosen through PartnerLookup. Status "2" is turned down before anything
// is stored, so the info label, rate and sale type keep their earlier values. A missing rate
// arrives as 0 because the query replaces null.
bool TPBP0040F::PartnerTaken(const QString& answer) {
    if (GetToken(answer, 3) == u"2") {
        ShowMsgBox(outboundtexts::partnerBlocked + QStringLiteral("\r\r") +
                       outboundtexts::askAdmin,
                   MsgInformation);
        return false;
    }
    lbl_partner_info->setText(QStringLiteral(" 전화번호 = [ ") + GetToken(answer, 5) + QStringLiteral(" ]    팩스번호 = [ ") +
                              GetToken(answer, 6) + QStringLiteral(" ]"));
    m_outRate = GetToken(answer, 7).toDouble();
    setHeaderValue(kSalType, SalTypeOfPartner(GetToken(answer, 4)));
    return true;
}

// Sets the starting rate and the unit price that follows from it; amount and VAT wait for
// BeforeRowPost. Uploaded rows use the rate their query returned, with a negative one raised to 0
// and outbound types "04" and "06" forced to 0. Other rows pass the book's rate and the partner's
// m_outRate to DefaultRate, which settles on one.
void TPBP0040F::NewRowValues(const BookRow& book, AddKind kind, const UploadRow* upload) {
    Q_UNUSED(upload);
    const QString outType = headerValue(kOutType);
    double rate = 0;
    if (kind == AddKind::Upload) {
        rate = (outType == u"04" || outType == u"06") ? 0 : std::max(0.0, book.rate);
    } else {
        // A multi-selected book that brings a rate of 0 or more uses it and skips the GetOutRate
        // call, which saves a lookup per book. A negative rate counts as not given.
        const double bookRate =
            kind == AddKind::Multi && book.rate >= 0 ? book.rate : DMF->GetOutRate(v_pub_code(), v_cust_code(), book.goodCode);
        rate = DefaultRate(outType, bookRate, m_outRate);
    }
    setRowValue(QStringLiteral("OUT_RATE"), rate);
    setRowValue(QStringLiteral("OUT_PRICE"), NetPrice(book.price, rate));
}

// Rate and unit price determine each other, so leaving one recalculates the other from the list
// price, and the one just typed stays as entered. The amount comes last because it needs the new
// unit price; after any other column it is the single value refreshed.
void TPBP0040F::LineFieldLeft(const QString& column) {
    const double price = rowNumber(QStringLiteral("PRICE"));
    if (column == u"OUT_RATE")
        setRowValue(QStringLiteral("OUT_PRICE"), NetPrice(price, rowNumber(QStringLiteral("OUT_RATE"))));
    else if (column == u"OUT_PRICE")
        setRowValue(QStringLiteral("OUT_RATE"), Percent(price, rowNumber(QStringLiteral("OUT_PRICE"))));
    setRowValue(QStringLiteral("AMT"), LineAmount(rowNumber(QStringLiteral("QTY")), rowNumber(QStringLiteral("OUT_PRICE"))));
}

QString TPBP0040F::RowRefusal(QLineEdit** focus) {
    const double rate = rowNumber(QStringLiteral("OUT_RATE"));
    // Both bounds are accepted: 0 and 100 pass, 100.5 does not. On refusal the caller gets the
    // message and the rate editor to focus; otherwise the text is empty and focus is left
    // untouched.
    if (rate < 0 || rate > 100) {
        *focus = lineEdits.value(QStringLiteral("OUT_RATE"));
        return docbase::texts::rateCheck(family().stem);
    }
    return {};
}

// Recalculates the amount even though LineFieldLeft did so, because a new row may be posted
// without any field having been left. VAT is worked out here from the row's tax flag, so it
// follows the final quantity and unit price.
void TPBP0040F::BeforeRowPost() {
    const double qty = rowNumber(QStringLiteral("QTY"));
    const double outPrice = rowNumber(QStringLiteral("OUT_PRICE"));
    setRowValue(QStringLiteral("AMT"), LineAmount(qty, outPrice));
    setRowValue(QStringLiteral("TAX_AMT"), LineVat(rowText(QStringLiteral("TAX_YN")), outPrice, qty));
}

QString TPBP0040F::Warehouse() const {
    const QString w = headerValue(kInGb);
    return w.isEmpty() ? QStringLiteral("1") : w;
}

// The configured second-warehouse publisher is held at "2" for every user, the administrator
// included, hence the early return. For other publishers, staff are locked out unless they are the
// configured administrator; with no administrator configured, that means all staff. This method
// disables the combo and does not enable it, so callers must run it after whatever opened the
// field.
void TPBP0040F::applyWarehouseRule() {
    const QString second = AppOutboundSettings().secondWarehousePublisher;
    QComboBox* inGb = combo(kInGb);
    if (!second.isEmpty() && v_pub_code() == second) {
        setHeaderValue(kInGb, QStringLiteral("2"));
        inGb->setEnabled(false);
        return;
    }
    const QString admin = AppSettings().adminUserId;
    if (staff() && (admin.isEmpty() || LoginUserId != admin)) inGb->setEnabled(false);
}

// Clears the previous partner's rate first, so that it cannot price books of the next slip. The
// warehouse value is set before its rule is applied. The sale type comes last, since setting the
// warehouse can change its state through HeaderFieldChanged.
void TPBP0040F::InitEntryMember() {
    m_outRate = 0;
    const QString second = AppOutboundSettings().secondWarehousePublisher;
    setHeaderValue(kInGb, !second.isEmpty() && v_pub_code() == second ? QStringLiteral("2") : QStringLiteral("1"));
    applyWarehouseRule();
    combo(kSalType)->setEnabled(staff());
}

void TPBP0040F::HeaderLockChanged(bool unlock) {
    // Unlocking may leave the warehouse combo open for someone the rule excludes, so the rule is
    // applied again. Locking needs nothing extra.
    if (unlock) applyWarehouseRule();
}

// For users who are not staff, the sale type can be chosen while the warehouse is "2" and is
// closed for other values; for staff this method leaves it alone. Sale type "5" shows the delivery
// panel, and is also the type DeliverySearch looks for in earlier slips.
void TPBP0040F::HeaderFieldChanged(const QString& param) {
    if (param == kInGb && !staff()) combo(kSalType)->setEnabled(headerValue(kInGb) == u"2");
    if (param == kSalType) pnl_deli->setVisible(headerValue(kSalType) == u"5");
}

// Searches earlier completed, uncancelled delivery slips of the publisher by the text in the field
// where the key was pressed. A blank field ends the search at once, and a parameter other than the
// two phone fields searches by name.
void TPBP0040F::DeliverySearch(const QString& param) {
    QLineEdit* e = textEdit(param);
    const QString text = e ? e->text().trimmed() : QString();
    if (text.isEmpty()) return;
    const QString column = param == u"P_DELI_TEL" ? QStringLiteral("DELIVERY_TEL")
                           : param == u"P_DELI_HP" ? QStringLiteral("DELIVERY_HP")
                                                   : QStringLiteral("DELIVERY_NAME");
    pattern::FindRequest r;
    r.fcId = QStringLiteral("DELI_VIEW");
    r.caption = QStringLiteral("택배매출조회");
    r.mode = QStringLiteral("Y");
    r.returnFields = QStringLiteral("DELIVERY_NAME^DELIVERY_TEL^DELIVERY_HP^DELIVERY_ADDR^DELIVERY_POST");
    // The column name cannot be a bound parameter, so it is inserted for %1 from the three fixed
    // names above, while the typed text stays bound. The other percent signs are followed by a
    // quote and are not place markers for arg.
    r.sql = QStringLiteral("SELECT TRX_DATE, TRX_NUM, DELIVERY_NAME, DELIVERY_TEL, DELIVERY_HP, DELIVERY_ADDR, DELIVERY_POST"
                           " FROM DX_TRX_HDR WHERE PUB_CODE = :PUB_CODE AND TRX_DATE >= :FROM_DATE AND SAL_TYPE = '5'"
                           " AND CANCEL_YN = 'N' AND COMP_YN = 'Y' AND %1 LIKE concat('%', :TEXT, '%')"
                           " ORDER BY TRX_DATE DESC")
                .arg(column);
    // The limit of 180 days counts from the server's date, so a wrong workstation clock does not
    // move it. As yyyyMMdd text it compares in date order with TRX_DATE.
    const QString from = DMF->GetServerDate().date().addDays(-180).toString(QStringLiteral("yyyyMMdd"));
    r.paramNames = QStringLiteral("PUB_CODE^FROM_DATE^TEXT");
    r.paramValues = v_pub_code() + u'^' + from + u'^' + LikeEscape(text);
    r.paramCount = 3;
    const QString answer = docbase::Dialogs().find(r);
    if (answer.isEmpty()) return;
    // This order must equal that of returnFields: entry 0 takes token 1, the name, and entry 4
    // takes token 5, the postcode. All five fields are overwritten, whichever one was searched.
    const char* params[] = {"P_DELI_NAME", "P_DELI_TEL", "P_DELI_HP", "P_DELI_ADDR", "P_DELI_POST"};
    for (int i = 0; i < 5; ++i)
        setHeaderValue(QString::fromLatin1(params[i]), GetToken(answer, i + 1));
}

// A blank keyword or the answer "X" ends the search without a change. The dialog leaves its result
// in the shared ShareKey, postcode first and address second, so it is read straight after
// acceptance, before another dialog can replace it.
void TPBP0040F::AddressSearch() {
    const QString keyword = InputBoxEx(commontexts::addressSearchCaption, commontexts::addressSearchPrompt, {}, {});
    if (keyword.trimmed().isEmpty() || keyword == u"X") return;
    TFJUSO dialog(this);
    if (dialog.prg_run(keyword) != QDialog::Accepted) return;
    setHeaderValue(QStringLiteral("P_DELI_ADDR"), GetToken(ShareKey, 2));
    setHeaderValue(QStringLiteral("P_DELI_POST"), GetToken(ShareKey, 1));
    if (QLineEdit* a = textEdit(QStringLiteral("P_DELI_ADDR"))) a->selectAll();
}

// Returning true keeps the key or double click from reaching the editor; everything else goes on
// to the base class, including F1 in the address field. The event type is tested before the cast,
// which is valid for key events alone. Guarded wraps both searches, as they run directly from
// event delivery.
bool TPBP0040F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
        for (const char* p : {"P_DELI_NAME", "P_DELI_TEL", "P_DELI_HP"})
            if (watched == textEdit(QString::fromLatin1(p))) {
                Guarded([this, p] { DeliverySearch(QString::fromLatin1(p)); });
                return true;
            }
    if (event->type() == QEvent::MouseButtonDblClick && watched == textEdit(QStringLiteral("P_DELI_ADDR"))) {
        Guarded([this] { AddressSearch(); });
        return true;
    }
    return TBatchScreen::eventFilter(watched, event);
}

DX_REGISTER_SCREEN(TPBP0040F)

} // namespace dx
