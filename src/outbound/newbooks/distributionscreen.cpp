/*
 * Runs the new-book distribution screen as two linked lists. A search fills the upper list with
 * books; moving its row starts Timer1, whose LoadLines searches the lower list for the focused
 * book. Edits in the lower list go through WriteCell into its dataset, and btn_saveClick hands the
 * rows to SavePlan. m_lowerFocused records which list has the focus and steers the buttons and
 * keys. The dialogs pass their results back in the shared ShareKey, so it is read right after they
 * close.
 */
#include "outbound/newbooks/distributionscreen.h"

#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "outbound/gridfooters.h"
#include "outbound/newbooks/distributionbookdialog.h"
#include "outbound/newbooks/newbooks.h"
#include "outbound/newbooks/postingdatedialog.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace nt = newbook::texts;

// ---- the lower grid --------------------------------------------------------------------------

TPBP0190Lines::TPBP0190Lines(TPBP0190F* owner) : TListScreen(owner), m_owner(owner) {
    setObjectName(QStringLiteral("lines"));
    // The screen keeps a plain pointer to this list and goes on using it, so closing must not
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The publisher comes from the upper row through m_owner, and the screen's own buttons and
    // check boxes serve this list, hence no criterion, toolbar or criteria panel here.
    options.publisherCriterion = false;
    options.workingPopup = false;
    options.manualLink = false;
    ToolBar1->hide();
    pnl_view->hide();
    SetCellWriter([this](int row, const QString& field, const QVariant& value) { return WriteCell(row, field, value); });
}

void TPBP0190Lines::BuildSearch(mw::SqlRequest& sql) {
    // Takes the upper row and both check boxes as they stand at the moment of the search.
    // LoadLines makes sure beforehand that a book is focused.
    sql = newbook::PartnersSql(m_owner->bookPub(), m_owner->bookDate(), m_owner->bookCode(),
                               m_owner->chk_qty->isChecked(), m_owner->chk_conf->isChecked());
}

QList<ListColumn> TPBP0190Lines::Columns() const {
    QList<ListColumn> c;
    c << pattern::MakeListColumn("CUST_CODE", u"코드", 75, Qt::AlignHCenter) << pattern::MakeListColumn("CUST_NAME", u"거래처명", 200)
      << pattern::MakeListColumn("QTY", u"부수", 60, Qt::AlignRight) << pattern::MakeListColumn("OUT_RATE", u"출고율", 60, Qt::AlignRight)
      << pattern::MakeListColumn("CONF_YN", u"매출반영", 60, Qt::AlignHCenter);
    // The indexes follow the order of the list above: 2 is QTY and 3 is OUT_RATE, the two columns
    // open to editing. Moving a column means changing them too.
    c[2].displayFormat = QStringLiteral(",#.;-,#.");
    c[2].editing = true;
    c[3].displayFormat = QStringLiteral(",#.##.;-,0.##.");
    c[3].editing = true;
    return c;
}

void TPBP0190Lines::FormShowMember() {
    grid::GridView* v = gridView();
    v->setEditingAllowed(true);
    v->horizontalHeader()->setSectionsMovable(false);
    outbound::ShowFooters(v, QStringLiteral("CUST_CODE"), QStringLiteral("[ ,0 ]건"), {QStringLiteral("QTY")});
    // The copies and the rate of the row being edited, and their open editors, in the edit style.
    for (const char* f : {"QTY", "OUT_RATE"}) {
        const int i = v->columnIndex(QString::fromLatin1(f));
        if (i < 0) continue;
        grid::GridColumn c = v->column(i);
        c.editorStyle = gridStyles().cx_edit;
        v->setColumn(i, c);
    }
    // Marks the editable cells of the focused row, unless the row is posted. With CONF_YN "N" its
    // QTY and OUT_RATE get the edit style; with "Y" the function returns null for them, matching
    // WriteCell, which refuses such a row. The place of CONF_YN is looked up on each call rather
    // than kept.
    v->setCellStyle([v](int row, int column, bool focusedRow) -> const grid::CellStyle* {
        if (!focusedRow || !v->column(column).editing) return nullptr;
        const int posted = v->logicalOf(v->columnIndex(QStringLiteral("CONF_YN")));
        const QAbstractItemModel* m = v->sourceModel();
        if (posted >= 0 && m && m->index(row, posted).data(RawValueRole).toString() == u"Y") return nullptr;
        return &gridStyles().cx_edit;
    });
}

