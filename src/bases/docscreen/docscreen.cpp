/*
 * Drives one search-and-entry screen over a header list (qr_main01) and the lines of its current
 * row (qr_main02). A number, _mode, steers it: 1000 is the criteria panel, 10 the header list and
 * 20 the line list, and a last digit above 0 is work in progress, so 22 adds a line, 23 edits one,
 * and 14 and 24 delete. Handlers set the mode, run the guards of doclogic.h, change the database,
 * then bring the lists up to date and let SetButtons derive buttons and focus from the mode. A
 * header change reloads the lines through Timer1, and code that needs them at once stops the timer
 * and calls OpenLines itself.
 */
#include "bases/docscreen/docscreen.h"

#include "bases/docscreen/lookupwiring.h"
#include "bases/docscreen/screenparts.h"
#include "bases/docscreen/stockbox.h"
#include "core/screenrights.h"

#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/headerdialog.h"
#include "bases/pattern/keypreview.h"
#include "bases/pattern/listscreen.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/manuallink.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "dialogs/datafind.h"
#include "dialogs/datamulti.h"
#include "dialogs/gridchoicedialog.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/storedproc.h"
#include "platform/modelroles.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::docbase {

using pattern::FindRequest;
using pattern::LookupField;
using namespace parts;

// ---- the look-ups ----------------------------------------------------------------------------

namespace {

DocDialogs realDialogs() {
    DocDialogs d;
    d.find = [](const FindRequest& r) {
        return ShowFindDialog(r.fcId, r.sql, r.returnFields, r.caption, r.mode, r.paramNames, r.paramValues,
                              r.paramCount);
    };
    // The caption and the two column arguments are the same for every multi-pick; only the
    // layout's id and job and the query differ between callers.
    d.multi = [](const MultiPickLayout& layout, const QString& sql, const QString& names, const QString& values,
                 int count) {
        return ShowMultiDialog(layout.fcId, sql, QStringLiteral("도서조회"), QStringLiteral("QTY"), QStringLiteral("Y"),
                               layout.job, names, values, count);
    };
    return d;
}

// The static is built on first use. SetDialogs and ResetDialogs assign into this same object, so a
// reference got earlier from Dialogs() stays valid and sees the new functions.
DocDialogs& dialogsInForce() {
    static DocDialogs d = realDialogs();
    return d;
}

} // namespace

DocDialogs& Dialogs() {
    return dialogsInForce();
}
void SetDialogs(DocDialogs dialogs) {
    dialogsInForce() = std::move(dialogs);
}
void ResetDialogs() {
    dialogsInForce() = realDialogs();
}

// Figures of one book at one price in one warehouse class. No value means there is no data module,
// no book code or no row, which a caller can tell apart from a real stock of zero.
std::optional<StockFigures> ReadStock(const QString& locGu, const QString& pubCode, const QString& goodCode,
                                      double price) {
    if (!DMF || goodCode.isEmpty()) return std::nullopt;
    // qr_temp is shared across the data module, so this call closes whatever result it held. Take
    // what you need from an earlier qr_temp query before calling.
    mw::Query& q = DMF->qr_temp;
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT QTY_A, QTY_RSV, QTY_REM, QTY_B, QTY_D FROM "
                            "PKG_CURR_STOCK.FUN_CURR_STOCK(:LOC_GU, :PUB_CODE, :GOOD_CODE, :PRICE)"));
    q.addParam(QStringLiteral("LOC_GU"), locGu);
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.addParam(QStringLiteral("GOOD_CODE"), goodCode);
    q.addParam(QStringLiteral("PRICE"), price);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    StockFigures s;
    // Fields are read by position, so the order here must stay that of the SELECT list.
    s.qtyA = q.field(0).asFloat();
    s.qtyRsv = q.field(1).asFloat();
    s.qtyRem = q.field(2).asFloat();
    s.qtyB = q.field(3).asFloat();
    s.qtyD = q.field(4).asFloat();
    return s;
}

// ---- showing, modes and buttons ------------------------------------------------------------------

void TDocScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the window reappears. The set-up runs for the first one
    // only, so criteria the user has changed survive hiding and showing.
    if (m_shown) return;
    m_shown = true;
    Guarded([this] {
        if (DMF) {
            // The period starts at the server's date, so a wrong clock on the station does not
            // shift it.
            const QDate today = DMF->GetServerDate().date();
            edt_fdate->setDate(today);
            edt_tdate->setDate(today);
            if (m_family.warehouseAll)
                FillLookupImageComboAll(texts::all, QStringLiteral("IN_GB"), cmb_in_gb);
            else
                FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);
            for (const CriterionCombo& c : m_family.criteria) {
                QComboBox* combo = criteriaCombos.value(c.column);
                FillLookupImageComboAll(texts::all, c.lookupType, combo);
                combo->setCurrentIndex(0);
            }
        }
        // Staff see the publisher field and start with it empty, which searches every publisher of
        // the group. Other users get their own publisher's code in a hidden field, and
        // v_pub_code() then keeps their searches to it.
        const bool staff = LoginDistYn == u"Y";
        pn_pub_name->setVisible(staff);
        if (staff)
            edt_pub_name->setCodeAndText({}, {});
        else
            edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
        // Marks the code just set as checked, so that btn_openClick does not look it up again.
        edt_pub_name->setValidated(true);
        bool locked = false;
        // Must come after the combo is filled, because findData searches its entries. A class that
        // is not in the list leaves the combo's own selection alone.
        const QString wh = InitialWarehouse(&locked);
        const int i = cmb_in_gb->findData(wh);
        if (i >= 0) cmb_in_gb->setCurrentIndex(i);
        cmb_in_gb->setEnabled(!locked && WarehouseChoiceAllowed());
        applyColumns();
        FormShowMember();
        link_cnt = 0;
        if (m_family.manualLink) Timer2->start();
        edt_fdate->setFocus();
        // Last step on purpose: SetButtons works on the columns, rights and focus prepared above.
        setMode(1000);
    });
}

// The default is class "1" with the choice left open. A caller passes a valid pointer, as it is
// written without a test.
QString TDocScreen::InitialWarehouse(bool* locked) const {
    *locked = false;
    return QStringLiteral("1");
}

void TDocScreen::setMode(int mode) {
    _mode = mode;
    SetButtons();
}

// Derives the whole button state from _mode and the two datasets. It switches everything off first
// and then enables what the mode allows, so calling it twice gives the same result and no state is
// left over from the previous mode.
void TDocScreen::SetButtons() {
    for (QToolButton* b : {btn_open, btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_excel, btn_print,
                           btn_copy, btn_select, btn_allconf})
        b->setEnabled(false);
    btn_close->setEnabled(true);
    pnl_entry->setVisible(false);
    pnl_view->setEnabled(true);
    gr_main01->setEnabled(true);
    gr_main02->setEnabled(true);
    const bool browse = browsing();
    if (_mode == 1000) btn_open->setEnabled(true);
    if (browse) {
        // A button tagged as lacking its right stays disabled. Copying creates a document, so it
        // needs the insert right as well as its own.
        for (QToolButton* b : {btn_open, btn_ins, btn_edit, btn_del, btn_print})
            b->setEnabled(tagOf(b) != kMissingRightTag);
        btn_copy->setEnabled(tagOf(btn_ins) != kMissingRightTag && tagOf(btn_copy) != kMissingRightTag);
        btn_excel->setEnabled(true);
        btn_select->setEnabled(true);
        btn_allconf->setEnabled(true);
    }
    // The last digit tells whether something is open: 22 % 10 is 2, so save and cancel light up,
    // while 20 % 10 is 0 and they stay dark.
    if (_mode != 1000 && _mode % 10 > 0) {
        btn_post->setEnabled(true);
        btn_cancel->setEnabled(true);
    }
    // While a line is being entered both lists and the criteria are locked, so the current header
    // cannot change under the open line, and the screen cannot be closed by its button.
    if (inEntry()) {
        btn_copy->setEnabled(false);
        btn_close->setEnabled(false);
        pnl_view->setEnabled(false);
        gr_main01->setEnabled(false);
        gr_main02->setEnabled(false);
        pnl_entry->setVisible(true);
    }
    // The list that counts is the one the mode stands on. With an empty header list in mode 10,
    // search and insert are what remains of the browsing buttons. In mode 20 an empty line list
    // does the same even though the header list has rows.
    const mw::Dataset& active = _mode == 20 ? static_cast<mw::Dataset&>(qr_main02) : qr_main01;
    if ((_mode == 10 || _mode == 20) && active.isOpen() && active.isEmpty())
        for (QToolButton* b : {btn_edit, btn_del, btn_excel, btn_print, btn_copy, btn_select, btn_allconf})
            b->setEnabled(false);
    // Runs after the common rules, so what it sets on a button takes precedence over them.
    SetMemberButtons();
    // Focus follows the same digits: the line list in 20, the barcode when adding (22), the
    // quantity when editing (23). Other modes leave the focus where it is.
    if (_mode == 20)
        view02->setFocus();
    else if (_mode % 10 == 2)
        edt_barcode->setFocus();
    else if (_mode % 10 == 3)
        if (QLineEdit* q = lineEdits.value(QStringLiteral("QTY"))) q->setFocus();
}

