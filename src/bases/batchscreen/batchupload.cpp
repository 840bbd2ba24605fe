// The batch screen's upload: rows read from a workbook the user chooses, each checked as a typed book.
#include "bases/batchscreen/batchscreen.h"

#include "bases/batchscreen/batchtexts.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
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

namespace {

// getOpenFileName answers an empty string on cancel, which is the value btn_uploadClick tests for.
UploadFileChooser realChooser() {
    return [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), t::excelFilter);
    };
}

// Built on first use and returned by reference, so the set and reset functions replace the one
// chooser that ChooseUploadFile calls.
UploadFileChooser& chooser() {
    static UploadFileChooser c = realChooser();
    return c;
}

} // namespace

QString ChooseUploadFile(QWidget* parent) {
    return chooser()(parent);
}

void SetUploadFileChooser(UploadFileChooser c) {
    chooser() = std::move(c);
}

void ResetUploadFileChooser() {
    chooser() = realChooser();
}

// ---- the upload --------------------------------------------------------------------------------------

void TBatchScreen::btn_uploadClick() {
    // The header checks come before the file dialog, so nobody picks a workbook that cannot be
    // used yet. The focus moves only to an enabled publisher field.
    if (v_pub_code().isEmpty()) {
        ShowMsgBox(t::choosePublisher, MsgInformation);
        if (LookupField* p = lookup(QStringLiteral("P_PUB_CODE")); p && p->isEnabled()) p->edit()->setFocus();
        return;
    }
    if (m_family.upload.needsPartner && v_cust_code().isEmpty()) {
        ShowMsgBox(t::choosePartner, MsgInformation);
        // The partner field is found by its kind, because its parameter name comes from the family
        // descriptor.
        for (const HeaderField& f : m_family.headerFields)
            if (f.kind == HeaderKind::Partner) lookup(f.param)->edit()->setFocus();
        return;
    }
    const QString path = ChooseUploadFile(this);
    if (path.isEmpty()) return;
    UploadFile(path);
}

void TBatchScreen::UploadFile(const QString& path) {
    // A row still being entered is dropped before the file is read, so it is lost even when the
    // read then fails.
    if (pendingRow()) qr_rows.cancel();
    workbook::Sheet sheet;
    try {
        sheet = workbook::ReadActiveSheet(path);
    } catch (const std::exception&) {
        ShowMsgBox(t::uploadError, MsgError, FailureText(std::current_exception()));
        return;
    }
    // Every row is read and checked before any is added, so a bad row leaves the list as it was.
    const UploadRead read = ReadUploadRows(sheet, m_family.upload);
    // badRow is the sheet row shown to the user; zero or less means that no row was refused.
    if (read.badRow > 0) {
        ShowMsgBox(t::uploadErrorAt(read.badRow), MsgError);
        return;
    }
    OpenUnmatchedList(qr_unmatched, m_family.upload.rate >= 0);
    WorkingPopup working(WorkingPopup::WithBar);
    const int total = int(read.rows.size());
    try {
        for (int i = 0; i < total; ++i) {
            const UploadRow& u = read.rows[size_t(i)];
            const std::vector<BookRow> books = ReadBooks(UploadBookSql(u));
            // With three matching books, firstOfSeveral takes the first; without it the row goes
            // to the unmatched list, since exactly one match is required. No match is unmatched
            // either way.
            const bool found = m_family.upload.firstOfSeveral ? !books.empty() : books.size() == 1;
            if (!found) {
                AddUnmatched(qr_unmatched, u);
            } else {
                const BookRow& b = books.front();
                // The search covers rows posted earlier in this loop, so a book repeated in the
                // workbook merges as well. Without merge, -1 forces a new row.
                const int same = m_family.upload.merge ? docbase::FindSameBook(qr_rows, b.goodCode, b.price) : -1;
                if (same >= 0) {
                    // The row must be current and in edit state before its value is set. A listed
                    // quantity of 3 and an uploaded 2 become 5.
                    qr_rows.moveTo(same);
                    qr_rows.edit();
                    setRowValue(QStringLiteral("QTY"), qr_rows.fieldByName(QStringLiteral("QTY")).asFloat() + u.qty);
                } else {
                    appendBook(b, AddKind::Upload, &u);
                    // The workbook quantity is set after the append and before the post, so
                    // BeforeRowPost can compute from the final figure.
                    setRowValue(QStringLiteral("QTY"), u.qty);
                }
                postRow();
            }
            SetWorkingProgress(i + 1, total);
        }
    } catch (const std::exception&) {
        // Only the half-built row is cancelled. Rows posted before the failure stay in the list,
        // and the unmatched rows are not exported on this path.
        if (pendingRow()) qr_rows.cancel();
        working.close();
        ShowMsgBox(t::uploadError, MsgError, FailureText(std::current_exception()));
        refreshLook();
        return;
    }
    // The progress popup closes before any message box opens, here as in the failure path.
    working.close();
    refreshLook();
    RowToEdits();
    if (!qr_unmatched.isEmpty()) {
        ShowMsgBox(t::unmatchedRows, MsgInformation);
        // The export has its own handler because the upload is already complete: if it fails, the
        // added rows stay and the focus still returns to the barcode field.
        try {
            DataSetToExcel(&qr_unmatched);
        } catch (const std::exception&) {
            ShowMsgBox(FailureText(std::current_exception()), MsgError);
        }
    }
    edt_barcode->setFocus();
}

} // namespace dx::batchbase
