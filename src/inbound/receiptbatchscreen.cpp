/*
 * Builds a whole inbound receipt on the shared batch screen: ReceiptBatchFamily hands the base the
 * header boxes, procedures, row columns and texts, and the overrides add the receipt's own rules.
 * Book look-ups and upload queries are built from the header's publisher, so a line depends on the
 * header above it. For each line, NewRowValues sets the starting bundle values and LineFieldLeft
 * works the copies out from them, both through m_bundleSeen. RowRefusal and HeaderRefusal answer
 * an empty text when nothing is wrong. The warehouse box follows both the header lock and the
 * user, so its state is set again whenever the lock changes.
 */
#include "inbound/receiptbatchscreen.h"

#include "bases/docscreen/doctexts.h"
#include "bases/pattern/lookupfield.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"

#include <QComboBox>
#include <QLineEdit>

namespace dx {

using namespace batchbase;
namespace t = inbound::texts;

namespace {

const QString kInType = QStringLiteral("P_IN_TYPE");
const QString kBind = QStringLiteral("P_BIND_CODE");
const QString kInGb = QStringLiteral("P_IN_GB");
const QString kPub = QStringLiteral("P_PUB_CODE");
const QStringList kBundle{QStringLiteral("DUNG"), QStringLiteral("DUNG_QTY"), QStringLiteral("BAR_QTY"),
                          QStringLiteral("ETC")};

// An unset administrator id matches nobody; without the empty check, an empty login id would count
// as the administrator.
bool isAdmin() {
    const QString admin = AppSettings().adminUserId;
    return !admin.isEmpty() && LoginUserId == admin;
}

} // namespace

BatchFamily ReceiptBatchFamily() {
    BatchFamily f;
    f.stem = QStringLiteral("입고");
    f.screenCaption = t::receiptDialog;
    using K = HeaderKind;
    HeaderField date = MakeField("edt_trx_date", QStringLiteral("입고일자"), "P_TRX_DATE", K::Date);
    date.outOfTabOrder = true;
    HeaderField pub = MakeField("edt_pub_name", QStringLiteral("출판사"), "P_PUB_CODE", K::Publisher);
    // Lines are looked up by publisher, so the publisher is flagged to lock with the first line;
    // otherwise one receipt could mix books of two publishers.
    pub.lockOnFirstAdd = true;
    HeaderField type = MakeField("cmb_in_type", QStringLiteral("입고구분"), "P_IN_TYPE", K::Combo,
                                 QStringLiteral("IN_TYPE"), QStringLiteral("1"));
    type.lockOnFirstAdd = true;
    HeaderField bind = MakeField("edt_bind_name", QStringLiteral("제본소"), "P_BIND_CODE", K::Lookup);
    bind.lockOnFirstAdd = true;
    HeaderField comments = MakeField("edt_comments", QStringLiteral("비고사항"), "P_COMMENTS", K::Text);
    comments.outOfTabOrder = true;
    comments.maxLength = 100;
    HeaderField inGb = MakeField("cmb_in_gb", QStringLiteral("입고창고"), "P_IN_GB", K::Combo, QStringLiteral("IN_GB"));
    inGb.lockOnFirstAdd = true;
    // The warehouse carries over to the next receipt; InitEntryMember matches this by setting its
    // default only before the first initialisation is done.
    inGb.keep = true;
    f.headerFields = {date, pub, type, bind, comments, inGb};

    // The number the header procedure returns in R_RCV_NUM goes to each line as P_RCV_NUM, so the
    // header has to be written before its lines.
    f.headerProc = QStringLiteral("PO_RCV_HDR_IMSI_INS");
    f.numOutput = QStringLiteral("R_RCV_NUM");
    f.dateParam = QStringLiteral("P_TRX_DATE");
    f.lineProc = QStringLiteral("PO_RCV_TRX_IMSI_INS");
    f.lineNumParam = QStringLiteral("P_RCV_NUM");
    // Entries pair a procedure parameter with a row column. P_IN_GB has no column and names the
    // header field instead, so all lines take the header's warehouse, not the IN_GB of the row.
    f.lineParams = {{QStringLiteral("P_GOOD_CODE"), QStringLiteral("GOOD_CODE"), {}},
                    {QStringLiteral("P_LOC_CODE"), QStringLiteral("RELE_LOC"), {}},
                    {QStringLiteral("P_PRICE"), QStringLiteral("PRICE"), {}},
                    {QStringLiteral("P_QTY"), QStringLiteral("QTY"), {}},
                    {QStringLiteral("P_DUNG"), QStringLiteral("DUNG"), {}},
                    {QStringLiteral("P_DUNG_QTY"), QStringLiteral("DUNG_QTY"), {}},
                    {QStringLiteral("P_BAR_QTY"), QStringLiteral("BAR_QTY"), {}},
                    {QStringLiteral("P_IN_GB"), {}, kInGb},
                    {QStringLiteral("P_TAX_YN"), QStringLiteral("TAX_YN"), {}},
                    {QStringLiteral("P_ETC"), QStringLiteral("ETC"), {}}};
    f.confirmProc = QStringLiteral("PO_RCV_HDR_COMP_TR");
    f.confirmTakesGroup = false;

    using T = mw::FieldType;
    // GOOD_CODE, RELE_LOC and TAX_YN have neither a grid column nor an entry box, yet lineParams
    // sends them, so they must stay in the row.
    f.rowFields = {{QStringLiteral("GOOD_CODE"), T::String, 12}, {QStringLiteral("BAR_CODE"), T::String, 15},
                   {QStringLiteral("BOOK_NAME"), T::String, 100}, {QStringLiteral("PRICE"), T::Float, 0},
                   {QStringLiteral("QTY"), T::Float, 0},         {QStringLiteral("DUNG_QTY"), T::Float, 0},
                   {QStringLiteral("DUNG"), T::Float, 0},        {QStringLiteral("IN_GB"), T::String, 1},
                   {QStringLiteral("RELE_LOC"), T::String, 20},  {QStringLiteral("TAX_YN"), T::String, 1},
                   {QStringLiteral("MOD_EMP"), T::String, 8},    {QStringLiteral("BAR_QTY"), T::Float, 0},
                   {QStringLiteral("ETC"), T::String, 50},       {QStringLiteral("USER_NAME"), T::String, 50},
                   {QStringLiteral("MOD_DATE"), T::DateTime, 0}};
    // The 50 of the remark box equals the width of ETC in rowFields; change the two together.
    f.lineFields = {
        {QStringLiteral("edt_dung_qty"), QStringLiteral("속당부수"), QStringLiteral("DUNG_QTY"), 0, false, 0},
        {QStringLiteral("edt_dung"), QStringLiteral("덩이수"), QStringLiteral("DUNG"), 0, false, 0},
        {QStringLiteral("edt_bar_qty"), QStringLiteral("바부수"), QStringLiteral("BAR_QTY"), 0, false, 0},
        {QStringLiteral("edt_qty"), QStringLiteral("부수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, false, 0},
        {QStringLiteral("edt_etc"), QStringLiteral("비고"), QStringLiteral("ETC"), -1, false, 50},
    };
    f.lineHelp = t::receiptBatchHelp;
    f.upload.label = t::receiptUploadOrder;
    f.upload.needsPartner = false;
    f.upload.merge = false;
    f.upload.firstOfSeveral = true;
    f.multiPick = false;
    f.emptyNameRepeats = true;
    f.alreadyListed = t::alreadyOnReceipt;
    f.askSave = t::askReceiptSave;
    f.saved = t::receiptSaved;
    f.saveError = t::receiptSaveError;
    return f;
}

TPBP0020F::TPBP0020F(QWidget* parent) : TBatchScreen(ReceiptBatchFamily(), parent) {
    setObjectName(QStringLiteral("PBP0020F"));
}

// The footer counts the lines under the barcode and adds up the copies under QTY; the bundle
// columns have no totals.
QList<grid::GridColumn> TPBP0020F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString num = QStringLiteral(",0.##;-,0.##"), whole = QStringLiteral(",0.;-,0.");
    return {
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c, {}, SummaryKind::Count, QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 220),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, num),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, num, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("DUNG_QTY", QStringLiteral("속당부수"), 60, r, whole),
        grid::MakeColumn("DUNG", QStringLiteral("덩이수"), 60, r, whole),
        grid::MakeColumn("BAR_QTY", QStringLiteral("바부수"), 60, r, whole),
        grid::MakeColumn("ETC", QStringLiteral("비고"), 150),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
}

// Passes Warehouse() rather than the raw header value, so an empty warehouse box still searches
// the book view of warehouse "1".
pattern::FindRequest TPBP0020F::BookLookup(const QString& text, bool barcode) const {
    return inbound::ReceiptBookRequest(Warehouse(), LoginGrpCode, v_pub_code(), text, barcode);
}

// Barcode and list price must both match: a row priced 13000 finds nothing when the book is listed
// at 12000. Only books in use of the header's publisher and the user's group qualify. The order by
// GOOD_CODE fixes which book comes first when several match, which the family's firstOfSeveral
// setting counts on.
mw::SqlRequest TPBP0020F::UploadBookSql(const UploadRow& row) const {
    // The barcode must be the book's whole barcode here, not a prefix of it.
    mw::SqlRequest q(QStringLiteral(
        "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
        " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
        " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
        " AND BAR_CODE = :BAR_CODE AND PRICE = CAST(:PRICE AS numeric) ORDER BY GOOD_CODE"));
    q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode)
        .bind(QStringLiteral("PUB_CODE"), v_pub_code())
        .bind(QStringLiteral("BAR_CODE"), row.barcode)
        .bind(QStringLiteral("PRICE"), row.price);
    return q;
}

