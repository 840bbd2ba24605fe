/*
 * Constructing a sheet runs the external unzip once for the styles and once for the sheet, and
 * parses both into members that the accessors then search. The styles must be parsed first,
 * because a cell carries only a style index, which is resolved into font, fill, number format and
 * alignment while the cell is being read. Positions are 0-based in the interface and in the stored
 * maps, whereas the references and column numbers in the XML count from 1. An empty or malformed
 * part is recorded as a test failure rather than thrown, so the object still exists with whatever
 * was read.
 */
#pragma once
// Reads back the first sheet of a workbook the exporters wrote: cells with their types, fonts,
// fills and number formats, merged ranges and column widths. The parts come out of the zip
// through `unzip -p`, and are read with QXmlStreamReader.
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace dxtest {

struct XlsxCell {
    // Missing means the sheet has no such cell; Blank is a cell that is present, and may be
    // styled, but holds no value.
    enum Type { Missing, Blank, Text, Number, Boolean } type = Missing;
    QString text;
    // Also holds a Boolean cell's value, as 0 or 1.
    double number = 0;
    bool bold = false;
    QString fill; // fill colour "RRGGBB", empty when none
    QString font;
    double fontSize = 0;
    QString numFormat; // empty: General
    QString align;
};

class XlsxSheet {
public:
    explicit XlsxSheet(const QString& path) {
        parseStyles(part(path, QStringLiteral("xl/styles.xml")));
        parseSheet(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    }

    // 0-based row and column.
    const XlsxCell& cell(int row, int column) const {
        // Static, so that the returned reference outlives the call when no cell is found.
        static const XlsxCell missing;
        auto it = cells_.find({row, column});
        return it == cells_.end() ? missing : it.value();
    }
    // The cells of a row as short texts: text as "'" + text, numbers as their shortest form,
    // booleans TRUE/FALSE, blank and missing cells as "".
    QStringList values(int row, int columns) const {
        QStringList out;
        for (int c = 0; c < columns; ++c) {
            const XlsxCell& x = cell(row, c);
            switch (x.type) {
            case XlsxCell::Text:
                out << QStringLiteral("'") + x.text;
                break;
            case XlsxCell::Number:
                // Fifteen significant digits drop binary noise: 0.30000000000000004 comes out as
                // 0.3.
                out << QString::number(x.number, 'g', 15);
                break;
            case XlsxCell::Boolean:
                out << (x.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                break;
            default:
                out << QString();
            }
        }
        return out;
    }
    int rowCount() const { return lastRow_ + 1; } // through the last row with a cell
    // Blank cells count too, so a styled but empty cell at the end of the row extends it. A row
    // without cells gives 0.
    int columnCount(int row) const {              // through the row's last cell
        int n = 0;
        for (auto it = cells_.begin(); it != cells_.end(); ++it)
            if (it.key().first == row) n = qMax(n, it.key().second + 1);
        return n;
    }
    // In A1 form. A row without cells has no column letters to give, so only the row number comes
    // back.
    QString lastRef(int row) const { return ref(row, columnCount(row) - 1); }
    QStringList merges() const { return merges_; }
    // Width of a column set by the fit; 0 when it keeps the default width.
    double width(int column) const { return widths_.value(column, 0); }
    int fittedColumns() const { return int(widths_.size()); }

    // Column letters are base 26 without a zero digit, hence the "- 1" in both steps. Column 27
    // starts at c = 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives A, so ref(11, 27) is
    // "AB12".
    static QString ref(int row, int column) {
        QString letters;
        for (int c = column + 1; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        return letters + QString::number(row + 1);
    }

private:
    struct Style {
        int font = 0, fill = 0, numFmt = 0;
        QString align;
    };
    struct Font {
        bool bold = false;
        QString name;
        double size = 0;
    };

    // Returns one part's bytes from the zip. Empty output fails the test but does not stop it; the
    // parser then gets no document and reports its own error as well.
    static QByteArray part(const QString& path, const QString& name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        unzip.waitForFinished(60000);
        const QByteArray out = unzip.readAllStandardOutput();
        EXPECT_FALSE(out.isEmpty()) << "no " << name.toStdString() << " in " << path.toStdString();
        return out;
    }

    // The inverse of ref(), for upper-case letters: "AB12" gives A = 1, then 1 * 26 + 2 = 28, so
    // column 27 and row 11.
    static std::pair<int, int> parseRef(QStringView r) {
        int col = 0, i = 0;
        for (; i < r.size() && r[i].isLetter(); ++i)
            col = col * 26 + (r[i].unicode() - u'A' + 1);
        return {r.mid(i).toInt() - 1, col - 1};
    }

    void parseStyles(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        // Formats 0 and 3 are seeded because a workbook may use built-in ids without declaring
        // them; numFmt elements add to these or replace them.
        QHash<int, QString> numFmts = {{0, QString()}, {3, QStringLiteral("#,##0")}};
        QString section;
        Font font;
        QString fill;
        while (!x.atEnd()) {
            x.readNext();
            const QStringView n = x.name();
            if (x.isStartElement()) {
                if (n == u"numFmt") {
                    numFmts[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
                        x.attributes().value(QLatin1String("formatCode")).toString();
                } else if (n == u"fonts" || n == u"fills" || n == u"cellXfs" || n == u"cellStyleXfs") {
                    // Remembers the enclosing list, since element names such as font, fill and xf
                    // also occur elsewhere in the styles part. Entries counted from another list
                    // would shift the indexes that cells refer to.
                    section = n.toString();
                } else if (section == u"fonts" && n == u"font") {
                    font = {};
                } else if (section == u"fonts" && n == u"b") {
                    font.bold = true;
                } else if (section == u"fonts" && n == u"sz") {
                    font.size = x.attributes().value(QLatin1String("val")).toDouble();
                } else if (section == u"fonts" && n == u"name") {
                    font.name = x.attributes().value(QLatin1String("val")).toString();
                } else if (section == u"fills" && n == u"fill") {
                    fill.clear();
                } else if (section == u"fills" && n == u"fgColor") {
                    // Keeps the last six digits, dropping a leading alpha pair: "FFD9E1F2" becomes
                    // "D9E1F2".
                    fill = x.attributes().value(QLatin1String("rgb")).toString().right(6);
                } else if (section == u"cellXfs" && n == u"xf") {
                    Style s;
                    s.font = x.attributes().value(QLatin1String("fontId")).toInt();
                    s.fill = x.attributes().value(QLatin1String("fillId")).toInt();
                    s.numFmt = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    // Pushed at the start tag, so that an alignment element nested in this xf
                    // finds it at styles_.back().
                    styles_.push_back(s);
                } else if (section == u"cellXfs" && n == u"alignment") {
                    styles_.back().align = x.attributes().value(QLatin1String("horizontal")).toString();
                }
            } else if (x.isEndElement()) {
                // Fonts and fills are pushed at their end tags, once their child elements have
                // been read. An empty element still adds an entry, which keeps the indexes in
                // step.
                if (n == u"font" && section == u"fonts") fonts_.push_back(font);
                if (n == u"fill" && section == u"fills") fills_.push_back(fill);
                if (n == section) section.clear();
            }
        }
        numFmts_ = numFmts;
        EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    }

    void parseSheet(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        std::pair<int, int> at;
        XlsxCell current;
        QString type;
        bool inCell = false;
        while (!x.atEnd()) {
            x.readNext();
            const QStringView n = x.name();
            if (x.isStartElement()) {
                if (n == u"col") {
                    const int min = x.attributes().value(QLatin1String("min")).toInt(),
                              max = x.attributes().value(QLatin1String("max")).toInt();
                    // One col element may span several columns: min 2 and max 4 set the widths of
                    // columns 1, 2 and 3.
                    for (int c = min; c <= max; ++c)
                        widths_[c - 1] = x.attributes().value(QLatin1String("width")).toDouble();
                } else if (n == u"c") {
                    inCell = true;
                    at = parseRef(x.attributes().value(QLatin1String("r")));
                    type = x.attributes().value(QLatin1String("t")).toString();
                    current = {};
                    current.type = XlsxCell::Blank;
                    // A cell without an s attribute yields 0 here and so takes the first style.
                    applyStyle(current, x.attributes().value(QLatin1String("s")).toInt());
                } else if (inCell && (n == u"t" || n == u"v")) {
                    // This moves the reader on to the closing tag of the t or v element, so the
                    // loop goes on after the value.
                    const QString value = x.readElementText();
                    if (type == u"inlineStr" || type == u"str") {
                        current.type = XlsxCell::Text;
                        // Appended, because one cell's text may be split over several t elements.
                        current.text += value;
                    } else if (type == u"b") {
                        current.type = XlsxCell::Boolean;
                        current.number = value.toDouble();
                    } else {
                        current.type = XlsxCell::Number;
                        current.number = value.toDouble();
                    }
                } else if (n == u"mergeCell") {
                    merges_ << x.attributes().value(QLatin1String("ref")).toString();
                }
            } else if (x.isEndElement() && n == u"c") {
                inCell = false;
                // Stored at the end tag, when type, style and value are all known.
                cells_[at] = current;
                lastRow_ = qMax(lastRow_, at.first);
            }
        }
        EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    }

    // Copies the style's properties into the cell. An index beyond the styles, fonts or fills read
    // leaves the matching fields at their defaults.
    void applyStyle(XlsxCell& c, int index) const {
        if (index < 0 || index >= int(styles_.size())) return;
        const Style& s = styles_[index];
        if (s.font < int(fonts_.size())) {
            c.bold = fonts_[s.font].bold;
            c.font = fonts_[s.font].name;
            c.fontSize = fonts_[s.font].size;
        }
        if (s.fill < int(fills_.size())) c.fill = fills_[s.fill];
        // An id that is neither seeded nor declared shows up by number, such as "builtin 14", so a
        // comparison with it still tells which format was used.
        c.numFormat = numFmts_.value(s.numFmt, QStringLiteral("builtin %1").arg(s.numFmt));
        c.align = s.align;
    }

    std::vector<Style> styles_;
    std::vector<Font> fonts_;
    std::vector<QString> fills_;
    QHash<int, QString> numFmts_;
    QMap<std::pair<int, int>, XlsxCell> cells_;
    QMap<int, double> widths_;
    QStringList merges_;
    // Starts at -1 so that rowCount() is 0 for a sheet without cells.
    int lastRow_ = -1;
};

} // namespace dxtest
