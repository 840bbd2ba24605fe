/*
 * Edits the header of one outbound slip, new or existing, on top of the general header dialog.
 * slipKind names the table and columns for the base, the constructor ties the fields to their
 * columns, and the overrides supply defaults, locks, checks and the values set at creation. The
 * publisher comes first: partner lookup and receiver search both run within its code, and changing
 * it empties the partner. Picking a partner proposes SAL_TYPE, and SAL_TYPE in turn decides
 * whether the delivery panel is shown.
 */
#include "outbound/slips/slipheaderdialog.h"

#include "bases/docscreen/doclogic.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdialogs/addresssearch.h"
#include "outbound/slips/slips.h"
#include "outbound/slips/sliptexts.h"
#include "platform/middleware/query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace t = outbound::texts;

namespace {

QString field(const PatternDataset& d, const char* name) {
    return d.value(QString::fromLatin1(name)).toString();
}

docbase::HeaderDialogKind slipKind() {
    docbase::HeaderDialogKind k;
    k.kind = QStringLiteral("CH");
    k.table = QStringLiteral("DX_TRX_HDR");
    k.dateColumn = QStringLiteral("TRX_DATE");
    k.numColumn = QStringLiteral("TRX_NUM");
    k.dateObject = "edt_trx_date";
    k.dateCaption = QStringLiteral("출고일자");
    k.inGbCaption = QStringLiteral("출고창고");
    k.title = t::dialogTitle;
    k.insertCaption = t::insertCaption;
    k.editCaption = t::editCaption;
    // An edit leaves status, totals, inspection and print columns to their own writers.
    k.editable = {QStringLiteral("OUT_TYPE"),      QStringLiteral("SEL_TYPE"),     QStringLiteral("SAL_TYPE"),
                  QStringLiteral("ORD_TYPE"),      QStringLiteral("COMMENTS"),     QStringLiteral("DELIVERY_NAME"),
                  QStringLiteral("DELIVERY_TEL"),  QStringLiteral("DELIVERY_HP"),  QStringLiteral("DELIVERY_ADDR"),
                  QStringLiteral("DELIVERY_POST")};
    // The prefix B is the alias that AddLoadJoins gives the partner table; both must change
    // together.
    k.joined = {QStringLiteral("B.CUST_NAME")};
    k.flagsNo = {QStringLiteral("TAX_YN"), QStringLiteral("JIP_YN"), QStringLiteral("END_YN")};
    k.zeros = {QStringLiteral("PRT_CNT"), QStringLiteral("LUMP"), QStringLiteral("TOT_QTY"), QStringLiteral("TOT_AMT"),
               QStringLiteral("TOT_VAT")};
    return k;
}

} // namespace

