#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace dx {

// Names of the installed printers (CUPS queues), in the system's order; an index into this list
// is how screens remember a chosen printer.
QStringList installedPrinterNames();
// Replaces the source of the list (tests); an empty function restores the system's list.
void setPrinterNameSource(std::function<QStringList()> source);
// Points the printer at printer `index`: an installed printer, or a PDF file destination (below);
// false when the index is neither.
bool selectPrinterByIndex(QPrinter& printer, int index);

// A PDF file chosen in the print dialog in place of a printer. It gets an index of its own, past
// any installed printer's, so every place that keeps a printer index prints into the file. The
// first print job on it writes the chosen file, each later one a file beside it numbered from 2
// ("statement.pdf", "statement-2.pdf", ...), so that no job overwrites another's pages.
int fileDestinationIndex(const QString& path);
bool isFileDestination(int index);
// The files the print jobs on destination `index` were pointed at, in order.
QStringList fileDestinationFiles(int index);
// A kept printer choice as text: an absolute path ending in ".pdf" names a file destination.
bool isFileDestinationName(const QString& name);
// The index of a kept choice: the installed printer of that name or the file destination of that
// path; -1 for neither.
int printerIndexByName(const QString& name);
// What a print dialog chose on the printer: its installed printer's name, or the PDF file's path;
// empty when it chose neither.
QString chosenPrinterName(const QPrinter& printer);

} // namespace dx
