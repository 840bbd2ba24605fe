/*
 * Edits the character maps inside a PDF's bytes so that glyphs recorded as control characters read
 * as blanks. One function patches a byte array in place; the other loads a print job's output
 * file, runs the first on it and writes it back if anything changed. The job must have ended
 * before that, since the file is read whole.
 */
#include "platform/report/pdfblanks.h"

#include "platform/report/report.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>

namespace dx {

void restorePdfBlanks(QByteArray& pdf) {
    // Matches <0001> to <001F>, in either letter case; <0000> is left alone.
    static const QRegularExpression control(QStringLiteral("<00(0[1-9A-Fa-f]|1[0-9A-Fa-f])>"));
    // In a range entry the source codes stand outside the brackets, so searching only inside them
    // leaves the codes as they are.
    static const QRegularExpression arrays(QStringLiteral("\\[[^\\]]*\\]"));
    static const QRegularExpression chars(QStringLiteral("beginbfchar.*?endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // Group 1 is the target, the second value of the pair: "<0003> <0001>" becomes "<0003>
    // <0020>", while a source code of <0001> stays.
    static const QRegularExpression charLine(QStringLiteral("<[0-9A-Fa-f]+>\\s*(<[0-9A-Fa-f]+>)"));
    // Blanks every control-character target within [from, from + text.size()) of the file.
    auto blank = [&](qsizetype from, const QString& text) {
        // The matches run over a separate copy of the text, so changing pdf does not disturb them.
        auto it = control.globalMatch(text);
        while (it.hasNext())
            pdf.replace(from + it.next().capturedStart(), 6, "<0020>");
    };
    for (qsizetype start = pdf.indexOf("begincmap"); start >= 0; start = pdf.indexOf("begincmap", start)) {
        const qsizetype end = pdf.indexOf("endcmap", start);
        if (end < 0) break;
        const QString body = QString::fromLatin1(pdf.mid(start, end - start)); // offsets match bytes
        auto ranges = arrays.globalMatch(body);
        while (ranges.hasNext()) {
            const QRegularExpressionMatch r = ranges.next();
            blank(start + r.capturedStart(), r.captured());
        }
        auto blocks = chars.globalMatch(body);
        while (blocks.hasNext()) {
            const QRegularExpressionMatch b = blocks.next();
            auto lines = charLine.globalMatch(b.captured());
            while (lines.hasNext()) {
                const QRegularExpressionMatch l = lines.next();
                blank(start + b.capturedStart() + l.capturedStart(1), l.captured(1));
            }
        }
        start = end;
    }
}

void restorePrintedPdfBlanks(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
    const QString path = printer.outputFileName();
    const auto cannot = [&] {
        throw ReportError(QStringLiteral("파일을 저장할 수 없습니다: %1").arg(path).toStdString());
    };
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) cannot();
    QByteArray pdf = in.readAll();
    in.close();
    const QByteArray before = pdf;
    restorePdfBlanks(pdf);
    if (pdf == before) return;
    // QSaveFile replaces the file only on commit, so a failed write leaves the printed file as it
    // was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) cannot();
}

} // namespace dx
