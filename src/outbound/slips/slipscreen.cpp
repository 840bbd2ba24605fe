/*
 * Supplies the outbound-slip side of the shared document screen: list and line queries, grid
 * columns, book look-ups, line arithmetic and slip commands, which the base screen and its menus
 * call. Nearly everything works on the current rows of two shared queries, qr_main01 for slip
 * headers and qr_main02 for the lines of the open slip. A line typed in the entry row is
 * calculated here before it is posted. A rate or price change from the menu runs in a stored
 * procedure, whose totals are copied back into the header row before the lines are reloaded.
 * Copying and printing hand their data on through the globals ShareKey and SalePaperList, which
 * must be filled before the dialog or the printer callback runs.
 */
#include "outbound/slips/slipscreen.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/labelprinter.h"
#include "outbound/slips/slipcopydialog.h"
#include "outbound/slips/slipheaderdialog.h"
#include "outbound/slips/sliptexts.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/storedproc.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <cmath>

namespace dx {

using namespace docbase;
using namespace outbound;
namespace t = outbound::texts;

namespace {


// Holds the one callback shared by all instances of the screen. As a function-local static it is
// built on first use, so it can be set at any point of start-up; it stays empty until
// SetStatementPrinter is called.
StatementPrinter& statementPrinter() {
    static StatementPrinter p;
    return p;
}

// The section before the semicolon formats positive values and zero, the one after it negatives.
// Quantities use it as well as money.
const QString amount = QStringLiteral(",0.;-,0.");


} // namespace

// Replaces the callback for the whole process. An empty one is allowed: PrintStatementReport tests
// it and then prints nothing.
void SetStatementPrinter(StatementPrinter printer) {
    statementPrinter() = std::move(printer);
}

// This lambda runs while the base class is still being constructed, so it may store this in the
// commands but must not touch members or call methods of the screen. The stored lambdas run later,
// when a menu item is chosen.
TPBP0030F::TPBP0030F(QWidget* parent) : TDocScreen([this] {
    DocFamily f = OutboundFamily();
    f.printButton = true;
    f.copyButton = true;
    f.batchConfirmButtons = true;
    f.headerCommands = {{QStringLiteral("mi_partner"), t::menuPartner, [this] { ChangePartner(); }, {}}};
    // The three items share one method; the kind decides the prompt, the check and the stored
    // procedure.
    f.lineCommands = {{QStringLiteral("mi_rate"), t::menuRate, [this] { ChangeOutRate(ChangeKind::Rate); }, {}},
                      {QStringLiteral("mi_price"), t::menuPrice, [this] { ChangeOutRate(ChangeKind::Price); }, {}},
                      {QStringLiteral("mi_all_rate"), t::menuAllRate, [this] { ChangeOutRate(ChangeKind::AllRate); }, {}}};
    return f;
}(), parent) {
    setObjectName(QStringLiteral("PBP0030F"));
    // Whether the delivery charge shows depends on the publisher. FormShowMember settles it for
    // non-staff logins only, so for staff this pick is what updates the column.
    connect(edt_pub_name, &pattern::LookupField::picked, this, [this] { showDeliveryColumn(v_pub_code()); });
}

mw::SqlRequest TPBP0030F::ListSql(const Criteria& c) const {
    return SlipListSql(c);
}

// The lines are found by publisher, date and slip number; the header id in the key is not used.
mw::SqlRequest TPBP0030F::LinesSql(const DocKey& key) const {
    return SlipLinesSql(key.pubCode, key.date, key.num);
}

// Some field names are also keys elsewhere: FormShowMember and showDeliveryColumn look up PUB_NAME
// and DELIVERY_AMT, and HeaderDoubleClicked tests CUST_NAME. A renamed column is skipped there
// without any error, so change them together.
QList<grid::GridColumn> TPBP0030F::HeaderColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    QList<grid::GridColumn> cols{
        grid::MakeColumn("TRX_DATE", QStringLiteral("출고일자"), 80, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]건")),
        grid::MakeColumn("TRX_NUM", QStringLiteral("전표번호"), 60, c),
        grid::MakeColumn("PUB_NAME", QStringLiteral("출판사"), 110),
        grid::MakeColumn("CUST_CODE", QStringLiteral("코드"), 70, c),
        grid::MakeColumn("CUST_NAME", QStringLiteral("거래처명"), 150),
        grid::MakeColumn("OUT_NAME", QStringLiteral("출고구분"), 70),
        grid::MakeColumn("SAL_NAME", QStringLiteral("배본구분"), 70),
        grid::MakeColumn("CHK_YN", QStringLiteral("선택"), 40, c),
        grid::MakeColumn("COMP_YN", QStringLiteral("확정"), 40, c),
        grid::MakeColumn("JIP_YN", QStringLiteral("명세서"), 45, c),
        grid::MakeColumn("END_YN", QStringLiteral("검수"), 40, c),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 70, r, amount, SummaryKind::Sum,
                  QStringLiteral(",0")),
        grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 90, r, amount, SummaryKind::Sum,
                  QStringLiteral(",0")),
        grid::MakeColumn("TOT_VAT", QStringLiteral("부가세"), 70, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("DELIVERY_AMT", QStringLiteral("배송비"), 70, r, amount, SummaryKind::Sum,
                  QStringLiteral(",0")),
        grid::MakeColumn("IN_NAME", QStringLiteral("출고창고"), 70),
        grid::MakeColumn("ORD_NAME", QStringLiteral("주문구분"), 60),
        grid::MakeColumn("SEL_NAME", QStringLiteral("재고구분"), 60),
        grid::MakeColumn("COMMENTS", QStringLiteral("비고"), 150),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
        grid::MakeColumn("DELIVERY_NAME", QStringLiteral("수취인"), 80),
        grid::MakeColumn("DELIVERY_TEL", QStringLiteral("수취인연락처"), 100),
        grid::MakeColumn("DELIVERY_HP", QStringLiteral("수취인핸드폰"), 100),
        grid::MakeColumn("DELIVERY_POST", QStringLiteral("우편번호"), 60),
        grid::MakeColumn("DELIVERY_ADDR", QStringLiteral("주소"), 200),
    };
    for (grid::GridColumn& g : cols) {
        // CHK_YN takes focus to be ticked. CUST_NAME is read-only but takes focus too; a double
        // click on it shows the partner's phone numbers.
        g.focusing = g.fieldName == u"CHK_YN" || g.fieldName == u"CUST_NAME";
        if (g.fieldName == u"CHK_YN" || g.fieldName == u"COMP_YN" || g.fieldName == u"JIP_YN" ||
            g.fieldName == u"END_YN")
            g.editor = grid::EditorKind::CheckBox;
        // Only the tick of 선택 can be changed; the other boxes show the status.
        g.editing = g.fieldName == u"CHK_YN";
    }
    return cols;
}

