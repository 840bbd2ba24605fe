/*
 * Shows one publisher's stock-taking results and starts the two server actions on them. Resolving
 * a publisher loads its dates; a search then asks how many location and copies pairs the longest
 * list needs, selects that many, and leaves m_rebuild set so that UpdateButtonsMember lays the
 * grid out again. Both actions use the same publisher and date checks as the search and take any
 * server answer other than "OK" as a text for the user. The adjustment date passes between the
 * screen and its dialog through the shared ShareKey.
 */
#include "stocktaking/resultsscreen.h"

#include "bases/pattern/keypreview.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patterndataset.h"
#include "bases/pattern/patternservices.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridview.h"
#include "stocktaking/stocktakingtexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace dx {

namespace t = stocktaking::texts;
using pattern::ListColumn;
using stocktaking::Grade;

namespace {
// The number of columns Columns() returns. BuildLocationColumns keeps this many and drops the
// rest, so a column added there without raising this number disappears at the first rebuild.
constexpr int kFixedColumns = 9;
const QString kDay = QStringLiteral("yyyyMMdd");
} // namespace

// ---- the adjustment date ----

TPEP0031F::TPEP0031F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPEP0031F"));
    setWindowTitle(t::adjustDialog);
    // Copied now because ShareKey is overwritten on OK, while the refusal test needs the
    // stock-taking date for as long as the dialog is open. The caller must therefore fill ShareKey
    // before constructing the dialog.
    m_silsaDate = ShareKey;
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("조정일자"), this), 0, 0);
    dtm_date = new QDateEdit(this);
    dtm_date->setObjectName(QStringLiteral("dtm_date"));
    dtm_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm_date->setCalendarPopup(true);
    l->addWidget(dtm_date, 0, 1);
    btn_post = new QPushButton(QStringLiteral("  확인   "), this);
    btn_post->setObjectName(QStringLiteral("btn_post"));
    btn_canc = new QPushButton(QStringLiteral(" 닫기 "), this);
    btn_canc->setObjectName(QStringLiteral("btn_canc"));
    // Auto-default buttons in a QDialog react to Enter by themselves; with that off, the key
    // handler below decides what Enter does.
    btn_post->setAutoDefault(false);
    btn_canc->setAutoDefault(false);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btn_post);
    b->addWidget(btn_canc);
    l->addLayout(b, 1, 0, 1, 2);
    connect(btn_post, &QPushButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QPushButton::clicked, this, &QDialog::reject);
    // The keys go through click(), so they run the same guarded handler as the mouse and do
    // nothing while a button is disabled.
    new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btn_post->click();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            btn_canc->click();
            return true;
        }
        return false;
    });
}

// Starts on the stock-taking date itself, the earliest one btn_postClick accepts. The return value
// tells OK from cancel; the chosen date comes back in ShareKey.
int TPEP0031F::prg_run() {
    dtm_date->setDate(QDate::fromString(m_silsaDate, kDay));
    return exec();
}

void TPEP0031F::btn_postClick() {
    // Enter can arrive while the editor still has the focus, so the typed text is turned into a
    // date first; otherwise the previous date could be read.
    dtm_date->interpretText();
    const QString chosen = dtm_date->date().toString(kDay);
    // With a stock-taking date of 20240310, 20240309 is refused and the dialog stays open, while
    // 20240310 itself passes.
    const QString refusal = stocktaking::AdjustDateRefusal(m_silsaDate, chosen);
    if (!refusal.isEmpty()) {
        pattern::Inform(refusal);
        dtm_date->setFocus();
        return;
    }
    ShareKey = chosen;
    accept();
}

// ---- the results ----

