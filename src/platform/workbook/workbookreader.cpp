/*
 * Reads the active sheet of an Excel workbook into rows of text. ReadActiveSheet() picks a reader
 * by the file's first bytes. For a zip package, readXlsx() follows relationships from the package
 * root to the workbook, its active tab, the shared strings and the styles, then parses the cells.
 * For an OLE2 file, readXls() finds the active tab in the raw records and fetches the cells
 * through freexl. Both store cells with put(), and problems found inside a file travel as Broken
 * until the reader turns them into an error that names the file.
 */
#include "platform/workbook/workbookreader.h"

#include "platform/middleware/dxerror.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <memory>
#include <optional>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace dx::workbook {

// Rows differ in length, each ending at its last stored cell, so the column is checked against its
// own row. A place outside the sheet reads the same as an empty cell.
QString Sheet::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return {};
    const QStringList& r = rows[static_cast<size_t>(row)];
    return column < r.size() ? r[column] : QString();
}

QString NumberText(double value) {
    if (!std::isfinite(value)) return {};
    // Whole numbers print without point or exponent, 3.0 as "3". The 1e18 bound keeps the cast
    // within qint64.
    if (value == std::floor(value) && std::fabs(value) < 1e18) return QString::number(static_cast<qint64>(value));
    // Ten decimals hide binary noise: 0.1 + 0.2 prints as 0.3000000000 and is trimmed to "0.3".
    // The trimming stops at the point, so zeros of the whole part stay: 1e20 keeps all its digits
    // and loses only the point.
    QString s = QString::number(value, 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

namespace {

constexpr long kMaxRows = 1048576, kMaxColumns = 16384;

// Because it never returns, functions can end in fail() without a return value. Only the file's
// name goes into the message, not its folder.
[[noreturn]] void fail(const QString& path, const QString& why) {
    throw mw::DxError(QStringLiteral("엑셀파일을 읽을수 없습니다 [ %1 ] %2").arg(QFileInfo(path).fileName(), why));
}

// What is wrong inside the file; fail() adds the file's name.
struct Broken : std::runtime_error {
    explicit Broken(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// Grows the sheet only as far as the cell needs: column 3 of row 5 in an empty sheet makes six
// rows, the last with four entries, the gaps being empty. A cell beyond the limits is dropped
// without an error, and a second write to the same cell replaces the first.
void put(Sheet& sheet, size_t row, size_t col, const QString& text) {
    if (row >= size_t(kMaxRows) || col >= size_t(kMaxColumns)) return;
    if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
    QStringList& r = sheet.rows[row];
    while (static_cast<size_t>(r.size()) <= col)
        r.append(QString());
    r[static_cast<qsizetype>(col)] = text;
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- .xlsx: an Open Packaging Conventions package of XML parts -------------------------------

class Package {
public:
    explicit Package(const std::string& file) : m_stream(file.c_str()), m_zip(&m_stream) {
        // The entries can be listed only after load(). They are indexed by lower-case name with
        // the stored spelling as the value, because the zip is asked for the exact name. Of two
        // names differing only in case, the later one wins.
        m_zip.load();
        for (size_t i = 0; i < m_zip.get_file_entry_count(); ++i) {
            const std::string_view name = m_zip.get_file_entry_name(i);
            m_entries.insert(QString::fromUtf8(name.data(), qsizetype(name.size())).toLower(), std::string(name));
        }
    }

    // Part names compare without regard to case; the zip entry has no leading '/'.
    std::optional<QByteArray> part(const QString& name) const {
        const auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.constEnd()) return std::nullopt;
        std::vector<unsigned char> buf;
        // An entry that cannot be unpacked gives the same answer as a missing one, so the caller
        // decides whether the part is optional.
        if (!m_zip.read_file_entry(it.value(), buf)) return std::nullopt;
        if (!buf.empty() && buf.back() == 0) buf.pop_back(); // the reader ends the data with a NUL
        return QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size()));
    }

    QByteArray required(const QString& name) const {
        auto p = part(name);
        if (!p) throw Broken(QStringLiteral("(%1 부분이 없습니다)").arg(name));
        return *p;
    }

    struct Relationship {
        QString id, type, target; // target: the resolved part name
    };

    // The relationships of a part ("" for the package itself) with their targets resolved: a
    // target starting with '/' is a part name from the package root, any other is relative to
    // the source part's folder, with "." and ".." segments taken away. External targets are left
    // out.
    std::vector<Relationship> relationships(const QString& source) const {
        const qsizetype slash = source.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QString() : source.left(slash + 1);
        // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty source gives
        // "_rels/.rels".
        const QString rels = folder + QStringLiteral("_rels/") + source.mid(folder.size()) + QStringLiteral(".rels");
        std::vector<Relationship> out;
        const auto xml = part(rels);
        // A part without a relationships file simply has none; that is no error.
        if (!xml) return out;
        QXmlStreamReader x(*xml);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship") continue;
            const QXmlStreamAttributes a = x.attributes();
            if (a.value(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
                continue;
            out.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                           resolve(folder, a.value(QLatin1String("Target")).toString())});
        }
        // A parse error makes atEnd() true as well, so the loop ends quietly and only this check
        // tells a broken part from a finished one.
        if (x.hasError()) throw Broken(QStringLiteral("(%1: %2)").arg(rels, x.errorString()));
        return out;
    }

    // With folder "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" gives "docProps/app.xml" and "/xl/styles.xml" gives "xl/styles.xml". A
    // ".." above the root is ignored. The fragment is cut before percent-decoding, so an encoded
    // "%23" stays in the name.
    static QString resolve(const QString& folder, QString target) {
        const qsizetype hash = target.indexOf(u'#');
        if (hash >= 0) target.truncate(hash);
        target = QString::fromUtf8(QByteArray::fromPercentEncoding(target.toUtf8()));
        const QString path = target.startsWith(u'/') ? target : folder + target;
        QStringList segments;
        for (const QString& seg : path.split(u'/')) {
            if (seg == u"..") {
                if (!segments.isEmpty()) segments.removeLast();
            } else if (!seg.isEmpty() && seg != u".") {
                segments << seg;
            }
        }
        return segments.join(u'/');
    }

private:
    // Must be declared before m_zip, which holds a pointer to it: members are built in this order
    // and destroyed in reverse.
    orcus::zip_archive_stream_fd m_stream;
    orcus::zip_archive m_zip;
    QHash<QString, std::string> m_entries;
};

// Compares only the last segment of the type URI, since the part before it differs between the
// transitional and strict forms of the format. The result points into rels, which must outlive it;
// null means no match.
const Package::Relationship* byType(const std::vector<Package::Relationship>& rels, QLatin1String type) {
    for (const auto& r : rels)
        if (r.type.endsWith(u'/' + QString(type))) return &r;
    return nullptr;
}

// The text of an <si> or <is> element, the reader standing on its start: plain or in rich runs,
// phonetic runs left out.
QString richText(QXmlStreamReader& x) {
    QString text;
    // depth counts the open elements, starting with the one the reader stands on, so the loop
    // stops at that element's end tag and the caller can carry on from there.
    int depth = 1, phonetic = 0;
    while (depth > 0 && !x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // readElementText() consumes the end tag of the t element too, so depth is lowered by
            // hand; otherwise the loop would run on past the string.
            if (x.name() == u"rPh") ++phonetic;
            else if (x.name() == u"t" && phonetic == 0) text += x.readElementText(), --depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (x.name() == u"rPh") --phonetic;
            break;
        default: break;
        }
    }
    return text;
}

// A cell refers to a string by its position in this list, so empty strings must keep their place.
std::vector<QString> sharedStrings(const QByteArray& xml, const QString& name) {
    std::vector<QString> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si") out.push_back(richText(x));
    if (x.hasError()) throw Broken(QStringLiteral("(%1: %2)").arg(name, x.errorString()));
    return out;
}

// Number formats that show a date: the built-in ones, and codes with a year or day outside quoted
// text, escapes and bracketed parts.
bool isDateCode(const QString& code) {
    QString bare;
    bool quoted = false, bracket = false;
    // Only characters that format the value reach bare. Without the bracket skip, the "d" of
    // "[Red]0.00" would turn a plain number into a date.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (bracket) {
            bracket = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Each of these signs takes the next character as a literal, a width or a fill, so
            // that character must not count as a date letter.
            ++i;
        } else if (c == u';') {
            break; // the first section decides
        } else {
            bare += c.toLower();
        }
    }
    // "yyyy-mm-dd" is a date. "h:mm" is not, having neither letter, so a time of day stays a
    // number.
    return bare != u"general" && (bare.contains(u'y') || bare.contains(u'd'));
}

