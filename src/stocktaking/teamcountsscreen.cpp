/*
 * Shows side by side what the two IDs of a team counted for a publisher on a date, and leads from
 * there to the edit dialog, the preview and the printed sheet. The criteria form a chain: the date
 * fills the publishers, and the publisher and the kind fill the teams. A search first needs a
 * date, publisher and team, then splits the team into m_id1 and m_id2, which editing and printing
 * reuse. Those two members therefore belong to the last search, not to the team now selected. The
 * edit dialog receives its key through the shared ShareKey, which must be set before it runs.
 */
#include "stocktaking/teamcountsscreen.h"

#include "bases/pattern/patterndataset.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/servertime.h"
#include "core/caretlist.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "dialogs/labelprinter.h"
#include "platform/grid/displayorder.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"
#include "reports/teamcountsheet.h"
#include "stocktaking/counteditdialog.h"
#include "stocktaking/stocktakingtexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QToolButton>

namespace dx {

namespace t = stocktaking::texts;
using pattern::ListColumn;
using stocktaking::Grade;

// Serves both grades: the grade picks the object name, the title, the edit dialog and, later, the
// queries and the sheet heading.
TTeamCountsScreen::TTeamCountsScreen(Grade grade, QWidget* parent) : TListScreen(parent), m_grade(grade) {
    const bool good = grade == Grade::Good;
    setObjectName(good ? QStringLiteral("PEP0020F") : QStringLiteral("PEP0040F"));
    setWindowTitle(good ? t::teamGood : t::teamReturned);
    // The base's publisher field is switched off and hidden because the publisher is chosen here
    // from those open on the selected date.
    options.publisherCriterion = false;
    options.gridNeedsSearch = true;
    pn_pub_name->hide();
    // The rows are totals per location, book, price and cross flag, not single entries, so they
    // are not edited in place; corrections go through the edit dialog.
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_all})
        b->hide();
    btn_print->setText(QStringLiteral("인쇄"));
    pattern::SetTag(btn_print, 5);
    btn_preview = new QToolButton(ToolBar1);
    btn_preview->setObjectName(QStringLiteral("btn_preview"));
    btn_preview->setText(QStringLiteral("화면"));
    btn_preview->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn_preview->setFocusPolicy(Qt::NoFocus);
    pattern::SetTag(btn_preview, 5);
    // Inserting at the print button's own index puts the preview button directly before it.
    if (auto* bar = qobject_cast<QBoxLayout*>(ToolBar1->layout()))
        bar->insertWidget(bar->indexOf(btn_print), btn_preview);
    connect(btn_preview, &QToolButton::clicked, this,
            Guard([this] { PrintTeamCounts(QStringLiteral("V")); }));

    auto combo = [this](const char* name, int width) {
        auto* c = new QComboBox(pnl_view);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(width);
        return c;
    };
    cmb_trx_date = combo("cmb_trx_date", 110);
    cmb_pub_name = combo("cmb_pub_name", 160);
    cmb_cross = combo("cmb_cross", 90);
    cmb_user = combo("cmb_user", 170);
    cmb_cross->addItem(t::kindCrossTeam, QStringLiteral("Y"));
    cmb_cross->addItem(t::kindNormalTeam, QStringLiteral("N"));
    chk_sub = new QCheckBox(t::differOnly, pnl_view);
    chk_sub->setObjectName(QStringLiteral("chk_sub"));
    chk_qty = new QCheckBox(t::noCounts, pnl_view);
    chk_qty->setObjectName(QStringLiteral("chk_qty"));
    QBoxLayout* c = criteriaLayout();
    // Counts positions from the front of the criteria row: the labels land at 0, 2, 4 and 6, their
    // combos at 1, 3, 5 and 7, and the check boxes at 8 and 9.
    int at = 0;
    for (auto [caption, w] : {std::pair{QStringLiteral("실사일자"), static_cast<QWidget*>(cmb_trx_date)},
                              std::pair{QStringLiteral("출판사"), static_cast<QWidget*>(cmb_pub_name)},
                              std::pair{QStringLiteral("구분"), static_cast<QWidget*>(cmb_cross)},
                              std::pair{QStringLiteral("재고조사조"), static_cast<QWidget*>(cmb_user)}}) {
        c->insertWidget(at++, new QLabel(caption, pnl_view));
        c->insertWidget(at++, w);
    }
    c->insertWidget(at++, chk_sub);
    c->insertWidget(at++, chk_qty);
    c->addStretch();

    // Kept as a replaceable function, so the dialog can be swapped without touching EditCounts.
    // The dialog is destroyed as soon as prg_run returns.
    runEditDialog = [this](QWidget* owner) {
        std::unique_ptr<TCountEditDialog> d;
        if (m_grade == Grade::Good)
            d = std::make_unique<TPEP0021F>(owner);
        else
            d = std::make_unique<TPEP0041F>(owner);
        d->prg_run();
    };

    // The date refills the publishers, which (like the kind) refill the teams.
    Guarded([this] {
        for (const stocktaking::Choice& ch : stocktaking::OpenDates(LoginGrpCode))
            cmb_trx_date->addItem(ch.text, ch.value);
        cmb_trx_date->setCurrentIndex(cmb_trx_date->count() > 0 ? 0 : -1);
        FillPublishers();
    });
    // Connected only after the first fill. Adding the first date to an empty combo already changes
    // its index, so an earlier connection would run the publisher and team queries twice.
    connect(cmb_trx_date, &QComboBox::currentIndexChanged, this, Guard([this] { FillPublishers(); }));
    connect(cmb_pub_name, &QComboBox::currentIndexChanged, this, Guard([this] { FillTeams(); }));
    connect(cmb_cross, &QComboBox::currentIndexChanged, this, Guard([this] { FillTeams(); }));
    connect(gridView(), &QAbstractItemView::doubleClicked, this, Guard([this] { EditCounts(); }));
}

