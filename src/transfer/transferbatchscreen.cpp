/*
 * Collects a stock transfer as rows in a local list and supplies the shared batch screen with what
 * is particular to transfers. TransferBatchFamily describes the header fields, procedures and row
 * fields as data for the base constructor; the overrides add the book searches and row rules that
 * data cannot express. The header's kind steers the entry controls: RuleOf turns it into a billing
 * class, a grade and a price lock, and kind 6 alone opens the set-book dialog on F5. Publisher and
 * answer travel through the shared ShareKey, which must be set before the dialog runs and read
 * right after it is accepted.
 */
#include "transfer/transferbatchscreen.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "core/common.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/workingpopup.h"
#include "platform/grid/gridview.h"
#include "transfer/movedoc.h"
#include "transfer/setbookdialog.h"
#include "transfer/transfertexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace batchbase;
using namespace transfer;
namespace t = transfer::texts;

namespace {


const QString kPub = QStringLiteral("P_PUB_CODE");
// These names are the keys for headerValue, setHeaderValue and combo, so they must stay equal to
// the param texts given in TransferBatchFamily.
const QString kInGb = QStringLiteral("P_IN_GB");
const QString kMovType = QStringLiteral("P_MOV_TYPE");
const QString kBillYn = QStringLiteral("P_BILL_YN");

// Takes only the parts that differ from field to field. The flags and maxLength keep the defaults
// of HeaderField until the caller sets them on the returned value.
HeaderField field(const char* name, const QString& caption, const char* param, HeaderKind kind,
                  const QString& lookupType = {}, const QString& defaultValue = {}, const QString& missing = {}) {
    HeaderField f;
    f.objectName = QString::fromLatin1(name);
    f.caption = caption;
    f.param = QString::fromLatin1(param);
    f.kind = kind;
    f.lookupType = lookupType;
    f.defaultValue = defaultValue;
    f.missing = missing;
    return f;
}

// Anything other than exactly "Y" counts as a publisher user, an empty value included; such a
// login starts with warehouse class 2 and the MOV_TYPE_P list.
bool publisherUser() {
    return LoginDistYn != u"Y";
}

} // namespace