// Puts one edited cell into the dataset and returns false when the write is refused. The dataset's
// current row is moved to the edited one first, because value and setValue work on the current
// row.
bool TPBP0190Lines::WriteCell(int row, const QString& field, const QVariant& value) {
    PatternDataset& d = qr_main01();
    if (row < 0 || row >= d.recordCount()) return false;
    d.setCurrentRow(row);
    // Posted rows are the record of their slips.
    if (d.value(QStringLiteral("CONF_YN")).toString() == u"Y") return false;
    d.edit();
    // A cleared cell is stored as 0, so it differs from an old value of 5 and is saved as a
    // change.
    d.setValue(field, value.isNull() ? QVariant(0) : value);
    // Copies entered on a row without a rate bring in the partner's rate for this book. Typing 10
    // at rate 0 looks the rate up; typing 10 at rate 60 keeps 60, and a quantity of 0 looks
    // nothing up.
    if (field.compare(QStringLiteral("QTY"), Qt::CaseInsensitive) == 0 && value.toDouble() > 0 &&
        d.value(QStringLiteral("OUT_RATE")).toDouble() == 0 && DMF)
        d.setValue(QStringLiteral("OUT_RATE"),
                   DMF->GetOutRate(d.value(QStringLiteral("PUB_CODE")).toString(),
                                   d.value(QStringLiteral("CUST_CODE")).toString(),
                                   d.value(QStringLiteral("GOOD_CODE")).toString()));
    d.post();
    return true;
}

// ---- the screen -------------------------------------------------------------------------------

