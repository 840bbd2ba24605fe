#include "inbound/receiptheaderdialog.h"

#include "bases/docscreen/doclogic.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/headerfields.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/session.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "platform/middleware/query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace t = inbound::texts;

namespace {

QString field(const PatternDataset& d, const char* name) {
    return d.value(QString::fromLatin1(name)).toString();
}

} // namespace

TPBP0011F::TPBP0011F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPBP0011F"));
    setWindowTitle(t::receiptDialog);
    setMinimumWidth(380);
    QWidget* b = body();
    auto* g = new QGridLayout(b);
    int row = 0;
    auto label = [&](const QString& text) { g->addWidget(new QLabel(text, b), row, 0); };

    label(QStringLiteral("입고일자"));
    edt_trx_date = docbase::AddHeaderDate(g, row++, b, "edt_trx_date", &btn_today);

    label(QStringLiteral("출판사"));
    edt_pub_name = new LookupField(b);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    g->addWidget(edt_pub_name, row++, 1, 1, 2);
    label(QStringLiteral("입고창고"));
    cmb_in_gb = new QComboBox(b);
    cmb_in_gb->setObjectName(QStringLiteral("cmb_in_gb"));
    g->addWidget(cmb_in_gb, row++, 1, 1, 2);
    label(QStringLiteral("입고구분"));
    cmb_in_type = new QComboBox(b);
    cmb_in_type->setObjectName(QStringLiteral("cmb_in_type"));
    g->addWidget(cmb_in_type, row++, 1, 1, 2);
    label(QStringLiteral("제본소"));
    edt_bind_name = new LookupField(b);
    edt_bind_name->setObjectName(QStringLiteral("edt_bind_name"));
    g->addWidget(edt_bind_name, row++, 1, 1, 2);
    label(QStringLiteral("비고"));
    edt_comments = new QLineEdit(b);
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    g->addWidget(edt_comments, row++, 1, 1, 2);

    if (DMF) {
        FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);
        FillLookupImageCombo(QStringLiteral("IN_TYPE"), cmb_in_type);
        cmb_in_type->setCurrentIndex(-1);
    }

    BindLookup(edt_pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    Bind(cmb_in_gb, QStringLiteral("IN_GB"));
    Bind(cmb_in_type, QStringLiteral("IN_TYPE"));
    BindLookup(edt_bind_name, QStringLiteral("BIND_CODE"), QStringLiteral("BIND_NAME"));
    Bind(edt_comments, QStringLiteral("COMMENTS"));

    edt_pub_name->setLookup([](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("PUB_CODE");
        r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                               " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' AND USE_YN = 'Y'");
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
        r.caption = QStringLiteral("출판사조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    edt_pub_name->setResolvers(
        [](const QString& code) {
            mw::SqlRequest q(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_CODE"), code);
            return docbase::Value(q);
        },
        [](const QString& name) {
            mw::SqlRequest q(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_NAME"), name);
            return docbase::Value(q);
        });
    inbound::WireBinderyLookup(edt_bind_name);
    connect(edt_pub_name, &LookupField::picked, this, [this] { focusNextChild(); });
    connect(edt_bind_name, &LookupField::picked, this, [this] { focusNextChild(); });
}

QStringList TPBP0011F::EditableColumns() {
    return {QStringLiteral("IN_TYPE"), QStringLiteral("BIND_CODE"), QStringLiteral("COMMENTS"),
            QStringLiteral("MOD_EMP"), QStringLiteral("MOD_DATE")};
}

mw::SqlRequest TPBP0011F::LoadSql(const QString& shareKey) const {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.BIND_NAME, C.PUB_NAME FROM PO_RCV_HDR A"));
    r.add(QStringLiteral("  LEFT JOIN DX_BIND_MST B ON B.BIND_CODE = A.BIND_CODE AND B.GRP_CODE = :GRP_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST C ON C.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.TRX_DATE = :TRX_DATE AND A.RCV_NUM = :RCV_NUM"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.bind(QStringLiteral("GRP_CODE"), LoginGrpCode);
    r.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1));
    r.bind(QStringLiteral("TRX_DATE"), GetToken(shareKey, 2));
    r.bind(QStringLiteral("RCV_NUM"), GetToken(shareKey, 3));
    return r;
}

QString TPBP0011F::InsertCaption() const {
    return t::receiptInsert;
}
QString TPBP0011F::EditCaption() const {
    return t::receiptEdit;
}

QString TPBP0011F::SavedKey() const {
    return docbase::HeaderKey(qr_main01(), QStringLiteral("TRX_DATE"), QStringLiteral("RCV_NUM"));
}

QStringList TPBP0011F::DisplayOnlyFields() const {
    return docbase::HeaderDisplayOnly(
        qr_main01(), inserting(), {QStringLiteral("BIND_NAME"), QStringLiteral("PUB_NAME")},
        QStringLiteral("TRX_DATE"), QStringLiteral("RCV_NUM"), EditableColumns());
}

void TPBP0011F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    m_pubGiven = docbase::HeaderInsertDefaults(d);
}

void TPBP0011F::PrepareEditors() {
    const QString date = inserting() ? GetToken(ShareKey, 2) : field(qr_main01(), "TRX_DATE");
    edt_trx_date->setDate(QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    cmb_in_gb->setEnabled(false);
    edt_trx_date->setEnabled(inserting());
    btn_today->setEnabled(inserting());
    edt_pub_name->setEnabled(inserting() && !m_pubGiven);
}

QWidget* TPBP0011F::FirstEditor() const {
    if (!inserting()) return edt_comments;
    return !edt_pub_name->code().isEmpty() ? static_cast<QWidget*>(cmb_in_type) : edt_pub_name->edit();
}

QList<CheckStep> TPBP0011F::Checks() const {
    return {
        CheckStep::Refuse(
            [this] {
                const QString pub = edt_pub_name->code();
                if (pub.isEmpty() || cmb_in_gb->currentData().toString() != u"1") return false;
                docbase::DocKey k;
                k.pubCode = pub;
                k.date = edt_trx_date->date().toString(QStringLiteral("yyyyMMdd"));
                k.inGb = QStringLiteral("1");
                return docbase::DateClosed(inbound::ReceiptFamily(), k);
            },
            docbase::texts::closedDate, nullptr),
        CheckStep::Refuse([this] { return edt_pub_name->text().trimmed().isEmpty(); }, t::choosePublisher,
                          edt_pub_name->edit()),
        CheckStep::Refuse([this] { return cmb_in_type->currentIndex() < 0; }, t::chooseInType, cmb_in_type),
        CheckStep::Refuse(
            [this] {
                return cmb_in_type->currentData().toString() == u"1" && edt_bind_name->text().trimmed().isEmpty();
            },
            t::checkBindery, edt_bind_name->edit()),
        CheckStep::Refuse([this] { return inbound::IsReturnKind(cmb_in_type->currentData().toString()); },
                          t::returnsElsewhere, cmb_in_type),
    };
}

void TPBP0011F::BeforePost() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    if (!inserting()) return;
    // Every try of a new receipt draws its number afresh, under the server's lock for that date
    // and publisher, inside the transaction of the insert.
    const QString date = edt_trx_date->date().toString(QStringLiteral("yyyyMMdd"));
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    mw::SqlRequest q(QStringLiteral("SELECT dx_next_doc_num('IB', :TRX_DATE, :PUB_CODE)"));
    q.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pub);
    const QString num = docbase::Value(q);
    d.setValue(QStringLiteral("TRX_DATE"), date);
    d.setValue(QStringLiteral("RCV_NUM"), num);
    d.setValue(QStringLiteral("HEADER_ID"), QStringLiteral("IB") + date + pub + num);
    d.setValue(QStringLiteral("COMP_YN"), QStringLiteral("N"));
    d.setValue(QStringLiteral("CANCEL_YN"), QStringLiteral("N"));
    for (const char* f : {"TOT_QTY", "TOT_AMT", "TOT_VAT"})
        d.setValue(QString::fromLatin1(f), 0);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
}

} // namespace dx
