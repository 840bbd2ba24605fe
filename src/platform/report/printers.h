#pragma once
#include <QStringList>

#include <functional>

class QPrinter;

namespace dx {

// Names of the installed printers (CUPS queues), in the system's order; an index into this list
// is how screens remember a chosen printer.
QStringList installedPrinterNames();
// Replaces the source of the list (tests); an empty function restores the system's list.
void setPrinterNameSource(std::function<QStringList()> source);
// Points the printer at installed printer `index`; false when the index is out of range.
bool selectPrinterByIndex(QPrinter& printer, int index);

} // namespace dx