QList<grid::GridColumn> TPBP0030F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    return {
        grid::MakeColumn("LINE_NUM", QStringLiteral("순번"), 50, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 220),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, amount),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("OUT_RATE", QStringLiteral("출고율"), 60, r, QStringLiteral("0.00")),
        grid::MakeColumn("OUT_PRICE", QStringLiteral("출고단가"), 70, r, amount),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("TAX_AMT", QStringLiteral("부가세"), 70, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
        grid::MakeColumn("BIGO", QStringLiteral("비고사항"), 150),
    };
}

QHash<QString, QString> TPBP0030F::Masks() const {
    return {{QStringLiteral("TRX_DATE"), QStringLiteral("9999-99-99")}};
}

// The caller owns the dialog, but this screen is passed as its parent, so the returned pointer
// must not outlive the screen.
std::unique_ptr<docbase::THeaderDialog> TPBP0030F::CreateHeaderDialog() {
    return std::make_unique<TPBP0031F>(this);
}

QStringList TPBP0030F::LineDisplayFields() const {
    return {QStringLiteral("BAR_CODE"), QStringLiteral("BOOK_NAME"), QStringLiteral("USER_NAME")};
}

// The view follows the warehouse class of the slip, so the search covers the books that belong to
// this slip and not to the user's current criteria.
pattern::FindRequest TPBP0030F::BookLookup(const DocKey& key, const QString& text, bool barcode) const {
    return BookFindRequest(BookView(key.inGb), LoginGrpCode, key.pubCode, text, barcode);
}

pattern::FindRequest TPBP0030F::SeriesLookup(const DocKey& key, const QString& text) const {
    return SeriesFindRequest(key.pubCode, text);
}

// Returns the query text and fills two parallel lists separated by ^: the n-th value belongs to
// the n-th name. For a series pick the values could read "G1^P01^S7^C100". Both lists must keep
// the same order, and no value may itself contain ^.
QString TPBP0030F::MultiLookup(const DocKey& key, const QString& text, const QString& seriesCode, QString* names,
                               QString* values) const {
    // The cast is needed because fieldByName is not const; the query is only read. With no list
    // open the partner is passed as empty text.
    const QString cust = qr_main01.isOpen() ? const_cast<mw::Query&>(qr_main01).fieldByName(QStringLiteral("CUST_CODE")).asString()
                                            : QString();
    const bool bySeries = !seriesCode.isEmpty();
    *names = bySeries ? QStringLiteral("GRP_CODE^PUB_CODE^SERIES_CODE^CUST_CODE")
                      : QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME^CUST_CODE");
    *values = LoginGrpCode + u'^' + key.pubCode + u'^' +
              (bySeries ? seriesCode : StripUpper(text, QStringLiteral(" "))) + u'^' + cust;
    return MultiBookSql(BookView(key.inGb), bySeries).text();
}

