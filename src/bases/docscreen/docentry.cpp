// The document screen's line entry: a line into the edits and back, books by code, name or barcode,
// saving, posting and dropping a line.
#include "bases/docscreen/docscreen.h"

#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/docscreen/screenparts.h"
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
#include "core/screenrights.h"
#include "core/session.h"
#include "core/typednumber.h"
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

namespace {

// The header row's totals as the server keeps them after a line was written or cancelled: the
// list shows the document's copies and amount at once, not only after the next search.
void RefreshHeaderTotals(mw::Query& headers, const DocFamily& family, const QString& headerId) {
    if (!headers.isOpen() || headers.isEmpty() || headerId.isEmpty()) return;
    // Reading tot_vat through to_jsonb lets one statement serve header tables with and without
    // that column: a missing key gives NULL instead of an SQL error. concat_ws leaves NULLs out,
    // so 12 copies for 34000 without tax come back as "12^34000", and TOT_VAT is left as it was.
    mw::SqlRequest r(QStringLiteral("SELECT concat_ws('^', h.tot_qty, h.tot_amt, to_jsonb(h) ->> 'tot_vat') FROM %1 h"
                                    " WHERE h.header_id = :HEADER_ID")
                         .arg(family.headerTable));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    const QString totals = Value(r);
    if (totals.isEmpty()) return;
    const QStringList fields{QStringLiteral("TOT_QTY"), QStringLiteral("TOT_AMT"), QStringLiteral("TOT_VAT")};
    // The totals go into the list's current row, so the header list must still stand on the
    // document that headerId names.
    headers.edit();
    for (int i = 0; i < fields.size(); ++i)
        if (mw::Field* f = headers.findField(fields[i]); f && !GetToken(totals, i + 1).isEmpty())
            f->setValue(GetToken(totals, i + 1).toDouble());
    headers.post();
}

} // namespace


using pattern::FindRequest;
using pattern::LookupField;
using namespace parts;

// ---- the line entry -------------------------------------------------------------------------------

QString TDocScreen::lineValueText(const QString& column) const {
    // The cast only lets a const method call the dataset; nothing is changed through it. A closed
    // list or an unknown column reads as empty text.
    auto& q = const_cast<mw::Query&>(qr_main02);
    if (!q.isOpen()) return {};
    mw::Field* f = q.findField(column);
    return f ? f->asString() : QString();
}

// A column that the line list lacks is skipped silently, so the shared code can set TAX_YN or
// BAR_CODE for every family. An empty QVariant clears the field.
void TDocScreen::setLineValue(const QString& column, const QVariant& value) {
    if (mw::Field* f = qr_main02.findField(column)) f->setValue(value);
}

void TDocScreen::LinesToEdits() {
    // A line just appended counts as a row even while the list is otherwise empty; without the
    // Insert test the first line of a document would show blank fields.
    const bool row = qr_main02.isOpen() && (!qr_main02.isEmpty() || qr_main02.state() == mw::DatasetState::Insert);
    for (const LineField& lf : m_family.lineFields) {
        // The edit is used without a null test here and in EditsToLine, so each column of
        // lineFields needs its entry in lineEdits before either runs.
        QLineEdit* e = lineEdits.value(lf.column);
        if (!row) {
            e->clear();
            continue;
        }
        mw::Field* f = qr_main02.findField(lf.column);
        if (!f || f->isNull()) {
            e->clear();
        } else if (lf.decimals >= 0) {
            e->setText(numberText(f->asFloat(), lf.decimals));
        } else {
            e->setText(f->asString());
        }
    }
    lbl_book_name->setText(row ? lineValueText(QStringLiteral("BOOK_NAME")) : QString());
}

void TDocScreen::EditsToLine() {
    for (const LineField& lf : m_family.lineFields) {
        // Read-only fields are display only: their columns keep what the dataset holds and are not
        // overwritten from the shown text.
        if (lf.readOnly) continue;
        const QString text = lineEdits.value(lf.column)->text().trimmed();
        if (lf.decimals >= 0) {
            // Text that does not parse as a number clears the column; the previous number is not
            // kept.
            const std::optional<double> v = ParseTypedNumber(text);
            setLineValue(lf.column, v ? QVariant(*v) : QVariant());
        } else {
            setLineValue(lf.column, text.isEmpty() ? QVariant() : QVariant(text));
        }
    }
}