// Ids 18 to 21 show only a time and are left out, in line with isDateCode().
bool isBuiltInDate(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For each cell format (the s attribute), whether it shows a date.
std::vector<bool> dateFormats(const QByteArray& xml, const QString& name) {
    std::vector<bool> out;
    // The custom formats stand before cellXfs in the part, so their ids are known when the cell
    // formats are read.
    std::set<int> customDates;
    QXmlStreamReader x(xml);
    // xf elements also occur under cellStyleXfs. Counting those would shift the positions that the
    // cells' s attributes refer to.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (x.name() == u"numFmt") {
                const auto a = x.attributes();
                if (isDateCode(a.value(QLatin1String("formatCode")).toString()))
                    customDates.insert(a.value(QLatin1String("numFmtId")).toInt());
            } else if (x.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == u"xf") {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                // Each xf adds one entry, even without a numFmtId, which reads as 0, so that
                // positions stay right.
                out.push_back(customDates.count(id) > 0 || (id < 164 && isBuiltInDate(id)));
            }
        } else if (token == QXmlStreamReader::EndElement && x.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (x.hasError()) throw Broken(QStringLiteral("(%1: %2)").arg(name, x.errorString()));
    return out;
}

// "B7" (or "$B$7") as 0-based row and column; false when it is no cell reference.
bool cellAddress(QStringView ref, long& row, long& column) {
    qsizetype i = 0;
    // Letters are base-26 digits with A as 1: "AB12" gives 1 * 26 + 2 = 28, which comes back as
    // column 27 and row 11.
    long c = 0, r = 0;
    if (i < ref.size() && ref[i] == u'$') ++i;
    const qsizetype letters = i;
    // The limit in the condition stops a long run of letters before c can overflow; the checks
    // below then refuse the reference. The digits loop does the same for r.
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128 && c <= kMaxColumns; ++i)
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    if (i == letters) return false;
    if (i < ref.size() && ref[i] == u'$') ++i;
    const qsizetype digits = i;
    for (; i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128 && r <= kMaxRows; ++i)
        r = r * 10 + (ref[i].unicode() - u'0');
    if (c < 1 || r < 1 || i == digits || i != ref.size() || c > kMaxColumns || r > kMaxRows)
        return false;
    // Written only after every check, so a refused reference leaves the caller's position as it
    // was.
    row = r - 1;
    column = c - 1;
    return true;
}

