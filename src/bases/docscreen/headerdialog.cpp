/*
 * Lays out the dialog for one document header and supplies the load, the defaults, the checks and
 * the values written at a save, all steered by the HeaderDialogKind it is given. A new header
 * takes its defaults from the opening key and gets its number in BeforePost, while an existing one
 * is loaded by publisher, date and number and keeps that key. InsertDefaults sets m_pubGiven and
 * PrepareEditors reads it, so the defaults have to come first. Rows share the counter m_row, which
 * makes the order of the add calls the order on the screen.
 */
#include "bases/docscreen/headerdialog.h"

#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/headerfields.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "platform/middleware/query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx::docbase {

using namespace pattern;

// The argument is moved into m_kind before the body runs, so everything here must read m_kind. The
// note editor is not made here: edt_comments stays null until AddNoteRow runs.
THeaderDialog::THeaderDialog(QWidget* owner, HeaderDialogKind kind) : TEditDialog(owner), m_kind(std::move(kind)) {
    setWindowTitle(m_kind.title);
    setMinimumWidth(380);
    QWidget* b = body();
    m_grid = new QGridLayout(b);
    lbl_date = new QLabel(m_kind.dateCaption, b);
    m_grid->addWidget(lbl_date, m_row, 0);
    edt_date = AddHeaderDate(m_grid, m_row++, b, m_kind.dateObject, &btn_today);

    edt_pub_name = new LookupField(b);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    addEditorRow(texts::publisher, edt_pub_name, 2);
    cmb_in_gb = new QComboBox(b);
    cmb_in_gb->setObjectName(QStringLiteral("cmb_in_gb"));
    addEditorRow(m_kind.inGbCaption, cmb_in_gb, 2);

    // Without a data module the dialog can still be built, but this fill of the warehouse class
    // list is skipped.
    if (DMF) FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);
    BindLookup(edt_pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    Bind(cmb_in_gb, QStringLiteral("IN_GB"));
    WirePublisherLookup(edt_pub_name);
    connect(edt_pub_name, &LookupField::picked, this, [this] { focusNextChild(); });
}

void THeaderDialog::addEditorRow(const QString& caption, QWidget* editor, int span) {
    m_grid->addWidget(new QLabel(caption, body()), m_row, 0);
    m_grid->addWidget(editor, m_row++, 1, 1, span);
}

// FirstEditor returns this editor on an edit, and so does the default FirstAfterPublisher, so a
// dialog that never calls this gives them a null widget.
void THeaderDialog::AddNoteRow() {
    edt_comments = new QLineEdit(body());
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    addEditorRow(QStringLiteral("비고"), edt_comments, 2);
    Bind(edt_comments, QStringLiteral("COMMENTS"));
}

void THeaderDialog::AddWideRow(QWidget* widget) {
    m_grid->addWidget(widget, m_row++, 0, 1, 3);
}

// MOD_EMP has to be in this list because BeforePost sets it on an edit too; left out,
// DisplayOnlyFields would name it among the columns not to write.
QStringList THeaderDialog::EditableColumns() const {
    return m_kind.editable + QStringList{QStringLiteral("MOD_EMP"), QStringLiteral("MOD_DATE")};
}

QString THeaderDialog::DateText() const {
    return edt_date->date().toString(QStringLiteral("yyyyMMdd"));
}

QString THeaderDialog::KeyNames() const {
    return QStringLiteral("PUB_CODE^") + m_kind.dateColumn + u'^' + m_kind.numColumn;
}

// With joined holding "B.BIND_NAME" and table "PO_RCV_HDR" the first line becomes "SELECT A.*,
// B.BIND_NAME, P.PUB_NAME FROM PO_RCV_HDR A". The member's joins follow it directly, so they can
// refer to A but must not reuse the aliases A and P. The left join keeps a header whose publisher
// row is absent.
mw::SqlRequest THeaderDialog::LoadSql(const QString& shareKey) const {
    mw::SqlRequest r;
    QString names;
    for (const QString& n : m_kind.joined)
        names += QStringLiteral(", ") + n;
    r.add(QStringLiteral("SELECT A.*%1, P.PUB_NAME FROM %2 A").arg(names, m_kind.table));
    AddLoadJoins(r);
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST P ON P.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.%1 = :DOC_DATE AND A.%2 = :DOC_NUM")
              .arg(m_kind.dateColumn, m_kind.numColumn));
    if (m_kind.loadLiveOnly) r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1));
    r.bind(QStringLiteral("DOC_DATE"), GetToken(shareKey, 2));
    r.bind(QStringLiteral("DOC_NUM"), GetToken(shareKey, 3));
    return r;
}

