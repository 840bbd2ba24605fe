#include "transfer/transferheaderdialog.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/headerfields.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "platform/middleware/query.h"
#include "transfer/movedoc.h"
#include "transfer/transfertexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace t = transfer::texts;

namespace {

QString field(const PatternDataset& d, const char* name) {
    return d.value(QString::fromLatin1(name)).toString();
}

} // namespace

TPBP0101F::TPBP0101F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPBP0101F"));
    setWindowTitle(t::dialog);
    resize(565, 256);
    QWidget* b = body();
    auto* g = new QGridLayout(b);
    int row = 0;
    auto label = [&](const QString& text) { g->addWidget(new QLabel(text, b), row, 0); };

    label(QStringLiteral("이관일자"));
    edt_mov_date = docbase::AddHeaderDate(g, row++, b, "edt_mov_date", &btn_today);

    label(QStringLiteral("출판사"));
    edt_pub_name = new LookupField(b);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    g->addWidget(edt_pub_name, row++, 1, 1, 2);
    label(QStringLiteral("창고구분"));
    cmb_in_gb = new QComboBox(b);
    cmb_in_gb->setObjectName(QStringLiteral("cmb_in_gb"));
    g->addWidget(cmb_in_gb, row++, 1, 1, 2);
    label(QStringLiteral("이관구분"));
    cmb_mov_type = new QComboBox(b);
    cmb_mov_type->setObjectName(QStringLiteral("cmb_mov_type"));
    g->addWidget(cmb_mov_type, row++, 1, 1, 2);
    label(QStringLiteral("청구구분"));
    cmb_bill_yn = new QComboBox(b);
    cmb_bill_yn->setObjectName(QStringLiteral("cmb_bill_yn"));
    g->addWidget(cmb_bill_yn, row++, 1, 1, 2);
    label(QStringLiteral("비고"));
    edt_comments = new QLineEdit(b);
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    edt_comments->setMaxLength(100);
    g->addWidget(edt_comments, row++, 1, 1, 2);

    if (DMF) {
        FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);
        FillLookupImageCombo(LoginDistYn == u"Y" ? QStringLiteral("MOV_TYPE") : QStringLiteral("MOV_TYPE_P"),
                             cmb_mov_type);
        FillLookupImageCombo(QStringLiteral("BILL_YN"), cmb_bill_yn);
        cmb_mov_type->setCurrentIndex(-1);
        cmb_bill_yn->setCurrentIndex(-1);
    }

    BindLookup(edt_pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    Bind(cmb_in_gb, QStringLiteral("IN_GB"));
    Bind(cmb_mov_type, QStringLiteral("MOV_TYPE"));
    Bind(cmb_bill_yn, QStringLiteral("BILL_YN"));
    Bind(edt_comments, QStringLiteral("COMMENTS"));

    docbase::WirePublisherLookup(edt_pub_name);
    connect(edt_pub_name, &LookupField::picked, this, [this] { focusNextChild(); });
    // The user's choice of a kind sets the billing class, which stays free afterwards; loading
    // a transfer changes nothing.
    connect(cmb_mov_type, &QComboBox::activated, this, [this] {
        const int i = cmb_bill_yn->findData(transfer::RuleOf(cmb_mov_type->currentData().toString()).billYn);
        if (i >= 0) cmb_bill_yn->setCurrentIndex(i);
    });
}

QStringList TPBP0101F::EditableColumns() {
    return {QStringLiteral("BILL_YN"), QStringLiteral("COMMENTS"), QStringLiteral("MOD_EMP"),
            QStringLiteral("MOD_DATE")};
}

mw::SqlRequest TPBP0101F::LoadSql(const QString& shareKey) const {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, C.PUB_NAME FROM DX_MOVE_HDR A"));
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST C ON C.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.MOV_DATE = :MOV_DATE AND A.MOV_NUM = :MOV_NUM"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1));
    r.bind(QStringLiteral("MOV_DATE"), GetToken(shareKey, 2));
    r.bind(QStringLiteral("MOV_NUM"), GetToken(shareKey, 3));
    return r;
}