// Borrows the tables for one readWorksheet() call. The pointers must not be null; an empty vector
// stands for a part that isn't there.
struct SheetContext {
    const std::vector<QString>* strings;
    const std::vector<bool>* dates;
    bool date1904;
};

// The fraction, which is the time of day, is dropped by floor(). In the 1900 system 59 gives
// 1900-02-28, 61 gives 1900-03-01 and 45292 gives 2024-01-01. In the 1904 system serial 0 is
// 1904-01-01.
QString serialDate(double serial, bool date1904) {
    if (date1904) return dateText(QDate(1904, 1, 1).addDays(qint64(std::floor(serial))));
    const qint64 days = qint64(std::floor(serial));
    // Day 60 is the 29 February 1900 that never was; from day 61 on the count is one ahead.
    return dateText(QDate(1899, 12, 31).addDays(days >= 61 ? days - 1 : days));
}

// The cells of a worksheet part. Throws Broken for a cell whose value cannot be taken.
Sheet readWorksheet(const QByteArray& xml, const QString& name, const SheetContext& ctx) {
    Sheet sheet;
    QXmlStreamReader x(xml);
    // Both start one before the first place, so a row or cell without an address takes the place
    // after the previous one.
    long row = -1, column = -1;
    bool filled = false;   // some cell gave a value
    int unreadFormulas = 0; // formulas saved without their result
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == u"row") {
            const auto r = x.attributes().value(QLatin1String("r"));
            bool ok = true;
            // The r attribute counts from 1. Text that is no number is caught through ok on the
            // next line.
            row = r.isEmpty() ? row + 1 : r.toLong(&ok) - 1;
            if (!ok || row < 0 || row >= kMaxRows) throw Broken(QStringLiteral("(%1: 행 번호 %2)").arg(name, r));
            column = -1;
            continue;
        }
        if (x.name() != u"c") continue;
        const QXmlStreamAttributes a = x.attributes();
        const QString ref = a.value(QLatin1String("r")).toString();
        // An explicit address sets both row and column, and a following cell without one continues
        // from there.
        if (ref.isEmpty()) {
            ++column;
            if (row < 0) row = 0;
        } else if (!cellAddress(ref, row, column)) {
            throw Broken(QStringLiteral("(%1: 셀 주소 %2)").arg(name, ref));
        }
        const QString type = a.value(QLatin1String("t")).toString();
        // A missing s attribute reads as 0, the first cell format.
        const int style = a.value(QLatin1String("s")).toInt();
        const QString at = ref.isEmpty() ? QStringLiteral("%1행 %2열").arg(row + 1).arg(column + 1) : ref;
        QString value, inlineText;
        bool hasValue = false, hasInline = false, hasFormula = false;
        // Visits the direct children of the cell and stops at its end tag. Every branch must
        // consume its element; otherwise the next call would hit that child's end tag and leave
        // the cell early.
        while (x.readNextStartElement()) {
            if (x.name() == u"v") {
                value = x.readElementText();
                hasValue = !value.isEmpty(); // an empty <v/> holds no value
            } else if (x.name() == u"is") {
                inlineText = richText(x);
                hasInline = true;
            } else if (x.name() == u"f") {
                hasFormula = true;
                x.skipCurrentElement();
            } else {
                x.skipCurrentElement();
            }
        }
        // Formulas are not calculated here. One saved without a result leaves the cell empty and
        // is only counted, for the check after the loop.
        if (hasFormula && !hasValue && !hasInline) ++unreadFormulas;
        QString text;
        if (type == u"inlineStr") {
            text = hasInline ? inlineText : value;
        } else if (!hasValue) {
            // A cell with formatting but no value stores nothing.
            continue;
        } else if (type == u"s") {
            bool ok = false;
            const qulonglong id = value.trimmed().toULongLong(&ok);
            // An index outside the table is an error, not empty text. When the shared strings are
            // absent the table is empty, so the first such cell ends the read.
            if (!ok || id >= ctx.strings->size())
                throw Broken(QStringLiteral("(%1 셀의 문자열 %2을 찾을 수 없습니다)").arg(at, value));
            text = (*ctx.strings)[size_t(id)];
        } else if (type == u"str" || type == u"e") {
            text = value;
        } else if (type == u"b") {
            text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == u"d") {
            // Holds ISO date text: "2024-03-05T10:30:00" keeps "2024-03-05".
            text = value.trimmed().left(10);
        } else {
            // Cells with no type are numbers, and an unknown type is also tried as one.
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok) throw Broken(QStringLiteral("(%1 셀의 값이 숫자가 아닙니다 [ %2 ])").arg(at, value));
            // A style outside the table counts as no date. The value 45292 becomes "2024-01-01"
            // under a date format and "45292" under another.
            const bool date = style >= 0 && size_t(style) < ctx.dates->size() && (*ctx.dates)[size_t(style)];
            text = date ? serialDate(v, ctx.date1904) : NumberText(v);
        }
        if (!text.isEmpty()) {
            put(sheet, size_t(row), size_t(column), text);
            filled = true;
        }
    }
    if (x.hasError()) throw Broken(QStringLiteral("(%1: %2)").arg(name, x.errorString()));
    // A sheet whose cells are there but none of whose values could be had is not an empty sheet.
    if (!filled && unreadFormulas > 0)
        throw Broken(QStringLiteral("(%1: 수식의 값이 저장되어 있지 않습니다)").arg(name));
    return sheet;
}