void TPBP0020F::NewRowValues(const BookRow& book, AddKind kind, const UploadRow* upload) {
    Q_UNUSED(upload);
    setRowValue(QStringLiteral("RELE_LOC"), book.relLoc.isEmpty() ? QStringLiteral("999999") : book.relLoc);
    // Only a singly added book starts with its bunch size; other ways of adding start at 0, and
    // all start with no bundles.
    setRowValue(QStringLiteral("DUNG_QTY"), kind == AddKind::Single ? book.bunchNum : 0.0);
    setRowValue(QStringLiteral("DUNG"), 0.0);
    setRowValue(QStringLiteral("BAR_QTY"), 0.0);
    // Taken after the starting values are set. Taken earlier, the first pass through an untouched
    // box would look like a change and overwrite QTY.
    m_bundleSeen.clear();
    for (const QString& c : kBundle)
        m_bundleSeen.insert(c, rowText(c));
}

// Relies on NewRowValues having run: a book with a known bunch size goes straight to the number of
// bundles, one without must have the size typed first.
QWidget* TPBP0020F::NewRowFocus() {
    return rowNumber(QStringLiteral("DUNG_QTY")) <= 0 ? lineEdits.value(QStringLiteral("DUNG_QTY"))
                                                      : lineEdits.value(QStringLiteral("DUNG"));
}

