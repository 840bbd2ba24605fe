/*
 * Maintains common codes with a master grid of types, a detail grid of the current type's codes,
 * and one dialog that edits either. Moving in the master starts Timer1, whose timeout loads the
 * detail, so fast scrolling does not run a query per row. m_detailActive remembers which grid last
 * had the focus and decides what insert, edit and delete act on. Screen and dialog talk through
 * the shared ShareMode and ShareKey: the screen sets both before the dialog runs, and after an
 * accepted dialog it reads the saved key back from ShareKey. A key of a code is written as type
 * and code joined by ^.
 */
#include "admin/codescreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace {

// Drops whatever was connected to the button's clicked signal before, so that one click does not
// run an earlier handler and the new one. The action is captured by value because it has to
// outlive this call, and the owner as context ends the connection when the owner is destroyed.
void rewire(QToolButton* button, QObject* owner, std::function<void()> action) {
    QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QToolButton::clicked, owner, [action] { Guarded(action); });
}

} // namespace

TPAP0040F::TPAP0040F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0040F"));
    setWindowTitle(admin::texts::codesCaption);
    options.publisherCriterion = false;
    options.ctrlEnterSearches = true;
    options.escapeKey = true;
    options.deleteKey = true;
    options.gridNeedsSearch = true;
    btn_all->setVisible(true);

    edt_name = new QLineEdit(pnl_view);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    edt_code = new QLineEdit(pnl_view);
    edt_code->setObjectName(QStringLiteral("edt_code"));
    // textEdited fires for typing only and not for setText, so changing the text in here cannot
    // call the handler again. Typing "ab" leaves "AB".
    connect(edt_code, &QLineEdit::textEdited, edt_code, [this](const QString& t) { edt_code->setText(t.toUpper()); });
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("대분류명"), pnl_view));
    criteriaLayout()->addWidget(edt_name);
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("대분류"), pnl_view));
    criteriaLayout()->addWidget(edt_code);
    criteriaLayout()->addStretch();

    // The detail grid beside the master grid, behind a splitter.
    m_detail = PatternServices().newDataset();
    gr_main02 = new grid::Grid(this);
    gr_main02->setObjectName(QStringLiteral("gr_main02"));
    m_detailView = gr_main02->view();
    m_detailView->setObjectName(QStringLiteral("gr_main02DBTableView1"));
    m_detailView->setModel(m_detail->model());
    QList<grid::GridColumn> columns;
    // One helper for both column kinds: the last argument picks a check box column, which only
    // USE_YN uses.
    auto add = [&columns](const char* field, const QString& caption, int width, bool check = false) {
        columns << (check ? grid::MakeCheckColumn(field, caption, width)
                          : grid::MakeColumn(field, caption, width));
    };
    add("LOOKUP_CODE", QStringLiteral("소분류"), 90);
    add("LOOKUP_NAME", QStringLiteral("소분류명"), 220);
    add("SORT1", QStringLiteral("정렬"), 50);
    add("USE_YN", QStringLiteral("사용여부"), 60, true);
    m_detailView->setColumns(columns);
    // Puts a splitter with both grids into the slot where the base screen had its single grid.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        // The position has to be read before removeWidget, as the layout no longer knows the grid
        // afterwards. If the grid was not directly in this layout the index is -1, and the
        // splitter goes to the end.
        const int at = box->indexOf(gridControl());
        auto* splitter = new QSplitter(Qt::Horizontal, this);
        box->removeWidget(gridControl());
        splitter->addWidget(gridControl());
        splitter->addWidget(gr_main02);
        splitter->setSizes({420, 520});
        box->insertWidget(at < 0 ? box->count() : at, splitter, 1);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The detail follows the master half a second after the first move. Moves at 0, 200 and 400 ms
    // cause one load at 500 ms, for the row that is current by then.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default; stopping it first makes each start good for a single load.
        Timer1->stop();
        Guarded([this] { LoadDetail(); });
    });
    // The handler hangs on the selection model the view has now. Setting another model on the view
    // later would create a new selection model and leave this connection behind.
    connect(gridView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!searched()) return;
        // An export cannot wait for the timer: while m_exporting is set, the codes are loaded at
        // once, so the detail already belongs to the new row when the handler returns. In normal
        // use a running timer is left alone and not restarted.
        if (m_exporting) {
            Guarded([this] { LoadDetail(); });
        } else if (!Timer1->isActive()) {
            Timer1->start();
        }
    });
    // The filters report focus changes of both views to eventFilter, which keeps m_detailActive up
    // to date.
    gridView()->installEventFilter(this);
    m_detailView->installEventFilter(this);

    // The buttons need handlers that look at m_detailActive, so their earlier connections are
    // replaced.
    rewire(btn_ins, this, [this] { InsertClick(); });
    rewire(btn_edit, this, [this] { EditClick(); });
    rewire(btn_del, this, [this] { DeleteClick(); });
    rewire(btn_excel, this, [this] { ExcelClick(); });
}