// Whether a worksheet part's view is the selected tab (read up to its cells).
bool tabSelected(const QByteArray& xml) {
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        // The views stand before the cells, so nothing was selected if this is reached. Stopping
        // here saves parsing all the cells of each tab that is tried.
        if (x.name() == u"sheetData") return false;
        if (x.name() == u"sheetView") {
            const auto v = x.attributes().value(QLatin1String("tabSelected"));
            if (v == u"1" || v == u"true") return true;
        }
    }
    return false;
}

Sheet readXlsx(const QString& path) {
    const std::string file = QFile::encodeName(path).toStdString();
    try {
        const Package package(file);
        const auto packageRels = package.relationships(QString());
        // The workbook has no fixed part name; the package's own relationship tells where it is.
        const auto* main = byType(packageRels, QLatin1String("officeDocument"));
        if (!main) throw Broken(QStringLiteral("(통합문서 부분이 없습니다)"));
        const QString workbookPart = main->target;
        const QByteArray workbookXml = package.required(workbookPart);
        const auto rels = package.relationships(workbookPart);

        // The sheets in tab order, the active tab and the date system.
        struct Tab {
            QString name, relId;
        };
        std::vector<Tab> tabs;
        // Stays -1 when the workbook names no active tab, which makes the sheets' own views
        // decide.
        int activeTab = -1;
        bool sawView = false, date1904 = false;
        QXmlStreamReader x(workbookXml);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement) continue;
            const QXmlStreamAttributes a = x.attributes();
            // A workbook open in several windows has several views; the first one counts.
            if (x.name() == u"workbookView" && !sawView) {
                sawView = true;
                if (a.hasAttribute(QLatin1String("activeTab"))) activeTab = a.value(QLatin1String("activeTab")).toInt();
            } else if (x.name() == u"workbookPr") {
                const auto v = a.value(QLatin1String("date1904"));
                date1904 = v == u"1" || v == u"true";
            } else if (x.name() == u"sheet") {
                Tab t{a.value(QLatin1String("name")).toString(), {}};
                // The link to the sheet's part is the id attribute that belongs to a namespace. It
                // is matched by local name, because the prefix is free to vary.
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == u"id" && !at.namespaceUri().isEmpty()) t.relId = at.value().toString();
                tabs.push_back(t);
            }
        }
        if (x.hasError()) throw Broken(QStringLiteral("(%1: %2)").arg(workbookPart, x.errorString()));
        if (tabs.empty()) throw Broken(QStringLiteral("(시트가 없습니다)"));
        auto partOf = [&](const Tab& tab) -> const Package::Relationship* {
            for (const auto& r : rels)
                if (r.id == tab.relId) return &r;
            return nullptr;
        };
        // Without an active tab in the workbook, the sheet whose own view is selected.
        if (activeTab < 0)
            for (size_t i = 0; i < tabs.size() && activeTab < 0; ++i)
                if (const auto* r = partOf(tabs[i]))
                    if (const auto xml = package.part(r->target); xml && tabSelected(*xml)) activeTab = int(i);
        // An index outside the tabs, or no selected tab at all, falls back to the first sheet.
        if (activeTab < 0 || size_t(activeTab) >= tabs.size()) activeTab = 0;
        const Tab& tab = tabs[size_t(activeTab)];
        const Package::Relationship* sheetRel = partOf(tab);
        if (!sheetRel) throw Broken(QStringLiteral("(시트 %1의 부분을 찾을 수 없습니다)").arg(tab.name));
        // Chart sheets are tabs too, but their relationship has another type and their part has no
        // cells.
        if (!sheetRel->type.endsWith(QLatin1String("/worksheet")))
            throw Broken(QStringLiteral("(시트 %1은 워크시트가 아닙니다)").arg(tab.name));

        // Both parts are optional, as a sheet of plain numbers needs neither. Without styles, date
        // serials come out as numbers.
        std::vector<QString> strings;
        if (const auto* r = byType(rels, QLatin1String("sharedStrings")))
            if (const auto xml = package.part(r->target)) strings = sharedStrings(*xml, r->target);
        std::vector<bool> dates;
        if (const auto* r = byType(rels, QLatin1String("styles")))
            if (const auto xml = package.part(r->target)) dates = dateFormats(*xml, r->target);
        return readWorksheet(package.required(sheetRel->target), sheetRel->target,
                             SheetContext{&strings, &dates, date1904});
    } catch (const Broken& e) {
        // Broken is itself a std::exception, so its handler has to stand first. Its text already
        // has its brackets, which the handler below adds for library errors.
        fail(path, QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        fail(path, QStringLiteral("(%1)").arg(QString::fromUtf8(e.what())));
    }
}