void TPBP0020F::LineFieldLeft(const QString& column) {
    // Copies follow the bundles only when one of their values changed, so a typed total stays.
    if (!kBundle.contains(column) || m_bundleSeen.value(column) == rowText(column)) return;
    // Remembered before computing, so leaving the same box again without a change does not
    // recompute. The comparison is by text, not by number.
    m_bundleSeen.insert(column, rowText(column));
    // With DUNG 3, DUNG_QTY 20 and BAR_QTY 5 this gives 3 x 20 + 5 = 65. If 70 is then typed into
    // QTY it stays until a bundle value changes; BAR_QTY 6 would make it 66.
    setRowValue(QStringLiteral("QTY"), inbound::BundleQty(rowNumber(QStringLiteral("DUNG")),
                                                          rowNumber(QStringLiteral("DUNG_QTY")),
                                                          rowNumber(QStringLiteral("BAR_QTY"))));
}

// Copies must be above 0, while a price of 0 passes and only a negative one is refused. The focus
// is set for the price alone; for the copies it stays as the caller passed it.
QString TPBP0020F::RowRefusal(QLineEdit** focus) {
    if (rowNumber(QStringLiteral("QTY")) <= 0) return docbase::texts::qtyCheck;
    if (rowNumber(QStringLiteral("PRICE")) < 0) {
        *focus = lineEdits.value(QStringLiteral("PRICE"));
        return t::checkPrice;
    }
    return {};
}