QString TDocScreen::v_pub_code() const {
    return edt_pub_name->code();
}
// An erased name means every partner, even if the field still holds the code of an earlier choice.
QString TDocScreen::v_cust_code() const {
    return edt_cust_name->text().isEmpty() ? QString() : edt_cust_name->code();
}

Criteria TDocScreen::criteria() const {
    Criteria c;
    c.fromDate = ymd(edt_fdate);
    c.toDate = ymd(edt_tdate);
    c.grpCode = LoginGrpCode;
    c.pubCode = v_pub_code();
    c.custCode = v_cust_code();
    c.inGb = cmb_in_gb->currentData().toString();
    for (auto it = criteriaCombos.constBegin(); it != criteriaCombos.constEnd(); ++it)
        c.combos.insert(it.key(), it.value()->currentData().toString());
    return c;
}

bool TDocScreen::hasCurrentHeader() const {
    return qr_main01.isOpen() && !qr_main01.isEmpty() && qr_main01.currentRow() >= 0;
}

// Copies the current row's key. Without a current row all its fields are empty, so callers test
// hasCurrentHeader() first. Being a copy, it stays usable after the list is closed or searched
// again.
DocKey TDocScreen::currentKey() const {
    DocKey k;
    if (!hasCurrentHeader()) return k;
    auto& q = const_cast<mw::Query&>(qr_main01);
    k.headerId = q.fieldByName(QStringLiteral("HEADER_ID")).asString();
    k.pubCode = q.fieldByName(QStringLiteral("PUB_CODE")).asString();
    k.date = q.fieldByName(m_family.dateColumn).asString();
    k.num = q.fieldByName(m_family.numColumn).asString();
    k.inGb = q.fieldByName(QStringLiteral("IN_GB")).asString();
    k.compYn = q.fieldByName(QStringLiteral("COMP_YN")).asString();
    return k;
}

// If the list did not get the focus, for example because the window is not active, the mode is set
// here directly. Until the first search has run the mode is left alone.
void TDocScreen::focusHeaderList() {
    view01->setFocus();
    if (QApplication::focusWidget() != view01 && Search_chk) setMode(10);
}
void TDocScreen::focusLineList() {
    view02->setFocus();
    if (QApplication::focusWidget() != view02 && Search_chk) setMode(20);
}
void TDocScreen::focusCriteria() {
    edt_fdate->setFocus();
    if (QApplication::focusWidget() != edt_fdate) setMode(1000);
}

// ---- search and the lines ------------------------------------------------------------------------