// The parameter hides the function of the same name above, so the caller decides which user the
// family is built for. It affects two fields only: the starting warehouse class and the lookup
// list of the kinds.
BatchFamily TransferBatchFamily(bool publisherUser) {
    BatchFamily f;
    f.stem = QStringLiteral("이관");
    f.screenCaption = t::batchScreen;
    using K = HeaderKind;
    HeaderField date = field("edt_mov_date", QStringLiteral("이관일자"), "P_MOV_DATE", K::Date);
    date.outOfTabOrder = true;
    HeaderField pub = field("edt_pub_name", QStringLiteral("출판사"), "P_PUB_CODE", K::Publisher, {}, {},
                            t::choosePublisherBatch);
    // Publisher, warehouse class and kind are fixed from the first row on. The book searches read
    // the first two and the row rules read the third, so a later change would leave rows in the
    // list that were found or checked under other values.
    pub.lockOnFirstAdd = true;
    HeaderField inGb = field("cmb_in_gb", QStringLiteral("창고구분"), "P_IN_GB", K::Combo, QStringLiteral("IN_GB"),
                             publisherUser ? QStringLiteral("2") : QStringLiteral("1"));
    inGb.lockOnFirstAdd = true;
    HeaderField kind = field("cmb_mov_type", QStringLiteral("이관구분"), "P_MOV_TYPE", K::Combo,
                             publisherUser ? QStringLiteral("MOV_TYPE_P") : QStringLiteral("MOV_TYPE"),
                             QStringLiteral("3"), t::chooseMovTypeBatch);
    kind.lockOnFirstAdd = true;
    HeaderField bill = field("cmb_bill_yn", QStringLiteral("청구구분"), "P_BILL_YN", K::Combo, QStringLiteral("BILL_YN"),
                             {}, t::chooseBillYnBatch);
    bill.outOfTabOrder = true;
    HeaderField comments = field("edt_comments", QStringLiteral("비고사항"), "P_COMMENTS", K::Text);
    comments.outOfTabOrder = true;
    comments.maxLength = 100;
    // In the order of the header check: publisher, kind, billing class.
    f.headerFields = {date, pub, inGb, kind, bill, comments};

    // The header procedure hands back the transfer number in R_MOV_NUM, and the line procedure
    // takes that number as P_MOV_NUM. The header therefore has to be written before its lines.
    f.headerProc = QStringLiteral("DX_MOVE_HDR_IMSI_INS");
    f.numOutput = QStringLiteral("R_MOV_NUM");
    f.dateParam = QStringLiteral("P_MOV_DATE");
    f.lineProc = QStringLiteral("DX_MOVE_DTL_IMSI_INS");
    f.lineNumParam = QStringLiteral("P_MOV_NUM");
    // The parameter is the column name with P_ in front, so QTY is sent as P_QTY. A column added
    // here also needs an entry in rowFields and a parameter of that name in the procedure.
    for (const char* c : {"GOOD_CODE", "LOC_CODE", "PRICE", "QTY", "AMT", "GRADE"})
        f.lineParams.append({QStringLiteral("P_") + QString::fromLatin1(c), QString::fromLatin1(c), {}});
    f.confirmProc = QStringLiteral("DX_MOVE_HDR_COMP_TR");
    f.confirmTakesGroup = true;

    using T = mw::FieldType;
    // The local list has just these fields, so each name used in lineParams, LineColumns or
    // setRowValue must appear here. The number is the length of a string field; numeric and date
    // fields carry 0.
    f.rowFields = {{QStringLiteral("HEADER_ID"), T::String, 20}, {QStringLiteral("PUB_CODE"), T::String, 6},
                   {QStringLiteral("MOV_DATE"), T::String, 8},   {QStringLiteral("MOV_NUM"), T::String, 4},
                   {QStringLiteral("LINE_NUM"), T::String, 4},   {QStringLiteral("GOOD_CODE"), T::String, 12},
                   {QStringLiteral("LOC_CODE"), T::String, 20},  {QStringLiteral("PRICE"), T::Float, 0},
                   {QStringLiteral("QTY"), T::Float, 0},         {QStringLiteral("AMT"), T::Float, 0},
                   {QStringLiteral("CANCEL_YN"), T::String, 1},  {QStringLiteral("GRADE"), T::String, 1},
                   {QStringLiteral("CRE_DATE"), T::DateTime, 0}, {QStringLiteral("CRE_EMP"), T::String, 8},
                   {QStringLiteral("MOD_DATE"), T::DateTime, 0}, {QStringLiteral("MOD_EMP"), T::String, 8},
                   {QStringLiteral("BAR_CODE"), T::String, 15},  {QStringLiteral("BOOK_NAME"), T::String, 100},
                   {QStringLiteral("USER_NAME"), T::String, 50}};
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, true, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금 액"), QStringLiteral("AMT"), 0, true, 0},
    };
    f.lineHelp = t::batchHelp;
    f.stockBox = false;
    f.multiPickNegative = true;
    // Its several-books pick has a layout of its own (no rate column) and job "N"; no series search.
    f.multiLayout = {QStringLiteral("GOOD_MST_VIEW_V"), QStringLiteral("N")};
    f.seriesSearch = false;
    f.duplicateNoAddsNothing = true;
    f.upload.label = t::uploadLabel;
    // Only the publisher is needed; a row takes the first book its barcode and price match, and
    // every matched row is a row of its own.
    f.upload.needsPartner = false;
    f.upload.merge = false;
    f.upload.firstOfSeveral = true;
    f.askSave = t::askSave;
    f.saved = t::saved;
    f.saveError = t::saveError;
    return f;
}

// Virtual calls do not reach this class while the base constructor runs, so the family is passed
// in as a finished value.
TPBP0110F::TPBP0110F(QWidget* parent) : TBatchScreen(TransferBatchFamily(publisherUser()), parent) {
    setObjectName(QStringLiteral("PBP0110F"));
    auto* extras = new QWidget;
    auto* h = new QHBoxLayout(extras);
    h->setContentsMargins(0, 0, 0, 0);
    pnl_grade = new QWidget(extras);
    pnl_grade->setObjectName(QStringLiteral("pnl_grade"));
    auto* gl = new QHBoxLayout(pnl_grade);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(new QLabel(t::gradeCaption, pnl_grade));
    cmb_grade = new QComboBox(pnl_grade);
    cmb_grade->setObjectName(QStringLiteral("cmb_grade"));
    // The item data, not the caption, is what BeforeRowPost stores in GRADE and what applyKindRule
    // searches for.
    cmb_grade->addItem(t::gradeA, QStringLiteral("A"));
    cmb_grade->addItem(t::gradeB, QStringLiteral("B"));
    gl->addWidget(cmb_grade);
    h->addWidget(pnl_grade);
    lbl_set_hint = new QLabel(t::setHint, extras);
    lbl_set_hint->setObjectName(QStringLiteral("lbl_set_hint"));
    h->addWidget(lbl_set_hint);
    h->addStretch();
    addEntryWidget(extras);
    // This comes last because it uses the grade panel, its combo box and the hint, which have to
    // exist by then.
    applyKindRule();
}