// The line goes out with "N" whatever tax flag the book carries, because lineParams sends this
// column as P_TAX_YN.
void TPBP0020F::BeforeRowPost() {
    setRowValue(QStringLiteral("TAX_YN"), QStringLiteral("N"));
}

QString TPBP0020F::Warehouse() const {
    const QString w = headerValue(kInGb);
    return w.isEmpty() ? QStringLiteral("1") : w;
}

// Only the administrator may change the warehouse, and only while the header is unlocked.
void TPBP0020F::applyWarehouseRule() {
    combo(kInGb)->setEnabled(isAdmin() && !headerLocked());
}

void TPBP0020F::InitEntryMember() {
    // Staff start in warehouse "1", publisher users in "2". Later calls leave the value alone, so
    // a warehouse the administrator picked survives a save.
    if (!initDone()) setHeaderValue(kInGb, staff() ? QStringLiteral("1") : QStringLiteral("2"));
    applyWarehouseRule();
}

// The direction is not needed, since the rule reads headerLocked() itself; applying it again keeps
// an unlock from opening the box to other users.
void TPBP0020F::HeaderLockChanged(bool unlock) {
    Q_UNUSED(unlock);
    applyWarehouseRule();
}

// The first failed step gives the message and the focus. With everything empty, header entry asks
// for the publisher first, the other call for the kind. The warehouse is checked on header entry
// only and names no box to focus.
QString TPBP0020F::HeaderRefusal(bool headerEnter, QWidget** focus) {
    const QString type = headerValue(kInType);
    struct Step {
        bool failed;
        QString message;
        QWidget* focus;
    };
    QList<Step> steps;
    const Step noType{type.isEmpty(), t::selectInType, combo(kInType)};
    const Step noPub{v_pub_code().isEmpty(), t::selectPublisher, lookup(kPub)};
    if (headerEnter)
        steps = {noPub, {headerValue(kInGb).isEmpty(), t::selectWarehouse, nullptr}, noType};
    else
        steps = {noType, noPub};
    // Kind "1" needs a bindery. The missing kind was tested before, so an empty kind is reported
    // as such and never reaches this step.
    steps.append({type == u"1" && headerValue(kBind).isEmpty(), t::selectBindery, lookup(kBind)});
    steps.append({inbound::IsReturnKind(type), t::returnsElsewhere, combo(kInType)});
    for (const Step& s : steps)
        if (s.failed) {
            *focus = s.focus;
            return s.message;
        }
    return {};
}

// Staff start at the publisher every time.
void TPBP0020F::EntryFocus() {
    // On opening a publisher user starts at the bindery; after a save, at the kind.
    QWidget* first = staff() ? static_cast<QWidget*>(lookup(kPub)->edit())
                             : initDone() ? static_cast<QWidget*>(combo(kInType))
                                          : static_cast<QWidget*>(lookup(kBind)->edit());
    first->setFocus();
}

void TPBP0020F::WireLookup(const HeaderField& f, pattern::LookupField* field) {
    if (f.param == kBind) inbound::WireBinderyLookup(field);
}

// Goes to the bindery when the kind makes it compulsory, otherwise to the kind itself.
void TPBP0020F::PublisherTaken() {
    if (headerValue(kInType) == u"1")
        lookup(kBind)->edit()->setFocus();
    else
        combo(kInType)->setFocus();
}

DX_REGISTER_SCREEN(TPBP0020F)

} // namespace dx