void TDocScreen::btn_openClick() {
    if (tagOf(btn_open) == kMissingRightTag) {
        btn_open->setEnabled(false);
        return;
    }
    // A name typed but not yet resolved is looked up now, before criteria() reads the codes.
    for (LookupField* f : {edt_pub_name, edt_cust_name})
        if (!f->validated()) f->recheck();
    Search_chk = true;
    // A search from the button always uses the full criteria, so a leftover single-document
    // request is dropped.
    m_onlyDocument = false;
    const WorkingPopup working(WorkingPopup::NoBar);
    // Set without setMode because OpenList ends with SetButtons. It must precede OpenList, which
    // reads the mode.
    _mode = 10;
    OpenList();
}

void TDocScreen::OpenList() {
    // A line reload still waiting belongs to the list about to be closed; OpenLines is called
    // below for the new one.
    Timer1->stop();
    Criteria c = criteria();
    // Searched again in the line list right after a confirmation there: only that document.
    if (m_onlyDocument && _mode == 20 && qr_main02.isOpen() && !qr_main02.isEmpty() &&
        !lineValueText(m_family.dateColumn).isEmpty()) {
        // Date and number come from the current line, so they must be read before qr_main02 is
        // closed below.
        c.onlyDate = lineValueText(m_family.dateColumn);
        c.onlyNum = lineValueText(m_family.numColumn);
    }
    // The request holds for one search only; the next one shows the full list again.
    m_onlyDocument = false;
    qr_main01.close();
    qr_main02.close();
    const mw::SqlRequest r = ListSql(c);
    qr_main01.clearSql();
    qr_main01.clearParams();
    qr_main01.setSql(r.lines);
    for (const auto& [n, v] : r.params)
        qr_main01.addParam(n, v);
    qr_main01.open();
    applyColumns();
    view01->horizontalHeader()->setVisible(true);
    view02->horizontalHeader()->setVisible(true);
    if (!qr_main01.isEmpty()) {
        qr_main01.first();
        view01->setFocusedRow(0);
    }
    SetEmptyGridLook(qr_main01.recordCount(), view01);
    OpenLines();
    focusHeaderList();
    SetButtons();
}

// Moving through the headers does not query the lines for each row. A running timer is not
// restarted, and its tick reads whatever row is current then: passing five headers within one
// interval loads lines once, for the fifth.
void TDocScreen::headerRowChanged() {
    if (m_immediateLines) {
        OpenLines();
        return;
    }
    if (!Timer1->isActive()) Timer1->start();
}

void TDocScreen::Timer1Timer() {
    Timer1->stop();
    OpenLines();
}

void TDocScreen::OpenLines() {
    // Closed before the header test, so that without a current header no lines of an earlier
    // document remain on view.
    qr_main02.close();
    if (!hasCurrentHeader()) {
        SetEmptyGridLook(0, view02);
        return;
    }
    const mw::SqlRequest r = LinesSql(currentKey());
    qr_main02.clearSql();
    qr_main02.clearParams();
    qr_main02.setSql(r.lines);
    for (const auto& [n, v] : r.params)
        qr_main02.addParam(n, v);
    qr_main02.open();
    // A display field that this query does not return is skipped.
    for (const QString& f : LineDisplayFields())
        if (mw::Field* field = qr_main02.findField(f)) field->setTag(1);
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    // Set when the reload follows a change to a line: the cursor goes back to line v_line_num
    // instead of the first one. The flag is cleared so that the next header starts at its top
    // again.
    if (qty_Update) {
        qty_Update = false;
        refocusLine(v_line_num);
    } else if (!qr_main02.isEmpty()) {
        qr_main02.first();
    }
}

void TDocScreen::refocusLine(const QString& lineNum) {
    if (!qr_main02.isOpen()) return;
    if (qr_main02.locate({QStringLiteral("LINE_NUM")}, {lineNum})) view02->setFocusedRow(qr_main02.currentRow());
}

// Makes the document current and returns with its lines already loaded, which btn_insClick relies
// on when it goes straight on to line entry. If the document is not in the list, the current row
// stays and its lines are loaded.
void TDocScreen::locateHeader(const QString& pub, const QString& date, const QString& num) {
    if (!qr_main01.isOpen()) return;
    if (qr_main01.locate({QStringLiteral("PUB_CODE"), m_family.dateColumn, m_family.numColumn}, {pub, date, num}))
        view01->setFocusedRow(qr_main01.currentRow());
    // Moving the row may have started the delayed reload; it is stopped because the lines are
    // loaded right here.
    Timer1->stop();
    OpenLines();
}

