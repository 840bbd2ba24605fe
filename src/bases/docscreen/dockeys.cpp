// The document screen's keys: the barcode reader's keystrokes, the entry fields' own keys and the
// screen's shortcuts.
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

// Handles a key pressed in the barcode field; true means it is used up and eventFilter lets it go
// no further. Keys not listed go to MemberBarcodeKey, whose answer decides.
bool TDocScreen::barcodeKey(QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is used up in other modes too, but only mode 22 takes new books.
        if (_mode == 22) EnterBarcode();
        return true;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
        NameSearch(key == Qt::Key_F1 ? 1 : key == Qt::Key_F2 ? 2 : 3);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrows move through the saved lines while the focus stays in the barcode field. With
        // a line pending they do nothing, so scrolling cannot carry the user off unsaved input.
        if (qr_main02.isOpen() && !qr_main02.isEmpty() && qr_main02.state() == mw::DatasetState::Browse) {
            if (key == Qt::Key_Up)
                qr_main02.prior();
            else
                qr_main02.next();
            view02->setFocusedRow(qr_main02.currentRow());
            LinesToEdits();
            ShowStock();
        }
        return true;
    case Qt::Key_Delete:
        DeleteCurrentLine(true);
        return true;
    case Qt::Key_F10:
        if (qr_main02.isOpen() && !qr_main02.isEmpty()) {
            if (m_family.f10Confirms)
                ConfirmFromEntry();
            else
                FinishUnconfirmed();
        }
        return true;
    default:
        return MemberBarcodeKey(key);
    }
}

// Status 1 looks up one book by name, 2 picks several and 3 picks several of a series; 3 needs
// both multiPick and seriesSearch.
void TDocScreen::NameSearch(int status) {
    if (status != 1 && !m_family.multiPick) return;
    if (status == 3 && !m_family.seriesSearch) return;
    // A pending line has to be saved or dropped first, so a search from here never discards it.
    if (qr_main02.isOpen() && qr_main02.state() != mw::DatasetState::Browse) return;
    const QString typed = edt_barcode->text().trimmed();
    // With emptyNameRepeats an empty field keeps the last name: after a search for "sea", F1 on
    // the emptied field searches "sea" again. Without it, the empty text replaces the name.
    if (!typed.isEmpty() || !m_family.emptyNameRepeats) DocName = typed;
    // Remembered only once the tests above are passed, so a refused key does not change what a
    // double-click repeats.
    key_status = status;
    if (key_status == 1)
        AddBookToSlip(DocName, false);
    else
        AddSeveralBooks(key_status);
}

// Sees the events of the watched edits before they do. Returning true keeps the event from the
// edit, so that is done only where the screen has acted on it or means to block it.
bool TDocScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_barcode && event->type() == QEvent::MouseButtonDblClick) {
        if (inEntry()) Guarded([this] { NameSearch(m_family.doubleClickRepeatsPick ? key_status : 1); });
        // Used up outside entry as well, where the double-click starts no search.
        return true;
    }
    if (event->type() == QEvent::KeyPress && inEntry() &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Ctrl and Alt combinations have been left out above, so copy and paste reach the edits as
        // usual. From a line field only Enter is taken; other keys are ordinary typing.
        auto* k = static_cast<QKeyEvent*>(event);
        bool acted = false;
        if (watched == edt_barcode) {
            Guarded([&] { acted = barcodeKey(k); });
            if (acted) return true;
        } else if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            for (QLineEdit* le : lineEdits)
                if (watched == le) {
                    Guarded([this] { LineEnter(); });
                    return true;
                }
    }
    if (watched == edt_cust_name->edit()) {
        // The type is tested before the cast, since only a KeyPress is a QKeyEvent. This part does
        // not depend on entry mode: the customer field opens its lookup whenever it gets F1 or a
        // double-click.
        const bool f1 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
        if (f1 || event->type() == QEvent::MouseButtonDblClick) {
            Guarded(m_openCust);
            return true;
        }
        return false;
    }
    if (watched == edt_barcode && event->type() == QEvent::FocusIn && _mode == 22 && qr_main02.isOpen()) {
        // An unsaved new line keeps the user in its fields; a line being changed is let go.
        if (qr_main02.state() == mw::DatasetState::Insert) {
            // The focus change is still being delivered here, so the move back waits for the event
            // loop. With q as context the call is dropped if the edit is destroyed meanwhile.
            if (QLineEdit* q = lineEdits.value(QStringLiteral("QTY")))
                QTimer::singleShot(0, q, [q] { q->setFocus(); });
        } else if (qr_main02.state() == mw::DatasetState::Edit) {
            qr_main02.cancel();
            LinesToEdits();
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && inEntry())
        for (auto it = lineEdits.constBegin(); it != lineEdits.constEnd(); ++it)
            if (watched == it.value() && !it.value()->isReadOnly() && qr_main02.isOpen() &&
                qr_main02.state() != mw::DatasetState::Browse) {
                // The order matters: the typed text goes into the line, LineFieldLeft works from
                // it for the column just left, and only then do the edits show the outcome. The
                // event itself still goes on to the edit, which needs its FocusOut.
                Guarded([&] {
                    EditsToLine();
                    LineFieldLeft(it.key());
                    LinesToEdits();
                });
                break;
            }
    return QWidget::eventFilter(watched, event);
}

// ---- keys ---------------------------------------------------------------------------------------

bool TDocScreen::keyButton(QToolButton* b) {
    // A shortcut works only where its button could be clicked: if the button is hidden or
    // disabled, the key is reported as unused.
    if (!b->isVisible() || !b->isEnabled()) return false;
    b->click();
    return true;
}

// The screen's own shortcuts outside line entry; true means the key was used. During entry only
// Esc is taken here, and it cancels the entry.
bool TDocScreen::formKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods) return false;
    QWidget* focus = QApplication::focusWidget();
    const bool browse = browsing();
    const int key = e->key();

    if (inEntry()) {
        if (key == Qt::Key_Escape) {
            btn_cancelClick();
            return true;
        }
        // The entry fields take their own keys (eventFilter), whoever has the focus.
        return false;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((_mode == 1000 || _mode == 10) && !inside(edt_cust_name, focus) && !inside(edt_pub_name, focus))
            return keyButton(btn_open);
        if (_mode == 1000 || _mode == 10) return keyButton(btn_open);
        return false;
    case Qt::Key_Backspace:
        // Inside pnl_view, Backspace and Delete belong to the field being edited and must not open
        // or delete a document.
        if (inside(pnl_view, focus)) return false;
        return browse && keyButton(btn_edit);
    case Qt::Key_Insert:
        return browse && keyButton(btn_ins);
    case Qt::Key_Delete:
        if (inside(pnl_view, focus)) return false;
        return browse && keyButton(btn_del);
    case Qt::Key_F7:
        return browse && keyButton(btn_excel);
    case Qt::Key_F9:
        return browse && keyButton(btn_print);
    case Qt::Key_Escape:
        // Esc steps outwards: entry goes from 22 to 20 through btn_cancelClick, 20 leads to the
        // header list and 10 to the criteria. In other modes the key is left unused.
        if (_mode == 10) {
            focusCriteria();
            return true;
        }
        if (_mode == 20) {
            focusHeaderList();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace dx::docbase