// Sets the starting rate and price of a new line from the slip's kind, the book and the partner.
// With book rate 0, partner rate 65 and list price 12000, the line starts at rate 65 and price
// 7800; for kind "04" or "06" both start at 0.
void TPBP0030F::NewLineValues(const FoundBook& book) {
    auto& h = qr_main01;
    const QString outType = h.fieldByName(QStringLiteral("OUT_TYPE")).asString();
    const double partnerRate = h.fieldByName(QStringLiteral("OUT_RATE")).asFloat();
    double bookRate = book.rate;
    // A negative rate means the look-up brought none, so it is fetched for this publisher, partner
    // and book. Zero is a real answer and is not fetched again; DefaultRate then falls back to the
    // partner's own rate.
    if (bookRate < 0)
        bookRate = DMF->GetOutRate(h.fieldByName(QStringLiteral("PUB_CODE")).asString(),
                                   h.fieldByName(QStringLiteral("CUST_CODE")).asString(), book.goodCode);
    const double rate = DefaultRate(outType, bookRate, partnerRate);
    setLineValue(QStringLiteral("OUT_RATE"), rate);
    // The prefix is needed because outbound declares a NetPrice too and both namespaces are open
    // in this file.
    setLineValue(QStringLiteral("OUT_PRICE"), docbase::NetPrice(book.price, rate));
}

// Keeps rate, price and amount in step as the user leaves a field. With list price 10000 and
// quantity 3, rate 70 gives price 7000 and amount 21000; typing price 6500 instead gives rate 65
// and amount 19500. VAT is left alone until BeforeLinePost.
void TPBP0030F::LineFieldLeft(const QString& column) {
    const double price = qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat();
    if (column == u"OUT_RATE")
        setLineValue(QStringLiteral("OUT_PRICE"), docbase::NetPrice(price, qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat()));
    else if (column == u"OUT_PRICE")
        setLineValue(QStringLiteral("OUT_RATE"), Percent(price, qr_main02.fieldByName(QStringLiteral("OUT_PRICE")).asFloat()));
    // A separate test, not an else, because the amount must be worked out after the price above
    // has been updated.
    if (column == u"QTY" || column == u"OUT_RATE" || column == u"OUT_PRICE")
        setLineValue(QStringLiteral("AMT"), docbase::LineAmount(qr_main02.fieldByName(QStringLiteral("QTY")).asFloat(),
                                                       qr_main02.fieldByName(QStringLiteral("OUT_PRICE")).asFloat()));
}

// Empty text accepts the line; focus is set only on refusal. 0 and 100 themselves are accepted. A
// typed price above the list price is caught here too, since it was turned into a rate: 12000 on a
// list price of 10000 is 120.
QString TPBP0030F::LineEntryRefusal(QLineEdit** focus) {
    const double rate = qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat();
    if (rate < 0 || rate > 100) {
        *focus = lineEdits.value(QStringLiteral("OUT_RATE"));
        return docbase::texts::rateCheck(family().stem);
    }
    return {};
}

// Works the amount out again from the final quantity and price, so the posted row agrees even if
// no field was left after the last change. This is the only place in the entry path that sets
// TAX_AMT.
void TPBP0030F::BeforeLinePost() {
    auto& d = qr_main02;
    const double qty = d.fieldByName(QStringLiteral("QTY")).asFloat();
    const double outPrice = d.fieldByName(QStringLiteral("OUT_PRICE")).asFloat();
    d.fieldByName(QStringLiteral("AMT")).setValue(docbase::LineAmount(qty, outPrice));
    d.fieldByName(QStringLiteral("TAX_AMT"))
        .setValue(docbase::LineVat(d.fieldByName(QStringLiteral("TAX_YN")).asString(), outPrice, qty));
}

