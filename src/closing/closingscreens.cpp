/*
 * Puts windows over the closing procedures of dx::closings. A search runs through BuildSearch,
 * which turns the criteria into one SqlRequest, and the procedures answer a text in which "OK"
 * stands for success and anything else is shown to the user. The data closing writes to the
 * database as soon as a status cell changes, while the opening balances gather in the dataset
 * until the save button is clicked. The stock and ledger closings are one class split by a flag.
 * The publisher's panel may be hidden by the user's rights, so each screen works out for itself
 * where the focus starts.
 */
#include "closing/closingscreens.h"

#include "bases/pattern/patternservices.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/calendarmonth.h"
#include "platform/grid/gridview.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace ct = closings::texts;

namespace {

QDate serverToday() {
    return ServerDay();
}

} // namespace

// ---- data closing -----------------------------------------------------------------------------

TPMP0010F::TPMP0010F(QWidget* parent) : TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PMP0010F"));
    setWindowTitle(ct::dataCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = ct::choosePublisherBang;
    options.workingPopup = false;

    // The server's month.
    frame.criteriaInRow = true;
    dtm_fdate = AddMonth(ct::monthLabel, "dtm_fdate");
    criteriaLayout()->addStretch();
    // InquiryColumns copies qr_mon into the status column, so the codes have to be here before the
    // columns are asked for. Without a connection the list stays empty.
    if (DMF && DMF->Request1.isConnected()) {
        Guarded([&] { qr_mon = closings::StatusCodes(); });
    }
    // The answer says whether the value was taken: columns other than STATUS_CODE are refused, and
    // for STATUS_CODE a failed database write comes back as false.
    SetCellWriter([this](int row, const QString& field, const QVariant& value) {
        if (field.compare(QStringLiteral("STATUS_CODE"), Qt::CaseInsensitive) != 0) return false;
        return StatusChanged(row, value.toString());
    });
}

void TPMP0010F::ScreenShow() {
    // Only the search and the close are offered; F7 still exports.
    btn_excel->setVisible(false);
    // Among the staff only supervisors choose a publisher; the others cannot search.
    if (LoginDistYn == u"Y" && LoginSupYn != u"Y") pn_pub_name->setVisible(false);
}

// isHidden() is true for a panel hidden on purpose, as ScreenShow does; isVisible() would also be
// false for a panel whose window is not shown yet.
QWidget* TPMP0010F::FirstCriterion() const {
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(dtm_fdate) : edt_pub_name->edit();
}

// A plain F7 answers true even when the export cannot run at the moment, so the key counts as
// handled either way. With Shift, Ctrl or Alt it answers false.
bool TPMP0010F::ScreenKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_F7 || event->modifiers() != Qt::NoModifier) return false;
    if (browsing() && btn_excel->isEnabled()) btn_excelFrameClick();
    return true;
}

void TPMP0010F::BuildSearch(mw::SqlRequest& sql) {
    sql = closings::DataClosingSql(v_pub_code(), dtm_fdate->text());
}

QList<inquiry::InquiryColumn> TPMP0010F::InquiryColumns() const {
    using inquiry::Col;
    QList<inquiry::InquiryColumn> c;
    // Keeps the cell focus out of a column, which leaves STATUS_CODE as the one cell of a row that
    // can be entered.
    auto fixed = [](inquiry::InquiryColumn col) {
        col.column.focusing = false;
        return col;
    };
    inquiry::InquiryColumn period = Col("PERIOD_NAME", u"년월", 90).centre().mask(QStringLiteral("9999-99"));
    c << fixed(period);
    inquiry::InquiryColumn status = Col("STATUS_CODE", u"데이타처리", 120).centre();
    status.column.editor = grid::EditorKind::List;
    status.column.listItems = qr_mon;
    status.column.editing = true;
    // The style is captured by value because the column keeps the function after this call has
    // returned. A status other than closedStatus gets nullopt and so no style of its own.
    const grid::CellStyle closed = gridStyles().cx_close;
    status.column.valueStyle = [closed](const QVariant& v) -> std::optional<grid::CellStyle> {
        if (v.toString() != closings::closedStatus) return std::nullopt;
        return closed;
    };
    c << status;
    c << fixed(Col("MOD_DATE", u"처리일자", 150).centre());
    c << fixed(Col("MOD_NAME", u"처리사원", 120));
    return c;
}

