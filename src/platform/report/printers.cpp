/*
 * Turns printer indexes and kept names into settings on a QPrinter. Indexes below kFileBase are
 * positions in the current list of installed printers, and those from kFileBase up are entries in
 * a list of PDF destinations held for the life of the process. A name from chosenPrinterName can
 * be passed to printerIndexByName, and the index from that to selectPrinterByIndex. Selecting a
 * file destination counts as a job on it and moves its numbering on.
 */
#include "platform/report/printers.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <vector>

namespace dx {

namespace {

// Handed out by reference so the setter can assign through it; while it is empty the system's list
// is used.
std::function<QStringList()>& nameSource() {
    static std::function<QStringList()> source;
    return source;
}

// File destinations sit far past any list of installed printers.
constexpr int kFileBase = 1 << 20;

// The length of files decides the number of the next job's file.
struct FileDestination {
    QString path;
    QStringList files;
};

std::vector<FileDestination>& destinations() {
    static std::vector<FileDestination> list;
    return list;
}

QString numberedPath(const QString& path, int n) {
    if (n <= 1) return path;
    const QFileInfo f(path);
    const QString suffix = f.suffix().isEmpty() ? QString() : u'.' + f.suffix();
    // Only the last suffix is split off: "report.v2.pdf" with n = 3 becomes "report.v2-3.pdf".
    return f.dir().filePath(f.completeBaseName() + u'-' + QString::number(n) + suffix);
}

} // namespace

QStringList installedPrinterNames() {
    if (nameSource()) return nameSource()();
    return QPrinterInfo::availablePrinterNames();
}

void setPrinterNameSource(std::function<QStringList()> source) {
    nameSource() = std::move(source);
}

int fileDestinationIndex(const QString& path) {
    // Entries are only ever appended, so an index given out earlier keeps its meaning. The first
    // one is kFileBase itself.
    destinations().push_back({QFileInfo(path).absoluteFilePath(), {}});
    return kFileBase + int(destinations().size()) - 1;
}

bool isFileDestination(int index) {
    return index >= kFileBase && index - kFileBase < int(destinations().size());
}

QStringList fileDestinationFiles(int index) {
    return isFileDestination(index) ? destinations()[size_t(index - kFileBase)].files : QStringList();
}

bool isFileDestinationName(const QString& name) {
    return QDir::isAbsolutePath(name) && name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

int printerIndexByName(const QString& name) {
    if (name.isEmpty()) return -1;
    // A lookup with a PDF path has a side effect: it registers a new destination on each call.
    if (isFileDestinationName(name)) return fileDestinationIndex(name);
    return int(installedPrinterNames().indexOf(name));
}

QString chosenPrinterName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        QString file = printer.outputFileName();
        if (file.isEmpty()) return {};
        // The suffix and the absolute path are what isFileDestinationName tests for, so the result
        // is recognised later as a file.
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) file += QLatin1String(".pdf");
        return QFileInfo(file).absoluteFilePath();
    }
    return printer.printerName();
}

bool selectPrinterByIndex(QPrinter& printer, int index) {
    if (isFileDestination(index)) {
        // A reference, not a copy, so the file added below is remembered for the next job.
        FileDestination& d = destinations()[size_t(index - kFileBase)];
        const QString file = numberedPath(d.path, int(d.files.size()) + 1);
        d.files << file;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
    const QStringList names = installedPrinterNames();
    if (index < 0 || index >= names.size()) return false;
    // The printer may still be set to PDF output from an earlier selection, so the format is put
    // back before the name.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(names.at(index));
    return true;
}

} // namespace dx