TPBP0190F::TPBP0190F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PBP0190F"));
    setWindowTitle(nt::caption);
    options.gridNeedsSearch = true;
    options.escapeKey = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = nt::choosePublisher;
    for (QToolButton* b : {btn_edit, btn_post, btn_cancel, btn_excel, btn_print, btn_all}) b->hide();
    btn_open->setText(QStringLiteral("  열기  "));
    btn_open->setToolTip(QStringLiteral("Ctrl+Enter"));
    SetTag(btn_open, 4);
    SetTag(btn_del, 0);
    // The insert and the delete of a book's plan are the screen's own.
    btn_ins->disconnect(this);
    btn_del->disconnect(this);
    // These must follow the disconnects above, which drop every connection from the two buttons to
    // this screen and would drop these as well.
    connect(btn_ins, &QToolButton::clicked, this, Guard([this] { btn_insertClick(); }));
    connect(btn_del, &QToolButton::clicked, this, Guard([this] { btn_deleteClick(); }));

    btn_sale = new QToolButton(ToolBar1);
    btn_sale->setObjectName(QStringLiteral("btn_sale"));
    btn_sale->setText(QStringLiteral("매출등록"));
    btn_sale->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click takes no focus, so m_lowerFocused stays as it was.
    btn_sale->setFocusPolicy(Qt::NoFocus);
    // Placed just before the close button. The cast relies on the toolbar having a box layout.
    static_cast<QBoxLayout*>(ToolBar1->layout())->insertWidget(ToolBar1->layout()->indexOf(btn_close), btn_sale);
    connect(btn_sale, &QToolButton::clicked, this, Guard([this] { btn_saleClick(); }));

    auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(pnl_view);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    edt_fr_date = dateEdit("edt_fr_date");
    edt_to_date = dateEdit("edt_to_date");
    cmb_conf_yn = new QComboBox(pnl_view);
    cmb_conf_yn->setObjectName(QStringLiteral("cmb_conf_yn"));
    // The item data goes to BooksSql, which adds a condition for "Y" and "N" and none for any
    // other value, so "0" lists both.
    cmb_conf_yn->addItem(QStringLiteral("전체"), QStringLiteral("0"));
    cmb_conf_yn->addItem(QStringLiteral("반영"), QStringLiteral("Y"));
    cmb_conf_yn->addItem(QStringLiteral("미반영"), QStringLiteral("N"));
    QBoxLayout* c = criteriaLayout();
    c->insertWidget(0, new QLabel(QStringLiteral("배본일자"), pnl_view));
    c->insertWidget(1, edt_fr_date);
    c->insertWidget(2, new QLabel(QStringLiteral("~"), pnl_view));
    c->insertWidget(3, edt_to_date);
    c->insertWidget(4, new QLabel(QStringLiteral("조회구분"), pnl_view));
    c->insertWidget(5, cmb_conf_yn);
    c->addStretch();

    // The lower grid with its save button and filters, under the upper grid.
    lines = new TPBP0190Lines(this);
    auto* lower = new QWidget(this);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(lines, 1);
    auto* bar = new QHBoxLayout;
    btn_save = new QPushButton(QStringLiteral("저  장"), lower);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    // Saving from the lower grid leaves the focus there, so LoadLines afterwards does not move it
    // to the upper one.
    btn_save->setFocusPolicy(Qt::NoFocus);
    chk_qty = new QCheckBox(nt::withCopies, lower);
    chk_qty->setObjectName(QStringLiteral("chk_qty"));
    chk_conf = new QCheckBox(nt::unpostedOnly, lower);
    chk_conf->setObjectName(QStringLiteral("chk_conf"));
    bar->addWidget(btn_save);
    bar->addWidget(chk_qty);
    bar->addWidget(chk_conf);
    bar->addStretch();
    ll->addLayout(bar);
    static_cast<QBoxLayout*>(layout())->addWidget(lower, 1);
    connect(btn_save, &QPushButton::clicked, this, Guard([this] { btn_saveClick(); }));
    for (QCheckBox* box : {chk_qty, chk_conf})
        connect(box, &QCheckBox::toggled, this, Guard([this] {
                    // Before a search, or with no book focused, there is nothing to reload; the
                    // boxes are read again by the next BuildSearch.
                    if (searched() && !bookCode().isEmpty()) LoadLines();
                }));

    // Gathers quick row moves into one search. The running timer is not restarted: moves at 0, 200
    // and 400 ms give one load at about 500 ms, for the row that is current by then.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, Guard([this] { LoadLines(); }));
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Row changes while the dataset is in another state than Browse do not start a reload.
        if (qr_main01().state() == PatternDataset::State::Browse && !Timer1->isActive()) Timer1->start();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Losing the focus altogether or to another window, such as a dialog of this screen, keeps
        // m_lowerFocused unchanged.
        if (!now || now->window() != window()) return;
        // An open cell editor is a descendant of the grid and counts as the grid itself.
        const bool lower = lines->grid() == now || lines->grid()->isAncestorOf(now);
        // Without a search there are no partners to edit, so the focus is sent to the first date.
        if (lower && !searched()) {
            edt_fr_date->setFocus();
            return;
        }
        // Moves within the upper part need no update, while each move within the lower grid sets
        // the buttons again.
        if (lower == m_lowerFocused && !lower) return;
        m_lowerFocused = lower;
        UpdateButtons();
    });
}

// Like the three accessors below, reads the dataset's current row, so the result changes as soon
// as the row moves or the list is reopened. Callers that reload must copy the values first.
QString TPBP0190F::bookPub() const {
    return qr_main01().isOpen() && qr_main01().currentRow() >= 0 ? qr_main01().value(QStringLiteral("PUB_CODE")).toString()
                                                                  : QString();
}
QString TPBP0190F::bookDate() const {
    return qr_main01().isOpen() && qr_main01().currentRow() >= 0 ? qr_main01().value(QStringLiteral("TRX_DATE")).toString()
                                                                  : QString();
}
QString TPBP0190F::bookCode() const {
    return qr_main01().isOpen() && qr_main01().currentRow() >= 0 ? qr_main01().value(QStringLiteral("GOOD_CODE")).toString()
                                                                  : QString();
}
QVariant TPBP0190F::bookPrice() const {
    // Without a focused row the result is a null variant, which SavePlan would store as price 0.
    return qr_main01().isOpen() && qr_main01().currentRow() >= 0 ? qr_main01().value(QStringLiteral("PRICE")) : QVariant();
}

void TPBP0190F::BuildSearch(mw::SqlRequest& sql) {
    sql = newbook::BooksSql(v_pub_code(), edt_fr_date->date(), edt_to_date->date(), cmb_conf_yn->currentData().toString());
}