TResultsScreen::TResultsScreen(Grade grade, QWidget* parent) : TListScreen(parent), m_grade(grade) {
    // The grade sets the object name and title here; everything else that differs between the two
    // screens goes through m_grade.
    const bool good = grade == Grade::Good;
    setObjectName(good ? QStringLiteral("PEP0030F") : QStringLiteral("PEP0050F"));
    setWindowTitle(good ? t::resultsGood : t::resultsReturned);
    options.gridNeedsSearch = true;
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_print, btn_all})
        b->hide();
    // "전산재고" and "재고조정" carry no right of their own: the server checks the screen's.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        // The place of btn_close is looked up for each button, so the second one lands between the
        // first and the close button.
        if (auto* bar = qobject_cast<QBoxLayout*>(ToolBar1->layout()))
            bar->insertWidget(bar->indexOf(btn_close), b);
        return b;
    };
    btn_stqty = button("btn_stqty", QStringLiteral("전산재고"));
    btn_ctrl = button("btn_ctrl", QStringLiteral("재고조정"));
    connect(btn_stqty, &QToolButton::clicked, this, Guard([this] { btn_stqtyClick(); }));
    connect(btn_ctrl, &QToolButton::clicked, this, Guard([this] { btn_ctrlClick(); }));

    cmb_trx_date = new QComboBox(pnl_view);
    cmb_trx_date->setObjectName(QStringLiteral("cmb_trx_date"));
    cmb_trx_date->setMinimumWidth(110);
    cmb_loc = new QComboBox(pnl_view);
    cmb_loc->setObjectName(QStringLiteral("cmb_loc"));
    // The item data, not the caption, goes to the server as the sort code.
    cmb_loc->addItem(QStringLiteral("부수"), QStringLiteral("1"));
    cmb_loc->addItem(QStringLiteral("위치번호"), QStringLiteral("2"));
    edt_qty = new QSpinBox(pnl_view);
    edt_qty->setObjectName(QStringLiteral("edt_qty"));
    edt_qty->setRange(0, 99999999);
    edt_qty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    chk_qty = new QCheckBox(t::difference, pnl_view);
    chk_qty->setObjectName(QStringLiteral("chk_qty"));
    QBoxLayout* c = criteriaLayout();
    // The publisher panel comes first; the date list follows it.
    int at = c->indexOf(pn_pub_name) + 1;
    // Raising the index with each insert keeps the order written here: with the panel at 0, the
    // date label gets 1, the date list 2 and the check box 8.
    c->insertWidget(at++, new QLabel(QStringLiteral("실사일자"), pnl_view));
    c->insertWidget(at++, cmb_trx_date);
    c->insertWidget(at++, new QLabel(QStringLiteral("정렬구분"), pnl_view));
    c->insertWidget(at++, cmb_loc);
    c->insertWidget(at++, new QLabel(QStringLiteral("차이부수"), pnl_view));
    c->insertWidget(at++, edt_qty);
    c->insertWidget(at++, new QLabel(QStringLiteral("이상"), pnl_view));
    c->insertWidget(at++, chk_qty);
    c->addStretch();

    // Whatever resolves the publisher, a pick or a typed name, reloads its dates.
    connect(edt_pub_name, &pattern::LookupField::picked, this, Guard([this] { LoadSessionDates(); }));
    // This signal comes on Enter and when the focus leaves. The name is rechecked first because
    // LoadSessionDates works from the publisher code, not from the typed text.
    connect(edt_pub_name->edit(), &QLineEdit::editingFinished, this, Guard([this] {
                edt_pub_name->recheck();
                LoadSessionDates();
            }));

    // The default way of asking; being a member, it can be replaced. ShareKey is set before the
    // dialog is built, since the constructor copies it.
    askAdjustDate = [](QWidget* owner, const QString& silsaDate) {
        ShareKey = silsaDate;
        TPEP0031F d(owner);
        return d.prg_run() == QDialog::Accepted ? ShareKey : QString();
    };
}

// isHidden() reports an explicit hide, so the answer is also right before the screen is shown,
// when isVisible() would be false for everything.
QWidget* TResultsScreen::FirstCriterion() const {
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(cmb_trx_date) : edt_pub_name->edit();
}

void TResultsScreen::FormShowMember() {
    // No pairs are known yet, so this pass just hides the key columns and sets the sum footers
    // before the first search.
    BuildLocationColumns();
    // A publisher user's publisher is fixed: its dates are there from the start.
    if (!v_pub_code().isEmpty()) Guarded([this] { LoadSessionDates(); });
}

// The list is emptied first so that no date of the former publisher can stay selected. An erased
// name also drops the code behind it, and checkChoice then refuses. Dates come newest first, so
// index 0 preselects the latest one.
void TResultsScreen::LoadSessionDates() {
    cmb_trx_date->clear();
    if (v_pub_code().isEmpty() || edt_pub_name->text().trimmed().isEmpty()) {
        edt_pub_name->setCodeAndText({}, {});
        return;
    }
    for (const stocktaking::Choice& ch : stocktaking::SessionDates(v_pub_code()))
        cmb_trx_date->addItem(ch.text, ch.value);
    // Lets the drop-down show its dates without scrolling; an empty list still asks for one line.
    cmb_trx_date->setMaxVisibleItems(qMax(1, cmb_trx_date->count()));
    cmb_trx_date->setCurrentIndex(cmb_trx_date->count() > 0 ? 0 : -1);
}