// ---- .xls: BIFF records in the Workbook stream of an OLE2 compound file ----------------------

template <typename T> struct GObjectPtr {
    // Owns one reference and gives it back when the scope ends, also when Broken is thrown. It
    // must not be copied, as two copies would release the same reference twice.
    T* p = nullptr;
    ~GObjectPtr() {
        if (p) g_object_unref(p);
    }
};

// The worksheet (counted among worksheets only, as freexl counts them) that is the active tab
// of the workbook's window record; -1 when the workbook names none.
int activeWorksheet(const QString& path) {
    GError* error = nullptr;
    GObjectPtr<GsfInput> input{gsf_input_stdio_new(QFile::encodeName(path).constData(), &error)};
    // GLib expects the error pointer to be null again before the next call gets it.
    if (error) g_error_free(error), error = nullptr;
    if (!input.p) throw Broken(QStringLiteral("(파일을 열 수 없습니다)"));
    GObjectPtr<GsfInfile> ole{gsf_infile_msole_new(input.p, &error)};
    if (error) g_error_free(error), error = nullptr;
    if (!ole.p) throw Broken(QStringLiteral("(OLE2 문서가 아닙니다)"));
    GObjectPtr<GsfInput> stream;
    for (int i = 0; i < gsf_infile_num_children(ole.p) && !stream.p; ++i) {
        const char* name = gsf_infile_name_by_index(ole.p, i);
        // Older BIFF versions name the stream "Book".
        if (name && (g_ascii_strcasecmp(name, "Workbook") == 0 || g_ascii_strcasecmp(name, "Book") == 0))
            stream.p = gsf_infile_child_by_index(ole.p, i);
    }
    if (!stream.p) throw Broken(QStringLiteral("(Workbook 스트림이 없습니다)"));
    int itabCur = -1;
    std::vector<int> kinds; // BOUNDSHEET sheet types in tab order
    guint8 head[4];
    std::vector<guint8> data;
    bool first = true;
    // A record is a type and a size, each 16 bits with the low byte first, followed by that many
    // bytes. A record cut short ends the loop, and what was gathered up to then is used.
    while (gsf_input_remaining(stream.p) >= 4) {
        if (!gsf_input_read(stream.p, 4, head)) break;
        const int type = head[0] | (head[1] << 8);
        const int size = head[2] | (head[3] << 8);
        if (gsf_input_remaining(stream.p) < size) break;
        data.resize(size_t(size));
        if (size > 0 && !gsf_input_read(stream.p, size, data.data())) break;
        // The stream has to open with a BOF record; anything else is no workbook.
        if (first && type != 0x0809) throw Broken(QStringLiteral("(BIFF 통합문서가 아닙니다)"));
        first = false;
        // Bytes 10 and 11 hold the active tab, so 02 00 means tab 2. Only the first window record
        // is taken.
        if (type == 0x003D && itabCur < 0 && size >= 12) itabCur = data[10] | (data[11] << 8); // WINDOW1
        else if (type == 0x0085 && size >= 6) kinds.push_back(data[5]);                         // BOUNDSHEET
        else if (type == 0x000A) break; // the end of the workbook's global records
    }
    if (itabCur < 0 || size_t(itabCur) >= kinds.size()) return -1;
    if (kinds[size_t(itabCur)] != 0) throw Broken(QStringLiteral("(활성 시트가 워크시트가 아닙니다)"));
    // Turns the tab position into freexl's count: with kinds 0, 2, 0 and tab 2 active, the result
    // is 1, because the middle tab is no worksheet.
    int index = 0;
    for (int i = 0; i < itabCur; ++i)
        if (kinds[size_t(i)] == 0) ++index;
    return index;
}