void TDocScreen::locateHeaderId(const QString& headerId) {
    if (!qr_main01.isOpen()) return;
    if (qr_main01.locate({QStringLiteral("HEADER_ID")}, {headerId})) view01->setFocusedRow(qr_main01.currentRow());
    Timer1->stop();
    OpenLines();
}

// ---- insert and edit ----------------------------------------------------------------------------

void TDocScreen::btn_insClick() {
    if (_mode == 10) {
        const QString wh = cmb_in_gb->currentData().toString();
        // "0" stands for every class, which is fine for a search, but a new document needs one
        // particular class.
        if (wh.isEmpty() || wh == u"0") {
            ShowMsgBox(texts::chooseWarehouse(m_family.stem), MsgInformation);
            cmb_in_gb->setFocus();
            return;
        }
        if (PublisherUserRefused(m_family, wh, wh)) {
            ShowMsgBox(texts::publisherUserRefused, MsgInformation);
            return;
        }
        // The key is publisher, date, number, publisher name and class, split by "^". The edit
        // dialog gets the same order, with the real number in third place.
        const std::optional<QString> saved = RunHeaderDialog(
            QStringLiteral("I"),
            v_pub_code() + u'^' + ymd(edt_fdate) + QStringLiteral("^xxxx^") + edt_pub_name->text() + u'^' + wh);
        if (!saved) return;
        const QString pub = GetToken(*saved, 1), date = GetToken(*saved, 2), num = GetToken(*saved, 3);
        const QDate d = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
        // Both ends of the period move to the saved date so that the new search finds the
        // document. With a period from the 1st to the 31st and a document saved on the 15th, the
        // list then shows the 15th only.
        if (ymd(edt_tdate) != date) edt_tdate->setDate(d);
        if (ymd(edt_fdate) != date) edt_fdate->setDate(d);
        OpenList();
        locateHeader(pub, date, num);
        // Continues into line entry by calling itself in mode 20, but only if the new document
        // really became current. Otherwise the lines would go to another document.
        if (hasCurrentHeader() && currentKey().num == num) {
            _mode = 20;
            btn_insClick();
        }
        return;
    }
    if (_mode == 20) {
        if (!hasCurrentHeader()) return;
        const DocKey k = currentKey();
        if (PublisherUserRefused(m_family, k.inGb, cmb_in_gb->currentData().toString())) {
            ShowMsgBox(texts::publisherUserRefused, MsgInformation);
            return;
        }
        // Asked before the mode changes, so a refusal leaves the screen browsing with nothing to
        // undo.
        const QString refusal = LineChangeRefusal(m_family, k, LineOp::Add);
        if (!refusal.isEmpty()) {
            ShowMsgBox(refusal, MsgInformation);
            return;
        }
        setMode(22);
        if (!qr_main02.isEmpty()) {
            qr_main02.last();
            view02->setFocusedRow(qr_main02.currentRow());
        }
        LinesToEdits();
        ShowStock();
        LineEntryStarted();
    }
}

std::optional<QString> TDocScreen::RunHeaderDialog(const QString& mode, const QString& key) {
    const std::unique_ptr<THeaderDialog> dialog = CreateHeaderDialog();
    if (CommonObj) CommonObj->SetDefaultStyle(dialog.get());
    if (dialog->Run(mode, key) != QDialog::Accepted) return std::nullopt;
    // savedKey() is read while the dialog still exists; the unique_ptr destroys it on return.
    return dialog->savedKey();
}