// Changes the rate or price of the current line, or the rate of the whole slip. Flags, typed value
// and procedure answer are checked in that order, and each failure returns before the grids are
// touched.
void TPBP0030F::ChangeOutRate(ChangeKind kind) {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    const QString headerId = lineValueText(QStringLiteral("HEADER_ID"));
    // The flags are read from the database, not from the grid, because another user may have
    // confirmed or printed the slip since the list was opened. A null statement or inspection flag
    // counts as N, and the three come back as one text such as "N^Y^N", with tokens counted from
    // 1.
    mw::SqlRequest q(QStringLiteral("SELECT COMP_YN || '^' || COALESCE(JIP_YN, 'N') || '^' || COALESCE(END_YN, 'N')"
                                " FROM DX_TRX_HDR WHERE HEADER_ID = :HEADER_ID"));
    q.bind(QStringLiteral("HEADER_ID"), headerId);
    const QString flags = Value(q);
    const QString refusal = ChangeRefusal(GetToken(flags, 1), GetToken(flags, 2), GetToken(flags, 3));
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        return;
    }
    const QString caption = kind == ChangeKind::Rate ? t::rateCaption : kind == ChangeKind::Price ? t::priceCaption : t::allRateCaption;
    const QString prompt = kind == ChangeKind::Rate ? t::ratePrompt : kind == ChangeKind::Price ? t::pricePrompt : t::allRatePrompt;
    const QString typed = InputBoxEx(caption, prompt, QString(), QString());
    const ChangeAnswer a = ParseChangeAnswer(kind, typed, qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat(),
                                             qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat(),
                                             qr_main02.fieldByName(QStringLiteral("OUT_PRICE")).asFloat());
    if (a.cancelled) return;
    if (!a.refusal.isEmpty()) {
        ShowMsgBox(a.refusal, MsgInformation);
        return;
    }
    mw::StoredProc p(&DMF->Request1);
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    // The whole-slip procedure takes only the rate and no line number.
    if (kind == ChangeKind::AllRate) {
        p.setProcName(QStringLiteral("DX_TRX_DTL_RATE_ALL_PRS"));
        p.addParam(QStringLiteral("P_OUT_RATE"), a.value);
    } else {
        p.setProcName(QStringLiteral("DX_TRX_DTL_RATE_PRS"));
        p.addParam(QStringLiteral("P_LINE_NUM"), lineValueText(QStringLiteral("LINE_NUM")));
        // The procedure receives both values, the unused one as 0, and P_GUB tells which counts. A
        // rate of 65 goes as 65, 0 and "R"; a price of 6500 as 0, 6500 and "D". The letters are
        // the enum values of ChangeKind, so changing those changes the call.
        p.addParam(QStringLiteral("P_OUT_RATE"), kind == ChangeKind::Rate ? a.value : 0.0);
        p.addParam(QStringLiteral("P_OUT_PRICE"), kind == ChangeKind::Price ? a.value : 0.0);
        p.addParam(QStringLiteral("P_GUB"), QString(QChar(char(kind))));
    }
    // Kept now because OpenLines reloads the rows, and the current line could no longer be read
    // afterwards.
    const QString line = lineValueText(QStringLiteral("LINE_NUM"));
    p.execProc();
    const QString answer = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    // The procedure returns the new slip totals, so the header row is updated in place without
    // running the list query again.
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("TOT_QTY")).setValue(p.paramByName(QStringLiteral("R_TOT_QTY")));
    qr_main01.fieldByName(QStringLiteral("TOT_AMT")).setValue(p.paramByName(QStringLiteral("R_TOT_AMT")));
    qr_main01.fieldByName(QStringLiteral("TOT_VAT")).setValue(p.paramByName(QStringLiteral("R_TOT_VAT")));
    qr_main01.post();
    OpenLines();
    if (kind != ChangeKind::AllRate) refocusLine(line);
}

void TPBP0030F::ChangePartner() {
    ChangeHeaderPartner(t::partnerCaption, t::partnerPrompt, QStringLiteral("DX_TRX_HDR_UPDATE_PRS"));
}

