// The outbound screen prints its statements on the shared statement form.
#include "core/popups.h"
#include "core/guard.h"
#include "dialogs/statementform.h"
#include "outbound/slips/slipscreen.h"

namespace dx {

namespace {

void printOutboundStatement(int printerIndex, const std::vector<outbound::StatementPage>&) {
    try {
        PrintStatementForm(printerIndex);
    } catch (const ReportError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
    }
}

[[maybe_unused]] const bool installed = [] {
    SetStatementPrinter(printOutboundStatement);
    return true;
}();

} // namespace

} // namespace dx
