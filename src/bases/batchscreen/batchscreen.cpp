/*
 * Runs the entry screen of a batch document: the header inputs are checked, books found by
 * barcode, title or series become rows of the in-memory list qr_rows, and saving hands header and
 * list to SaveBatch. A single book is appended as a pending row, with the dataset outside Browse,
 * until LineEnter copies the edits into it, checks it and posts it; a new search cancels it. Keys
 * arrive through eventFilter and formKeyDown, and key_status tells Chk_record which kind of search
 * to run. m_family supplies the fields, messages and switches that make one screen serve several
 * documents.
 */
#include "bases/batchscreen/batchscreen.h"

#include "bases/batchscreen/batchtexts.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/docscreen/screenparts.h"
#include "bases/docscreen/stockbox.h"
#include "bases/pattern/keypreview.h"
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
#include "core/typednumber.h"
#include "core/workingpopup.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/dxerror.h"
#include "platform/workbook/workbookreader.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::batchbase {

using docbase::Dialogs;
using pattern::FindRequest;
using pattern::LookupField;
namespace dt = docbase::texts;
namespace t = texts;
using docbase::parts::inside;
using docbase::parts::numberText;

namespace {


} // namespace

// Sends the focus on from the publisher: to the partner wherever it stands in the field order, or,
// in a family without one, to the next usable field after P_PUB_CODE.
void TBatchScreen::PublisherTaken() {
    for (const HeaderField& p : m_family.headerFields)
        if (p.kind == HeaderKind::Partner) {
            lookup(p.param)->edit()->setFocus();
            return;
        }
    focusAfter(lookup(QStringLiteral("P_PUB_CODE")));
}

// formKeyDown calls this after rechecking the publisher, so a partner chosen earlier has to be
// chosen again.
void TBatchScreen::dropPartner() {
    for (const HeaderField& p : m_family.headerFields)
        if (p.kind == HeaderKind::Partner) {
            lookup(p.param)->setCodeAndText({}, {});
            lbl_partner_info->clear();
        }
}

// Walks the header fields in family order and focuses the first enabled, visible one after w. When
// none is left, or w is not a header widget, the barcode box gets the focus.
void TBatchScreen::focusAfter(QWidget* w) {
    bool next = false;
    for (const HeaderField& f : m_family.headerFields) {
        QWidget* h = m_widgets.value(f.param);
        if (next && h->isEnabled() && h->isVisible()) {
            // A look-up field is a composite widget; the typing happens in its inner edit, so that
            // is what gets the focus.
            if (auto* l = qobject_cast<LookupField*>(h))
                l->edit()->setFocus();
            else
                h->setFocus();
            return;
        }
        // Set after the test above, so w itself is not picked.
        next = next || h == w;
    }
    edt_barcode->setFocus();
}

void TBatchScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The set-up belongs to the first show only; showing the window again must not reset a
    // document being entered.
    if (m_shown) return;
    m_shown = true;
    Guarded([this] {
        if (!m_columnsApplied) {
            m_columnsApplied = true;
            view->setColumns(LineColumns());
            view->setFooterVisible(true);
            view->horizontalHeader()->setVisible(true);
        }
        if (DMF) {
            const QDate today = DMF->GetServerDate().date();
            for (const HeaderField& f : m_family.headerFields) {
                // Init_entry leaves date fields alone, so the server's date set here survives
                // later resets until the user changes it.
                if (f.kind == HeaderKind::Date) dateEdit(f.param)->setDate(today);
                if (f.kind == HeaderKind::Combo) {
                    QComboBox* c = combo(f.param);
                    // Clearing and refilling would otherwise emit index changes before the screen
                    // is ready for them.
                    const QSignalBlocker block(c);
                    c->clear();
                    FillLookupImageCombo(f.lookupType, c);
                }
            }
        }
        // Has to follow the filling of the combos, because it selects their default by item data
        // and an empty combo has nothing to match.
        Init_entry();
        link_cnt = 0;
        Timer2->start();
    });
}

// ---- header ----------------------------------------------------------------------------------------

QComboBox* TBatchScreen::combo(const QString& param) const {
    return qobject_cast<QComboBox*>(m_widgets.value(param));
}
QDateEdit* TBatchScreen::dateEdit(const QString& param) const {
    return qobject_cast<QDateEdit*>(m_widgets.value(param));
}
LookupField* TBatchScreen::lookup(const QString& param) const {
    return qobject_cast<LookupField*>(m_widgets.value(param));
}
QLineEdit* TBatchScreen::textEdit(const QString& param) const {
    return qobject_cast<QLineEdit*>(m_widgets.value(param));
}