QList<grid::GridColumn> TPBP0110F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    // The part after the semicolon is the form for negative numbers. The first format keeps up to
    // two decimals, as in 1,234.5; the second shows none.
    const QString num = QStringLiteral(",0.##;-,0.##"), whole = QStringLiteral(",0.;-,0.");
    return {
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
        grid::MakeColumn("GRADE", QStringLiteral("등급"), 40, c),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, num, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, num),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
}

// The class comes from Warehouse() rather than straight from the header, so an empty field still
// searches class 1.
pattern::FindRequest TPBP0110F::BookLookup(const QString& text, bool barcode) const {
    return TransferBookRequest(Warehouse(), LoginGrpCode, v_pub_code(), text, barcode);
}

// names and values are parallel lists separated by carets: the third name, BOOK_NAME, belongs to
// the third value, the typed text in upper case. Typing abc sends ABC. A name added to one list
// needs a value at the same place in the other.
QString TPBP0110F::MultiLookup(const QString& text, const QString& seriesCode, QString* names,
                               QString* values) const {
    Q_UNUSED(seriesCode);
    *names = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    *values = LoginGrpCode + u'^' + v_pub_code() + u'^' + text.toUpper();
    return TransferMultiSql(Warehouse());
}

mw::SqlRequest TPBP0110F::UploadBookSql(const UploadRow& row) const {
    // A row takes the first book its barcode prefix and price match.
    mw::SqlRequest q(QStringLiteral(
        "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
        " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN"
        " FROM DX_GOOD_MST_VIEW WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"
        " AND BAR_CODE LIKE concat(:BAR_CODE, '%') AND PRICE = CAST(:PRICE AS numeric) LIMIT 1"));
    // The SQL adds its own % after the bound barcode, so a barcode from the workbook also matches
    // longer ones that begin with it. LikeEscape is applied to the bound part alone, which leaves
    // that added % working as a wildcard. The price is compared as a number, so 12000 and 12000.00
    // are equal.
    q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode)
        .bind(QStringLiteral("PUB_CODE"), v_pub_code())
        .bind(QStringLiteral("BAR_CODE"), LikeEscape(row.barcode))
        .bind(QStringLiteral("PRICE"), row.price);
    return q;
}

// The header has no partner field and the upload is set not to need one, so the answer is an empty
// request.
pattern::FindRequest TPBP0110F::PartnerLookup(const QString& typed) const {
    Q_UNUSED(typed);
    return {};
}

// Only an uploaded row brings a quantity of its own. For the other ways of adding, QTY is left
// alone here, and grade and amount wait for BeforeRowPost.
void TPBP0110F::NewRowValues(const BookRow& book, AddKind kind, const UploadRow* upload) {
    Q_UNUSED(book);
    if (kind == AddKind::Upload && upload) setRowValue(QStringLiteral("QTY"), upload->qty);
}

// LineRefusal gives the message and, through which, the field at fault. That name is the key into
// lineEdits; focus is written only on a refusal and becomes null if no edit belongs to the name.
QString TPBP0110F::RowRefusal(QLineEdit** focus) {
    QString which;
    const QString refusal =
        LineRefusal(headerValue(kMovType), rowNumber(QStringLiteral("QTY")), rowNumber(QStringLiteral("PRICE")), &which);
    if (!refusal.isEmpty()) *focus = lineEdits.value(which);
    return refusal;
}

// Amount is worked out from the quantity and price the row has at this moment, so it cannot lag
// behind an edit: 3 copies at 12000 give 36000, and -2 copies give -24000.
void TPBP0110F::BeforeRowPost() {
    setRowValue(QStringLiteral("GRADE"), cmb_grade->currentData().toString());
    setRowValue(QStringLiteral("AMT"), rowNumber(QStringLiteral("QTY")) * rowNumber(QStringLiteral("PRICE")));
}

