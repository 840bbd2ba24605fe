/*
 * Implements the location master, the separate location-number list and their dialogs, together
 * with label printing for both. A common list base supplies the code filter, the keys and the
 * codes in displayed order; each screen adds its query, columns, dialog and print action. The
 * lists hand their dialog a key whose first token is the location code, and the dialog adds the
 * session's group. Labels go through PrintLabel, which passes them to an installed sink or else
 * prints them, and a run over the whole list stops at the first failure.
 */
#include "masterdata/locations.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "dialogs/labelforms.h"
#include "dialogs/labelprinter.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace locations {

namespace {

const QString grp = QStringLiteral("GRP_CODE");
const QString loc = QStringLiteral("LOC_CODE");

// Adds a "contains" condition on the code, or nothing when the filter is blank: " A-01 " is bound
// as %A-01%. The calling query must already have its WHERE clause, must name its table A, and must
// add ORDER BY afterwards.
void likeCode(mw::SqlRequest& sql, const QString& locCode) {
    if (Trim(locCode).isEmpty()) return;
    sql.add(QStringLiteral("   AND A.LOC_CODE LIKE :LOC_CODE"));
    sql.bind(loc, u'%' + Trim(locCode) + u'%');
}

// Holds the one label sink of the program. A static inside a function is created on first use, so
// the sink can be set or read at any time; until SetLabelSink is called it is empty.
LabelSink& sink() {
    static LabelSink s;
    return s;
}

} // namespace

mw::SqlRequest MasterSearchSql(const QString& grpCode, const QString& locCode) {
    mw::SqlRequest sql;
    // Rows whose creator or modifier is no longer a user are listed all the same.
    sql.add(QStringLiteral("SELECT A.*, B.USER_NAME AS CRE_NAME, C.USER_NAME AS MOD_NAME,"))
        .add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 4) AS GUB_NAME"))
        .add(QStringLiteral("  FROM DX_LOC_MST A"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("LOC_GUB"), QStringLiteral("A.LOC_GUB")))
        .add(QStringLiteral("  LEFT JOIN DX_USER_NAMES B ON B.USER_ID = A.CRE_EMP"))
        .add(QStringLiteral("  LEFT JOIN DX_USER_NAMES C ON C.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE A.GRP_CODE = :GRP_CODE"));
    sql.bind(grp, grpCode);
    likeCode(sql, locCode);
    sql.add(QStringLiteral(" ORDER BY A.LOC_CODE"));
    return sql;
}

mw::SqlRequest TempSearchSql(const QString& grpCode, const QString& locCode) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.* FROM DX_LOC_TEMP A WHERE A.GRP_CODE = :GRP_CODE"));
    sql.bind(grp, grpCode);
    likeCode(sql, locCode);
    sql.add(QStringLiteral(" ORDER BY A.LOC_CODE"));
    return sql;
}

mw::SqlRequest LoadSql(const QString& table, const QString& grpCode, const QString& locCode) {
    // table is one of this unit's two names.
    mw::SqlRequest sql(QStringLiteral("SELECT * FROM %1 WHERE GRP_CODE = :GRP_CODE AND LOC_CODE = :LOC_CODE").arg(table));
    sql.bind(grp, grpCode).bind(loc, locCode);
    return sql;
}

