/*
 * Lets the user change one grid column and sends the changes to the server as a batch. A search
 * first records its publisher and subject, and cell edits then change only the dataset. Saving
 * compares each row with its value as read, the bulk change writes one value to all the rows
 * shown, and the copy calls a server procedure. The bulk change and the copy then repeat the
 * recorded search, while a plain save leaves the rows as they are.
 */
#include "masterdata/gridedit.h"

#include "core/caretlist.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdata/rategrids.h"
#include "platform/grid/gridview.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace rt = rategrids::texts;

TGridEditScreen::TGridEditScreen(QWidget* parent) : TListScreen(parent) {
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = rt::choosePublisher;
    options.publisherNotDistributor = false;

    PopupMenu1 = new QMenu(this);
    // The texts wait until FormShowMember, because they depend on virtual methods that a derived
    // class supplies and that cannot be reached from this constructor.
    N1 = PopupMenu1->addAction(QString());
    N2 = PopupMenu1->addAction(QString());
    connect(N1, &QAction::triggered, this, Guard([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guard([this] { N2Click(); }));
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is the viewport that maps it to the
    // screen.
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(grid()->viewport()->mapToGlobal(at)); });
    SetCellWriter([this](int row, const QString& field, const QVariant& value) { return WriteCell(row, field, value); });
}

void TGridEditScreen::FormShowMember() {
    // The shared styling has switched grid editing off; this grid opens its one column itself.
    gridView()->setEditingAllowed(true);
    for (QToolButton* b : {btn_ins, btn_edit, btn_del})
        b->setVisible(false);
    btn_post->setVisible(true);
    N1->setText(EditedField() == u"BASE" ? rt::menuBulkQty : rt::menuBulkRate);
    const std::optional<Copy> copy = CopyTexts();
    N2->setVisible(copy.has_value());
    if (copy) N2->setText(copy->caption == rt::custCopyCaption ? rt::menuCustCopy : rt::menuGoodCopy);
}

QWidget* TGridEditScreen::FirstCriterion() const {
    // isHidden tells whether the panel itself was hidden, so the answer is right even before the
    // window is on screen.
    if (!pn_pub_name->isHidden()) return edt_pub_name->edit();
    return SubjectField();
}

void TGridEditScreen::UpdateButtonsMember() {
    btn_post->setEnabled(browsing() && qr_main01().isOpen() && qr_main01().recordCount() > 0);
}

// A plain Esc on the grid itself moves back to the subject field. Returning false leaves the key
// to the normal handling.
bool TGridEditScreen::MemberKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !browsing()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus != grid()) return false; // an open cell editor takes its Esc itself
    FocusInto(SubjectField());
    return true;
}

bool TGridEditScreen::BeforeSearch() {
    const QString subject = CurrentSubject();
    if (Trim(subject).isEmpty()) {
        Inform(SubjectMissingText());
        FocusInto(SubjectField());
        return false;
    }
    // Recorded only after the subject has passed the check, so a refused search leaves the keys of
    // the grid's present rows in place.
    m_searchedPub = v_pub_code();
    m_searchedSubject = subject;
    return true;
}

// A normal search builds its statement and keeps it; a repeat reuses the kept one, so a filter
// typed since then has no effect.
void TGridEditScreen::BuildSearch(mw::SqlRequest& sql) {
    if (!m_again) m_lastSearch = SearchFor(m_searchedPub, m_searchedSubject);
    sql = m_lastSearch;
}

void TGridEditScreen::SearchAgain() {
    m_again = true;
    try {
        OpenList();
    } catch (...) {
        // The flag must be cleared on failure too, or the next normal search would run the old
        // statement.
        m_again = false;
        throw;
    }
    m_again = false;
}

bool TGridEditScreen::WriteCell(int row, const QString& field, const QVariant& value) {
    // The column is not nullable: an emptied cell keeps its value.
    if (field.compare(EditedField(), Qt::CaseInsensitive) != 0 || value.isNull()) return false;
    PatternDataset& d = qr_main01();
    if (row < 0 || row >= d.recordCount()) return false;
    // The dataset edits its current row, so the row is selected first. The new value stays beside
    // OldField, where btn_postClick compares the two.
    d.setCurrentRow(row);
    d.edit();
    d.setValue(EditedField(), value);
    d.post();
    return true;
}

// Returns false once the failure has been shown, so callers just stop; on success the pop-up stays
// open for the caller to close.
bool TGridEditScreen::Write(const QList<mw::SqlRequest>& statements, WorkingPopup& working) {
    SaveErrYn = QStringLiteral("N");
    try {
        rategrids::WriteAll(statements);
    } catch (const std::exception& e) {
        working.close();
        SaveErrYn = QStringLiteral("Y");
        ShowMsgBox(rt::saveFailed, 0, FailureText(e));
        return false;
    }
    return true;
}