TPAP0040F::~TPAP0040F() = default;

QWidget* TPAP0040F::FirstCriterion() const {
    return edt_name;
}

// Only the two grids change m_detailActive. When the focus moves on to a button or a criterion the
// flag stays, so a click still acts on the grid used last. The event is always passed on to the
// base class and never swallowed here.
bool TPAP0040F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_detailView) {
            m_detailActive = true;
            UpdateButtons();
        } else if (watched == gridView()) {
            m_detailActive = false;
            UpdateButtons();
        }
    }
    return TListScreen::eventFilter(watched, event);
}

void TPAP0040F::EnterDetail() {
    // Set directly and not left to eventFilter: no FocusIn arrives if the view already has the
    // focus or the window is not active.
    m_detailActive = true;
    m_detailView->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

void TPAP0040F::EnterMaster() {
    m_detailActive = false;
    gridView()->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

void TPAP0040F::UpdateButtonsMember() {
    if (!browsing()) return;
    // Edit, delete and export follow the record count of the active grid only, so an empty detail
    // disables them even when types are listed.
    const bool empty = m_detailActive ? m_detail->recordCount() == 0 : qr_main01().recordCount() == 0;
    for (QToolButton* b : {btn_edit, btn_del, btn_excel})
        b->setEnabled(!empty);
    // A new type can be added to an empty list, but a new code needs a type to belong to.
    btn_ins->setEnabled(!m_detailActive || qr_main01().recordCount() > 0);
}

void TPAP0040F::BuildSearch(mw::SqlRequest& sql) {
    // Assigning replaces whatever the request held before. The flag is reset because a new search
    // begins in the master grid.
    sql = admin::TypeListSql(edt_name->text(), edt_code->text());
    m_detailActive = false;
}

QList<ListColumn> TPAP0040F::Columns() const {
    ListColumn code{QStringLiteral("TYPE_CODE"), QStringLiteral("대분류")};
    code.width = 140;
    ListColumn name{QStringLiteral("TYPE_NAME"), QStringLiteral("대분류명")};
    name.width = 220;
    return {code, name};
}

QStringList TPAP0040F::KeyFields() const {
    return {QStringLiteral("TYPE_CODE")};
}

QString TPAP0040F::LocateField() const {
    return QStringLiteral("TYPE_CODE");
}

// Gives an empty string when the list is closed or has no rows; insert, edit and delete test for
// that and do nothing without a type.
QString TPAP0040F::CurrentType() const {
    return qr_main01().isOpen() && qr_main01().recordCount() > 0 ? qr_main01().value(QStringLiteral("TYPE_CODE")).toString()
                                                                 : QString();
}

// Reads the codes of whichever type is current at this moment, so callers have to position the
// master first. The buttons come last because they depend on the new record count.
void TPAP0040F::LoadDetail() {
    m_detail->close();
    m_detail->open(admin::CodeListSql(CurrentType()));
    PatternServices().setEmptyGridLook(m_detailView, m_detail->recordCount() == 0);
    UpdateButtons();
}

// The modes are "1" new type, "2" edit type, "3" new code and "4" edit code. Both shared values
// have to be set before Run, which reads ShareMode. A false result means the user cancelled, and
// callers then leave ShareKey unread.
bool TPAP0040F::RunCodeDialog(const QString& mode, const QString& key) {
    ShareMode = mode;
    ShareKey = key;
    TPAP0041F dialog(this);
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
    return dialog.Run() == QDialog::Accepted;
}

// With the master active, a new type is saved first and the method then goes on to its codes; with
// the detail active it goes to the codes directly.
void TPAP0040F::InsertClick() {
    if (!m_detailActive) {
        if (!RunCodeDialog(QStringLiteral("1"), QStringLiteral("9999999999999999"))) return;
        // Copied at once, because ShareKey is shared and each further dialog overwrites it.
        const QString type = ShareKey;
        OpenList();
        qr_main01().locate(QStringLiteral("TYPE_CODE"), type);
        // Moving to the new type may have started the timer. Stopping it and loading directly
        // fills the detail before the first code dialog opens and avoids a second load.
        Timer1->stop();
        LoadDetail();
        EnterDetail();
    }
    // Codes of the current type, one after the other, until the user cancels.
    for (;;) {
        // Asked again on each turn, so the loop also ends if no type is current any more.
        const QString type = CurrentType();
        if (type.isEmpty() || !RunCodeDialog(QStringLiteral("3"), type)) return;
        const QString saved = ShareKey;
        LoadDetail();
        // The saved key of a code has two parts: "A01^05" yields "05", the row to return to after
        // the reload.
        m_detail->locate(QStringLiteral("LOOKUP_CODE"), GetToken(saved, 2));
    }
}

// A changed type means reloading the master list, a changed code only the detail. In both cases
// the cursor goes back to the saved row, since a reload loses the position.
void TPAP0040F::EditClick() {
    if (!m_detailActive) {
        const QString type = CurrentType();
        if (type.isEmpty() || !RunCodeDialog(QStringLiteral("2"), type)) return;
        const QString saved = ShareKey;
        OpenList();
        qr_main01().locate(QStringLiteral("TYPE_CODE"), saved);
        return;
    }
    if (m_detail->recordCount() == 0) return;
    const QString code = m_detail->value(QStringLiteral("LOOKUP_CODE")).toString();
    // Type and code travel in one string, which TPAP0041F::LoadSql takes apart again with
    // GetToken.
    if (!RunCodeDialog(QStringLiteral("4"), CurrentType() + u'^' + code)) return;
    const QString saved = ShareKey;
    LoadDetail();
    m_detail->locate(QStringLiteral("LOOKUP_CODE"), GetToken(saved, 2));
}

void TPAP0040F::DeleteClick() {
    const QString type = CurrentType();
    if (type.isEmpty()) return;
    if (!m_detailActive) {
        if (!Ask(admin::texts::askDeleteType)) return;
        // Reset first, so that an error left over from an earlier action is not taken for a
        // failure of this deletion. The codes go before the type, because the other order could
        // leave codes without a type.
        SaveErrYn = QStringLiteral("N");
        PatternServices().deleteRecordSql(QStringLiteral("DX_LOOKUPS"), QStringLiteral("TYPE_CODE"), QStringList{type});
        // A type whose codes could not be deleted stays.
        if (SaveErrYn == u"N")
            PatternServices().deleteRecordSql(QStringLiteral("DX_LOOKUP_TYPES"), QStringLiteral("TYPE_CODE"),
                                              QStringList{type});
    } else {
        // The count is tested first, so an empty detail ends the method without a question.
        if (m_detail->recordCount() == 0 || !Ask(admin::texts::askDeleteCode)) return;
        // The field names joined by ^ and the list of values have to stand in the same order, type
        // before code.
        PatternServices().deleteRecordSql(QStringLiteral("DX_LOOKUPS"), QStringLiteral("TYPE_CODE^LOOKUP_CODE"),
                                          QStringList{type, m_detail->value(QStringLiteral("LOOKUP_CODE")).toString()});
    }
    OpenList();
    qr_main01().locate(QStringLiteral("TYPE_CODE"), type);
}

void TPAP0040F::ExcelClick() {
    if (!Ask(admin::texts::askMenuExcel)) return;
    // Switches the row handler to immediate loading. Restore clears the flag in its destructor, so
    // it is reset even if the export throws; left set, each later move in the master would run a
    // query without delay.
    m_exporting = true;
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{m_exporting};
    // A load still pending from the last move must not fire in the middle of the export.
    Timer1->stop();
    TwoGridsToExcel(gridView(), m_detailView);
}

void TPAP0040F::btn_allClick() {
    edt_name->clear();
    btn_openClick();
}

DX_REGISTER_SCREEN(TPAP0040F)

// ---- dialog ----

TPAP0041F::TPAP0041F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("PAP0041F"));
    // Takes the close and help buttons off the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto* box = new QVBoxLayout(body());
    box->setContentsMargins(0, 0, 0, 0);
    // The first panel holds the type's fields and the second the code's; PrepareEditors hides or
    // locks them according to the mode.
    pnl_edit01 = new QWidget(body());
    pnl_edit01->setObjectName(QStringLiteral("pnl_edit01"));
    pnl_edit02 = new QWidget(body());
    pnl_edit02->setObjectName(QStringLiteral("pnl_edit02"));
    box->addWidget(pnl_edit01);
    box->addWidget(pnl_edit02);
    auto* typeForm = new QFormLayout(pnl_edit01);
    auto* codeForm = new QFormLayout(pnl_edit02);
    auto edit = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt_type_code = edit(pnl_edit01, "edt_type_code");
    connect(edt_type_code, &QLineEdit::textEdited, edt_type_code,
            [this](const QString& t) { edt_type_code->setText(t.toUpper()); });
    edt_type_Name = edit(pnl_edit01, "edt_type_Name");
    edt_lookup_code = edit(pnl_edit02, "edt_lookup_code");
    edt_lookup_name = edit(pnl_edit02, "edt_lookup_name");
    chk_use_yn = new QCheckBox(QStringLiteral("가능"), pnl_edit02);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    edt_sort1 = new QSpinBox(pnl_edit02);
    edt_sort1->setObjectName(QStringLiteral("edt_sort1"));
    // A QSpinBox ends at 99 by default and clamps what lies above, so a stored 150 would appear as
    // 99 without this range.
    edt_sort1->setRange(0, 99999);
    typeForm->addRow(QStringLiteral("대분류코드"), edt_type_code);
    typeForm->addRow(QStringLiteral("대분류명"), edt_type_Name);
    codeForm->addRow(QStringLiteral("소분류코드"), edt_lookup_code);
    codeForm->addRow(QStringLiteral("소분류명"), edt_lookup_name);
    codeForm->addRow(QStringLiteral("사용여부"), chk_use_yn);
    codeForm->addRow(QStringLiteral("정  렬"), edt_sort1);
    // All six editors are bound in every mode. That works because TypeRowSql adds the code's
    // columns as NULL and CodeRowSql joins the type's name, so both rows have the fields named
    // here.
    Bind(edt_type_code, QStringLiteral("TYPE_CODE"));
    Bind(edt_type_Name, QStringLiteral("TYPE_NAME"));
    Bind(edt_lookup_code, QStringLiteral("LOOKUP_CODE"));
    Bind(edt_lookup_name, QStringLiteral("LOOKUP_NAME"));
    Bind(chk_use_yn, QStringLiteral("USE_YN"));
    Bind(edt_sort1, QStringLiteral("SORT1"));
    resize(369, 240);
}

