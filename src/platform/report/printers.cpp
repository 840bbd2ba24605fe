#include "platform/report/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace dx {

namespace {
std::function<QStringList()>& nameSource() {
    static std::function<QStringList()> source;
    return source;
}
} // namespace

QStringList installedPrinterNames() {
    if (nameSource()) return nameSource()();
    return QPrinterInfo::availablePrinterNames();
}

void setPrinterNameSource(std::function<QStringList()> source) {
    nameSource() = std::move(source);
}

bool selectPrinterByIndex(QPrinter& printer, int index) {
    const QStringList names = installedPrinterNames();
    if (index < 0 || index >= names.size()) return false;
    printer.setPrinterName(names.at(index));
    return true;
}

} // namespace dx
