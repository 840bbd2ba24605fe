/*
 * Picks the printer for labels: the index the screen already holds wins, then the configured
 * printer name, then a dialog that setPrintDialog can swap.
 */
#include "dialogs/labelprinter.h"

#include "core/reportoutput.h"
#include "core/session.h"
#include "dialogs/printersetup.h"
#include "platform/report/printers.h"

namespace dx {

namespace {
// The function-local static is built on first use, so callers need no initialisation order.
std::function<int(QWidget*)>& printDialog() {
    static std::function<int(QWidget*)> dialog;
    return dialog;
}
} // namespace

int prnt_dg(QWidget* parent) {
    if (printDialog()) return printDialog()(parent);
    const std::optional<QString> chosen = TPRTSETF::ChoosePrinterByDialog(parent, QString());
    return chosen ? printerIndexByName(*chosen) : -1;
}

void setPrintDialog(std::function<int(QWidget*)> dialog) {
    printDialog() = std::move(dialog);
}

int LabelPrinterIndex(int& screenIndex, QWidget* parent) {
    if (screenIndex != -1) return screenIndex;
    if (!LabelPrinter.isEmpty()) screenIndex = FindPrinterBySuffix(LabelPrinter);
    // Also reached when the name search itself returned -1.
    if (screenIndex == -1) screenIndex = prnt_dg(parent);
    return screenIndex;
}

} // namespace dx