// Clearing and refilling would each signal an index change and query the teams again, so the combo
// is silenced and FillTeams is called once at the end. That call is also made when no date or
// publisher is left, which empties the team list instead of leaving teams of the former date.
void TTeamCountsScreen::FillPublishers() {
    const QSignalBlocker quiet(cmb_pub_name);
    cmb_pub_name->clear();
    const QString date = cmb_trx_date->currentData().toString();
    if (!date.isEmpty())
        for (const stocktaking::Choice& ch : stocktaking::OpenPublishers(LoginGrpCode, date))
            cmb_pub_name->addItem(ch.text, ch.value);
    cmb_pub_name->setCurrentIndex(cmb_pub_name->count() > 0 ? 0 : -1);
    FillTeams();
}

// Reads the date, publisher and kind as they stand now, so it must run after the publishers are
// refilled. Without a publisher the list stays empty at index -1, which BeforeSearch refuses.
void TTeamCountsScreen::FillTeams() {
    cmb_user->clear();
    const QString pub = cmb_pub_name->currentData().toString();
    if (pub.isEmpty()) return;
    // Both IDs of a cross group stay whole in the item's data, whatever the list shows.
    for (const stocktaking::TeamItem& item :
         stocktaking::TeamItems(m_grade, cmb_trx_date->currentData().toString(), pub,
                                cmb_cross->currentData().toString() == QLatin1String("Y")))
        cmb_user->addItem(item.text, item.text);
    cmb_user->setCurrentIndex(cmb_user->count() > 0 ? 0 : -1);
}

QWidget* TTeamCountsScreen::FirstCriterion() const {
    return cmb_trx_date;
}

// Checks the criteria in the order they fill each other, so the user is sent to the first one
// missing, from which the later ones can be filled.
bool TTeamCountsScreen::BeforeSearch() {
    auto refuse = [this](const QString& text, QWidget* focus) {
        pattern::Inform(text);
        FocusInto(focus);
        return false;
    };
    if (cmb_trx_date->currentIndex() < 0) return refuse(t::chooseDateSearch, cmb_trx_date);
    if (cmb_pub_name->currentIndex() < 0) return refuse(t::choosePublisherSearch, cmb_pub_name);
    if (cmb_user->currentIndex() < 0) return refuse(t::chooseTeam, cmb_user);
    return true;
}

// Splits the item data at the caret: "A01^B01" gives m_id1 "A01", counted in AQTY, and m_id2
// "B01", counted in BQTY. They are stored so that the sheet still names the teams of the rows
// shown after another team is selected.
void TTeamCountsScreen::BuildSearch(mw::SqlRequest& sql) {
    const QString team = cmb_user->currentData().toString();
    m_id1 = GetToken(team, 1);
    m_id2 = GetToken(team, 2);
    sql = stocktaking::TeamCountsSql(m_grade, cmb_trx_date->currentData().toString(),
                                     cmb_pub_name->currentData().toString(), m_id1, m_id2,
                                     chk_sub->isChecked());
}

QList<ListColumn> TTeamCountsScreen::Columns() const {
    using pattern::MakeListColumn;
    const QString qty = QStringLiteral(",0.;-,0.");
    QList<ListColumn> cols = {MakeListColumn("BAR_CODE", u"바코드", 120, Qt::AlignHCenter),
                              MakeListColumn("BOOK_NAME", u"도서명", 260),
                              MakeListColumn("PUB_NAME", u"출판사", 120),
                              MakeListColumn("PRICE", u"정가", 80, Qt::AlignRight, qty),
                              MakeListColumn("CRS_YN", u"크로스", 50, Qt::AlignHCenter),
                              MakeListColumn("LOC_CODE", u"위치번호", 90, Qt::AlignHCenter),
                              MakeListColumn("AQTY", u"A조부수", 75, Qt::AlignRight, qty),
                              MakeListColumn("BQTY", u"B조부수", 75, Qt::AlignRight, qty),
                              MakeListColumn("GOOD_CODE", u"상품코드", 110, Qt::AlignHCenter)};
    // These positions follow the list above: 0 is BAR_CODE, 2 is PUB_NAME and 4 is CRS_YN. A
    // column inserted before them shifts the row count, the hint or the check box to the wrong
    // column.
    cols[0].footerCount = QStringLiteral("[ ,0 ] 건");
    cols[2].footerText = t::editHint;
    cols[4].checkBox = true;
    return cols;
}