int TPAP0041F::Run() {
    // The four-way mode is kept in m_codeMode before ShareMode is narrowed to "I" for the insert
    // modes 1 and 3 or "U" for the edit modes 2 and 4. From here on the dialog's own decisions
    // have to use m_codeMode.
    m_codeMode = ShareMode;
    const QString given = ShareMode;
    ShareMode = m_codeMode == u"1" || m_codeMode == u"3" ? QStringLiteral("I") : QStringLiteral("U");
    // Gives ShareMode its four-way value back on leaving, by return or by exception, so the caller
    // finds it as it was set.
    struct Restore {
        QString value;
        ~Restore() { ShareMode = value; }
    } restore{given};
    // The code panel is hidden for a type, so the window needs less height.
    if (typeMode()) resize(width(), 148);
    return prg_run();
}

// "A01^05" is split into type A01 and code 05. In mode 3 the key holds the type alone, as the new
// code does not exist yet, so an empty code is passed.
mw::SqlRequest TPAP0041F::LoadSql(const QString& shareKey) const {
    if (typeMode()) return admin::TypeRowSql(shareKey);
    return admin::CodeRowSql(GetToken(shareKey, 1), m_codeMode == u"3" ? QString() : GetToken(shareKey, 2));
}

QString TPAP0041F::InsertCaption() const {
    return admin::texts::codeInsertCaption;
}
QString TPAP0041F::EditCaption() const {
    return admin::texts::codeEditCaption;
}
QString TPAP0041F::Table() const {
    return typeMode() ? QStringLiteral("DX_LOOKUP_TYPES") : QStringLiteral("DX_LOOKUPS");
}
QString TPAP0041F::KeyNames() const {
    return typeMode() ? QStringLiteral("TYPE_CODE") : QStringLiteral("TYPE_CODE^LOOKUP_CODE");
}
// Builds the key in the order KeyNames gives. The screen takes the second part out of it to find
// the saved code again, so the order and the ^ must stay the same on both sides.
QString TPAP0041F::SavedKey() const {
    const QString type = qr_main01().value(QStringLiteral("TYPE_CODE")).toString();
    return typeMode() ? type : type + u'^' + qr_main01().value(QStringLiteral("LOOKUP_CODE")).toString();
}