// Shared by the search and both actions, so none of them reaches the server with an empty
// publisher or date. The publisher is tested first because the dates depend on it.
bool TResultsScreen::checkChoice() {
    if (v_pub_code().isEmpty()) {
        pattern::Inform(t::choosePublisherSearch);
        FocusInto(edt_pub_name->edit());
        return false;
    }
    if (cmb_trx_date->currentIndex() < 0) {
        pattern::Inform(t::chooseDateSearch);
        FocusInto(cmb_trx_date);
        return false;
    }
    return true;
}

bool TResultsScreen::BeforeSearch() {
    // A search can start while a number is still being typed; this takes the typed text over
    // before value() is read.
    edt_qty->interpretText();
    if (!checkChoice()) return false;
    // A ticked box with 0 would filter nothing, because ResultsSql turns 0 into "no threshold".
    if (chk_qty->isChecked() && edt_qty->value() <= 0) {
        pattern::Inform(t::enterDifference);
        FocusInto(edt_qty);
        return false;
    }
    return true;
}

void TResultsScreen::BuildSearch(mw::SqlRequest& sql) {
    const QString date = cmb_trx_date->currentData().toString();
    // Runs a query of its own, since the select list cannot be written before the number of pairs
    // is known. It ignores the difference threshold, so a filtered result may leave the last pairs
    // empty.
    m_pairs = stocktaking::PairsNeeded(m_grade, date, v_pub_code());
    sql = stocktaking::ResultsPivotSql(m_grade, date, v_pub_code(), cmb_loc->currentData().toString(),
                                       chk_qty->isChecked() ? edt_qty->value() : 0, m_pairs);
    // The grid is left alone while the request is still being built; UpdateButtonsMember picks the
    // flag up.
    m_rebuild = true;
}

QList<ListColumn> TResultsScreen::Columns() const {
    using pattern::MakeListColumn;
    const QString qty = QStringLiteral(",0.;-,0.");
    QList<ListColumn> cols = {MakeListColumn("PUB_CODE", u"코드", 60),
                              MakeListColumn("GOOD_CODE", u"상품코드", 100),
                              MakeListColumn("BAR_CODE", u"바코드", 120, Qt::AlignHCenter),
                              MakeListColumn("BOOK_NAME", u"도서명", 240),
                              MakeListColumn("PUB_NAME", u"출판사", 110),
                              MakeListColumn("PRICE", u"정가", 75, Qt::AlignRight, qty),
                              MakeListColumn("ST_QTY", u"전산부수", 70, Qt::AlignRight, qty),
                              MakeListColumn("SL_QTY", u"실사부수", 70, Qt::AlignRight, qty),
                              MakeListColumn("SB_QTY", u"차이부수", 70, Qt::AlignRight, qty)};
    // The positions used here and in the loop below follow the list above, so inserting a column
    // means adjusting them. The three quantities lose their count because BuildLocationColumns
    // gives them sums.
    cols[2].footerCount = QStringLiteral("[ ,0 ] 건");
    for (int i : {6, 7, 8})
        cols[i].footerCount.clear();
    return cols;
}

void TResultsScreen::BuildLocationColumns() {
    grid::GridView* v = gridView();
    QList<grid::GridColumn> cols;
    // Pairs of the previous search fall away here: after 9 + 3 pairs = 15 columns, a search
    // needing one pair gives 9 + 2 = 11.
    for (int i = 0; i < qMin(kFixedColumns, v->columnCount()); ++i)
        cols << v->column(i);
    // The hidden keys and the sums of the three quantities.
    for (grid::GridColumn& c : cols) {
        if (c.fieldName == u"PUB_CODE" || c.fieldName == u"GOOD_CODE") c.visible = false;
        if (c.fieldName == u"ST_QTY" || c.fieldName == u"SL_QTY" || c.fieldName == u"SB_QTY")
            c.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
    }
    for (int n = 1; n <= m_pairs; ++n) {
        grid::GridColumn loc;
        // Must equal the column alias ResultsPivotSql builds from the same prefix and number, or
        // the grid column has no matching field.
        loc.fieldName = t::locationPrefix + QString::number(n);
        loc.caption = loc.fieldName;
        loc.width = 80;
        loc.alignment = Qt::AlignCenter;
        loc.headerAlignment = Qt::AlignCenter;
        loc.sorting = false;
        loc.focusing = false;
        grid::GridColumn qty;
        qty.fieldName = t::copiesPrefix + QString::number(n);
        qty.caption = qty.fieldName;
        qty.width = 70;
        qty.alignment = Qt::AlignRight | Qt::AlignVCenter;
        qty.headerAlignment = Qt::AlignCenter;
        qty.displayFormat = QStringLiteral("#,##0");
        qty.footerAlignment = Qt::AlignRight | Qt::AlignVCenter;
        qty.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
        qty.sorting = false;
        qty.focusing = false;
        cols << loc << qty;
    }
    // Holds back repainting while the whole column set is exchanged.
    v->setUpdatesEnabled(false);
    v->setColumns(cols);
    v->setUpdatesEnabled(true);
}