void TDocScreen::EnterBarcode() {
    const QString text = edt_barcode->text().trimmed();
    if (text.isEmpty()) return;
    const QString pub = currentKey().pubCode;
    if (m_family.digitsOnlyCodes && !m_family.freeCodePublishers.contains(pub) && !IsDigits(text)) {
        ShowMsgBox(m_family.badCodeMessage.isEmpty() ? texts::badBarcode : m_family.badCodeMessage, MsgInformation);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    // A scan counts as a one-book search, so with doubleClickRepeatsPick a double-click after it
    // searches one book and not several.
    key_status = 1;
    AddBookToSlip(text, true);
}

// Finds one book and puts it on the slip. A book already there may get one more copy, which is
// saved at once; otherwise a new line is appended and stays unsaved until LineEnter has checked
// it. Each early return empties the barcode field and gives it the focus back, ready for the next
// scan.
void TDocScreen::AddBookToSlip(const QString& text, bool barcode) {
    ShareSql.clear();
    // Reset before the dialog runs, so that "ESC" found afterwards belongs to this search: a
    // lookup the user closed must not be reported as a book not found.
    ShareKey = QStringLiteral("SEARCH");
    if (qr_main02.state() != mw::DatasetState::Browse && qr_main02.isOpen()) dropUnsavedLine();
    FoundBook b;
    {
        const DocKey k = currentKey();
        const FindRequest r = BookLookup(k, text, barcode);
        const QString answer = Dialogs().find(r);
        if (answer.isEmpty()) {
            if (barcode && ShareKey != u"ESC") ShowMsgBox(texts::noBook, MsgInformation);
            edt_barcode->clear();
            edt_barcode->setFocus();
            return;
        }
        // The answer is read by position, so the query behind BookLookup has to return its columns
        // in exactly this order. The whole answer is kept too, for members that need more of it.
        b.answer = answer;
        b.goodCode = GetToken(answer, 1);
        b.bookName = GetToken(answer, 2);
        b.price = GetToken(answer, 3).toDouble();
        b.bunchNum = GetToken(answer, 4).toDouble();
        b.relLoc = GetToken(answer, 5);
        b.barCode = GetToken(answer, 6);
        b.taxYn = GetToken(answer, 7);
    }
    // Asked before the list is touched, so a refusal leaves no half-made line behind.
    if (!AcceptFoundBook(b)) {
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    if (m_family.duplicates == DuplicatePolicy::Refuse && FindSameCode(qr_main02, b.goodCode) >= 0) {
        ShowMsgBox(m_family.duplicateRefusal, MsgInformation);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    // Code and price must both match: a book on the slip at 15000 and now found at 12000 is not
    // the same line and gets its own without a question.
    const int same = FindSameBook(qr_main02, b.goodCode, b.price);
    const bool ask = m_family.duplicates == DuplicatePolicy::AskAddOne ||
                     m_family.duplicates == DuplicatePolicy::AskAddOneOnly;
    if (same >= 0 && ask) {
        if (AskYes(m_family.duplicateQuestion ? m_family.duplicateQuestion(b.bookName)
                                              : texts::alreadyOnDocument(b.bookName, m_family.stem))) {
            qr_main02.moveTo(same);
            view02->setFocusedRow(same);
            qr_main02.edit();
            // Goes through SaveLine directly, without the checks of LineEnter: a line of 3 copies
            // becomes 4 in the database with no further key press.
            setLineValue(QStringLiteral("QTY"), qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() + 1);
            SaveLine();
            edt_barcode->clear();
            edt_barcode->setFocus();
            ShowStock();
            return;
        }
        // After a No, AskAddOneOnly stops here, while AskAddOne falls through and appends a second
        // line for the same book.
        if (m_family.duplicates == DuplicatePolicy::AskAddOneOnly) {
            edt_barcode->clear();
            edt_barcode->setFocus();
            return;
        }
    }
    qr_main02.append();
    setLineValue(QStringLiteral("GOOD_CODE"), b.goodCode);
    setLineValue(QStringLiteral("LOC_CODE"), b.relLoc.isEmpty() ? QStringLiteral("999999") : b.relLoc);
    setLineValue(QStringLiteral("PRICE"), b.price);
    setLineValue(QStringLiteral("BOOK_NAME"), b.bookName);
    setLineValue(QStringLiteral("BAR_CODE"), b.barCode);
    setLineValue(QStringLiteral("TAX_YN"), b.taxYn);
    // Called after the common columns are set, so a member can build on them or replace them;
    // LinesToEdits follows so that the fields show the result.
    NewLineValues(b);
    LinesToEdits();
    edt_barcode->clear();
    ShowStock();
    if (QWidget* next = NewLineFocus(b)) next->setFocus();
}

// The field where typing goes on after a new line. Null is allowed and leaves the focus where it
// is.
QWidget* TDocScreen::NewLineFocus(const FoundBook& book) {
    Q_UNUSED(book);
    return lineEdits.value(QStringLiteral("QTY"));
}

QToolButton* TDocScreen::addToolButton(const char* name, const QString& caption, const QString& hint, int tag) {
    QToolButton* b = makeButton(ToolBar1, name, caption, hint, tag);
    auto* bar = static_cast<QHBoxLayout*>(ToolBar1->layout());
    // The button is taken out first so that the index of btn_close is counted without it. Buttons
    // added one after another therefore stand before btn_close in the order of the calls.
    bar->removeWidget(b);
    bar->insertWidget(bar->indexOf(btn_close), b);
    return b;
}

void TDocScreen::addEntryWidget(QWidget* widget) {
    auto* g = static_cast<QGridLayout*>(pnl_entry->layout());
    // The extra row is made on the first call and spans the columns the grid has at that moment;
    // later widgets join it from left to right.
    if (!m_entryExtras) {
        m_entryExtras = new QHBoxLayout;
        g->addLayout(m_entryExtras, 3, 0, 1, g->columnCount());
    }
    widget->setParent(pnl_entry);
    m_entryExtras->addWidget(widget);
}

// Adds a whole pick in one transaction: either each chosen book is saved or none is. Status 3 asks
// for a series first, any other status goes straight to the pick. The rows come from
// DMF->qr_multi, which the dialog leaves behind.
void TDocScreen::AddSeveralBooks(int keyStatus) {
    const DocKey k = currentKey();
    QString seriesCode;
    if (keyStatus == 3) {
        const QString answer = Dialogs().find(SeriesLookup(k, DocName));
        if (answer.isEmpty()) return;
        seriesCode = GetToken(answer, 1);
    }
    QString names, values;
    const QString sql = MultiLookup(k, DocName, seriesCode, &names, &values);
    const QString answer = Dialogs().multi(m_family.multiLayout, sql, names, values, TokenCount(names));
    if (answer == u"X") {
        edt_barcode->clear();
        return;
    }
    mw::Query& picked = DMF->qr_multi;
    const WorkingPopup working(WorkingPopup::NoBar);
    // Opened before the first SaveLine, which then finds a running transaction and leaves commit
    // and rollback to this method.
    DMF->Request1.startTransaction();
    bool ok = true;
    try {
        for (picked.first(); !picked.eof(); picked.next()) {
            const double qty = picked.fieldByName(QStringLiteral("SEL_QTY")).asFloat();
            // Rows without a quantity were not chosen; negative ones count only for families with
            // multiPickNegative.
            if (qty == 0 || (qty < 0 && !m_family.multiPickNegative)) continue;
            FoundBook b;
            b.goodCode = picked.fieldByName(QStringLiteral("GOOD_CODE")).asString();
            b.bookName = picked.fieldByName(QStringLiteral("BOOK_NAME")).asString();
            b.price = picked.fieldByName(QStringLiteral("PRICE")).asFloat();
            b.relLoc = picked.fieldByName(QStringLiteral("RELE_LOC")).asString();
            b.barCode = picked.fieldByName(QStringLiteral("BAR_CODE")).asString();
            b.taxYn = picked.fieldByName(QStringLiteral("TAX_YN")).asString();
            if (mw::Field* r = picked.findField(QStringLiteral("SEL_RATE"))) b.rate = r->asFloat();
            // Also finds lines added earlier in this loop, and adds without asking: the same book
            // picked with 2 and again with 3 at one price ends as a single line of 5.
            const int same = FindSameBook(qr_main02, b.goodCode, b.price);
            if (same >= 0) {
                qr_main02.moveTo(same);
                qr_main02.edit();
                setLineValue(QStringLiteral("QTY"), qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() + qty);
            } else {
                qr_main02.append();
                setLineValue(QStringLiteral("GOOD_CODE"), b.goodCode);
                setLineValue(QStringLiteral("LOC_CODE"), b.relLoc.isEmpty() ? QStringLiteral("999999") : b.relLoc);
                setLineValue(QStringLiteral("PRICE"), b.price);
                setLineValue(QStringLiteral("BOOK_NAME"), b.bookName);
                setLineValue(QStringLiteral("BAR_CODE"), b.barCode);
                setLineValue(QStringLiteral("TAX_YN"), b.taxYn);
                NewLineValues(b);
                // Set after NewLineValues, so the picked quantity wins over one a member fills in.
                setLineValue(QStringLiteral("QTY"), qty);
            }
            if (!SaveLine()) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception&) {
        // SaveLine passes its exception on without ending a transaction it did not start, so the
        // rollback belongs here. It comes before the message, so the transaction is not held open
        // while the user reads.
        DMF->Request1.rollBack();
        ShowMsgBox(texts::dataError + FailureText(std::current_exception()) + u')', MsgError);
        OpenLines();
        edt_barcode->clear();
        return;
    }
    if (ok) {
        DMF->Request1.commit();
        // SaveLine skips the totals inside a shared transaction; they are read once here, after
        // the commit.
        RefreshHeaderTotals(qr_main01, m_family, currentKey().headerId);
    } else {
        DMF->Request1.rollBack();
    }
    // A rolled-back pick leaves nothing on the slip, so the list shows what the database holds.
    OpenLines();
    if (!qr_main02.isEmpty()) qr_main02.last();
    edt_barcode->clear();
    edt_barcode->setFocus();
    ShowStock();
}

FindRequest TDocScreen::SeriesLookup(const DocKey& key, const QString& text) const {
    Q_UNUSED(key);
    Q_UNUSED(text);
    return {};
}

// The base offers no statement and leaves names and values untouched. A version that returns one
// has to fill both, since AddSeveralBooks takes the parameter count from names.
QString TDocScreen::MultiLookup(const DocKey& key, const QString& text, const QString& seriesCode,
                                QString* names, QString* values) const {
    Q_UNUSED(key);
    Q_UNUSED(text);
    Q_UNUSED(seriesCode);
    Q_UNUSED(names);
    Q_UNUSED(values);
    return {};
}

// Does nothing in any other state, so callers need not test first.
void TDocScreen::dropUnsavedLine() {
    if (qr_main02.state() == mw::DatasetState::Insert || qr_main02.state() == mw::DatasetState::Edit)
        qr_main02.cancel();
}

// Writes the current line as an insert or an update, depending on the dataset's state. A failure
// arrives in two ways: as an exception, which is passed on after the row is cancelled, or as
// SaveErrYn "Y", which gives false.
bool TDocScreen::SaveLine() {
    const bool inserting = qr_main02.state() == mw::DatasetState::Insert;
    // Only the call that starts the transaction may end it; within AddSeveralBooks this is false,
    // and one line must not commit or undo the rest of the pick.
    const bool own = !DMF->Request1.inTransaction();
    SaveErrYn = QStringLiteral("N");
    if (own) DMF->Request1.startTransaction();
    try {
        HoldDocument(m_family, currentKey().headerId);
        if (inserting)
            DMF->InsertRecordSql(qr_main02, m_family.lineTable, m_family.lineKeys());
        else {
            mw::Field& cd = qr_main02.fieldByName(QStringLiteral("CRE_DATE"));
            mw::Field& ce = qr_main02.fieldByName(QStringLiteral("CRE_EMP"));
            cd.setTag(1);
            ce.setTag(1);
            DMF->UpdateRecordSql(qr_main02, m_family.lineTable, m_family.lineKeys());
            cd.setTag(0);
            ce.setTag(0);
        }
    } catch (...) {
        if (own && DMF->Request1.inTransaction()) DMF->Request1.rollBack();
        if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
        throw;
    }
    if (SaveErrYn == u"Y") {
        if (own) DMF->Request1.rollBack();
        // A refused insert must not stay in the list: a row already posted there is deleted, one
        // still pending is cancelled. A refused update is read back from the database, but within
        // a pick that waits for the caller's rollback and its own OpenLines.
        if (inserting) {
            if (qr_main02.state() == mw::DatasetState::Browse)
                qr_main02.deleteRecord();
            else
                qr_main02.cancel();
        } else if (own) {
            OpenLines();
        }
        return false;
    }
    if (own) {
        DMF->Request1.commit();
        RefreshHeaderTotals(qr_main01, m_family, currentKey().headerId);
    }
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    view02->setFocusedRow(qr_main02.currentRow());
    return true;
}

// Enter in an entry field: checks the line and hands it to btn_postClick. A pending line is
// needed, except in mode 23, where a line merely shown is put into edit state first.
void TDocScreen::LineEnter() {
    const bool hasBook = qr_main02.isOpen() && !lineValueText(QStringLiteral("GOOD_CODE")).isEmpty() &&
                         (qr_main02.state() != mw::DatasetState::Browse || _mode == 23);
    if (!hasBook) {
        edt_barcode->setFocus();
        return;
    }
    QLineEdit* qty = lineEdits.value(QStringLiteral("QTY"));
    // Moving the focus makes the field being left run its FocusOut step in eventFilter, so a
    // pending line has its dependent values worked out before the checks.
    if (qty) qty->setFocus();
    if (qr_main02.state() == mw::DatasetState::Browse) qr_main02.edit();
    EditsToLine();
    BeforeLineChecks();
    // BeforeLineChecks may change the line, and btn_postClick copies the edits into it once more;
    // without this refresh the old texts would overwrite those changes.
    LinesToEdits();
    QLineEdit* focus = qty;
    if (qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() == 0) {
        ShowMsgBox(texts::qtyCheck, MsgInformation);
        if (qty) qty->setFocus();
        return;
    }
    // Starts with the quantity field as the place to return to; the check may point focus at
    // another field.
    const QString refusal = LineEntryRefusal(&focus);
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        if (focus) focus->setFocus();
        return;
    }
    if (!LineEntryAllowed()) return;
    btn_postClick();
}

void TDocScreen::btn_postClick() {
    switch (_mode) {
    case 22: {
        if (qr_main02.state() == mw::DatasetState::Browse) return;
        EditsToLine();
        // Saved before the barcode field gets the focus, because eventFilter sends the focus back
        // to the quantity as long as a new line is pending.
        SaveLine();
        edt_barcode->clear();
        edt_barcode->setFocus();
        ShowStock();
        break;
    }
    case 23:
        if (qr_main02.state() == mw::DatasetState::Browse) qr_main02.edit();
        EditsToLine();
        SaveLine();
        setMode(22);
        break;
    default:
        break;
    }
}

void TDocScreen::btn_cancelClick() {
    dropUnsavedLine();
    // Drops the last digit of the mode: 22 and 23 both become 20.
    setMode(_mode - _mode % 10);
    LinesToEdits();
}

void TDocScreen::DeleteCurrentLine(bool ask) {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    if (ask) {
        if (!AskYes(texts::askDelete)) return;
    }
    dropUnsavedLine();
    // Read after the pending change is dropped, so the number is that of the row the list now
    // stands on.
    const QString line = lineValueText(QStringLiteral("LINE_NUM"));
    // The database comes first: if the cancel fails, the row stays in the list and the totals are
    // left alone.
    if (!CancelLine(m_family, currentKey(), line, LoginUserId)) return;
    qr_main02.deleteRecord();
    RefreshHeaderTotals(qr_main01, m_family, currentKey().headerId);
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    if (qr_main02.isEmpty())
        clearStock();
    else
        ShowStock();
    LinesToEdits();
}

} // namespace dx::docbase