// Names the bound fields that are not columns of Table(): for a type the NULL columns of
// TypeRowSql, for a code the joined TYPE_NAME. Another borrowed column in either query belongs in
// this list too.
QStringList TPAP0041F::DisplayOnlyFields() const {
    if (typeMode())
        return {QStringLiteral("LOOKUP_CODE"), QStringLiteral("LOOKUP_NAME"), QStringLiteral("USE_YN"),
                QStringLiteral("SORT1")};
    return {QStringLiteral("TYPE_NAME")};
}

void TPAP0041F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    if (m_codeMode == u"1") {
        // TypeListSql shows only types with this value, so without it a new type would be saved
        // but missing from the list.
        d.setValue(QStringLiteral("TYPE_GUB"), QStringLiteral("1"));
        return;
    }
    // In mode 3 ShareKey is the type the screen passed in. There is no code row to join yet, so
    // the type's name is fetched by a query of its own.
    const QString type = GetToken(ShareKey, 1);
    d.setValue(QStringLiteral("TYPE_CODE"), type);
    d.setValue(QStringLiteral("TYPE_NAME"), PatternServices().getSqlValue(admin::TypeNameSql(type)));
    d.setValue(QStringLiteral("USE_YN"), QStringLiteral("Y"));
}

void TPAP0041F::PrepareEditors() {
    pnl_edit02->setVisible(!typeMode());
    // When codes are edited the type stays visible but locked, so the user sees where the code
    // belongs.
    pnl_edit01->setEnabled(typeMode());
    // Key fields are open only while a row is being created, mode 1 for the type and mode 3 for
    // the code. An existing row keeps its key.
    edt_type_code->setEnabled(m_codeMode == u"1");
    edt_lookup_code->setEnabled(m_codeMode == u"3");
    setWindowTitle(m_codeMode == u"1" || m_codeMode == u"3" ? admin::texts::codeInsertCaption
                                                            : admin::texts::codeEditCaption);
}

