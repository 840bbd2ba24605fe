/*
 * Runs the list and line entry of wrapped-book documents and fills a document from a workbook. An
 * upload reads the whole sheet first, then looks up each row's book by barcode and price within
 * the document's publisher. Rows with a match are appended to the line dataset and saved one by
 * one; the others collect in qr_unmatched, which is exported to Excel at the end. There is no
 * transaction around the run here, so lines saved before a failure remain.
 */
#include "disposal/wrappingscreen.h"

#include "bases/batchscreen/batchlogic.h"
#include "bases/batchscreen/batchscreen.h"
#include "bases/batchscreen/batchtexts.h"
#include "core/common.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "disposal/disposaldoc.h"
#include "disposal/disposaltexts.h"
#include "disposal/wrappingheaderdialog.h"
#include "platform/workbook/workbookreader.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace dx {

using namespace docbase;
using namespace disposal;
namespace t = disposal::texts;
namespace bt = batchbase::texts;

TPBP0240F::TPBP0240F(QWidget* parent)
    : TPlannedDocScreen(RappFamily(), t::wrapConfirm, t::wrapUnconfirm, parent) {
    setObjectName(QStringLiteral("PBP0240F"));
    btn_upload = new QToolButton(this);
    btn_upload->setObjectName(QStringLiteral("btn_upload"));
    btn_upload->setText(t::btnUpload);
    lbl_upload = new QLabel(t::uploadLabel, this);
    lbl_upload->setObjectName(QStringLiteral("lbl_upload"));
    lbl_upload->setStyleSheet(QStringLiteral("color: blue;"));
    chk_unused = new QCheckBox(t::unusedBooks, this);
    chk_unused->setObjectName(QStringLiteral("chk_unused"));
    addEntryWidget(btn_upload);
    addEntryWidget(lbl_upload);
    addEntryWidget(chk_unused);
    chk_unused->setVisible(false);
    connect(btn_upload, &QToolButton::clicked, this, Guard([this] { btn_uploadClick(); }));
    // Gives the list its structure before the first upload; UploadFile opens it again for each
    // run.
    batchbase::OpenUnmatchedList(qr_unmatched);
}

QList<grid::GridColumn> TPBP0240F::HeaderColumns() const {
    return HeaderColumnsWith({
        grid::MakeColumn("COMP_YN", QStringLiteral("확정"), 40, Qt::AlignHCenter),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 80),
        grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 100),
    });
}

QList<grid::GridColumn> TPBP0240F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString whole = QStringLiteral(",0.;-,0.");
    return {
        grid::MakeColumn("LINE_NUM", QStringLiteral("순번"), 50, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, whole),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 70, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
}

std::unique_ptr<docbase::THeaderDialog> TPBP0240F::CreateHeaderDialog() {
    return std::make_unique<TPBP0241F>(this);
}

// The rows become lines of the current document and books are searched under its publisher, so
// entry mode, a current header and a publisher code are all required before a file is asked for.
// An empty path ends the upload without a message.
void TPBP0240F::btn_uploadClick() {
    if (!inEntry() || !hasCurrentHeader()) return;
    if (currentKey().pubCode.isEmpty()) {
        ShowMsgBox(t::choosePublisher, MsgInformation);
        return;
    }
    const QString path = batchbase::ChooseUploadFile(this);
    if (path.isEmpty()) return;
    UploadFile(path);
}

void TPBP0240F::UploadFile(const QString& path) {
    // Drops a line still being typed, so the run starts from the browse state and does not mix
    // that line with the first uploaded one.
    if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
    workbook::Sheet sheet;
    // Reading comes before any line is added, so an unreadable file leaves the document's saved
    // lines as they were.
    try {
        sheet = workbook::ReadActiveSheet(path);
    } catch (const std::exception&) {
        ShowMsgBox(bt::uploadError, MsgError, FailureText(std::current_exception()));
        return;
    }
    // The rows up to the first empty barcode; a row that does not read ends the run there, and
    // what was saved before it stays.
    const batchbase::UploadRead read = batchbase::ReadUploadRows(sheet, batchbase::UploadLayout{});
    // Taken once, so every row is looked up under the same publisher.
    const DocKey key = currentKey();
    batchbase::OpenUnmatchedList(qr_unmatched);
    {
        WorkingPopup working(WorkingPopup::WithBar);
        const int total = int(read.rows.size());
        try {
            for (int i = 0; i < total; ++i) {
                const batchbase::UploadRow& u = read.rows[size_t(i)];
                // The barcode matches as a prefix but the price must be equal, so a known barcode
                // at another price counts as unmatched. If several books fit, the lowest GOOD_CODE
                // is taken, which keeps the choice the same from run to run.
                mw::SqlRequest q(QStringLiteral(
                    "SELECT GOOD_CODE, BOOK_NAME, PRICE, RELE_LOC, BAR_CODE, TAX_YN FROM DX_GOOD_MST_VIEW"
                    " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND BAR_CODE LIKE "
                    "concat(:BAR_CODE, '%')"
                    " AND PRICE = CAST(:PRICE AS numeric) ORDER BY GOOD_CODE LIMIT 1"));
                q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode)
                    .bind(QStringLiteral("PUB_CODE"), key.pubCode);
                // Escaped so that "%" or "_" in a cell is compared as a plain character and does
                // not act as a wildcard.
                q.bind(QStringLiteral("BAR_CODE"), LikeEscape(u.barcode))
                    .bind(QStringLiteral("PRICE"), u.price);
                const std::vector<batchbase::BookRow> books = batchbase::ReadBooks(q);
                if (books.empty()) {
                    batchbase::AddUnmatched(qr_unmatched, u);
                } else {
                    const batchbase::BookRow& b = books.front();
                    // Price, name and barcode come from the book found, as the sheet may hold only
                    // the start of the barcode; the quantity alone comes from the sheet. AMT is
                    // not set here, since BeforeLinePost derives it.
                    qr_main02.append();
                    setLineValue(QStringLiteral("GOOD_CODE"), b.goodCode);
                    setLineValue(QStringLiteral("PRICE"), b.price);
                    setLineValue(QStringLiteral("BOOK_NAME"), b.bookName);
                    setLineValue(QStringLiteral("BAR_CODE"), b.barCode);
                    setLineValue(QStringLiteral("QTY"), u.qty);
                    // A failed save has shown the generic error; the run goes on.
                    SaveLine();
                }
                // Counts rows handled, matched or not, so the bar reaches its end even when some
                // books are missing.
                SetWorkingProgress(i + 1, total);
            }
        } catch (const std::exception&) {
            // The lines saved so far stay.
            if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
            // Closed before the message so the popup does not stay up behind it; the lines are
            // then opened again to show what was saved.
            working.close();
            ShowMsgBox(bt::uploadError, MsgError, FailureText(std::current_exception()));
            OpenLines();
            return;
        }
    }
    // The grid and the edits are brought up to date once, after the whole run, and before any
    // message about it.
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    LinesToEdits();
    // Reached only after the rows read before the bad one have gone through the loop, so the
    // message does not mean that nothing was saved.
    if (read.badRow > 0) {
        ShowMsgBox(bt::uploadError, MsgError);
        return;
    }
    if (!qr_unmatched.isEmpty()) {
        ShowMsgBox(bt::unmatchedRows, MsgInformation);
        DataSetToExcel(&qr_unmatched);
    }
    edt_barcode->setFocus();
}

DX_REGISTER_SCREEN(TPBP0240F)

} // namespace dx