QString TPBP0101F::InsertCaption() const {
    return t::dialogInsert;
}
QString TPBP0101F::EditCaption() const {
    return t::dialogEdit;
}

QString TPBP0101F::SavedKey() const {
    return docbase::HeaderKey(qr_main01(), QStringLiteral("MOV_DATE"), QStringLiteral("MOV_NUM"));
}

QStringList TPBP0101F::DisplayOnlyFields() const {
    return docbase::HeaderDisplayOnly(qr_main01(), inserting(), {QStringLiteral("PUB_NAME")},
                                      QStringLiteral("MOV_DATE"), QStringLiteral("MOV_NUM"),
                                      EditableColumns());
}

void TPBP0101F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    m_pubGiven = docbase::HeaderInsertDefaults(d);
}

void TPBP0101F::PrepareEditors() {
    const QString date = inserting() ? GetToken(ShareKey, 2) : field(qr_main01(), "MOV_DATE");
    edt_mov_date->setDate(QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    cmb_in_gb->setEnabled(false);
    edt_mov_date->setEnabled(inserting());
    btn_today->setEnabled(inserting());
    cmb_mov_type->setEnabled(inserting());
    edt_pub_name->setEnabled(inserting() && !m_pubGiven);
}

QWidget* TPBP0101F::FirstEditor() const {
    if (!inserting()) return edt_comments;
    return !edt_pub_name->code().isEmpty() ? static_cast<QWidget*>(cmb_mov_type) : edt_pub_name->edit();
}

QList<CheckStep> TPBP0101F::Checks() const {
    return {
        // Transfers ask the closing check whatever their warehouse class.
        CheckStep::Refuse(
            [this] {
                const QString pub = edt_pub_name->code();
                if (pub.isEmpty()) return false;
                docbase::DocKey k;
                k.pubCode = pub;
                k.date = edt_mov_date->date().toString(QStringLiteral("yyyyMMdd"));
                k.inGb = cmb_in_gb->currentData().toString();
                return docbase::DateClosed(transfer::TransferFamily(true), k);
            },
            docbase::texts::closedDate, nullptr),
        CheckStep::Refuse([this] { return edt_pub_name->text().trimmed().isEmpty(); }, t::choosePublisher,
                          edt_pub_name->edit()),
        CheckStep::Refuse([this] { return cmb_mov_type->currentIndex() < 0; }, t::chooseMovType, cmb_mov_type),
        CheckStep::Refuse([this] { return cmb_bill_yn->currentIndex() < 0; }, t::chooseBillYn, cmb_bill_yn),
    };
}

void TPBP0101F::BeforePost() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    if (!inserting()) return;
    // Every try of a new transfer draws its number afresh, under the server's lock for that date
    // and publisher, inside the transaction of the insert.
    const QString date = edt_mov_date->date().toString(QStringLiteral("yyyyMMdd"));
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    mw::SqlRequest q(QStringLiteral("SELECT dx_next_doc_num('IG', :MOV_DATE, :PUB_CODE)"));
    q.bind(QStringLiteral("MOV_DATE"), date).bind(QStringLiteral("PUB_CODE"), pub);
    const QString num = docbase::Value(q);
    d.setValue(QStringLiteral("MOV_DATE"), date);
    d.setValue(QStringLiteral("MOV_NUM"), num);
    d.setValue(QStringLiteral("HEADER_ID"), QStringLiteral("IG") + date + pub + num);
    d.setValue(QStringLiteral("COMP_YN"), QStringLiteral("N"));
    d.setValue(QStringLiteral("CANCEL_YN"), QStringLiteral("N"));
    d.setValue(QStringLiteral("TOT_QTY"), 0);
    d.setValue(QStringLiteral("TOT_AMT"), 0);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
}

} // namespace dx