void TGridEditScreen::btn_postClick() {
    PatternDataset& d = qr_main01();
    if (!d.isOpen()) return;
    // An open cell editor hands its value over when it loses the focus.
    if (QWidget* f = QApplication::focusWidget(); f && f != grid() && grid()->isAncestorOf(f)) grid()->setFocus();
    if (d.recordCount() == 0) {
        Inform(rt::nothingToSave);
        return;
    }
    QList<mw::SqlRequest> writes;
    // RowWrite reads its keys from the current row, so the loop moves through the dataset and then
    // puts the user's row back. A rate read as 60 and changed to 65 yields one statement; an
    // untouched row yields none.
    const int keep = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        const QVariant value = d.value(EditedField());
        if (rategrids::ValuesDiffer(value, d.value(OldField()))) writes << RowWrite(value);
    }
    if (keep >= 0) d.setCurrentRow(keep);
    WorkingPopup working = ServicesWorking();
    if (!Write(writes, working)) return;
    // The values as read stay those of the search: saving again writes the same rows again.
    working.close();
    Inform(rt::saved);
}

void TGridEditScreen::N1Click() {
    PatternDataset& d = qr_main01();
    if (!d.isOpen()) return;
    if (d.recordCount() == 0) {
        Inform(rt::nothingToSave);
        return;
    }
    const Bulk bulk = BulkTexts();
    const QString answer = Trim(InputBoxEx(bulk.caption, bulk.prompt, QString(), QString()));
    if (answer.isEmpty() || answer == u"X") return;
    const rategrids::BulkAnswer parsed = rategrids::ParseBulk(answer, bulk.max, bulk.outOfRange);
    // Without a value the answer was not accepted, and refusal holds the text that says why.
    if (!parsed.value) {
        Inform(parsed.refusal);
        return;
    }
    // Every row the grid shows, in its order, changed or not.
    const QVariant value = *parsed.value;
    QList<mw::SqlRequest> writes;
    QAbstractItemModel* shown = gridView()->model();
    // The grid's model may sort or filter through one or more proxies, while RowWrite needs the
    // dataset's row. Each index is followed down to the innermost model: if shown row 0 maps to
    // source row 5, dataset row 5 is written.
    for (int r = 0; r < shown->rowCount(); ++r) {
        QModelIndex index = shown->index(r, 0);
        while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
            index = proxy->mapToSource(index);
        d.setCurrentRow(index.row());
        writes << RowWrite(value);
    }
    WorkingPopup working = ServicesWorking();
    if (!Write(writes, working)) return;
    try {
        // The write has already succeeded here, so a failure of the re-read is reported on its
        // own.
        SearchAgain();
    } catch (...) {
        working.close();
        ReportFailure(std::current_exception());
        return;
    }
    working.close();
    Inform(rt::saved);
}

void TGridEditScreen::N2Click() {
    const std::optional<Copy> copy = CopyTexts();
    PatternDataset& d = qr_main01();
    if (!copy || !d.isOpen() || d.recordCount() == 0) return;
    // The copy goes to the subject of the grid, whatever the criteria show now.
    if (m_searchedPub.isEmpty()) {
        Inform(rt::choosePublisher);
        return;
    }
    if (m_searchedSubject.isEmpty()) {
        Inform(copy->missingSubject);
        FocusInto(SubjectField());
        return;
    }
    // Unlike in the bulk change, an empty answer goes on, and the lookup then opens with no text
    // typed in.
    const QString answer = Trim(InputBoxEx(copy->caption, copy->prompt, QString(), QString()));
    if (answer == u"X") return;
    QString picked;
    if (!Guarded([&] { picked = PatternServices().showFindDialog(copy->lookup(m_searchedPub, answer)); }))
        return;
    if (picked.isEmpty()) return;
    // The picked entry is a caret list of code and name: B002^Title gives source B002 and the name
    // Title for the question. Copying a subject onto itself is refused.
    const QString source = GetToken(picked, 1);
    if (source == m_searchedSubject) {
        Inform(copy->same);
        return;
    }
    if (!Ask(copy->ask(GetToken(picked, 2)))) return;
    WorkingPopup working = ServicesWorking();
    try {
        const QString result = PatternServices().getSqlValue(copy->call(m_searchedPub, m_searchedSubject, source, LoginUserId));
        // The procedure answers with a text. Anything but OK is shown to the user as it stands,
        // and the grid is not read again.
        if (result != u"OK") {
            working.close();
            Inform(result);
            return;
        }
        SearchAgain();
    } catch (...) {
        working.close();
        ReportFailure(std::current_exception());
    }
}

} // namespace dx