// The database is written first and the dataset second, so a failed write leaves the row as it
// was. Once the status is stored the answer stays true even if finishing the month fails: the user
// reads the message while "N" remains in the row.
bool TPMP0010F::StatusChanged(int row, const QString& status) {
    PatternDataset& d = qr_main01();
    if (row < 0 || row >= d.recordCount()) return false;
    // value() and setValue() work on the current row, so the edited row must be current before its
    // period and publisher are read.
    d.setCurrentRow(row);
    const QString period = d.value(QStringLiteral("PERIOD_NAME")).toString();
    // The month row's own publisher: the one it was listed for.
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    try {
        closings::SaveMonthStatus(period, pub, status);
    } catch (const std::exception& e) {
        SaveErrYn = QStringLiteral("Y");
        Inform(ct::saveError + FailureText(e) + u')');
        return false;
    }
    // The row is updated in memory instead of being searched again, so the editor and the time
    // show at once and the list keeps its place.
    d.edit();
    d.setValue(QStringLiteral("STATUS_CODE"), status);
    d.setValue(QStringLiteral("MOD_NAME"), LoginUserName.left(20));
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    d.setValue(QStringLiteral("MOD_DATE"), DMF->GetServerDate());
    d.post();
    if (status != closings::closedStatus) return true;
    // No question: choosing "N" closes the month at once.
    QString answer;
    {
        // The block ends the popup's life before the answer is shown. An exception becomes the
        // answer itself and is reported like a refusal by the procedure.
        const WorkingPopup working = ServicesWorking();
        try {
            answer = closings::FinishMonth(period, pub);
        } catch (const std::exception& e) {
            answer = FailureText(e);
        }
    }
    if (answer != u"OK") Inform(answer);
    return true;
}

// ---- stock and ledger closing -----------------------------------------------------------------

TMonthCloseScreen::TMonthCloseScreen(bool stock, QWidget* parent) : TListScreen(parent), m_stock(stock) {
    setWindowTitle(stock ? ct::stockCaption : ct::ledgerCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = ct::choosePublisher;
    options.hideCriteriaForPublisherUser = true;

    dtm_fdate = new TCalendarMonth(pnl_view);
    dtm_fdate->setObjectName(QStringLiteral("dtm_fdate"));
    // Proposes the month before the server's date, not the workstation's: on 15 January 2024 that
    // is "202312".
    dtm_fdate->setText(closings::PreviousMonth(serverToday()));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(ct::monthLabel, pnl_view));
    c->addWidget(dtm_fdate);
    // The ledger closing has no warehouse class, so cmb_loc_gu stays null there and may only be
    // used when m_stock is true.
    if (stock) {
        cmb_loc_gu = new QComboBox(pnl_view);
        cmb_loc_gu->setObjectName(QStringLiteral("cmb_loc_gu"));
        if (DMF && DMF->Request1.isConnected()) {
            // All codes come back as a single text, with a tab, chr(9), between code and name and
            // a line feed, chr(10), between the entries.
            mw::SqlRequest codes(QStringLiteral("SELECT string_agg(LOOKUP_CODE || chr(9) || LOOKUP_NAME, chr(10) ORDER BY LOOKUP_CODE)"
                                                " FROM DX_LOOKUPS WHERE TYPE_CODE = 'IN_GB' AND USE_YN = 'Y'"));
            // A line of "A", tab, "Main" becomes an item that shows Main and carries A as its
            // data. An empty answer adds no item.
            for (const QString& line : PatternServices().getSqlValue(codes).split(u'\n', Qt::SkipEmptyParts))
                cmb_loc_gu->addItem(line.section(u'\t', 1), line.section(u'\t', 0, 0));
        }
        // With no items the index is -1, currentData() is invalid and the search passes an empty
        // warehouse class.
        cmb_loc_gu->setCurrentIndex(cmb_loc_gu->count() > 0 ? 0 : -1);
        c->addWidget(new QLabel(ct::locLabel, pnl_view));
        c->addWidget(cmb_loc_gu);
    }
    c->addStretch();

    btn_bach = new QToolButton(ToolBar1);
    btn_bach->setObjectName(QStringLiteral("btn_bach"));
    btn_bach->setText(ct::btnClose);
    btn_bach->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn_bach->setFocusPolicy(Qt::NoFocus);
    // The cast relies on ToolBar1 being laid out by a QBoxLayout. The button goes in front of
    // btn_close; if that were not in the layout, indexOf would give -1 and insertWidget would
    // append at the end.
    auto* bar = static_cast<QBoxLayout*>(ToolBar1->layout());
    bar->insertWidget(bar->indexOf(btn_close), btn_bach);
    // btn_bachClick catches nothing itself, so an exception from a closing procedure travels up to
    // this Guarded call.
    connect(btn_bach, &QToolButton::clicked, this, [this] { Guarded([this] { btn_bachClick(); }); });
}