QString THeaderDialog::SavedKey() const {
    return HeaderKey(qr_main01(), m_kind.dateColumn, m_kind.numColumn);
}

QStringList THeaderDialog::DisplayOnlyFields() const {
    QStringList shown{QStringLiteral("PUB_NAME")};
    // The table alias is cut off, "B.BIND_NAME" becoming "BIND_NAME", because the result carries
    // bare field names; a name without a dot passes whole.
    for (const QString& n : m_kind.joined)
        shown << n.section(u'.', -1);
    return HeaderDisplayOnly(qr_main01(), inserting(), shown,
                             m_kind.dateColumn, m_kind.numColumn, EditableColumns());
}

void THeaderDialog::InsertDefaults() {
    PatternDataset& d = qr_main01();
    m_pubGiven = HeaderInsertDefaults(d, openKey());
    MemberDefaults(d);
}

// Date and publisher are part of the key and of HEADER_ID, so they are locked on an edit. A date
// text that does not parse leaves the date editor as it was, since Qt ignores an invalid date.
// MemberEditors comes last and can therefore override the states set here.
void THeaderDialog::PrepareEditors() {
    const QString date = inserting() ? GetToken(openKey(), 2) : qr_main01().value(m_kind.dateColumn).toString();
    edt_date->setDate(QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    cmb_in_gb->setEnabled(false);
    edt_date->setEnabled(inserting());
    btn_today->setEnabled(inserting());
    edt_pub_name->setEnabled(inserting() && !m_pubGiven);
    MemberEditors();
}

QWidget* THeaderDialog::FirstEditor() const {
    if (!inserting()) return edt_comments;
    return edt_pub_name->code().isEmpty() ? edt_pub_name->edit() : FirstAfterPublisher();
}

QWidget* THeaderDialog::FirstAfterPublisher() const {
    return edt_comments;
}

// The order decides which message comes first: closing, the member's date checks, publisher, then
// the member's other checks. The conditions read the editors when they are run, not when the list
// is built.
QList<CheckStep> THeaderDialog::Checks() const {
    QList<CheckStep> steps{CheckStep::Refuse(
        [this] {
            DocKey k;
            k.pubCode = edt_pub_name->code();
            // The closing depends on the publisher, so without a code this step passes and leaves
            // the refusal to the publisher check further down.
            if (k.pubCode.isEmpty()) return false;
            k.date = DateText();
            k.inGb = cmb_in_gb->currentData().toString();
            return DateClosedFor(k);
        },
        texts::closedDate, nullptr)};
    steps += DateChecks();
    steps << CheckStep::Refuse([this] { return edt_pub_name->text().trimmed().isEmpty(); }, texts::choosePublisher,
                               edt_pub_name->edit());
    steps += MemberChecks();
    return steps;
}

void THeaderDialog::BeforePost() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    if (!inserting()) return;
    // Every try of a new header draws its number afresh, under the server's lock for that date
    // and publisher, inside the transaction of the insert.
    const QString date = DateText();
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    mw::SqlRequest q(QStringLiteral("SELECT dx_next_doc_num(:KIND, :DOC_DATE, :PUB_CODE)"));
    q.bind(QStringLiteral("KIND"), m_kind.kind).bind(QStringLiteral("DOC_DATE"), date);
    q.bind(QStringLiteral("PUB_CODE"), pub);
    const QString num = Value(q);
    d.setValue(m_kind.dateColumn, date);
    d.setValue(m_kind.numColumn, num);
    // The parts are joined without separators: "IB", "20240105", "P01" and a drawn number "0003"
    // give "IB20240105P010003". It needs the number just drawn, so it cannot move above the query.
    d.setValue(QStringLiteral("HEADER_ID"), m_kind.kind + date + pub + num);
    for (const QString& f : QStringList{QStringLiteral("COMP_YN"), QStringLiteral("CANCEL_YN")} + m_kind.flagsNo)
        d.setValue(f, QStringLiteral("N"));
    // Later writes win: a column named in both flagsNo and flagValues ends with the flagValues
    // entry, and NewHeaderValues can replace any value set above it, but not CRE_EMP, which
    // follows it.
    for (const auto& [column, value] : m_kind.flagValues)
        d.setValue(column, value);
    for (const QString& f : m_kind.zeros)
        d.setValue(f, 0);
    NewHeaderValues(d);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
}

} // namespace dx::docbase