void TTeamCountsScreen::FormShowMember() {
    btn_print->show();
    // The two teams' copies are summed under their columns.
    grid::GridView* v = gridView();
    for (int i = 0; i < v->columnCount(); ++i) {
        // This is a copy of the column, so the footer takes effect only through setColumn.
        // Matching by field name keeps the sums right when columns are reordered.
        grid::GridColumn c = v->column(i);
        if (c.fieldName == u"AQTY" || c.fieldName == u"BQTY") {
            c.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
            v->setColumn(i, c);
        }
    }
}

void TTeamCountsScreen::UpdateButtonsMember() {
    // Preview follows the print button, so the rule for when printing is possible stays in one
    // place.
    btn_preview->setEnabled(btn_print->isEnabled());
}

// F5 edits only while browsing but returns true in either state. Escape, Insert, Backspace and
// Delete do nothing here; they return true while browsing and false otherwise.
bool TTeamCountsScreen::MemberKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F5:
        if (browsing()) Guarded([this] { EditCounts(); });
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return browsing();
    default:
        return false;
    }
}

// Reached by F5 and by double click, so it checks for itself that a team is selected and that the
// open result has a current row with a publisher code.
void TTeamCountsScreen::EditCounts() {
    if (cmb_user->currentIndex() < 0 || !qr_main01().isOpen() || qr_main01().currentRow() < 0) return;
    if (qr_main01().value(QStringLiteral("PUB_CODE")).toString().isEmpty()) return;
    // The key below carries two IDs, and a normal team has only one. Only "N" is turned away; any
    // other value goes on.
    if (qr_main01().value(QStringLiteral("CRS_YN")).toString() == QLatin1String("N")) {
        pattern::Inform(t::crossOnly);
        return;
    }
    // The order is date, first ID, second ID, publisher, book, for example
    // "20240131^A01^B01^P10^G200". The dialog gets no other arguments, so this order must match
    // what it reads.
    ShareKey = cmb_trx_date->currentData().toString() + u'^' + m_id1 + u'^' + m_id2 + u'^' +
               cmb_pub_name->currentData().toString() + u'^' +
               qr_main01().value(QStringLiteral("GOOD_CODE")).toString();
    runEditDialog(this);
}

// Values are read from the dataset's current row, so the loop moves that row and puts it back
// afterwards, keeping the user's place in the grid. A closed dataset gives no rows.
std::vector<TeamSheetRow> TTeamCountsScreen::SheetRows() {
    std::vector<TeamSheetRow> rows;
    pattern::PatternDataset& d = qr_main01();
    if (d.isOpen()) {
        // The rows as the grid shows them, sorted or filtered by the user.
        const int keep = d.currentRow();
        // If three rows 0, 1, 2 are sorted in reverse and row 1 is filtered out, this yields 2, 0,
        // and the sheet gets those two lines in that order.
        for (const int i : grid::RowsAsShown(gridView())) {
            d.setCurrentRow(i);
            // Filled by position, so the order must stay that of TeamSheetRow's fields; swapping
            // AQTY and BQTY would compile and exchange the teams.
            rows.push_back(
                {d.value(QStringLiteral("LOC_CODE")).toString(),
                 d.value(QStringLiteral("BOOK_NAME")).toString(),
                 d.value(QStringLiteral("PUB_NAME")).toString(), d.value(QStringLiteral("PRICE")).toDouble(),
                 d.value(QStringLiteral("AQTY")).toDouble(), d.value(QStringLiteral("BQTY")).toDouble()});
        }
        if (keep >= 0) d.setCurrentRow(keep);
    }
    return rows;
}

// Mode "P" prints; any other value, such as the "V" of the preview button, opens the preview. The
// printer dialog comes first in both modes, and a negative result ends the call before the sheet
// is built.
void TTeamCountsScreen::PrintTeamCounts(const QString& mode) {
    const int printer = prnt_dg(this);
    if (printer < 0) return;
    TeamSheetHead head;
    head.title = m_grade == Grade::Good ? t::sheetGood : t::sheetReturned;
    head.groupName = LoginGrpName;
    head.id1 = m_id1;
    head.id2 = m_id2;
    // The check box means "leave the counts out", hence the negation.
    head.withCounts = !chk_qty->isChecked();
    // Takes the server's time, so the sheet does not depend on the workstation's clock.
    head.printedAt = pattern::ServerNowText();
    std::unique_ptr<BandReport> report = TeamCountSheet(head, SheetRows());
    if (mode == QLatin1String("P")) {
        QPrinter device;
        // If the chosen printer cannot be selected, nothing is printed, rather than falling back
        // to the default device.
        if (!selectPrinterByIndex(device, printer)) return;
        printReport(*report, device);
    } else {
        previewReport(*report, this, t::sheetCaption);
    }
}

// Both screens are registered here because they share this implementation and differ by grade.
DX_REGISTER_SCREEN(TPEP0020F)
DX_REGISTER_SCREEN(TPEP0040F)

} // namespace dx