TPBP0031F::TPBP0031F(QWidget* owner) : THeaderDialog(owner, slipKind()) {
    setObjectName(QStringLiteral("TPBP0031F"));
    setMinimumWidth(420);
    QWidget* b = body();
    edt_cust_name = AddRow(QStringLiteral("거래처"), new LookupField(b));
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    auto combo = [&](const char* name, const QString& caption) {
        auto* c = AddRow(caption, new QComboBox(b));
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    cmb_out_type = combo("cmb_out_type", QStringLiteral("출고구분"));
    cmb_sel_type = combo("cmb_sel_type", QStringLiteral("재고구분"));
    cmb_sal_type = combo("cmb_sal_type", QStringLiteral("배본구분"));
    cmb_ord_type = combo("cmb_ord_type", QStringLiteral("주문구분"));
    AddNoteRow();

    auto* box = new QGroupBox(t::deliveryPanel, b);
    pnl_delivery = box;
    pnl_delivery->setObjectName(QStringLiteral("pnl_delivery"));
    auto* dg = new QGridLayout(box);
    auto text = [&](const char* name, const QString& caption, int r) {
        dg->addWidget(new QLabel(caption, box), r, 0);
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        dg->addWidget(e, r, 1);
        return e;
    };
    edt_deli_name = text("edt_deli_name", QStringLiteral("고객명"), 0);
    edt_deli_tel = text("edt_deli_tel", QStringLiteral("일반전화"), 1);
    edt_deli_hp = text("edt_deli_hp", QStringLiteral("핸드폰"), 2);
    dg->addWidget(new QLabel(QStringLiteral("주소"), box), 3, 0);
    edt_deli_addr = new LookupField(box);
    edt_deli_addr->setObjectName(QStringLiteral("edt_deli_addr"));
    dg->addWidget(edt_deli_addr, 3, 1);
    edt_deli_post = text("edt_deli_post", QStringLiteral("우편번호"), 4);
    AddWideRow(box);

    // Filled before the change signals are connected further down, so filling does not run
    // UpdateDeliveryPanel. Without a data module the lists stay empty.
    if (DMF) {
        FillLookupImageCombo(QStringLiteral("OUT_TYPE"), cmb_out_type);
        FillLookupImageCombo(QStringLiteral("SAL_TYPE"), cmb_sal_type);
        FillLookupImageCombo(QStringLiteral("ORD_TYPE"), cmb_ord_type);
        FillLookupImageCombo(QStringLiteral("SEL_TYPE"), cmb_sel_type);
    }

    BindLookup(edt_cust_name, QStringLiteral("CUST_CODE"), QStringLiteral("CUST_NAME"));
    Bind(cmb_out_type, QStringLiteral("OUT_TYPE"));
    Bind(cmb_sel_type, QStringLiteral("SEL_TYPE"));
    Bind(cmb_sal_type, QStringLiteral("SAL_TYPE"));
    Bind(cmb_ord_type, QStringLiteral("ORD_TYPE"));
    Bind(edt_deli_name, QStringLiteral("DELIVERY_NAME"));
    Bind(edt_deli_tel, QStringLiteral("DELIVERY_TEL"));
    Bind(edt_deli_hp, QStringLiteral("DELIVERY_HP"));
    Bind(edt_deli_addr->edit(), QStringLiteral("DELIVERY_ADDR"));
    Bind(edt_deli_post, QStringLiteral("DELIVERY_POST"));
    edt_deli_hp->setMaxLength(30);

    // A publisher typed or picked anew lets go of the partner of the one before.
    docbase::WirePublisherLookup(edt_pub_name, [this] { edt_cust_name->setCodeAndText({}, {}); });
    connect(edt_pub_name, &LookupField::picked, this, [this] { edt_cust_name->setCodeAndText({}, {}); });
    // Built at the moment of the lookup, so it uses the publisher then in the field. The typed
    // text is put in upper case to meet UPPER(CUST_NAME), and LikeEscape belongs with the ESCAPE
    // clause of the SQL.
    edt_cust_name->setLookup([this](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("CUST_VIEW");
        r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                               " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                               " AND UPPER(CUST_NAME) LIKE concat('%', :CUST_NAME, '%') ESCAPE '\\'");
        r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE");
        r.caption = QStringLiteral("거래처조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
        r.paramValues = edt_pub_name->code() + u'^' + LikeEscape(typed.trimmed().toUpper());
        r.paramCount = 2;
        return r;
    });
    // The first resolver turns a code into its name, the second an exact name into its code. Both
    // filter by PUB_CODE because a partner is identified by publisher and code together.
    edt_cust_name->setResolvers(
        [this](const QString& code) {
            mw::SqlRequest q(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
            q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_CODE"), code);
            return docbase::Value(q);
        },
        [this](const QString& name) {
            mw::SqlRequest q(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :CUST_NAME"));
            q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_NAME"), name);
            return docbase::Value(q);
        });
    connect(edt_cust_name, &LookupField::picked, this, [this] { Guarded([&] { PartnerPicked(); }); });
    // The address button asks a keyword and opens the road-name search.
    edt_deli_addr->setLookup([](const QString&) { return FindRequest{}; });
    // disconnect() drops every connection of the button's signals, so it has to stand before the
    // connect to SearchAddress, which it would otherwise remove as well.
    edt_deli_addr->button()->disconnect();
    connect(edt_deli_addr->button(), &QToolButton::clicked, this, [this] { SearchAddress(); });
    connect(cmb_sal_type, &QComboBox::currentIndexChanged, this, [this] { UpdateDeliveryPanel(); });
    connect(cmb_ord_type, &QComboBox::currentIndexChanged, this, [this] { UpdateDeliveryPanel(); });
}

// One step, not chained: 8 gives A and stops there, although A as input gives C. A value outside
// the three cases passes through, so 5 stays 5 and opens the delivery panel.
QString TPBP0031F::SalTypeOfPartner(const QString& o) {
    if (o == u"8") return QStringLiteral("A");
    if (o == u"9") return QStringLiteral("7");
    if (o == u"A") return QStringLiteral("C");
    return o;
}

// 1, 2 and C give 1; the rest, an empty SAL_TYPE included, gives 2. A partner with OUT_TYPE A gets
// SAL_TYPE C and so 1, one with OUT_TYPE 8 gets SAL_TYPE A and so 2.
QString TPBP0031F::DeliGubun(const QString& s) {
    return s == u"1" || s == u"2" || s == u"C" ? QStringLiteral("1") : QStringLiteral("2");
}

// LEFT JOIN, so a slip whose partner record is missing still loads, with an empty name.
void TPBP0031F::AddLoadJoins(mw::SqlRequest& r) const {
    r.add(QStringLiteral("  LEFT JOIN DX_CUST_MST B ON B.CUST_CODE = A.CUST_CODE AND B.PUB_CODE = A.PUB_CODE"));
}

// Closing is looked up for IN_GB 1 alone, in line with ClosingPolicy::WarehouseOne of
// OutboundFamily; for other values && skips the call.
bool TPBP0031F::DateClosedFor(const docbase::DocKey& key) const {
    return key.inGb == u"1" && docbase::DateClosed(outbound::OutboundFamily(), key);
}

// SAL_TYPE gets no default here: it comes from the partner picked or from the user, and
// MemberChecks refuses a slip without it.
void TPBP0031F::MemberDefaults(PatternDataset& d) {
    d.setValue(QStringLiteral("OUT_TYPE"), QStringLiteral("01"));
    d.setValue(QStringLiteral("ORD_TYPE"), QStringLiteral("1"));
    d.setValue(QStringLiteral("SEL_TYPE"), QStringLiteral("A"));
}

// The partner is fixed once the slip exists. SEL_TYPE stays open until COMP_YN is Y. SAL_TYPE
// needs LoginDistYn Y or an IN_GB of 2; where it is locked, PartnerPicked can still set it, since
// a disabled combo accepts setCurrentIndex.
void TPBP0031F::MemberEditors() {
    edt_cust_name->setEnabled(inserting());
    cmb_sel_type->setEnabled(inserting() || field(qr_main01(), "COMP_YN") != u"Y");
    cmb_sal_type->setEnabled(LoginDistYn == u"Y" || field(qr_main01(), "IN_GB") == u"2");
    UpdateDeliveryPanel();
}

QWidget* TPBP0031F::FirstAfterPublisher() const {
    return edt_cust_name->edit();
}

// SAL_TYPE 5 shows the panel, and adjustSize fits the dialog to it both ways. Hiding leaves the
// texts in the fields, so switching away and back loses nothing.
void TPBP0031F::UpdateDeliveryPanel() {
    const bool parcel = cmb_sal_type->currentData().toString() == u"5";
    pnl_delivery->setVisible(parcel);
    adjustSize();
}

QList<CheckStep> TPBP0031F::DateChecks() const {
    return {CheckStep::Question([this] { return inserting() && edt_date->date() < QDate::currentDate(); },
                                t::askPastDate, edt_date)};
}

// The conditions are evaluated when a step runs, but the focus target of the last step is chosen
// when the list is built: a disabled combo cannot take the focus, hence nullptr.
QList<CheckStep> TPBP0031F::MemberChecks() const {
    return {
        CheckStep::Refuse([this] { return edt_cust_name->text().trimmed().isEmpty(); }, t::choosePartner,
                          edt_cust_name->edit()),
        CheckStep::Refuse([this] { return cmb_out_type->currentIndex() < 0; }, t::chooseOutType, cmb_out_type),
        CheckStep::Refuse([this] { return cmb_sal_type->currentIndex() < 0; }, t::chooseSalType,
                          cmb_sal_type->isEnabled() ? cmb_sal_type : nullptr),
    };
}

// DELI_GUBUN is derived from SAL_TYPE as it stands in d, so that value must be in the dataset
// before this call. DELI_GUBUN is not among the editable columns, so a later change of SAL_TYPE
// leaves it alone.
void TPBP0031F::NewHeaderValues(PatternDataset& d) {
    d.setValue(QStringLiteral("INV_DATE"), DateText());
    d.setValue(QStringLiteral("TRX_TYPE_ID"), QStringLiteral("1"));
    d.setValue(QStringLiteral("DELI_GUBUN"), DeliGubun(d.value(QStringLiteral("SAL_TYPE")).toString()));
}

// Both columns come back in one caret text. COALESCE is needed because || with a NULL yields NULL
// and would lose the other value; with it a missing status gives ^8, whose second token is still 8
// and leads to SAL_TYPE A.
void TPBP0031F::PartnerPicked() {
    mw::SqlRequest q(QStringLiteral("SELECT COALESCE(CUST_STATUS, '') || '^' || COALESCE(OUT_TYPE, '') FROM DX_CUST_MST"
                                " WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_CODE"), edt_cust_name->code());
    const QString v = docbase::Value(q);
    if (GetToken(v, 1) == u"2") {
        Inform(t::partnerBlocked);
        edt_cust_name->setCodeAndText({}, {});
        return;
    }
    // findData returns -1 for a code not in the list; the combo then keeps its value.
    const int i = cmb_sal_type->findData(SalTypeOfPartner(GetToken(v, 2)));
    if (i >= 0) cmb_sal_type->setCurrentIndex(i);
    focusNextChild();
}

// column is placed in the SQL text, not bound, so callers must pass a fixed column name, as
// MemberKeyDown does. TRX_DATE is compared as YYYYMMDD text, where string order equals date order.
// Whichever field was searched, the row picked overwrites all five delivery fields.
void TPBP0031F::SearchEarlierReceiver(QLineEdit* fieldEdit, const QString& column) {
    if (fieldEdit->text().trimmed().isEmpty()) return;
    FindRequest r;
    r.fcId = QStringLiteral("DELI_VIEW");
    r.caption = QStringLiteral("택배매출조회");
    r.mode = QStringLiteral("Y");
    r.returnFields = QStringLiteral("DELIVERY_NAME^DELIVERY_TEL^DELIVERY_HP^DELIVERY_ADDR^DELIVERY_POST");
    r.sql = QStringLiteral("SELECT TRX_DATE, DELIVERY_NAME, DELIVERY_TEL, DELIVERY_HP, DELIVERY_ADDR, DELIVERY_POST"
                           " FROM DX_TRX_HDR WHERE PUB_CODE = :PUB_CODE"
                           " AND TRX_DATE >= to_char(LOCALTIMESTAMP(0) - interval '180 days', 'YYYYMMDD')"
                           " AND SAL_TYPE = '5' AND CANCEL_YN = 'N' AND COMP_YN = 'Y'"
                           " AND %1 LIKE concat('%', :NAME, '%') ORDER BY TRX_DATE DESC")
                .arg(column);
    r.paramNames = QStringLiteral("PUB_CODE^NAME");
    r.paramValues = edt_pub_name->code() + u'^' + fieldEdit->text().trimmed();
    r.paramCount = 2;
    const QString answer = PatternServices().showFindDialog(r);
    if (answer.isEmpty()) return;
    edt_deli_name->setText(GetToken(answer, 1));
    edt_deli_tel->setText(GetToken(answer, 2));
    edt_deli_hp->setText(GetToken(answer, 3));
    edt_deli_addr->setText(GetToken(answer, 4));
    edt_deli_post->setText(GetToken(answer, 5));
}

void TPBP0031F::SearchAddress() {
    QString zip, address;
    if (!AskAddress(this, &zip, &address)) return;
    edt_deli_post->setText(zip);
    edt_deli_addr->setText(address);
    edt_deli_addr->edit()->setCursorPosition(int(address.size()));
}

// Compares with the widget that holds the focus; for the address that is the inner edit of the
// LookupField, not the field itself. F1 elsewhere returns false and is left to the caller.
bool TPBP0031F::MemberKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) return false;
    QWidget* f = focusWidget();
    bool handled = true;
    Guarded([&] {
        if (f == edt_deli_name)
            SearchEarlierReceiver(edt_deli_name, QStringLiteral("DELIVERY_NAME"));
        else if (f == edt_deli_tel)
            SearchEarlierReceiver(edt_deli_tel, QStringLiteral("DELIVERY_TEL"));
        else if (f == edt_deli_hp)
            SearchEarlierReceiver(edt_deli_hp, QStringLiteral("DELIVERY_HP"));
        else if (f == edt_deli_addr->edit())
            SearchAddress();
        else
            handled = false;
    });
    return handled;
}

} // namespace dx