void TMonthCloseScreen::FormShowMember() {
    for (QToolButton* b : {btn_ins, btn_edit, btn_del})
        b->setVisible(false);
}

void TMonthCloseScreen::BuildSearch(mw::SqlRequest& sql) {
    // Only the stock branch reads cmb_loc_gu, which is null in the ledger closing.
    sql = m_stock ? closings::StockSql(v_pub_code(), dtm_fdate->text(), cmb_loc_gu->currentData().toString())
                  : closings::LedgerSql(v_pub_code(), dtm_fdate->text());
}

QList<ListColumn> TMonthCloseScreen::Columns() const {
    return m_stock ? closings::StockColumns() : closings::LedgerColumns();
}

QWidget* TMonthCloseScreen::FirstCriterion() const {
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(dtm_fdate) : edt_pub_name->edit();
}

// The month and the publisher as they stand; the closing refuses an empty publisher itself.
void TMonthCloseScreen::btn_bachClick() {
    if (!Ask(ct::askClose(dtm_fdate->text()))) return;
    QString msg;
    {
        const WorkingPopup working = ServicesWorking();
        msg = m_stock ? closings::CloseStock(dtm_fdate->text(), v_pub_code())
                      : closings::CloseLedger(dtm_fdate->text(), v_pub_code());
    }
    if (msg != u"OK") {
        Inform(msg);
        return;
    }
    Inform(ct::closed);
    // Searches again so that the list shows the month as just closed; after a refusal the list is
    // left alone.
    btn_open->click();
}

// The flag, the object name and what TMonthCloseScreen derives from the flag are all that
// separates the two closings.
TPMP0020F::TPMP0020F(QWidget* parent) : TMonthCloseScreen(true, parent) {
    setObjectName(QStringLiteral("PMP0020F"));
}
TPMP0030F::TPMP0030F(QWidget* parent) : TMonthCloseScreen(false, parent) {
    setObjectName(QStringLiteral("PMP0030F"));
}

// ---- opening balances --------------------------------------------------------------------------

TPMP0040F::TPMP0040F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PMP0040F"));
    setWindowTitle(ct::openingCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = ct::choosePublisher;
    options.hideCriteriaForPublisherUser = true;
    options.escapeKey = false;

    dtm_fdate = new QDateEdit(pnl_view);
    dtm_fdate->setObjectName(QStringLiteral("dtm_fdate"));
    dtm_fdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm_fdate->setEnabled(false);
    // Today's date shows until OpeningMonth or BuildSearch puts the publisher's opening date in
    // its place.
    dtm_fdate->setDate(QDate::currentDate());
    edt_cust_Name = new QLineEdit(pnl_view);
    edt_cust_Name->setObjectName(QStringLiteral("edt_cust_Name"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(ct::dateLabel, pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(ct::partnerLabel, pnl_view));
    c->addWidget(edt_cust_Name);
    c->addStretch();

    // Every resolution of the publisher, a typed name included, sets the opening date.
    connect(edt_pub_name, &LookupField::picked, this, [this] { OpeningMonth(); });
    // A typed balance goes into the dataset only; the database sees it when btn_postClick saves.
    // An emptied cell is stored as 0, the amount that makes the save delete the partner's row.
    SetCellWriter([this](int row, const QString& field, const QVariant& value) {
        if (field.compare(QStringLiteral("JANGO"), Qt::CaseInsensitive) != 0) return false;
        qr_main01().setCurrentRow(row);
        qr_main01().edit();
        qr_main01().setValue(QStringLiteral("JANGO"), value.isNull() ? QVariant(0) : value);
        qr_main01().post();
        return true;
    });
}

void TPMP0040F::FormShowMember() {
    grid::GridView* v = gridView();
    v->setEditingAllowed(true);
    // The balance of the row being edited, and its open editor, in the edit style.
    if (const int i = v->columnIndex(QStringLiteral("JANGO")); i >= 0) {
        // The column is read into a copy, so the style takes effect only through setColumn.
        grid::GridColumn c = v->column(i);
        c.editorStyle = gridStyles().cx_edit;
        v->setColumn(i, c);
    }
    v->setCellStyle([v](int, int column, bool focusedRow) -> const grid::CellStyle* {
        return focusedRow && v->column(column).editing ? &gridStyles().cx_edit : nullptr;
    });
    for (QToolButton* b : {btn_ins, btn_edit, btn_del})
        b->setVisible(false);
    btn_post->setVisible(true);
    // Users other than the staff do not pick a publisher, so the date and the first search are
    // started here instead of by the picked signal.
    if (LoginDistYn != u"Y") OpeningMonth();
}

void TPMP0040F::UpdateButtonsMember() {
    btn_post->setEnabled(browsing() && qr_main01().isOpen() && qr_main01().recordCount() > 0);
}

QWidget* TPMP0040F::FirstCriterion() const {
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(edt_cust_Name) : edt_pub_name->edit();
}

// While browsing, Escape returns to the partner's name. During an edit it answers false and the
// key is not taken here.
bool TPMP0040F::MemberKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && browsing()) {
        FocusInto(edt_cust_Name);
        return true;
    }
    return false;
}