// Backs the dialogs' duplicate checks: any count above zero means the group already has this code
// in the given table.
mw::SqlRequest CountSql(const QString& table, const QString& grpCode, const QString& locCode) {
    mw::SqlRequest sql(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GRP_CODE = :GRP_CODE AND LOC_CODE = :LOC_CODE").arg(table));
    sql.bind(grp, grpCode).bind(loc, locCode);
    return sql;
}

QList<DeleteGuard> MasterDeleteGuards(const QString& locCode) {
    // Stock of every business group counts; the function sees past the row policies.
    mw::SqlRequest sql(QStringLiteral("SELECT FN_LOC_IN_STOCK(:LOC_CODE)"));
    // The code is the sole parameter; no group is bound, in keeping with a check that spans all
    // groups.
    sql.bind(loc, locCode);
    return {{sql, inStock}};
}

void FillBarcodeLabel(TFLocation3& form, const QString& locCode) {
    form.ql_loc_code->caption = locCode;
    form.psQrBarcode1->text = locCode;
    // A-01-02 has seven characters and gets the narrow symbol; A-01-023 has eight and keeps the
    // form's own width. The length is taken after trimming, although the label carries the code as
    // passed. Callers create a new form for each label, because a narrowed rectangle would
    // otherwise stay in place for a longer code that follows.
    if (Trim(locCode).size() <= 7) {
        // The symbol keeps its right edge; a short code's symbol is the narrower one.
        QRectF& r = form.psQrBarcode1->rectMm;
        const double right = r.right();
        r.setLeft(shortCodeBarcodeLeftMm);
        r.setRight(right);
    }
}

void SetLabelSink(LabelSink s) {
    sink() = std::move(s);
}

// Errors from the sink or the printer are not caught here; the callers do that, since they decide
// whether a run goes on. Setting an empty sink restores real printing.
void PrintLabel(const FormReport& report) {
    if (sink())
        sink()(report);
    else
        report.Print();
}

} // namespace locations

// ---- the two lists -----------------------------------------------------------------------------

TLocationList::TLocationList(QWidget* parent) : TListScreen(parent) {
    options.publisherCriterion = false;
    options.deleteKey = true;
    options.escapeKey = true;
    pn_pub_name->setVisible(false);
    edt_loc_code = new QLineEdit(pnl_view);
    edt_loc_code->setObjectName(QStringLiteral("edt_loc_code"));
    // The limit equals that of the dialogs' editor, so a code entered there can be typed here in
    // full. With input methods off, keyboard composition such as Hangul is not available in this
    // field.
    edt_loc_code->setMaxLength(20);
    edt_loc_code->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    edt_loc_code->setAttribute(Qt::WA_InputMethodEnabled, false);
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("위치번호"), pnl_view));
    criteriaLayout()->addWidget(edt_loc_code);
    criteriaLayout()->addStretch();
}

// The dialog takes the number alone; the delete names the group too.
QStringList TLocationList::KeyFields() const {
    // LOC_CODE has to stay first, because the dialogs read token 1 of the key as the location
    // code.
    return {QStringLiteral("LOC_CODE"), QStringLiteral("GRP_CODE")};
}
QString TLocationList::LocateField() const {
    return QStringLiteral("LOC_CODE");
}
QWidget* TLocationList::FirstCriterion() const {
    return edt_loc_code;
}

QStringList TLocationList::ListedCodes() const {
    QStringList codes;
    // The grid's order, which the user may have sorted.
    const QAbstractItemModel* model = grid()->model();
    if (!model) return codes;
    // The column is found by its field name and not by position, so moving or adding columns does
    // not affect printing. The loop ends at the first match; without a match the result is empty
    // and nothing is printed.
    int column = -1;
    for (int c = 0; c < model->columnCount() && column < 0; ++c)
        if (model->headerData(c, Qt::Horizontal, FieldNameRole).toString().compare(
                QStringLiteral("LOC_CODE"), Qt::CaseInsensitive) == 0)
            column = c;
    if (column < 0) return codes;
    // Each row of the model gives one entry, so a blank code becomes an empty string in the result
    // and is not skipped.
    for (int row = 0; row < model->rowCount(); ++row)
        codes << Trim(model->index(row, column).data().toString());
    return codes;
}

// ---- location master ---------------------------------------------------------------------------

TPAP0150F::TPAP0150F(QWidget* parent) : TLocationList(parent) {
    setObjectName(QStringLiteral("PAP0150F"));
    setWindowTitle(QStringLiteral("위치번호관리"));
    btn_print->setVisible(true);
}

void TPAP0150F::FormShowMember() {
    // Clears the remembered label printer; -1 is also the value by which btn_printClick recognises
    // that no printer was chosen.
    prt_idx = -1;
}