void TDocScreen::btn_editClick() {
    if (!hasCurrentHeader()) return;
    const DocKey k = currentKey();
    if (PublisherUserRefused(m_family, k.inGb, cmb_in_gb->currentData().toString())) {
        ShowMsgBox(texts::publisherUserRefused, MsgInformation);
        return;
    }
    if (_mode == 10) {
        // A header edit is stopped by a closed date here, while a line edit goes through
        // LineChangeRefusal below.
        if (DateClosed(m_family, k)) {
            ShowMsgBox(texts::closedDate, MsgInformation);
            return;
        }
        const std::optional<QString> saved = RunHeaderDialog(
            QStringLiteral("U"), k.pubCode + u'^' + k.date + u'^' + k.num + u'^' +
                                     qr_main01.fieldByName(QStringLiteral("PUB_NAME")).asString() + u'^' + k.inGb);
        if (!saved) return;
        // The edit may have changed the key, so the list is read again and the row is found by the
        // key the dialog returned, not by k.
        OpenList();
        locateHeader(GetToken(*saved, 1), GetToken(*saved, 2), GetToken(*saved, 3));
        return;
    }
    if (_mode == 20) {
        if (qr_main02.isEmpty()) return;
        const QString refusal = LineChangeRefusal(m_family, k, LineOp::Edit);
        if (!refusal.isEmpty()) {
            ShowMsgBox(refusal, MsgInformation);
            return;
        }
        setMode(23);
        qr_main02.edit();
        LinesToEdits();
        ShowStock();
        LineEditStarted();
    }
}

// ---- delete ------------------------------------------------------------------------------------

void TDocScreen::btn_delClick() {
    if (!hasCurrentHeader()) return;
    const DocKey k = currentKey();
    // The closed date is told first, then the publisher-user refusal, then the status.
    if (DateClosed(m_family, k)) {
        ShowMsgBox(texts::closedDateDelete, MsgInformation);
        return;
    }
    if (PublisherUserRefused(m_family, k.inGb, cmb_in_gb->currentData().toString())) {
        ShowMsgBox(texts::publisherUserRefused, MsgInformation);
        return;
    }
    if (_mode == 20 && qr_main02.isEmpty()) return;
    // Read from the database, not from the list, since another station may have confirmed the
    // document after this search.
    if (StatusNow(m_family, k) == u"Y") {
        ShowMsgBox(texts::confirmedNoDelete(m_family.stem), MsgInformation);
        return;
    }
    if (!AskYes(texts::askDelete)) return;
    const int base = _mode;
    // Turns the list's mode into its delete mode: 10 becomes 14, the whole document, and 20
    // becomes 24, one line.
    _mode = base + 4;
    if (_mode == 14) {
        const DeleteOutcome o = DeleteDocument(m_family, k, LoginUserId);
        // Deleted and Cancelled both take the row off the list. After a failure it stays, as
        // nothing was written.
        if (o != DeleteOutcome::Failed) {
            qr_main01.deleteRecord();
            SetEmptyGridLook(qr_main01.recordCount(), view01);
            Timer1->stop();
            OpenLines();
        }
        _mode = 10;
        focusHeaderList();
    } else if (_mode == 24) {
        const QString line = lineValueText(QStringLiteral("LINE_NUM"));
        if (CancelLine(m_family, k, line, LoginUserId)) {
            qr_main02.deleteRecord();
            SetEmptyGridLook(qr_main02.recordCount(), view02);
            // With the last line gone there is no book left for the stock figures to describe.
            if (qr_main02.isEmpty()) clearStock();
        }
        _mode = 20;
        focusLineList();
    }
    SetButtons();
}

// ---- confirmation -------------------------------------------------------------------------------

void TDocScreen::ConfirmCurrent(const QString& compYn) {
    if (!hasCurrentHeader()) return;
    if (PublisherUserRefused(m_family, currentKey().inGb, cmb_in_gb->currentData().toString())) {
        ShowMsgBox(texts::publisherUserRefused, MsgInformation);
        return;
    }
    const QString q = compYn == u"Y" ? texts::askConfirm(m_family.askStem()) : texts::askUnconfirm(m_family.askStem());
    if (!AskYes(q)) return;
    QString answer;
    {
        // The inner block ends the working popup before a message box can appear.
        const WorkingPopup working(WorkingPopup::NoBar);
        answer = RunConfirm(m_family, currentKey().headerId, compYn, LoginGrpCode, LoginUserId);
    }
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    // The list row is updated in place, so the user keeps position and ticks without a new search.
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("COMP_YN")).setValue(compYn);
    qr_main01.post();
}