// m_openedFor is set before btn_open is clicked, so the BuildSearch that follows finds the
// publisher already dealt with and does not fetch the date again.
void TPMP0040F::OpeningMonth() {
    if (v_pub_code().isEmpty()) return;
    m_openedFor = v_pub_code();
    dtm_fdate->setDate(closings::OpeningDate(v_pub_code(), AppSettings().openingStartDate));
    btn_open->click();
}

void TPMP0040F::BuildSearch(mw::SqlRequest& sql) {
    // A publisher resolved from a typed name (not picked) gets its opening date here.
    if (v_pub_code() != m_openedFor && !v_pub_code().isEmpty()) {
        m_openedFor = v_pub_code();
        dtm_fdate->setDate(closings::OpeningDate(v_pub_code(), AppSettings().openingStartDate));
    }
    // The save takes its month from this text, so the balances go to the month that was listed. An
    // opening date of 2024-02-29 gives "20240229", and left(6) gives "202402".
    x_trx_date = dtm_fdate->date().toString(QStringLiteral("yyyyMMdd"));
    sql = closings::OpeningSql(v_pub_code(), x_trx_date.left(6), edt_cust_Name->text());
}

QList<ListColumn> TPMP0040F::Columns() const {
    return closings::OpeningColumns();
}

void TPMP0040F::btn_postClick() {
    PatternDataset& d = qr_main01();
    if (!d.isOpen() || d.recordCount() == 0) {
        Inform(ct::nothingToSave);
        return;
    }
    QList<closings::Balance> balances;
    // Reading goes through the current row, so the loop moves it over the whole list, and the
    // user's row is put back afterwards. Every listed partner is collected, changed or not.
    const int keep = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        balances.append({d.value(QStringLiteral("CUST_CODE")).toString(), d.value(QStringLiteral("JANGO")).toDouble()});
    }
    d.setCurrentRow(keep);
    QString msg;
    {
        WorkingPopup working = ServicesWorking();
        try {
            msg = closings::SaveOpeningBalances(v_pub_code(), x_trx_date.left(6), balances);
        } catch (const std::exception& e) {
            // The catch runs inside the popup's block, so the popup has to be closed by hand
            // before the message appears.
            working.close();
            SaveErrYn = QStringLiteral("Y");
            Inform(ct::saveFailed + u'\n' + FailureText(e));
            return;
        }
    }
    // The balances are already stored here; a text other than "OK" comes from the closing of the
    // next month.
    Inform(msg == u"OK" ? ct::saved : msg);
}

DX_REGISTER_SCREEN(TPMP0010F)
DX_REGISTER_SCREEN(TPMP0020F)
DX_REGISTER_SCREEN(TPMP0030F)
DX_REGISTER_SCREEN(TPMP0040F)

} // namespace dx