// Gives a field's value as the procedures receive it, whatever widget holds it. An unknown
// parameter, an unselected combo and a blank box all give an empty string, which Chk_header takes
// as missing.
QString TBatchScreen::headerValue(const QString& param) const {
    const auto it = m_fields.constFind(param);
    if (it == m_fields.constEnd()) return {};
    switch (it->kind) {
    case HeaderKind::Date:
        // The fixed yyyyMMdd form also lets btn_saveClick compare dates as plain strings.
        return dateEdit(param)->date().toString(QStringLiteral("yyyyMMdd"));
    case HeaderKind::Publisher:
    case HeaderKind::Partner:
    case HeaderKind::Lookup:
        return lookup(param)->code();
    case HeaderKind::DateText: {
        // The box shows dashes but the value has none: 2024-03-05 becomes 20240305.
        QString digits = textEdit(param)->text();
        digits.remove(u'-');
        return digits.trimmed();
    }
    case HeaderKind::Number:
        return textEdit(param)->text().trimmed();
    case HeaderKind::Combo: {
        QComboBox* c = combo(param);
        return c->currentIndex() < 0 ? QString() : c->currentData().toString();
    }
    case HeaderKind::Text:
        return textEdit(param)->text().trimmed();
    }
    return {};
}

// The counterpart of headerValue: takes the same undecorated form and puts it into the field's
// widget. An unknown parameter is ignored.
void TBatchScreen::setHeaderValue(const QString& param, const QString& value) {
    const auto it = m_fields.constFind(param);
    if (it == m_fields.constEnd()) return;
    switch (it->kind) {
    case HeaderKind::Date:
        // Text that is not a yyyyMMdd date gives an invalid QDate, which QDateEdit ignores, so the
        // old date stays.
        dateEdit(param)->setDate(QDate::fromString(value, QStringLiteral("yyyyMMdd")));
        break;
    case HeaderKind::Publisher:
    case HeaderKind::Partner:
    case HeaderKind::Lookup:
        lookup(param)->setCode(value);
        break;
    case HeaderKind::DateText:
        // Eight characters are split as 4, 2 and the rest, so 20240305 shows as 2024-03-05; a
        // value of another length is shown unchanged.
        textEdit(param)->setText(value.size() == 8 ? value.left(4) + u'-' + value.mid(4, 2) + u'-' + value.mid(6) : value);
        break;
    case HeaderKind::Combo: {
        QComboBox* c = combo(param);
        // findData gives -1 for an unknown value, so that too leaves the combo without a
        // selection.
        c->setCurrentIndex(value.isEmpty() ? -1 : c->findData(value));
        break;
    }
    case HeaderKind::Number:
    case HeaderKind::Text:
        textEdit(param)->setText(value);
        break;
    }
}

// Every header field is included, even an empty one. SaveBatch passes the list to the header
// procedure and looks up in it the values that the lines repeat.
ProcInputs TBatchScreen::HeaderInputs() const {
    ProcInputs in;
    for (const HeaderField& f : m_family.headerFields)
        in.append({f.param, headerValue(f.param)});
    return in;
}

// Empty when the family has no publisher field as well as when none is chosen; v_cust_code does
// the same for the partner.
QString TBatchScreen::v_pub_code() const {
    for (const HeaderField& f : m_family.headerFields)
        if (f.kind == HeaderKind::Publisher) return lookup(f.param)->code();
    return {};
}
QString TBatchScreen::v_cust_code() const {
    for (const HeaderField& f : m_family.headerFields)
        if (f.kind == HeaderKind::Partner) return lookup(f.param)->code();
    return {};
}

// Publisher users are those for whom this is false; their publisher is fixed by the login.
bool TBatchScreen::staff() const {
    return LoginDistYn == u"Y";
}

// True while a row is being inserted or edited and has not been posted. Such a row is lost on
// cancel, so saving, closing and moving all ask this first.
bool TBatchScreen::pendingRow() const {
    return qr_rows.isOpen() && qr_rows.state() != mw::DatasetState::Browse;
}

