/*
 * Runs the list and line entry of disposal-planned documents and sends ticked documents on for
 * disposal. Line entry is checked twice against the available copies: once when a book is found
 * and again when the line's quantity is known; in both cases the user may override a shortage. For
 * the disposal run, ticks are set in the header dataset, collected into a DisposalRun, given a
 * date by a dialog and sent in a single call. The date comes back through the shared variable
 * ShareKey.
 */
#include "disposal/nonrecyclablescreen.h"

#include "core/caretlist.h"
#include "core/common.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "disposal/disposaldatedialog.h"
#include "disposal/disposaldoc.h"
#include "disposal/disposaltexts.h"
#include "disposal/plannedheaderdialog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <cmath>

namespace dx {

using namespace docbase;
using namespace disposal;
namespace t = disposal::texts;

namespace {

// Cuts the fraction before formatting, since formatting with no decimals would round: 3.7 copies
// must read "3", not "4".
QString wholeText(double v) {
    return QString::number(std::trunc(v), 'f', 0);
}

bool askNoDefault(const QString& question) {
    return AskYesOnPlatformBox(question, mtInformation, 1);
}

} // namespace

TPBP0200F::TPBP0200F(QWidget* parent)
    : TPlannedDocScreen(PyegiFamily(), t::confirmCaption, t::unconfirmCaption, parent) {
    setObjectName(QStringLiteral("PBP0200F"));
    btn_pyegi = addToolButton("btn_pyegi", t::btnDispose);
    connect(btn_pyegi, &QToolButton::clicked, this, Guard([this] { btn_pyegiClick(); }));
    act_select_all = pm_header->addAction(t::selectAll);
    act_select_all->setObjectName(QStringLiteral("N1"));
    act_select_none = pm_header->addAction(t::selectNone);
    act_select_none->setObjectName(QStringLiteral("N2"));
    connect(act_select_all, &QAction::triggered, this, Guard([this] { SelectAll(true); }));
    connect(act_select_none, &QAction::triggered, this, Guard([this] { SelectAll(false); }));
}

// Only the columns between the shared first and last ones. Check boxes, right alignment, number
// format and sums are added by HeaderColumnsWith according to field name, so renaming a field here
// loses them.
QList<grid::GridColumn> TPBP0200F::HeaderColumns() const {
    const Qt::Alignment c = Qt::AlignHCenter;
    return HeaderColumnsWith({
        grid::MakeColumn("CHK_YN", QStringLiteral("선택"), 40, c),
        grid::MakeColumn("COMP_YN", QStringLiteral("확정"), 40, c),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 80),
        grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 100),
        grid::MakeColumn("SEND_YN", QStringLiteral("폐기등록"), 60, c),
        grid::MakeColumn("SEND_DATE", QStringLiteral("폐기등록일"), 80, c),
    });
}

QList<grid::GridColumn> TPBP0200F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString whole = QStringLiteral(",0.;-,0.");
    return {
        grid::MakeColumn("LINE_NUM", QStringLiteral("순번"), 50, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
        grid::MakeColumn("GRADE", QStringLiteral("등급"), 40, c),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, whole),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 70, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, whole, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
}

std::unique_ptr<docbase::THeaderDialog> TPBP0200F::CreateHeaderDialog() {
    return std::make_unique<TPBP0201F>(this);
}

// Reads the available copies from the 8th field of the look-up answer. Text that is not a number
// converts to 0 and leads to the question, as does a part copy such as 0.5.
bool TPBP0200F::AcceptFoundBook(const FoundBook& book) {
    const double available = GetToken(book.answer, 8).toDouble();
    if (std::trunc(available) > 0) return true;
    return askNoDefault(t::noneAvailable(book.bookName, wholeText(available)));
}

// Tests only the copies being added, as those already saved are part of the planned copies taken
// off the available figure. With 10 saved, 14 typed and 3 available, 4 are compared with 3 and the
// user is asked; if the user declines, the line goes back to 10 and the entry is refused.
bool TPBP0200F::LineEntryAllowed() {
    // The copies the line had when its quantity was entered: none for a new line, else what is
    // saved.
    const double old_qty = qr_main02.state() == mw::DatasetState::Insert
                               ? 0
                               : SavedLineQty(currentKey(), lineValueText(QStringLiteral("LINE_NUM")));
    const double new_qty = qr_main02.fieldByName(QStringLiteral("QTY")).asFloat();
    const double chk_qty = new_qty - old_qty;
    // A lowered or unchanged quantity takes no further stock, so it passes without asking for the
    // available figure.
    if (chk_qty <= 0) return true;
    const double available =
        AvailableForDisposal(LoginGrpCode, currentKey().pubCode, lineValueText(QStringLiteral("GOOD_CODE")),
                             qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat());
    if (available >= chk_qty) return true;
    if (askNoDefault(t::notEnoughAvailable(lineValueText(QStringLiteral("BOOK_NAME")), wholeText(available),
                                           wholeText(chk_qty))))
        return true;
    // The dataset gets the old quantity first (0 on a new line), then the edits are refilled from
    // it; the other way round they would still show the refused figure.
    setLineValue(QStringLiteral("QTY"), old_qty);
    LinesToEdits();
    if (QLineEdit* q = lineEdits.value(QStringLiteral("QTY"))) q->setFocus();
    return false;
}

// Looks at the lines in mode 20 and at the headers otherwise. A dataset that is not open does not
// count as empty, so the button can be enabled before a list is opened; btn_pyegiClick tests for
// that itself.
void TPBP0200F::SetMemberButtons() {
    const mw::Dataset& active = mode() == 20 ? static_cast<mw::Dataset&>(qr_main02) : qr_main01;
    const bool empty = (mode() == 10 || mode() == 20) && active.isOpen() && active.isEmpty();
    btn_pyegi->setEnabled(browsing() && !empty);
}

bool TPBP0200F::HeaderTickAllowed() {
    return TickAllowed(qr_main01.fieldByName(QStringLiteral("COMP_YN")).asString(),
                       qr_main01.fieldByName(QStringLiteral("SEND_YN")).asString());
}

// The ticks are written to the dataset, so the view is told to repaint.
void TPBP0200F::SelectAll(bool tick) {
    TickAll(qr_main01, tick);
    view01->viewport()->update();
}

void TPBP0200F::btn_pyegiClick() {
    if (!qr_main01.isOpen()) return;
    // Collected once, before the dialogs, so the call at the end gets the same documents that were
    // checked here.
    const DisposalRun run = TickedForDisposal(qr_main01);
    if (run.ticked == 0) {
        ShowMsgBox(t::noneTicked, MsgInformation);
        return;
    }
    // The run carries one publisher code, that of the first ticked row. Ticks on publishers A, A
    // and B give otherPublishers = 1 and stop here.
    if (run.otherPublishers > 0) {
        ShowMsgBox(t::severalPublishers, MsgInformation);
        return;
    }
    TPBP0202F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    if (dialog.prg_run() != mrOk) return;
    // Copied at once, because ShareKey is shared and the confirmation and the call must use the
    // same date.
    const QString date = ShareKey;
    if (!AskYes(date + t::askDisposeOn)) return;
    QString answer;
    {
        // The inner block ends the working popup before an answer is shown.
        const WorkingPopup working(WorkingPopup::NoBar);
        answer = SendToDisposal(run, date, LoginGrpCode, LoginUserId);
    }
    // Any other answer is the text for the user; the list is not reopened then, so the ticks stay
    // for another try.
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    btn_openClick();
}

DX_REGISTER_SCREEN(TPBP0200F)

} // namespace dx