// Closes the current document with status "C" and goes straight on to a new one: after the search
// the mode is set to 10, where btn_insClick opens the header dialog.
void TDocScreen::FinishUnconfirmed() {
    if (!m_family.finishUnconfirmed || !hasCurrentHeader() || qr_main02.isEmpty()) return;
    if (!AskYes(texts::askFinish)) return;
    // Kept because OpenList closes the header list, and the row has to be found again afterwards.
    const QString id = currentKey().headerId;
    QString answer;
    {
        const WorkingPopup working(WorkingPopup::NoBar);
        answer = RunConfirm(m_family, id, QStringLiteral("C"), LoginGrpCode, LoginUserId);
    }
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    // The unsaved line is given up only after the procedure answered "OK"; on a refusal the entry
    // stays as it was.
    dropUnsavedLine();
    setMode(20);
    OpenList();
    locateHeaderId(id);
    _mode = 10;
    btn_insClick();
}

void TDocScreen::ConfirmFromEntry() {
    if (!m_family.f10Confirms || !hasCurrentHeader() || qr_main02.isEmpty()) return;
    if (!AskYes(texts::askEntryConfirm(m_family.askStem()))) return;
    QString answer;
    {
        const WorkingPopup working(WorkingPopup::NoBar);
        answer = RunConfirm(m_family, currentKey().headerId, QStringLiteral("Y"), LoginGrpCode, LoginUserId);
    }
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    dropUnsavedLine();
    // OpenList honours m_onlyDocument in mode 20 only, so leaving entry mode has to come first.
    setMode(20);
    m_onlyDocument = true;
    OpenList();
    focusLineList();
    // OpenList moves to the header list and may leave mode 10, so the line list's mode is set
    // again.
    setMode(20);
}

bool TDocScreen::runBatchUi(const QStringList& ids, const QString& compYn, int* failed) {
    const WorkingPopup working(WorkingPopup::WithBar);
    // The callback gets the number of documents done so far; with 3 of 12 finished it reports 3
    // out of 12. The count of failures goes back through the pointer.
    const BatchResult r = ConfirmEach(m_family, ids, compYn, LoginGrpCode, LoginUserId,
                                      [&](int n) { SetWorkingProgress(n, ids.size()); });
    *failed = r.failed;
    return true;
}

void TDocScreen::btn_selectClick() {
    confirmRun(BatchKind::SelectedConfirm);
}
void TDocScreen::btn_allconfClick() {
    confirmRun(BatchKind::AllConfirm);
}
void TDocScreen::SelectedUnconfirm() {
    confirmRun(BatchKind::SelectedUnconfirm);
}

void TDocScreen::confirmRun(BatchKind kind) {
    if (!qr_main01.isOpen() || qr_main01.isEmpty()) return;
    // Confirming everything needs no ticks; the two selected runs do.
    if (kind != BatchKind::AllConfirm && !AnyTicked(qr_main01)) {
        ShowMsgBox(texts::noneSelected, MsgInformation);
        return;
    }
    const QString question = kind == BatchKind::SelectedConfirm ? texts::askSelectedConfirm
                             : kind == BatchKind::AllConfirm    ? texts::askAllConfirm
                                                                : texts::askSelectedUnconfirm(m_family.stem);
    if (!AskYes(question)) return;
    // Can be shorter than the number of ticks: with three ticked rows of which one is already
    // confirmed, a selected confirmation takes two.
    const QStringList ids = BatchTargets(qr_main01, kind);
    int failed = 0;
    runBatchUi(ids, kind == BatchKind::SelectedUnconfirm ? QStringLiteral("N") : QStringLiteral("Y"), &failed);
    if (failed > 0)
        ShowMsgBox(kind == BatchKind::SelectedConfirm ? texts::selectedFailures(failed)
                   : kind == BatchKind::AllConfirm    ? texts::allFailures(failed)
                                                      : texts::unconfirmFailures(failed),
                   MsgInformation);
    // Searched again even after failures, because the documents that succeeded have changed
    // status.
    OpenList();
}