// Picks the first field that PrepareEditors leaves open: the code when inserting, the name when
// editing, as the code is locked then.
QWidget* TPAP0041F::FirstEditor() const {
    if (m_codeMode == u"1") return edt_type_code;
    if (m_codeMode == u"2") return edt_type_Name;
    if (m_codeMode == u"3") return edt_lookup_code;
    return edt_lookup_name;
}

QList<CheckStep> TPAP0041F::Checks() const {
    // Returns a test that reads the dataset when the step runs, not when the list is built, so it
    // sees what the user has entered by then. Holding the bare pointer works because the callers
    // pass string literals. Blanks alone count as empty.
    auto empty = [this](const char* field) {
        return [this, field] { return qr_main01().value(QString::fromLatin1(field)).toString().trimmed().isEmpty(); };
    };
    if (typeMode())
        return {CheckStep::Refuse(empty("TYPE_CODE"), admin::texts::checkTypeCode, edt_type_code),
                CheckStep::Refuse(empty("TYPE_NAME"), admin::texts::checkTypeName, edt_type_Name)};
    return {CheckStep::Refuse(empty("LOOKUP_CODE"), admin::texts::checkLookupCode, edt_lookup_code),
            CheckStep::Refuse(empty("LOOKUP_NAME"), admin::texts::checkLookupName, edt_lookup_name)};
}

// Looks the key up on the server, a type by its own code and a code together with its type. The
// values are copied into the test, and a count above zero refuses with the focus target set to the
// key field.
bool TPAP0041F::DuplicateCheck() {
    const QString type = qr_main01().value(QStringLiteral("TYPE_CODE")).toString();
    if (typeMode())
        return RunStep(CheckStep::Refuse(
            [type] { return PatternServices().getSqlValue(admin::TypeExistsSql(type)).toInt() > 0; },
            admin::texts::duplicateType, edt_type_code));
    const QString code = qr_main01().value(QStringLiteral("LOOKUP_CODE")).toString();
    return RunStep(CheckStep::Refuse(
        [type, code] { return PatternServices().getSqlValue(admin::CodeExistsSql(type, code)).toInt() > 0; },
        admin::texts::duplicateCode, edt_lookup_code));
}

} // namespace dx