// Returns whether books may be added. The first problem found is shown, the barcode box is emptied
// and the focus goes to the field concerned.
bool TBatchScreen::Chk_header(bool headerEnter) {
    // Once the list has rows the header is not checked again.
    if (!qr_rows.isEmpty()) return true;
    auto refuse = [this](const QString& message, QWidget* w) {
        ShowMsgBox(message, MsgInformation);
        edt_barcode->clear();
        if (auto* l = qobject_cast<LookupField*>(w))
            l->edit()->setFocus();
        else if (w)
            w->setFocus();
        return false;
    };
    for (const HeaderField& f : m_family.headerFields) {
        // A field without a missing message is optional.
        if (f.missing.isEmpty() || !headerValue(f.param).isEmpty()) continue;
        return refuse(f.missing, m_widgets.value(f.param));
    }
    // HeaderRefusal may leave this null; the message is then shown without moving the focus.
    QWidget* focus = nullptr;
    const QString refusal = HeaderRefusal(headerEnter, &focus);
    if (!refusal.isEmpty()) return refuse(refusal, focus);
    return true;
}

// unlock true opens the header for input, false closes the fields marked lockOnFirstAdd.
// Chk_record locks after adding a single book, and emptying the list unlocks again.
void TBatchScreen::Focus_change(bool unlock) {
    m_locked = !unlock;
    for (const HeaderField& f : m_family.headerFields) {
        QWidget* w = m_widgets.value(f.param);
        if (f.lockOnFirstAdd) {
            // Publisher users never choose the publisher.
            const bool allowed = f.kind != HeaderKind::Publisher || staff();
            w->setEnabled(unlock && allowed);
        }
        if (f.outOfTabOrder) {
            // On a look-up field the policy must go to the inner edit, which is the part that
            // takes the focus. ClickFocus removes it from the tab order but still lets the mouse
            // reach it.
            QWidget* target = lookup(f.param) ? static_cast<QWidget*>(lookup(f.param)->edit()) : w;
            target->setFocusPolicy(unlock ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
    HeaderLockChanged(unlock);
}

// Returns the screen to an empty document. showEvent runs it on the first show and btn_saveClick
// after a successful save.
void TBatchScreen::Init_entry() {
    for (const HeaderField& f : m_family.headerFields) {
        // KeptOnReset lets a field carry over to the next document, but for a publisher user the
        // publisher is filled in from the login regardless.
        if (KeptOnReset(f) && (f.kind != HeaderKind::Publisher || staff())) continue;
        switch (f.kind) {
        case HeaderKind::Publisher: {
            LookupField* l = lookup(f.param);
            if (staff())
                l->setCodeAndText({}, {});
            else
                l->setCodeAndText(LoginPubCode, LoginPubName);
            l->setValidated(true);
            l->setEnabled(staff());
            break;
        }
        case HeaderKind::Partner:
        case HeaderKind::Lookup:
            lookup(f.param)->setCodeAndText({}, {});
            lookup(f.param)->setValidated(true);
            break;
        case HeaderKind::Combo:
        case HeaderKind::Number:
            setHeaderValue(f.param, f.defaultValue);
            break;
        case HeaderKind::Text:
        case HeaderKind::DateText:
            textEdit(f.param)->clear();
            break;
        case HeaderKind::Date:
            break;
        }
    }
    lbl_partner_info->clear();
    pnl_deli->setVisible(false);
    // Unlocking comes before EntryFocus, since a disabled field cannot take the focus.
    Focus_change(true);
    InitEntryMember();
    act_qury10();
    EntryFocus();
    m_initDone = true;
}

// Staff begin at the publisher; publisher users, whose publisher is already filled in, begin at
// the partner. If the family lacks that field, the focus stays where it is.
void TBatchScreen::EntryFocus() {
    for (const HeaderField& f : m_family.headerFields) {
        if (f.kind == HeaderKind::Publisher && staff()) {
            lookup(f.param)->edit()->setFocus();
            break;
        }
        if (f.kind == HeaderKind::Partner && !staff()) {
            lookup(f.param)->edit()->setFocus();
            break;
        }
    }
}

// Starts an empty list without touching the header values. The edits and the stock box are
// refreshed after the reopening, so they show nothing of the old rows.
void TBatchScreen::act_qury10() {
    if (pendingRow()) qr_rows.cancel();
    OpenRowList(qr_rows, m_family);
    refreshLook();
    RowToEdits();
    clearStock();
}

// ---- rows --------------------------------------------------------------------------------------------

QString TBatchScreen::rowText(const QString& column) const {
    // The cast is there for reading only; nothing in the row is changed.
    auto& d = const_cast<mw::Dataset&>(qr_rows);
    // The first book of a document is still in Insert while the list counts as empty, so that
    // state has to be let through or its values would read as blank.
    if (!d.isOpen() || (d.isEmpty() && d.state() != mw::DatasetState::Insert)) return {};
    mw::Field* f = d.findField(column);
    return f ? f->asString() : QString();
}

// Same row rules as rowText, with 0 for no row or no such column. A caller cannot tell these from
// a real 0; LineEnter refuses all of them as a quantity.
double TBatchScreen::rowNumber(const QString& column) const {
    auto& d = const_cast<mw::Dataset&>(qr_rows);
    if (!d.isOpen() || (d.isEmpty() && d.state() != mw::DatasetState::Insert)) return 0;
    mw::Field* f = d.findField(column);
    return f ? f->asFloat() : 0;
}

// A column the family's list lacks is skipped silently, which lets appendBook use one set of
// columns for every family. The dataset must be in Insert or Edit.
void TBatchScreen::setRowValue(const QString& column, const QVariant& value) {
    if (mw::Field* f = qr_rows.findField(column)) f->setValue(value);
}

// Shows the current row in the line edits, or blanks them when there is none. decimals of 0 or
// more marks a number column and gives its places; a negative value marks text.
void TBatchScreen::RowToEdits() {
    const bool row = qr_rows.isOpen() && (!qr_rows.isEmpty() || qr_rows.state() == mw::DatasetState::Insert);
    for (const docbase::LineField& lf : m_family.lineFields) {
        QLineEdit* e = lineEdits.value(lf.column);
        mw::Field* f = row ? qr_rows.findField(lf.column) : nullptr;
        if (!f || f->isNull())
            e->clear();
        else if (lf.decimals >= 0)
            e->setText(numberText(f->asFloat(), lf.decimals));
        else
            e->setText(f->asString());
    }
    lbl_book_name->setText(row ? rowText(QStringLiteral("BOOK_NAME")) : QString());
}

// The way back from RowToEdits: callers must have the row in Insert or Edit. Read-only columns are
// left as they are.
void TBatchScreen::EditsToRow() {
    for (const docbase::LineField& lf : m_family.lineFields) {
        if (lf.readOnly) continue;
        const QString text = lineEdits.value(lf.column)->text().trimmed();
        if (lf.decimals >= 0) {
            const auto v = ParseTypedNumber(text);
            // Blank or unreadable number text is stored as null, so the column does not keep a
            // value that no longer matches the box.
            setRowValue(lf.column, v ? QVariant(*v) : QVariant());
        } else {
            setRowValue(lf.column, text.isEmpty() ? QVariant() : QVariant(text));
        }
    }
}

QString TBatchScreen::BookView() const {
    return Warehouse() == u"1" ? m_family.bookViewWarehouse : m_family.bookViewOther;
}

void TBatchScreen::refreshLook() {
    SetEmptyGridLook(qr_rows.recordCount(), view);
}

// The grid's focus is set again after posting so that the highlighted line and the dataset's
// current row stay the same.
void TBatchScreen::postRow() {
    qr_rows.post();
    refreshLook();
    view->setFocusedRow(qr_rows.currentRow());
}

// Starts a row and fills it but does not post it: the caller either sets the quantity and posts,
// or leaves the row pending for the user. NewRowValues comes last, so it can replace any value set
// here.
void TBatchScreen::appendBook(const BookRow& b, AddKind kind, const UploadRow* upload) {
    qr_rows.append();
    setRowValue(QStringLiteral("GOOD_CODE"), b.goodCode);
    // A book without a location gets the code 999999 instead of an empty one.
    setRowValue(QStringLiteral("LOC_CODE"), b.relLoc.isEmpty() ? QStringLiteral("999999") : b.relLoc);
    setRowValue(QStringLiteral("PRICE"), b.price);
    setRowValue(QStringLiteral("BOOK_NAME"), b.bookName);
    setRowValue(QStringLiteral("BAR_CODE"), b.barCode);
    setRowValue(QStringLiteral("TAX_YN"), b.taxYn);
    NewRowValues(b, kind, upload);
}

// Adds a finished, posted row without asking and without looking for the same book in the list. A
// row still being entered is dropped first.
void TBatchScreen::AppendBookRow(const BookRow& book, double qty) {
    if (pendingRow()) qr_rows.cancel();
    appendBook(book, AddKind::Multi, nullptr);
    setRowValue(QStringLiteral("QTY"), qty);
    postRow();
    refreshLook();
}

// Places the widget in grid row 4 across four columns. The entry panel must have a QGridLayout, as
// the cast is not checked.
void TBatchScreen::addEntryWidget(QWidget* widget) {
    auto* g = static_cast<QGridLayout*>(pnl_entry->layout());
    widget->setParent(pnl_entry);
    g->addWidget(widget, 4, 0, 1, 4);
}

// Drops a row that was begun but not posted. If it was the only one, the document is empty again
// and the header opens for changes.
void TBatchScreen::BarcodeEntered() {
    if (pendingRow()) {
        qr_rows.cancel();
        if (qr_rows.isEmpty()) {
            Focus_change(true);
            clearStock();
        }
        refreshLook();
        RowToEdits();
    }
}

void TBatchScreen::ean_chk() {
    if (!Chk_header()) return;
    const QString text = edt_barcode->text().trimmed();
    // Only a family with a message for it stops at an empty barcode here.
    if (text.isEmpty() && !m_family.emptyBarcode.isEmpty()) {
        ShowMsgBox(m_family.emptyBarcode, MsgInformation);
        edt_barcode->setFocus();
        return;
    }
    // Publishers in freeCodePublishers may use codes with letters, so the digits check passes them
    // by.
    if (m_family.digitsOnly && !m_family.freeCodePublishers.contains(v_pub_code()) && !IsDigits(text)) {
        ShowMsgBox(dt::badBarcode, MsgInformation);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    Chk_record(text, QStringLiteral("B"));
}

// Searches for text and adds what is found. kind B means a barcode and any other value a title
// search; key_status 2 picks several books, 3 picks a series first and then its books, and other
// values add a single book.
void TBatchScreen::Chk_record(const QString& text, const QString& kind) {
    // Reset before the dialog, so that an ESC left from an earlier search does not suppress the
    // message about a book not found.
    ShareKey = QStringLiteral("SEARCH");
    if (pendingRow()) qr_rows.cancel();
    if (key_status == 2 || key_status == 3) {
        QString seriesCode;
        if (key_status == 3) {
            const QString answer = Dialogs().find(SeriesLookup(text));
            if (answer.isEmpty()) {
                edt_barcode->clear();
                edt_barcode->setFocus();
                return;
            }
            seriesCode = GetToken(answer, 1);
        }
        // Once a series is chosen its code replaces the typed text, which is passed on empty.
        addMultiPick(seriesCode.isEmpty() ? text : QString(), seriesCode);
        stock_qury();
        return;
    }
    const bool barcode = kind == u"B";
    const QString answer = Dialogs().find(BookLookup(text, barcode));
    if (answer.isEmpty()) {
        // Told only for a barcode, and not when the user left the dialog with Escape.
        if (barcode && ShareKey != u"ESC") ShowMsgBox(dt::noBook, MsgInformation);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    // The tokens do not follow the order of BookRow: the fourth is the bundle count, the fifth the
    // location.
    BookRow b;
    b.goodCode = GetToken(answer, 1);
    b.bookName = GetToken(answer, 2);
    b.price = GetToken(answer, 3).toDouble();
    b.relLoc = GetToken(answer, 5);
    b.barCode = GetToken(answer, 6);
    b.taxYn = GetToken(answer, 7);
    b.bunchNum = GetToken(answer, 4).toDouble();
    // With an alreadyListed message a book may stand in the list once, whatever its price. Without
    // one, only the same code at the same price counts as a duplicate, and the user decides.
    if (!m_family.alreadyListed.isEmpty()) {
        if (docbase::FindSameCode(qr_rows, b.goodCode) >= 0) {
            ShowMsgBox(m_family.alreadyListed, MsgInformation);
            edt_barcode->clear();
            edt_barcode->setFocus();
            return;
        }
    }
    const int same = m_family.alreadyListed.isEmpty() ? docbase::FindSameBook(qr_rows, b.goodCode, b.price) : -1;
    if (same >= 0) {
        const bool yes = AskYes(dt::alreadyOnDocument(b.bookName, m_family.stem));
        if (yes) {
            qr_rows.moveTo(same);
            qr_rows.edit();
            // Yes raises the listed row instead of adding another: a quantity of 3 becomes 4.
            setRowValue(QStringLiteral("QTY"), qr_rows.fieldByName(QStringLiteral("QTY")).asFloat() + 1);
            postRow();
            RowToEdits();
        }
        // After No, a family without duplicateNoAddsNothing goes on and appends the book as a
        // second row.
        if (yes || m_family.duplicateNoAddsNothing) {
            edt_barcode->clear();
            edt_barcode->setFocus();
            return;
        }
    }
    // The row stays pending: the user types the quantity, and LineEnter checks and posts it.
    appendBook(b, AddKind::Single, nullptr);
    RowToEdits();
    edt_barcode->clear();
    Focus_change(false);
    if (QWidget* w = NewRowFocus()) w->setFocus();
    stock_qury();
}

// Null when the family has no QTY edit, so the caller tests it before setting the focus.
QWidget* TBatchScreen::NewRowFocus() {
    return lineEdits.value(QStringLiteral("QTY"));
}

// Gives no query and leaves names and values empty; addMultiPick passes these on to the dialog as
// they are.
QString TBatchScreen::MultiLookup(const QString& text, const QString& seriesCode, QString* names,
                                  QString* values) const {
    Q_UNUSED(text);
    Q_UNUSED(seriesCode);
    Q_UNUSED(names);
    Q_UNUSED(values);
    return {};
}

// Adds every book picked in the multi dialog, whose rows are read from qr_multi. Unlike a single
// add, the rows arrive with their quantities and are posted at once.
void TBatchScreen::addMultiPick(const QString& text, const QString& seriesCode) {
    QString names, values;
    const QString sql = MultiLookup(text, seriesCode, &names, &values);
    const QString answer = Dialogs().multi(m_family.multiLayout, sql, names, values, TokenCount(names));
    // X means the dialog was given up, so qr_multi is not read.
    if (answer == u"X") {
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    mw::Query& picked = DMF->qr_multi;
    const WorkingPopup working(WorkingPopup::NoBar);
    try {
        for (picked.first(); !picked.eof(); picked.next()) {
            const double qty = picked.fieldByName(QStringLiteral("SEL_QTY")).asFloat();
            // Rows with no quantity were not picked; negative ones count only where the family
            // allows them.
            if (qty == 0 || (qty < 0 && !m_family.multiPickNegative)) continue;
            const BookRow b = ReadBookRow(picked);
            // Each row is posted before the next is looked up, so two picks of one book at one
            // price also merge: 2 and then 3 give a single row of 5.
            const int same = docbase::FindSameBook(qr_rows, b.goodCode, b.price);
            if (same >= 0) {
                qr_rows.moveTo(same);
                qr_rows.edit();
                setRowValue(QStringLiteral("QTY"), qr_rows.fieldByName(QStringLiteral("QTY")).asFloat() + qty);
            } else {
                appendBook(b, AddKind::Multi, nullptr);
                setRowValue(QStringLiteral("QTY"), qty);
            }
            postRow();
        }
    } catch (const std::exception&) {
        // Only the unfinished row is dropped; those posted before the failure stay in the list.
        if (pendingRow()) qr_rows.cancel();
        ShowMsgBox(dt::dataError + FailureText(std::current_exception()) + u')', MsgError);
    }
    refreshLook();
    RowToEdits();
    edt_barcode->clear();
    edt_barcode->setFocus();
}

// Checks and posts the current row and returns whether that worked. After a refused check the row
// stays pending with the user's input; btn_saveClick uses the false to stop the save.
bool TBatchScreen::LineEnter() {
    const bool hasBook = !rowText(QStringLiteral("GOOD_CODE")).isEmpty();
    if (!hasBook) {
        edt_barcode->setFocus();
        return false;
    }
    QLineEdit* qty = lineEdits.value(QStringLiteral("QTY"));
    // Moving the focus before reading the edits makes another edit lose it, and for a pending row
    // the FocusOut branch of eventFilter then runs LineFieldLeft before the checks below.
    if (qty) qty->setFocus();
    // A row already posted has to be reopened before its values can be set.
    if (qr_rows.state() == mw::DatasetState::Browse) qr_rows.edit();
    EditsToRow();
    if (rowNumber(QStringLiteral("QTY")) == 0) {
        ShowMsgBox(dt::qtyCheck, MsgInformation);
        if (qty) qty->setFocus();
        return false;
    }
    // The quantity is the default place for the focus; RowRefusal can point to another edit.
    QLineEdit* focus = qty;
    const QString refusal = RowRefusal(&focus);
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        if (focus) focus->setFocus();
        return false;
    }
    postRow();
    RowToEdits();
    edt_barcode->clear();
    edt_barcode->setFocus();
    return true;
}

void TBatchScreen::DeleteCurrentRow() {
    // A pending row is not deleted here; it has to be posted or cancelled first.
    if (pendingRow() || qr_rows.isEmpty() || rowText(QStringLiteral("BOOK_NAME")).isEmpty()) return;
    if (!AskYes(dt::askDelete)) return;
    qr_rows.deleteRecord();
    refreshLook();
    RowToEdits();
    // With the last row gone, the header may be changed again and there is no book whose stock
    // could be shown.
    if (qr_rows.isEmpty()) {
        Focus_change(true);
        clearStock();
    } else {
        stock_qury();
    }
}

// A negative step goes up and any other goes down, one row at a time. Nothing moves while a row is
// pending, so unposted input is not left behind.
void TBatchScreen::MoveRow(int step) {
    if (pendingRow() || qr_rows.isEmpty()) return;
    if (step < 0)
        qr_rows.prior();
    else
        qr_rows.next();
    view->setFocusedRow(qr_rows.currentRow());
    RowToEdits();
    stock_qury();
}

// ---- the stock box -----------------------------------------------------------------------------------

void TBatchScreen::clearStock() {
    grp_stock->clear();
}

void TBatchScreen::stock_qury() {
    if (!m_family.stockBox) return;
    const QString good = rowText(QStringLiteral("GOOD_CODE"));
    if (good.isEmpty()) {
        clearStock();
        return;
    }
    // Stock is read for the book at the row's price. When nothing comes back the box is cleared,
    // so it does not go on showing another book's figures.
    const auto s = docbase::ReadStock(Warehouse(), v_pub_code(), good, rowNumber(QStringLiteral("PRICE")));
    if (!s) {
        clearStock();
        return;
    }
    grp_stock->setFigures(*s);
}

// ---- save, delete, export, close ---------------------------------------------------------------------

void TBatchScreen::btn_saveClick() {
    if (qr_rows.isEmpty() && !pendingRow()) return;
    // A row still being entered is checked as Enter would check it, so it is neither lost nor
    // saved unchecked.
    if (pendingRow() && !LineEnter()) return;
    if (qr_rows.isEmpty()) return;
    // Both sides are yyyyMMdd text, so comparing strings compares dates: 20240305 is less than
    // 20240306. The break keeps it to one question even when several dates are past.
    for (const HeaderField& f : m_family.headerFields)
        if (f.kind == HeaderKind::Date && !m_family.askPastDate.isEmpty() &&
            headerValue(f.param) < QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) {
            if (!AskYes(m_family.askPastDate)) return;
            break;
        }
    if (!AskYes(m_family.askSave)) return;
    SaveOutcome r;
    {
        // The block ends the popup's life before any message box opens.
        const WorkingPopup working(WorkingPopup::NoBar);
        r = SaveBatch(DMF->Request1, m_family, HeaderInputs(), qr_rows, LoginUserId, LoginGrpCode);
    }
    // List and header stay as they were, so the user can correct them and save again.
    if (!r.ok) {
        ShowMsgBox(r.message, MsgInformation);
        return;
    }
    ShowMsgBox(m_family.saved, MsgInformation);
    Focus_change(true);
    Init_entry();
}

void TBatchScreen::btn_delClick() {
    // A pending first row counts too, since the list may still report itself empty then.
    if (qr_rows.isEmpty() && !pendingRow()) return;
    if (!AskYes(t::askDeleteAll)) return;
    // Empties only the in-memory list; the header keeps its values and is unlocked next.
    act_qury10();
    Focus_change(true);
    edt_barcode->setFocus();
}

void TBatchScreen::btn_excelClick() {
    if (qr_rows.isEmpty()) return;
    if (!AskYes(t::askExcel)) return;
    GridToExcel(view);
}

void TBatchScreen::closeEvent(QCloseEvent* event) {
    // A pending row counts as unsaved work. The timers stop only once closing is agreed, so a
    // refused close leaves the screen running.
    if ((!qr_rows.isEmpty() || pendingRow()) && !AskYes(t::askCloseUnsaved)) {
        event->ignore();
        return;
    }
    Timer1->stop();
    Timer2->stop();
    QWidget::closeEvent(event);
}

// Polls for the menu tag in the link's tooltip. Once the tag is there the manual is looked up a
// single time, found or not; without a tag the polling ends at the tenth tick.
void TBatchScreen::Timer2Timer() {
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

// ---- keys ---------------------------------------------------------------------------------------------

void TBatchScreen::searchByKey() {
    if (!Chk_header()) return;
    const QString typed = edt_barcode->text().trimmed();
    // DocName remembers the last search text. With emptyNameRepeats set, an empty box repeats that
    // search; otherwise the empty text replaces it.
    if (!typed.isEmpty() || !m_family.emptyNameRepeats) DocName = typed;
    Chk_record(DocName, QStringLiteral("G"));
}

// Returns true when the key is used up. MemberBarcodeKey comes first, so it can take over any key
// handled below.
bool TBatchScreen::barcodeKey(QKeyEvent* e) {
    const int key = e->key();
    if (MemberBarcodeKey(key)) return true;
    // Keys for searches the family lacks are swallowed, not passed on. F3 needs both multiPick and
    // seriesSearch.
    if (!m_family.multiPick && (key == Qt::Key_F2 || key == Qt::Key_F3)) return true;
    if (!m_family.seriesSearch && key == Qt::Key_F3) return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key_status = 1;
        ean_chk();
        return true;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
        // The value outlives this key press: a later double-click on the barcode box calls
        // searchByKey with it.
        key_status = key == Qt::Key_F1 ? 1 : key == Qt::Key_F2 ? 2 : 3;
        searchByKey();
        return true;
    case Qt::Key_F10:
        btn_saveClick();
        return true;
    case Qt::Key_Up:
        MoveRow(-1);
        return true;
    case Qt::Key_Down:
        MoveRow(1);
        return true;
    case Qt::Key_Delete:
        DeleteCurrentRow();
        return true;
    default:
        return MemberBarcodeKey(key);
    }
}

bool TBatchScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl or Alt are left to normal handling, so copy and paste keep
        // working in the edits.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QWidget::eventFilter(watched, event);
        if (watched == edt_barcode) {
            bool acted = false;
            Guarded([&] { acted = barcodeKey(k); });
            if (acted) return true;
        }
        for (QLineEdit* le : lineEdits)
            if (watched == le) {
                // Escape leaves the line edits, and with no book in the row every key does so,
                // because there is nothing the typed value could belong to.
                if (k->key() == Qt::Key_Escape || rowText(QStringLiteral("GOOD_CODE")).isEmpty()) {
                    edt_barcode->setFocus();
                    return true;
                }
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    Guarded([this] { LineEnter(); });
                    return true;
                }
            }
        // The kind is tested before lookup is used, since lookup gives null for fields that are
        // not look-ups.
        for (const HeaderField& f : m_family.headerFields)
            if (f.kind == HeaderKind::Partner && watched == lookup(f.param)->edit() && k->key() == Qt::Key_F1) {
                lookup(f.param)->button()->click();
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click searches again as the last search did (after F2, several books).
        if (watched == edt_barcode) {
            Guarded([this] { searchByKey(); });
            return true;
        }
        for (const HeaderField& f : m_family.headerFields)
            if (f.kind == HeaderKind::Partner && watched == lookup(f.param)->edit()) {
                lookup(f.param)->button()->click();
                return true;
            }
    }
    if (event->type() == QEvent::FocusOut)
        for (auto it = lineEdits.constBegin(); it != lineEdits.constEnd(); ++it)
            if (watched == it.value() && !it.value()->isReadOnly() && pendingRow()) {
                Guarded([&] {
                    // The order matters: the typed text goes into the row, LineFieldLeft then
                    // works on the new value, and the edits are redrawn with whatever it changed
                    // and with the column's decimals.
                    EditsToRow();
                    LineFieldLeft(it.key());
                    RowToEdits();
                });
                break;
            }
    return QWidget::eventFilter(watched, event);
}

// Handles Enter in the header and delivery panels: rechecks the look-up being typed in, then moves
// to the barcode box if the header is accepted. Returns false for keys it leaves alone.
bool TBatchScreen::formKeyDown(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = e->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!inside(pnl_header, focus) && !inside(pnl_deli, focus)) return false;
    for (const HeaderField& f : m_family.headerFields)
        if (lookup(f.param) && inside(lookup(f.param), focus)) {
            // The typed code is checked before Chk_header reads it, as Enter does not take the
            // focus out of the field first.
            lookup(f.param)->recheck();
            if (f.kind == HeaderKind::Publisher) {
                dropPartner();
            } else if (lookup(f.param)->code().isEmpty()) {
                lbl_partner_info->clear();
            }
        }
    if (Chk_header(true)) {
        // The list is reopened only when nothing has been entered, so Enter in the header cannot
        // wipe rows.
        if (qr_rows.isEmpty() && !pendingRow()) act_qury10();
        edt_barcode->setFocus();
    }
    // Also true after a refusal: the message has been shown, and the key needs no further
    // handling.
    return true;
}

} // namespace dx::batchbase