Sheet readXls(const QString& path) {
    int active = 0;
    try {
        // -1, when no active tab is named, becomes the first worksheet.
        active = std::max(activeWorksheet(path), 0);
    } catch (const Broken& e) {
        fail(path, QString::fromStdString(e.what()));
    }
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // A failed open may still have set the handle, and Closer doesn't exist yet.
        if (handle) freexl_close(handle);
        fail(path, QString());
    }
    // Closes the workbook on every way out, including the exceptions thrown by fail().
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(active)) != FREEXL_OK)
        fail(path, QStringLiteral("(시트가 없습니다)"));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) fail(path, QString());
    Sheet sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            // One unreadable cell ends the whole read, so a gap is not taken for an empty cell.
            // The message counts rows and columns from 1.
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                fail(path, QStringLiteral("(%1행 %2열의 값을 읽을 수 없습니다)").arg(r + 1).arg(c + 1));
            // freexl delivers dates and times as finished text, so they are stored as they come.
            // Numbers pass through NumberText() to look the same as those from .xlsx files. Other
            // kinds, such as empty cells, store nothing.
            switch (v.type) {
            case FREEXL_CELL_INT: put(sheet, r, c, QString::number(v.value.int_value)); break;
            case FREEXL_CELL_DOUBLE: put(sheet, r, c, NumberText(v.value.double_value)); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: put(sheet, r, c, QString::fromUtf8(v.value.text_value)); break;
            default: break;
            }
        }
    }
    return sheet;
}

} // namespace

Sheet ReadActiveSheet(const QString& path) {
    // isFile() also turns away a folder.
    if (!QFileInfo(path).isFile()) fail(path, QStringLiteral("(파일이 없습니다)"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(path, f.errorString());
    const QByteArray head = f.read(8);
    // The readers open the file again by its path, so this handle is no longer needed.
    f.close();
    // The content decides, not the name: a workbook saved as .xls is often a zip (xlsx) inside.
    if (head.startsWith("PK")) return readXlsx(path);
    if (head.startsWith("\xD0\xCF\x11\xE0")) return readXls(path);
    // Also reached by an empty or very short file, since the prefix tests simply fail on it.
    fail(path, QStringLiteral("(엑셀파일 형식이 아닙니다)"));
}

} // namespace dx::workbook