QList<ListColumn> TPBP0190F::Columns() const {
    QList<ListColumn> c;
    c << pattern::MakeListColumn("TRX_DATE", u"배본일자", 85, Qt::AlignHCenter) << pattern::MakeListColumn("BAR_CODE", u"바코드", 120, Qt::AlignHCenter)
      << pattern::MakeListColumn("BOOK_NAME", u"도서명", 260) << pattern::MakeListColumn("PRICE", u"정가", 70, Qt::AlignRight)
      << pattern::MakeListColumn("TOT_QTY", u"합계부수", 70, Qt::AlignRight) << pattern::MakeListColumn("ST_QTY", u"재고부수", 70, Qt::AlignRight)
      << pattern::MakeListColumn("CONF_YN", u"매출반영", 60, Qt::AlignHCenter);
    c[0].editMask = QStringLiteral("9999-99-99");
    // 3, 4 and 5 are PRICE, TOT_QTY and ST_QTY in the list above.
    for (int i : {3, 4, 5}) c[i].displayFormat = QStringLiteral(",0.;-,0.");
    return c;
}

QStringList TPBP0190F::KeyFields() const {
    // Relocate builds its key in this order. The publisher is left out because a search covers
    // just one.
    return {QStringLiteral("TRX_DATE"), QStringLiteral("GOOD_CODE")};
}

QWidget* TPBP0190F::FirstCriterion() const {
    return edt_fr_date;
}

void TPBP0190F::FormShowMember() {
    outbound::ShowFooters(gridView(), QStringLiteral("TRX_DATE"), QStringLiteral("[ ,0 ] 건"), {QStringLiteral("TOT_QTY")});
    const QDate today = ServerDay();
    edt_fr_date->setDate(today);
    edt_to_date->setDate(today);
}

// Adjusts the buttons to the focused list. Insert and delete act on the upper list's book, so they
// are off while the lower one has the focus; delete also needs a row. In the upper part outside
// browsing, both are left as they were set before.
void TPBP0190F::UpdateButtonsMember() {
    btn_sale->setEnabled(true);
    btn_save->setEnabled(true);
    if (m_lowerFocused) {
        btn_ins->setEnabled(false);
        btn_del->setEnabled(false);
    } else if (browsing()) {
        btn_ins->setEnabled(true);
        btn_del->setEnabled(qr_main01().isOpen() && qr_main01().recordCount() > 0);
    }
}

bool TPBP0190F::MemberKeyDown(QKeyEvent* event) {
    // The first Escape in the lower grid only goes back to the upper one; returning true reports
    // the key as handled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_lowerFocused) {
        grid()->setFocus();
        return true;
    }
    if (event->key() == Qt::Key_Insert && browsing() && !m_lowerFocused) return KeyButton(btn_ins);
    return false;
}

void TPBP0190F::LoadLines() {
    // A reload still waiting would repeat the search made here.
    Timer1->stop();
    // With no book the old partners must not stay on view, as they would seem to belong to nothing
    // or to another book.
    if (bookCode().isEmpty()) {
        lines->qr_main01().close();
        return;
    }
    // Remembered before OpenList, whose focus change can switch m_lowerFocused.
    const bool wasLower = m_lowerFocused;
    lines->OpenList();
    // The lower list took the focus; the upper one keeps it while the user browses books.
    if (!wasLower) grid()->setFocus();
}

// Goes back to a book after the upper list was reopened. Setting the grid's row can start Timer1
// again, which LoadLines stops before loading at once. If the book is no longer listed, the
// partners of the current row are loaded.
void TPBP0190F::Relocate(const QString& trxDate, const QString& goodCode) {
    if (LocateKey(KeyFields(), trxDate + u'^' + goodCode)) {
        const QModelIndex i = grid()->model()->index(qr_main01().currentRow(), 0);
        grid()->setCurrentIndex(i);
    }
    LoadLines();
}

