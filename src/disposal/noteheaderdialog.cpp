#include "disposal/noteheaderdialog.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/headerfields.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "disposal/disposaltexts.h"
#include "platform/middleware/query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx::disposal {

using namespace pattern;
namespace t = disposal::texts;

TNoteHeaderDialog::TNoteHeaderDialog(QWidget* owner, NoteDialogKind kind)
    : TEditDialog(owner), m_kind(std::move(kind)) {
    setWindowTitle(m_kind.title);
    setMinimumWidth(380);
    QWidget* b = body();
    auto* g = new QGridLayout(b);
    int row = 0;
    lbl_date = new QLabel(m_kind.dateCaption, b);
    g->addWidget(lbl_date, row, 0);
    edt_mov_date = docbase::AddHeaderDate(g, row++, b, "edt_mov_date", &btn_today);

    g->addWidget(new QLabel(QStringLiteral("출판사"), b), row, 0);
    edt_pub_name = new LookupField(b);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    g->addWidget(edt_pub_name, row++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("창고구분"), b), row, 0);
    cmb_in_gb = new QComboBox(b);
    cmb_in_gb->setObjectName(QStringLiteral("cmb_in_gb"));
    g->addWidget(cmb_in_gb, row++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("비고"), b), row, 0);
    edt_comments = new QLineEdit(b);
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    g->addWidget(edt_comments, row++, 1, 1, 2);

    if (DMF) FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);

    BindLookup(edt_pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    Bind(cmb_in_gb, QStringLiteral("IN_GB"));
    Bind(edt_comments, QStringLiteral("COMMENTS"));
    docbase::WirePublisherLookup(edt_pub_name);
    connect(edt_pub_name, &LookupField::picked, this, [this] { focusNextChild(); });
}

QString TNoteHeaderDialog::KeyNames() const {
    return QStringLiteral("PUB_CODE^") + m_kind.dateColumn + u'^' + m_kind.numColumn;
}

mw::SqlRequest TNoteHeaderDialog::LoadSql(const QString& shareKey) const {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME FROM %1 A").arg(m_kind.table));
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.%1 = :DOC_DATE AND A.%2 = :DOC_NUM")
              .arg(m_kind.dateColumn, m_kind.numColumn));
    if (m_kind.loadLiveOnly) r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1));
    r.bind(QStringLiteral("DOC_DATE"), GetToken(shareKey, 2));
    r.bind(QStringLiteral("DOC_NUM"), GetToken(shareKey, 3));
    return r;
}

QString TNoteHeaderDialog::SavedKey() const {
    return docbase::HeaderKey(qr_main01(), m_kind.dateColumn, m_kind.numColumn);
}

QStringList TNoteHeaderDialog::DisplayOnlyFields() const {
    return docbase::HeaderDisplayOnly(
        qr_main01(), inserting(), {QStringLiteral("PUB_NAME")}, m_kind.dateColumn, m_kind.numColumn,
        {QStringLiteral("COMMENTS"), QStringLiteral("MOD_EMP"), QStringLiteral("MOD_DATE")});
}

void TNoteHeaderDialog::InsertDefaults() {
    PatternDataset& d = qr_main01();
    m_pubGiven = docbase::HeaderInsertDefaults(d);
}

void TNoteHeaderDialog::PrepareEditors() {
    const QString date =
        inserting() ? GetToken(ShareKey, 2) : qr_main01().value(m_kind.dateColumn).toString();
    edt_mov_date->setDate(QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    cmb_in_gb->setEnabled(false);
    edt_mov_date->setEnabled(inserting());
    btn_today->setEnabled(inserting());
    edt_pub_name->setEnabled(inserting() && !m_pubGiven);
}

QWidget* TNoteHeaderDialog::FirstEditor() const {
    if (!inserting() || !edt_pub_name->code().isEmpty()) return edt_comments;
    return edt_pub_name->edit();
}

QList<CheckStep> TNoteHeaderDialog::Checks() const {
    return {
        // Whatever the warehouse class: these documents are always under the closing.
        CheckStep::Refuse(
            [this] {
                docbase::DocKey k;
                k.pubCode = edt_pub_name->code();
                if (k.pubCode.isEmpty()) return false;
                k.date = edt_mov_date->date().toString(QStringLiteral("yyyyMMdd"));
                docbase::DocFamily always;
                always.closing = docbase::ClosingPolicy::Always;
                return docbase::DateClosed(always, k);
            },
            docbase::texts::closedDate, nullptr),
        CheckStep::Refuse([this] { return edt_pub_name->text().trimmed().isEmpty(); }, t::choosePublisher,
                          edt_pub_name->edit()),
    };
}

void TNoteHeaderDialog::BeforePost() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    if (!inserting()) return;
    // Every try of a new document draws its number afresh, under the server's lock for that date
    // and publisher, inside the transaction of the insert.
    const QString date = edt_mov_date->date().toString(QStringLiteral("yyyyMMdd"));
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    mw::SqlRequest q(QStringLiteral("SELECT dx_next_doc_num(:KIND, :DOC_DATE, :PUB_CODE)"));
    q.bind(QStringLiteral("KIND"), m_kind.kind).bind(QStringLiteral("DOC_DATE"), date);
    q.bind(QStringLiteral("PUB_CODE"), pub);
    const QString num = docbase::Value(q);
    d.setValue(m_kind.dateColumn, date);
    d.setValue(m_kind.numColumn, num);
    d.setValue(QStringLiteral("HEADER_ID"), m_kind.kind + date + pub + num);
    d.setValue(QStringLiteral("COMP_YN"), QStringLiteral("N"));
    d.setValue(QStringLiteral("CANCEL_YN"), QStringLiteral("N"));
    d.setValue(m_kind.startColumn, m_kind.startValue);
    d.setValue(QStringLiteral("TOT_QTY"), 0);
    d.setValue(QStringLiteral("TOT_AMT"), 0);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
}

} // namespace dx::disposal
