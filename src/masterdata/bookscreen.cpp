/*
 * Finds books by title and barcode for the chosen publisher and lets the user add, change and
 * delete them. The criteria go to the books unit, which returns the search SQL, the columns and
 * the delete checks, so this class mainly connects its two input fields to the base list. The
 * delete checks and the archive copy take their keys from the current row, not from the criteria.
 */
#include "masterdata/bookscreen.h"

#include "core/caretlist.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdialogs/bookdialog.h"
#include "masterdialogs/books.h"
#include "masterdialogs/bookstexts.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace pattern;

TPAP0060F::TPAP0060F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0060F"));
    setWindowTitle(books::texts::listCaption);
    options.publisherNotDistributor = true;
    options.gridNeedsSearch = true;
    options.doubleClickEdits = true;
    options.escapeKey = true;
    options.deleteInTransaction = true;

    edt_book_name = new QLineEdit(pnl_view);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    edt_bar_code = new QLineEdit(pnl_view);
    edt_bar_code->setObjectName(QStringLiteral("edt_bar_code"));
    edt_bar_code->setMaxLength(15);
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(books::texts::bookNameLabel, pnl_view));
    c->addWidget(edt_book_name);
    c->addWidget(new QLabel(books::texts::barCodeLabel, pnl_view));
    c->addWidget(edt_bar_code);
    c->addStretch();
}

void TPAP0060F::BuildSearch(mw::SqlRequest& sql) {
    sql = books::SearchSql({LoginGrpCode, v_pub_code(), edt_book_name->text(), edt_bar_code->text()});
}

QList<ListColumn> TPAP0060F::Columns() const {
    return books::ListColumns();
}

// Publisher and book code together identify a row; DeleteGuards and ArchiveCopy read the same two
// fields.
QStringList TPAP0060F::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("GOOD_CODE")};
}

QString TPAP0060F::LocateField() const {
    return QStringLiteral("GOOD_CODE");
}

TEditDialog* TPAP0060F::CreateDialog() {
    return new TPAP0061F(this);
}

QString TPAP0060F::DeleteTable() const {
    return books::goodTable;
}

QList<DeleteGuard> TPAP0060F::DeleteGuards() const {
    return books::DeleteGuards(qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                               qr_main01().value(QStringLiteral("GOOD_CODE")).toString());
}

// Both keys come from the current row, so qr_main01 must still stand on the book being deleted
// when this runs.
void TPAP0060F::ArchiveCopy() {
    PatternServices().execSql(books::ArchiveSql(qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                                                qr_main01().value(QStringLiteral("GOOD_CODE")).toString(),
                                                LoginUserId));
}

QWidget* TPAP0060F::FirstCriterion() const {
    return edt_book_name;
}

void TPAP0060F::FormShowMember() {
    // The barcode can be selected and copied; no column is ever changed in the grid.
    grid::GridView* view = gridView();
    const int barcode = view->columnIndex(QStringLiteral("BAR_CODE"));
    // Without a barcode column the grid keeps its settings and editing is not switched on here.
    if (barcode < 0) return;
    // This is a local copy, so the flags reach the grid only through setColumn below. Editing
    // opens the cell, while readOnly keeps its text from being changed.
    grid::GridColumn column = view->column(barcode);
    column.editing = true;
    column.readOnly = true;
    column.focusing = true;
    view->setColumn(barcode, column);
    view->setEditingAllowed(true);
}

DX_REGISTER_SCREEN(TPAP0060F)

} // namespace dx