void TPBP0190F::btn_insertClick() {
    if (v_pub_code().isEmpty()) {
        Inform(nt::choosePublisher);
        return;
    }
    TPBP0191F dialog(this);
    PatternServices().setDefaultStyle(&dialog);
    // Has to be set before prg_run, which reads the publisher from it.
    ShareKey = v_pub_code();
    if (dialog.prg_run() != QDialog::Accepted) return;
    const newbook::NewBook book = newbook::ParseBookKey(ShareKey);
    const QDate today = dialog.planDate();
    const QString msg = newbook::AddBook(DMF->Request1, v_pub_code(), today.toString(QStringLiteral("yyyyMMdd")), book,
                                         LoginUserId);
    // Any text other than "OK" is the procedure's message and is shown as it is.
    if (msg != u"OK") {
        Inform(msg);
        return;
    }
    // The range is moved to the planned day before reopening; otherwise the new book could lie
    // outside it and Relocate would not find it.
    edt_fr_date->setDate(today);
    edt_to_date->setDate(today);
    OpenList();
    Relocate(today.toString(QStringLiteral("yyyyMMdd")), book.goodCode);
}

void TPBP0190F::btn_deleteClick() {
    if (bookCode().isEmpty()) return;
    const newbook::PlanBook book{bookPub(), bookDate(), bookCode(), bookPrice()};
    // Asked of the database and not of the grid, since rows may have been posted after the list
    // was read.
    if (PatternServices().getSqlValue(newbook::PostedCountSql(book)).toInt() > 0) {
        Inform(nt::postedNoDelete);
        return;
    }
    if (!Ask(nt::askDelete)) return;
    // A failed delete ends here and leaves both lists as they are.
    if (!Guarded([&] { PatternServices().execSql(newbook::DeleteBookSql(book)); })) return;
    OpenList();
    LoadLines();
}

void TPBP0190F::btn_saveClick() {
    PatternDataset& d = lines->qr_main01();
    if (!d.isOpen() || d.recordCount() == 0 || bookCode().isEmpty()) {
        Inform(nt::nothingToSave);
        return;
    }
    // Copied now because reopening the list below changes the current row, while Relocate still
    // needs this book.
    const newbook::PlanBook book{bookPub(), bookDate(), bookCode(), bookPrice()};
    QList<newbook::PlanRow> rows;
    for (int i = 0; i < d.recordCount(); ++i) {
        d.setCurrentRow(i);
        // The values fill PlanRow by position. All rows are handed over, and SavePlan drops the
        // unchanged ones.
        rows.append({d.value(QStringLiteral("CUST_CODE")).toString(), d.value(QStringLiteral("QTY")),
                     d.value(QStringLiteral("OUT_RATE")), d.value(QStringLiteral("OLD_QTY")),
                     d.value(QStringLiteral("OLD_RATE")), d.value(QStringLiteral("CONF_YN")).toString()});
    }
    {
        // The inner block ends the popup before the success message; on a failure it is closed by
        // hand, as the message is shown inside the block.
        WorkingPopup working = ServicesWorking();
        try {
            newbook::SavePlan(DMF->Request1, book, rows, LoginUserId);
        } catch (const std::exception& e) {
            working.close();
            ShowMsgBox(nt::saveFailed, 0, FailureText(e));
            return;
        }
    }
    Inform(nt::saved);
    // The reload also fetches new OLD_QTY and OLD_RATE values, against which the next save
    // compares.
    OpenList();
    Relocate(book.trxDate, book.goodCode);
}

void TPBP0190F::btn_saleClick() {
    if (v_pub_code().isEmpty()) {
        Inform(nt::choosePublisher);
        return;
    }
    TPBP0192F dialog(this);
    PatternServices().setDefaultStyle(&dialog);
    if (dialog.prg_run() != QDialog::Accepted) return;
    // ShareKey now holds the posting date; it appears in the question and goes to Post unaltered.
    const QString date = ShareKey;
    if (!Ask(date + nt::askPost)) return;
    QString msg;
    {
        const WorkingPopup working = ServicesWorking();
        // Posts by the dates now in the two date fields, for the whole publisher, and not by the
        // focused book or the combo's filter.
        msg = newbook::Post(DMF->Request1, LoginGrpCode, v_pub_code(), edt_fr_date->date(),
                            edt_to_date->date(), date, LoginUserId);
    }
    if (msg != u"OK") {
        Inform(msg);
        return;
    }
    Inform(nt::posted);
    btn_openClick();
}

DX_REGISTER_SCREEN(TPBP0190F)

} // namespace dx
