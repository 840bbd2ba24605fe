#include "inbound/returnheaderdialog.h"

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

#include <QCheckBox>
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

QString unmasked(const QLineEdit* e) {
    return QString(e->text()).remove(u'-').trimmed();
}

} // namespace

TPBP0081F::TPBP0081F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPBP0081F"));
    setWindowTitle(t::returnDialog);
    setMinimumWidth(400);
    QWidget* b = body();
    auto* g = new QGridLayout(b);
    int row = 0;
    auto label = [&](const QString& text) { g->addWidget(new QLabel(text, b), row, 0); };

    label(QStringLiteral("반품일자"));
    edt_ret_date = docbase::AddHeaderDate(g, row++, b, "edt_ret_date", &btn_today);

    label(QStringLiteral("출판사"));
    edt_pub_name = new LookupField(b);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    g->addWidget(edt_pub_name, row++, 1, 1, 2);
    label(QStringLiteral("창고구분"));
    cmb_in_gb = new QComboBox(b);
    cmb_in_gb->setObjectName(QStringLiteral("cmb_in_gb"));
    g->addWidget(cmb_in_gb, row++, 1, 1, 2);
    label(QStringLiteral("거래처"));
    edt_cust_name = new LookupField(b);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    g->addWidget(edt_cust_name, row++, 1);
    chk_unused = new QCheckBox(t::unusedPartners, b);
    chk_unused->setObjectName(QStringLiteral("chk_unused"));
    g->addWidget(chk_unused, row++, 2);
    auto combo = [&](const char* name, const QString& caption) {
        label(caption);
        auto* c = new QComboBox(b);
        c->setObjectName(QString::fromLatin1(name));
        g->addWidget(c, row++, 1, 1, 2);
        return c;
    };
    cmb_ret_type = combo("cmb_ret_type", QStringLiteral("반품구분"));
    cmb_ret_gubun = combo("cmb_ret_gubun", QStringLiteral("배송구분"));
    auto text = [&](const char* name, const QString& caption) {
        label(caption);
        auto* e = new QLineEdit(b);
        e->setObjectName(QString::fromLatin1(name));
        g->addWidget(e, row++, 1, 1, 2);
        return e;
    };
    edt_rcv_date = text("edt_rcv_date", QStringLiteral("인수일자"));
    edt_inv_date = text("edt_inv_date", QStringLiteral("명세서일자"));
    for (QLineEdit* e : {edt_rcv_date, edt_inv_date})
        e->setInputMask(QStringLiteral("9999-99-99"));
    edt_lump = text("edt_lump", QStringLiteral("덩이수"));
    edt_comments = text("edt_comments", QStringLiteral("비고"));

    if (DMF) {
        FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);
        FillLookupImageCombo(QStringLiteral("RET_TYPE"), cmb_ret_type);
        FillLookupImageCombo(QStringLiteral("RET_GUBUN"), cmb_ret_gubun);
        cmb_ret_type->setCurrentIndex(-1);
        cmb_ret_gubun->setCurrentIndex(-1);
    }

    BindLookup(edt_pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    Bind(cmb_in_gb, QStringLiteral("IN_GB"));
    BindLookup(edt_cust_name, QStringLiteral("CUST_CODE"), QStringLiteral("CUST_NAME"));
    Bind(cmb_ret_type, QStringLiteral("RET_TYPE"));
    Bind(cmb_ret_gubun, QStringLiteral("RET_GUBUN"));
    Bind(edt_rcv_date, QStringLiteral("RCV_DATE"));
    Bind(edt_inv_date, QStringLiteral("INV_DATE"));
    BindNumber(edt_lump, QStringLiteral("LUMP"), 0);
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
        [this](const QString& code) {
            // A publisher typed anew lets go of the partner of the one before.
            edt_cust_name->setCodeAndText({}, {});
            mw::SqlRequest q(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_CODE"), code);
            return docbase::Value(q);
        },
        [](const QString& name) {
            mw::SqlRequest q(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_NAME"), name);
            return docbase::Value(q);
        });
    connect(edt_pub_name, &LookupField::picked, this, [this] {
        edt_cust_name->setCodeAndText({}, {});
        focusNextChild();
    });
    edt_cust_name->setLookup([this](const QString& typed) {
        return inbound::ReturnPartnerRequest(edt_pub_name->code(), chk_unused->isChecked(), typed);
    });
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
    connect(edt_cust_name, &LookupField::picked, this, [this] {
        try {
            PartnerPicked();
        } catch (const std::exception& e) {
            Inform(FailureText(e));
        }
    });
}

QStringList TPBP0081F::EditableColumns() {
    return {QStringLiteral("RET_TYPE"), QStringLiteral("RET_GUBUN"), QStringLiteral("RCV_DATE"),
            QStringLiteral("INV_DATE"), QStringLiteral("LUMP"),      QStringLiteral("COMMENTS"),
            QStringLiteral("MOD_EMP"),  QStringLiteral("MOD_DATE")};
}

mw::SqlRequest TPBP0081F::LoadSql(const QString& shareKey) const {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.CUST_NAME, C.PUB_NAME FROM DX_RET_HDR A"));
    r.add(QStringLiteral("  LEFT JOIN DX_CUST_MST B ON B.CUST_CODE = A.CUST_CODE AND B.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST C ON C.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.RET_DATE = :RET_DATE AND A.RET_NUM = :RET_NUM"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1));
    r.bind(QStringLiteral("RET_DATE"), GetToken(shareKey, 2));
    r.bind(QStringLiteral("RET_NUM"), GetToken(shareKey, 3));
    return r;
}

QString TPBP0081F::InsertCaption() const {
    return t::returnInsert;
}
QString TPBP0081F::EditCaption() const {
    return t::returnEdit;
}

QString TPBP0081F::SavedKey() const {
    return docbase::HeaderKey(qr_main01(), QStringLiteral("RET_DATE"), QStringLiteral("RET_NUM"));
}

QStringList TPBP0081F::DisplayOnlyFields() const {
    return docbase::HeaderDisplayOnly(
        qr_main01(), inserting(), {QStringLiteral("CUST_NAME"), QStringLiteral("PUB_NAME")},
        QStringLiteral("RET_DATE"), QStringLiteral("RET_NUM"), EditableColumns());
}

void TPBP0081F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    m_pubGiven = docbase::HeaderInsertDefaults(d);
    d.setValue(QStringLiteral("RET_TYPE"), QStringLiteral("1"));
    // The receipt date is the workstation's day, as the clerk sees it.
    d.setValue(QStringLiteral("RCV_DATE"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    d.setValue(QStringLiteral("LUMP"), 1);
}

void TPBP0081F::PrepareEditors() {
    const QString date = inserting() ? GetToken(ShareKey, 2) : field(qr_main01(), "RET_DATE");
    edt_ret_date->setDate(QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    cmb_in_gb->setEnabled(false);
    edt_ret_date->setEnabled(inserting());
    btn_today->setEnabled(inserting());
    edt_pub_name->setEnabled(inserting() && !m_pubGiven);
    edt_cust_name->setEnabled(inserting());
    chk_unused->setEnabled(inserting());
    cmb_ret_type->setEnabled(inserting() || field(qr_main01(), "COMP_YN") != u"Y");
}

QWidget* TPBP0081F::FirstEditor() const {
    if (!inserting()) return edt_comments;
    return m_pubGiven ? edt_cust_name->edit() : edt_pub_name->edit();
}

QString TPBP0081F::partnerFlags() const {
    mw::SqlRequest q(QStringLiteral("SELECT COALESCE(CUST_STATUS, '') || '^' || COALESCE(OUT_TYPE, '') || '^' ||"
                                " COALESCE(RET_REQ, '') FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_CODE"), edt_cust_name->code());
    return docbase::Value(q);
}

void TPBP0081F::PartnerPicked() {
    const QString v = partnerFlags();
    if (inbound::PartnerRefusesReturns(GetToken(v, 1))) {
        Inform(t::partnerNoReturns);
        edt_cust_name->setCodeAndText({}, {});
        edt_cust_name->edit()->setFocus();
        return;
    }
    const int i = cmb_ret_gubun->findData(inbound::RetGubunOfPartner(GetToken(v, 2), GetToken(v, 3)));
    if (i >= 0) cmb_ret_gubun->setCurrentIndex(i);
    focusNextChild();
}

QList<CheckStep> TPBP0081F::Checks() const {
    return {
        CheckStep::Refuse(
            [this] {
                const QString pub = edt_pub_name->code();
                if (pub.isEmpty() || cmb_in_gb->currentData().toString() != u"1") return false;
                docbase::DocKey k;
                k.pubCode = pub;
                k.date = edt_ret_date->date().toString(QStringLiteral("yyyyMMdd"));
                k.inGb = QStringLiteral("1");
                return docbase::DateClosed(inbound::ReturnFamily(), k);
            },
            docbase::texts::closedDate, nullptr),
        CheckStep::Refuse([this] { return edt_pub_name->text().trimmed().isEmpty(); }, t::choosePublisher,
                          edt_pub_name->edit()),
        CheckStep::Refuse([this] { return edt_cust_name->text().trimmed().isEmpty(); }, t::choosePartner,
                          edt_cust_name->edit()),
        // A partner typed by its name is held to the same bar as a picked one.
        CheckStep::Refuse([this] { return inserting() && GetToken(partnerFlags(), 1) == u"3"; },
                          t::partnerNoReturns, edt_cust_name->edit()),
        CheckStep::Refuse([this] { return cmb_ret_type->currentIndex() < 0; }, t::chooseRetType, cmb_ret_type),
        CheckStep::Refuse([this] { return cmb_ret_gubun->currentIndex() < 0; }, t::chooseRetGubun, cmb_ret_gubun),
        CheckStep::Refuse([this] { return unmasked(edt_rcv_date).isEmpty(); }, t::enterRcvDate, edt_rcv_date),
        CheckStep::Refuse([this] { return unmasked(edt_inv_date).isEmpty(); }, t::enterInvDate, edt_inv_date),
        CheckStep::Refuse(
            [this] {
                bool ok = false;
                const double lump = QString(edt_lump->text()).remove(u',').trimmed().toDouble(&ok);
                return !ok || lump <= 0 || lump > 100;
            },
            t::checkLump, edt_lump),
        CheckStep::Refuse([this] { return !IsValidYmd(unmasked(edt_rcv_date)); }, t::checkRcvDate, edt_rcv_date),
        CheckStep::Refuse([this] { return !IsValidYmd(unmasked(edt_inv_date)); }, t::checkInvDate, edt_inv_date),
    };
}

void TPBP0081F::BeforePost() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    if (!inserting()) return;
    // Every try of a new return draws its number afresh, under the server's lock for that date
    // and publisher, inside the transaction of the insert.
    const QString date = edt_ret_date->date().toString(QStringLiteral("yyyyMMdd"));
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    mw::SqlRequest q(QStringLiteral("SELECT dx_next_doc_num('BP', :RET_DATE, :PUB_CODE)"));
    q.bind(QStringLiteral("RET_DATE"), date).bind(QStringLiteral("PUB_CODE"), pub);
    const QString num = docbase::Value(q);
    d.setValue(QStringLiteral("RET_DATE"), date);
    d.setValue(QStringLiteral("RET_NUM"), num);
    d.setValue(QStringLiteral("HEADER_ID"), QStringLiteral("BP") + date + pub + num);
    for (const char* f : {"TAX_YN", "COMP_YN", "CANCEL_YN"})
        d.setValue(QString::fromLatin1(f), QStringLiteral("N"));
    for (const char* f : {"TOT_QTY", "TOT_AMT", "TOT_VAT"})
        d.setValue(QString::fromLatin1(f), 0);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
}

} // namespace dx