void TResultsScreen::UpdateButtonsMember() {
    // The flag is cleared before the rebuild, so a call arriving during it does not start another,
    // and later button updates leave the columns alone.
    if (m_rebuild) {
        m_rebuild = false;
        BuildLocationColumns();
    }
    // Both stay enabled whatever is chosen; the click handlers check the choice themselves.
    btn_stqty->setEnabled(true);
    btn_ctrl->setEnabled(true);
}

bool TResultsScreen::MemberKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_F9:
        return browsing();
    default:
        return false;
    }
}

// Confirms, has the server record the system stock and then searches again, so that the grid shows
// the new figures.
void TResultsScreen::btn_stqtyClick() {
    if (!checkChoice()) return;
    if (!pattern::Ask(t::askSystemStock.arg(edt_pub_name->text(), cmb_trx_date->currentText()))) return;
    QString answer;
    bool ran = false;
    {
        // The inner block ends the popup before a message or the new search appears. The flag
        // keeps a failed call apart from a server answer: without it, the empty text would be
        // shown as a refusal.
        const WorkingPopup working = pattern::ServicesWorking();
        ran = Guarded([&] {
            answer = stocktaking::RecordSystemStock(cmb_trx_date->currentData().toString(), v_pub_code());
        });
    }
    if (!ran) return;
    if (answer != QLatin1String("OK")) {
        pattern::Inform(answer);
        return;
    }
    btn_openClick();
}

void TResultsScreen::btn_ctrlClick() {
    if (!checkChoice()) return;
    // Taken once, so the count check, the dialog, the booking and the read-back all use the same
    // date.
    const QString date = cmb_trx_date->currentData().toString();
    if (!pattern::Ask(t::askAdjust.arg(edt_pub_name->text(), cmb_trx_date->currentText()))) return;
    // With nothing counted, every recorded quantity counts as missing in the arithmetic of
    // ReadBookedAdjustment, hence a second question.
    if (!stocktaking::HasCounts(m_grade, date, v_pub_code()) && !pattern::Ask(t::askNoCounts)) return;
    const QString adjDate = askAdjustDate(this, date);
    if (adjDate.isEmpty()) return;
    QString answer;
    bool ran = false;
    {
        const WorkingPopup working = pattern::ServicesWorking();
        ran = Guarded([&] {
            answer = stocktaking::CompleteAdjustment(m_grade, date, v_pub_code(), adjDate, LoginUserId,
                                                     LoginGrpCode);
        });
    }
    if (!ran) return;
    if (answer != QLatin1String("OK")) {
        pattern::Inform(answer);
        return;
    }
    // The grid shows the stock as recorded; the user reads it when the booking went by other figures.
    stocktaking::BookedAdjustment booked;
    // The booking is already done here, so a failed read falls back to the plain success message
    // instead of looking like a failed adjustment.
    const bool read = Guarded([&] { booked = stocktaking::ReadBookedAdjustment(m_grade, date, v_pub_code()); });
    pattern::Inform(read && !booked.asShown ? t::adjustedOnStockNow.arg(FormatFloat(QStringLiteral(",0.;-,0."), booked.lines),
                                                                       FormatFloat(QStringLiteral(",0.;-,0."), booked.qty))
                                            : t::adjusted);
}

// The two concrete screens are registered; their base needs a grade and is not.
DX_REGISTER_SCREEN(TPEP0030F)
DX_REGISTER_SCREEN(TPEP0050F)

} // namespace dx