// ---- stock box, export, manual ------------------------------------------------------------------

void TDocScreen::clearStock() {
    grp_stock->clear();
}

void TDocScreen::ShowStock() {
    if (!m_family.stockBox) return;
    // Cleared first, so if no figures are found the box is empty instead of showing the previous
    // book's.
    clearStock();
    // An empty list still counts when its first line is being inserted, as that line already has a
    // book and a price.
    if (!qr_main02.isOpen() || (qr_main02.isEmpty() && qr_main02.state() != mw::DatasetState::Insert)) return;
    const auto s = ReadStock(currentKey().inGb, currentKey().pubCode, lineValueText(QStringLiteral("GOOD_CODE")),
                             qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat());
    if (s) grp_stock->setFigures(*s);
}

void TDocScreen::btn_excelClick() {
    TEXCELF dialog(this);
    QString choice;
    if (dialog.prg_run(choice) != mrOk) return;
    if (choice == u"1") {
        GridToExcel(view01);
    } else if (choice == u"2") {
        GridToExcel(view02);
    } else if (choice == u"3") {
        // The export of both grids needs each header's lines at once, so headerRowChanged bypasses
        // the timer meanwhile. Restore resets the flag on every way out, an exception included;
        // left on, it would query the lines for each row passed.
        m_immediateLines = true;
        struct Restore {
            bool& flag;
            ~Restore() { flag = false; }
        } restore{m_immediateLines};
        TwoGridsToExcel(view01, view02);
    }
    setFocus();
}

// Waits for the label's tooltip to receive the menu tag. The first tick that finds one stops the
// timer whether or not a manual exists; without a tag it gives up at the tenth tick.
void TDocScreen::Timer2Timer() {
    const QString menuTag = Trim(LinkLabel1->toolTip());
    if (!menuTag.isEmpty()) {
        Timer2->stop();
        if (const QString local = pattern::FindManual(menuTag); !local.isEmpty()) {
            m_manualFile = local;
            LinkLabel1->setText(pattern::ManualLinkText(local));
            LinkLabel1->setVisible(true);
        }
    }
    if (++link_cnt >= 10) Timer2->stop();
}

void TDocScreen::ChangeHeaderPartner(const QString& caption, const QString& prompt, const QString& procName) {
    if (!hasCurrentHeader() || currentKey().pubCode.isEmpty()) return;
    const QString typed = InputBoxEx(caption, prompt, QString(), QString());
    // Blank input and a plain "X" both end the call without a change.
    if (typed.trimmed().isEmpty() || typed == u"X") return;
    const DocKey k = currentKey();
    pattern::FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.caption = caption;
    r.mode = QStringLiteral("S");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                           " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                           " AND CUST_NAME LIKE concat('%', :CUST_NAME, '%') ORDER BY CUST_NAME");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    // Values pair with paramNames by position, split by "^". The typed text is escaped because it
    // goes into a LIKE pattern, and the publisher is the document's own, not the one in the
    // criteria.
    r.paramValues = k.pubCode + u'^' + LikeEscape(typed.trimmed());
    r.paramCount = 2;
    const QString answer = Dialogs().find(r);
    if (answer.isEmpty()) return;
    mw::StoredProc p(&DMF->Request1, procName);
    p.addParam(QStringLiteral("P_HEADER_ID"), k.headerId);
    // The answer follows the order of returnFields: token 1 is the code, token 2 the name.
    p.addParam(QStringLiteral("P_CUST_CODE"), GetToken(answer, 1));
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    p.execProc();
    const QString msg = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (msg != u"OK") {
        ShowMsgBox(msg, MsgInformation);
        return;
    }
    // The row is changed only after the procedure answered "OK", so the list does not show a
    // partner the database refused.
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("CUST_CODE")).setValue(GetToken(answer, 1));
    qr_main01.fieldByName(QStringLiteral("CUST_NAME")).setValue(GetToken(answer, 2));
    qr_main01.post();
}

} // namespace dx::docbase