// Brings the entry controls in line with the current kind. The grade is set even while its panel
// is hidden, because BeforeRowPost reads the combo box either way. A rule grade other than A or B
// is not found, which leaves no selection and an empty GRADE. Each call replaces a grade picked by
// hand.
void TPBP0110F::applyKindRule() {
    const QString kind = headerValue(kMovType);
    const KindRule rule = RuleOf(kind);
    pnl_grade->setVisible(rule.gradeShown);
    cmb_grade->setCurrentIndex(cmb_grade->findData(rule.grade));
    if (QLineEdit* price = lineEdits.value(QStringLiteral("PRICE"))) price->setReadOnly(!rule.priceEditable);
    lbl_set_hint->setVisible(kind == u"6");
}

void TPBP0110F::applyWarehouseLock() {
    const QString admin = AppSettings().adminUserId;
    // The test for an empty setting matters: without it, an unset administrator would equal an
    // empty login id and open the field.
    combo(kInGb)->setEnabled(!admin.isEmpty() && LoginUserId == admin);
}

void TPBP0110F::InitEntryMember() {
    setHeaderValue(kInGb, publisherUser() ? QStringLiteral("2") : QStringLiteral("1"));
    applyWarehouseLock();
    // This has to agree with the default kind in TransferBatchFamily. The billing class is taken
    // from the same kind, and applyKindRule follows last because it reads the kind back from the
    // header.
    setHeaderValue(kMovType, QStringLiteral("3"));
    setHeaderValue(kBillYn, RuleOf(QStringLiteral("3")).billYn);
    applyKindRule();
}

QString TPBP0110F::Warehouse() const {
    const QString w = headerValue(kInGb);
    return w.isEmpty() ? QStringLiteral("1") : w;
}

// A new kind replaces the billing class, even one chosen by hand before; the user can change it
// again afterwards. Changes of other fields need nothing here.
void TPBP0110F::HeaderFieldChanged(const QString& param) {
    if (param != kMovType) return;
    setHeaderValue(kBillYn, RuleOf(headerValue(kMovType)).billYn);
    applyKindRule();
}

// Unlocking the header must not free the warehouse class for everybody, so the administrator rule
// is applied again. Locking needs no extra step.
void TPBP0110F::HeaderLockChanged(bool unlock) {
    if (unlock) applyWarehouseLock();
}

// True means the key has been dealt with. F5 is reported as handled even when the kind is not 6 or
// no publisher is chosen, and then no dialog opens.
bool TPBP0110F::MemberBarcodeKey(int key) {
    if (key != Qt::Key_F5) return false;
    if (headerValue(kMovType) != u"6" || v_pub_code().isEmpty()) return true;
    ShareKey = v_pub_code();
    TPBP0102F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    if (dialog.prg_run() == QDialog::Accepted) AddSetBookLines(ShareKey);
    return true;
}

// Expands the dialog's answer into one row for each book of the set. The rows go into the local
// list, so no transaction is opened here; the database is only read.
void TPBP0110F::AddSetBookLines(const QString& answer) {
    try {
        const SetAnswer a = ParseSetAnswer(answer);
        const std::vector<SetLine> lines = ReadSetLines(v_pub_code(), a);
        if (lines.empty()) return;
        const WorkingPopup working(WorkingPopup::NoBar);
        for (const SetLine& line : lines) {
            const SetBook s = ReadSetBook(LoginGrpCode, v_pub_code(), line.goodCode);
            BookRow b;
            b.goodCode = s.goodCode;
            b.barCode = s.barCode;
            b.bookName = s.bookName;
            b.relLoc = s.relLoc;
            b.price = s.price;
            // The quantity is passed on just as ReadSetLines returned it, and nothing is
            // multiplied here.
            AppendBookRow(b, line.qty);
        }
    } catch (const std::exception&) {
        ShowMsgBox(docbase::texts::dataError + FailureText(std::current_exception()) + u')', MsgError);
    }
    // This is reached after an error message as well, so the next barcode can be entered at once.
    edt_barcode->clear();
    edt_barcode->setFocus();
}

DX_REGISTER_SCREEN(TPBP0110F)

} // namespace dx