// The partner is looked up by publisher and code together, as a partner code alone does not
// identify the row.
void TPBP0030F::ShowPartnerContact() {
    if (!hasCurrentHeader()) return;
    const DocKey k = currentKey();
    mw::SqlRequest q(QStringLiteral("SELECT COALESCE(TEL_NUM1, '') || '^' || COALESCE(FAX, '') FROM DX_CUST_MST"
                                " WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    q.bind(QStringLiteral("PUB_CODE"), k.pubCode)
        .bind(QStringLiteral("CUST_CODE"), qr_main01.fieldByName(QStringLiteral("CUST_CODE")).asString());
    const QString v = Value(q);
    ShowMsgBox(t::partnerPhones.arg(GetToken(v, 1), GetToken(v, 2)), MsgInformation);
}

void TPBP0030F::HeaderDoubleClicked(const QString& field) {
    if (field == u"CUST_NAME") ShowPartnerContact();
}

// Checks the slip afresh in the database before opening the copy dialog. An empty status means the
// slip is gone or cancelled; "N" means it is not confirmed yet.
void TPBP0030F::CopyDocument() {
    if (!hasCurrentHeader()) return;
    const QString id = currentKey().headerId;
    mw::SqlRequest q(QStringLiteral("SELECT COMP_YN FROM DX_TRX_HDR WHERE HEADER_ID = :HEADER_ID AND CANCEL_YN = 'N'"));
    q.bind(QStringLiteral("HEADER_ID"), id);
    const QString status = Value(q);
    if (status.isEmpty()) {
        ShowMsgBox(t::noData, MsgInformation);
        return;
    }
    if (status == u"N") {
        ShowMsgBox(t::unconfirmedNoCopy, MsgInformation);
        return;
    }
    // The dialog's constructor gets no slip id, so this global must be set before the dialog is
    // created and run.
    ShareKey = id;
    TPBP0032F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    dialog.prg_run();
}

void TPBP0030F::PrintDocument() {
    if (!hasCurrentHeader()) return;
    if (!AskYes(t::askPrint)) return;
    const int printer = prnt_dg(this);
    // A negative index means no printer was chosen; printing stops without a message.
    if (printer < 0) return;
    m_printerIndex = printer;
    PrintStatementReport(currentKey().headerId);
}

// Uses the printer index last stored by PrintDocument, so that must be set first. The callback
// gets only page ranges, not rows, so SalePaperList has to be filled before the call. A slip of 30
// rows makes three pages of 14, 14 and 2, the last one marked "Y".
void TPBP0030F::PrintStatementReport(const QString& headerId) {
    const StatementData d = ReadStatement(headerId);
    if (!d.refusal.isEmpty()) {
        ShowMsgBox(d.refusal, MsgInformation);
        return;
    }
    SalePaperList = d.rows;
    const auto pages = StatementPages(int(d.rows.size()));
    if (statementPrinter()) statementPrinter()(m_printerIndex, pages);
}

// Fits the screen to the login. Non-staff users lose the publisher column and see the delivery
// charge only if their publisher is listed.
void TPBP0030F::FormShowMember() {
    const bool staff = LoginDistYn == u"Y";
    const OutboundSettings& s = AppOutboundSettings();
    const QString admin = AppSettings().adminUserId;
    // A column is read as a copy, so it must be written back with setColumn to take effect.
    // Unknown fields are ignored.
    auto setVisible = [this](const QString& field, bool on) {
        const int i = view01->columnIndex(field);
        if (i < 0) return;
        grid::GridColumn c = view01->column(i);
        c.visible = on;
        view01->setColumn(i, c);
    };
    if (!staff) {
        setVisible(QStringLiteral("PUB_NAME"), false);
        setVisible(QStringLiteral("DELIVERY_AMT"), s.deliveryChargePublishers.contains(LoginPubCode));
    }
    // The emptiness tests keep a missing setting from matching an empty login id.
    act_sel_unconfirm->setVisible((!s.unconfirmUser.isEmpty() && LoginUserId == s.unconfirmUser) ||
                                  (!admin.isEmpty() && LoginUserId == admin));
}

void TPBP0030F::showDeliveryColumn(const QString& pubCode) {
    const int i = view01->columnIndex(QStringLiteral("DELIVERY_AMT"));
    if (i < 0) return;
    grid::GridColumn c = view01->column(i);
    c.visible = AppOutboundSettings().deliveryChargePublishers.contains(pubCode);
    view01->setColumn(i, c);
}

// Gives the starting warehouse criterion and whether it is fixed. Only a login of the
// second-warehouse publisher gets "2", locked; an unset publisher matches nobody. locked is
// written on both paths.
QString TPBP0030F::InitialWarehouse(bool* locked) const {
    const QString second = AppOutboundSettings().secondWarehousePublisher;
    if (!second.isEmpty() && LoginPubCode == second) {
        *locked = true;
        return QStringLiteral("2");
    }
    *locked = false;
    return QStringLiteral("1");
}

// Non-staff logins pass here; their restriction comes from the lock in InitialWarehouse. Staff
// need to be the administrator or be listed in the settings.
bool TPBP0030F::WarehouseChoiceAllowed() const {
    if (LoginDistYn != u"Y") return true;
    const QString admin = AppSettings().adminUserId;
    return (!admin.isEmpty() && LoginUserId == admin) || AppOutboundSettings().warehouseUsers.contains(LoginUserId);
}

DX_REGISTER_SCREEN(TPBP0030F)

} // namespace dx