void TPAP0150F::BuildSearch(mw::SqlRequest& sql) {
    sql = locations::MasterSearchSql(LoginGrpCode, edt_loc_code->text());
}

QList<ListColumn> TPAP0150F::Columns() const {
    QList<ListColumn> cols = {pattern::MakeListColumn("LOC_CODE", u"위치번호", 120, Qt::AlignCenter), pattern::MakeListColumn("GUB_NAME", u"랙구분", 80, Qt::AlignCenter),
                              pattern::MakeListColumn("CRE_NAME", u"등록사원", 80, Qt::AlignCenter),  pattern::MakeListColumn("CRE_DATE", u"등록일자", 140, Qt::AlignCenter),
                              pattern::MakeListColumn("MOD_NAME", u"수정사원", 80, Qt::AlignCenter),  pattern::MakeListColumn("MOD_DATE", u"수정일자", 140, Qt::AlignCenter)};
    cols[0].footerCount = QStringLiteral("[ ,0 ] 건");
    return cols;
}

TEditDialog* TPAP0150F::CreateDialog() {
    return new TPAP0151F(this);
}

QList<DeleteGuard> TPAP0150F::DeleteGuards() const {
    // The guard is built for the current row, so the list must still stand on the row to be
    // deleted when this is called.
    return locations::MasterDeleteGuards(qr_main01().value(QStringLiteral("LOC_CODE")).toString());
}

void TPAP0150F::btn_printClick() {
    // An empty or unopened list ends here, before the user is asked anything. The question comes
    // next and the printer choice last, so declining costs no further dialog.
    if (!qr_main01().isOpen() || qr_main01().recordCount() == 0) return;
    if (!Ask(locations::askPrintAllText)) return;
    if (LabelPrinterIndex(prt_idx, this) == -1) return;
    // The codes are gathered once, before the first label, and printed in the order the grid
    // shows. Each gets its own report, and the first one that fails ends the run, leaving the rest
    // unprinted.
    for (const QString& code : ListedCodes()) {
        TFLocPrt form;
        form.QuickRep1.PrinterIndex = prt_idx;
        form.ql_loc_name->caption = code;
        if (!Guarded([&] { locations::PrintLabel(form.QuickRep1); })) return;
    }
}

DX_REGISTER_SCREEN(TPAP0150F)

// ---- location-number list ----------------------------------------------------------------------

TPAP0230F::TPAP0230F(QWidget* parent) : TLocationList(parent) {
    setObjectName(QStringLiteral("PAP0230F"));
    setWindowTitle(QStringLiteral("로케이션관리"));
    // A row here consists of its code, which the dialog locks once the row exists, so there would
    // be nothing to edit.
    btn_edit->setVisible(false);
    btn_print->setVisible(true);
    btn_print->setText(QStringLiteral("바코드"));
    btn_print->setToolTip(QStringLiteral("F9"));
    SetTag(btn_print, 5);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mi_print_all = PopupMenu1->addAction(QStringLiteral("전체출력"));
    mi_print_all->setObjectName(QStringLiteral("mi_print_all"));
    connect(mi_print_all, &QAction::triggered, this, [this] { PrintAll(); });
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports this position in the viewport's coordinates for scroll areas such as the grid, so
    // it is the viewport that maps it to the screen. Mapping through the grid itself would shift
    // the menu by the header's size.
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(grid()->viewport()->mapToGlobal(at)); });
}

void TPAP0230F::BuildSearch(mw::SqlRequest& sql) {
    sql = locations::TempSearchSql(LoginGrpCode, edt_loc_code->text());
}

QList<ListColumn> TPAP0230F::Columns() const {
    ListColumn c = pattern::MakeListColumn("LOC_CODE", u"위치번호", 160, Qt::AlignCenter);
    c.footerCount = QStringLiteral("[ ,0 ] 건");
    return {c};
}

TEditDialog* TPAP0230F::CreateDialog() {
    return new TPAP0231F(this);
}

