#pragma once
// Blanks in the text layer of the PDF files the program writes.
#include <QByteArray>

class QPrinter;

namespace dx {

// Several Nanum fonts map the C0 control characters to their space glyph, and the PDF writer
// then records that glyph as U+0001 in the font's character map, so viewers lose every blank
// when text is copied or searched. Report text holds no control characters: this maps them back
// to the blank. Each replacement has the same length, so no offset in the file moves.
void restorePdfBlanks(QByteArray& pdf);

// The same for the file of a finished print job whose destination was a PDF file (nothing for a
// printer). Throws ReportError when the file cannot be read or written back.
void restorePrintedPdfBlanks(const QPrinter& printer);

} // namespace dx