void TPAP0230F::btn_printClick() {
    if (!qr_main01().isOpen() || qr_main01().recordCount() == 0) return;
    // The button prints one label, for the current row; the whole list is reached through the
    // context menu's PrintAll.
    const QString code = qr_main01().value(QStringLiteral("LOC_CODE")).toString();
    if (Trim(code).isEmpty()) return;
    const int printer = prnt_dg(this);
    if (printer == -1) return;
    TFLocation3 form;
    form.QuickRep1.PrinterIndex = printer;
    locations::FillBarcodeLabel(form, code);
    // The result is not needed, as nothing follows a single label.
    Guarded([&] { locations::PrintLabel(form.QuickRep1); });
}

int TPAP0230F::PrintAll() {
    // The menu action does not pass through the button, so the button's enabled state has to be
    // checked here as well. Zero is returned when nothing can be printed, when the user declines
    // and when no printer is chosen.
    if (!btn_print->isEnabled() || !qr_main01().isOpen() || qr_main01().recordCount() == 0) return 0;
    if (!Ask(locations::askPrintAllBarcodes)) return 0;
    const int printer = prnt_dg(this);
    if (printer == -1) return 0;
    // Fixed before the run starts, so the progress total and the final message count the same
    // labels.
    const QStringList codes = ListedCodes();
    int printed = 0;
    QString failure;
    WorkingPopup working(WorkingPopup::WithBar);
    SetWorkingProgress(0, codes.size());
    // One try spans the whole loop, so the first std::exception ends the run while printed still
    // holds the finished labels. The counter rises after PrintLabel returns, which keeps a failing
    // label out of it.
    try {
        for (const QString& code : codes) {
            TFLocation3 form;
            form.QuickRep1.PrinterIndex = printer;
            locations::FillBarcodeLabel(form, code);
            locations::PrintLabel(form.QuickRep1);
            ++printed;
            SetWorkingProgress(printed, codes.size());
        }
    } catch (const std::exception& e) {
        // The text is kept until the popup has closed. With 50 codes and a failure on the
        // thirteenth, printed is 12, and printStopped receives 50 and then 12.
        failure = QString::fromUtf8(e.what());
    }
    working.close();
    // A run that stopped says so, and how far it came, instead of reporting success.
    if (failure.isEmpty())
        Inform(locations::printDone);
    else
        Inform(failure + u'\n' + locations::printStopped.arg(codes.size()).arg(printed));
    return printed;
}

DX_REGISTER_SCREEN(TPAP0230F)

// ---- location dialog ---------------------------------------------------------------------------

namespace {
// Both dialogs use this editor, so their codes obey the same length and input rules as the list's
// filter.
QLineEdit* locEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt_loc_code"));
    e->setMaxLength(20);
    e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}
} // namespace

TPAP0151F::TPAP0151F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0151F"));
    setWindowTitle(QStringLiteral("로케이션등록"));
    QWidget* b = body();
    edt_loc_code = locEdit(b);
    cmb_loc_gub = new QComboBox(b);
    cmb_loc_gub->setObjectName(QStringLiteral("cmb_loc_gub"));
    auto* grid = new QGridLayout(b);
    grid->addWidget(new QLabel(QStringLiteral("위치번호"), b), 0, 0);
    grid->addWidget(edt_loc_code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("랙구분"), b), 1, 0);
    grid->addWidget(cmb_loc_gub, 1, 1);
    grid->setColumnMinimumWidth(1, 200);
    Bind(edt_loc_code, QStringLiteral("LOC_CODE"));
    Bind(cmb_loc_gub, QStringLiteral("LOC_GUB"));
    // Without DMF the combo stays empty; its index is then -1 and Checks refuses the save.
    if (DMF) FillLookupImageCombo(QStringLiteral("LOC_GUB"), cmb_loc_gub);
}

mw::SqlRequest TPAP0151F::LoadSql(const QString& shareKey) const {
    // Token 1 is the location code, the first of the list's key fields; the group comes from the
    // session and not from the key.
    return locations::LoadSql(locations::locTable, LoginGrpCode, GetToken(shareKey, 1));
}
QString TPAP0151F::SavedKey() const {
    return qr_main01().value(QStringLiteral("LOC_CODE")).toString();
}
void TPAP0151F::InsertDefaults() {
    qr_main01().setValue(QStringLiteral("LOC_GUB"), QStringLiteral("1"));
}
void TPAP0151F::PrepareEditors() {
    // The code identifies the row and can be entered only while it is new; for an existing row it
    // is shown but locked.
    edt_loc_code->setEnabled(inserting());
}
QWidget* TPAP0151F::FirstEditor() const {
    // The focus must avoid the locked code editor on an existing row. The casts are needed because
    // the two branches have unrelated pointer types, which the conditional operator cannot combine
    // by itself.
    return inserting() ? static_cast<QWidget*>(edt_loc_code) : static_cast<QWidget*>(cmb_loc_gub);
}
QList<CheckStep> TPAP0151F::Checks() const {
    // These checks read the widgets directly. A code of blanks counts as missing, and an index
    // below zero means that no rack type is selected.
    return {CheckStep::Refuse([this] { return Trim(edt_loc_code->text()).isEmpty(); }, locations::needLocCode,
                              edt_loc_code),
            CheckStep::Refuse([this] { return cmb_loc_gub->currentIndex() < 0; }, locations::needLocGub,
                              cmb_loc_gub)};
}
bool TPAP0151F::DuplicateCheck() {
    // The count covers the session's group and the master table, so the same code in another group
    // or in the number list does not block the save.
    return RunStep(CheckStep::Refuse(
        [this] {
            return PatternServices()
                       .getSqlValue(locations::CountSql(locations::locTable, LoginGrpCode, edt_loc_code->text()))
                       .toInt() > 0;
        },
        locations::knownLocCode, edt_loc_code));
}
void TPAP0151F::BeforePost() {
    PatternDataset& d = qr_main01();
    // The group is part of the row's key, so it is written once, when the row is created.
    if (inserting()) d.setValue(QStringLiteral("GRP_CODE"), LoginGrpCode);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

// ---- location-number dialog --------------------------------------------------------------------

TPAP0231F::TPAP0231F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0231F"));
    setWindowTitle(QStringLiteral("위치번호등록"));
    QWidget* b = body();
    edt_loc_code = locEdit(b);
    auto* grid = new QGridLayout(b);
    grid->addWidget(new QLabel(QStringLiteral("위치번호"), b), 0, 0);
    grid->addWidget(edt_loc_code, 0, 1);
    grid->setColumnMinimumWidth(1, 200);
    Bind(edt_loc_code, QStringLiteral("LOC_CODE"));
}

mw::SqlRequest TPAP0231F::LoadSql(const QString& shareKey) const {
    // Reads the number list's own table, so a code known to the location master is not found here
    // unless it was entered in this list too.
    return locations::LoadSql(locations::tempTable, LoginGrpCode, GetToken(shareKey, 1));
}
QString TPAP0231F::SavedKey() const {
    return qr_main01().value(QStringLiteral("LOC_CODE")).toString();
}
void TPAP0231F::PrepareEditors() {
    edt_loc_code->setEnabled(inserting());
}
QList<CheckStep> TPAP0231F::Checks() const {
    return {CheckStep::Refuse([this] { return Trim(edt_loc_code->text()).isEmpty(); }, locations::needLocCode,
                              edt_loc_code)};
}
bool TPAP0231F::DuplicateCheck() {
    // Works like the master dialog's check but counts in the number list's table; the two lists
    // are kept apart and may hold the same code.
    return RunStep(CheckStep::Refuse(
        [this] {
            return PatternServices()
                       .getSqlValue(locations::CountSql(locations::tempTable, LoginGrpCode, edt_loc_code->text()))
                       .toInt() > 0;
        },
        locations::knownLocCode, edt_loc_code));
}
void TPAP0231F::BeforePost() {
    // The group is the one value added here; unlike the master's dialog, this one writes no
    // creator or modifier.
    if (inserting()) qr_main01().setValue(QStringLiteral("GRP_CODE"), LoginGrpCode);
}

} // namespace dx
