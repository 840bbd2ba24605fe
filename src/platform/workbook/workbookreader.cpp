#include "platform/workbook/workbookreader.h"

#include "platform/middleware/dxerror.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cctype>
#include <charconv>
#include <cmath>
#include <freexl.h>
#include <map>
#include <memory>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace dx::workbook {

namespace ss = orcus::spreadsheet;

QString Sheet::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return {};
    const QStringList& r = rows[static_cast<size_t>(row)];
    return column < r.size() ? r[column] : QString();
}

QString NumberText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == std::floor(value) && std::fabs(value) < 1e18) return QString::number(static_cast<qint64>(value));
    QString s = QString::number(value, 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

namespace {

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw mw::DxError(QStringLiteral("엑셀파일을 읽을수 없습니다 [ %1 ] %2").arg(QFileInfo(path).fileName(), why));
}

void put(Sheet& sheet, size_t row, size_t col, const QString& text) {
    if (row >= 1048576 || col >= 16384) return;
    if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
    QStringList& r = sheet.rows[row];
    while (static_cast<size_t>(r.size()) <= col)
        r.append(QString());
    r[static_cast<qsizetype>(col)] = text;
}

// ---- .xlsx ----------------------------------------------------------------------------------

class Strings : public ss::iface::import_shared_strings {
public:
    std::vector<QString> items;
    QString segments;

    size_t append(std::string_view s) override {
        items.push_back(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
        return items.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override {
        segments += QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    size_t commit_segments() override {
        items.push_back(segments);
        segments.clear();
        return items.size() - 1;
    }
};

class SheetView : public ss::iface::import_sheet_view {
public:
    explicit SheetView(bool* active) : m_active(active) {}
    void set_sheet_active() override { *m_active = true; }
    void set_split_pane(double, double, const ss::address_t&, ss::sheet_pane_t) override {}
    void set_frozen_pane(ss::col_t, ss::row_t, const ss::address_t&, ss::sheet_pane_t) override {}
    void set_selected_range(ss::sheet_pane_t, ss::range_t) override {}

private:
    bool* m_active;
};

class XlsxSheet : public ss::iface::import_sheet {
public:
    XlsxSheet(const Strings* strings, std::string_view sheetName)
        : name(sheetName), m_strings(strings), m_view(&active) {}
    std::string name;
    Sheet data;
    bool active = false;

    ss::iface::import_sheet_view* get_sheet_view() override { return &m_view; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        put(data, row, col, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
        if (id < m_strings->items.size()) put(data, row, col, m_strings->items[id]);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { put(data, row, col, NumberText(value)); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        put(data, row, col, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override {
        put(data, row, col, QStringLiteral("%1-%2-%3").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'))
                                .arg(day, 2, 10, QChar(u'0')));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override {
        const QString v = data.cell(row, col);
        for (ss::row_t i = 1; i <= size; ++i)
            put(data, row + i, col, v);
    }
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    const Strings* m_strings;
    SheetView m_view;
};

// Cell references of the sheets ("B7", "$B$7", "A1:D20"), 0-based.
class References : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view ref) override {
        const auto bang = ref.rfind('!');
        if (bang != std::string_view::npos) ref.remove_prefix(bang + 1);
        ss::src_address_t a{0, 0, 0};
        size_t i = 0;
        long col = 0, row = 0;
        if (i < ref.size() && ref[i] == '$') ++i;
        for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); ++i)
            col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
        if (i < ref.size() && ref[i] == '$') ++i;
        for (; i < ref.size() && std::isdigit(static_cast<unsigned char>(ref[i])); ++i)
            row = row * 10 + (ref[i] - '0');
        if (col < 1 || row < 1 || i != ref.size())
            throw std::invalid_argument("bad cell reference: " + std::string(ref));
        a.row = static_cast<ss::row_t>(row - 1);
        a.column = static_cast<ss::col_t>(col - 1);
        return a;
    }
    ss::src_range_t resolve_range(std::string_view ref) override {
        const auto colon = ref.find(':');
        if (colon == std::string_view::npos) {
            const auto a = resolve_address(ref);
            return {a, a};
        }
        return {resolve_address(ref.substr(0, colon)), resolve_address(ref.substr(colon + 1))};
    }
};

class Factory : public ss::iface::import_factory {
public:
    References references;
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &references;
    }
    Strings strings;
    std::vector<std::unique_ptr<XlsxSheet>> sheets;
    std::map<std::string, size_t, std::less<>> names;

    ss::iface::import_shared_strings* get_shared_strings() override { return &strings; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        names.emplace(std::string(name), sheets.size());
        sheets.push_back(std::make_unique<XlsxSheet>(&strings, name));
        return sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        const auto it = names.find(name);
        return it == names.end() ? nullptr : sheets[it->second].get();
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        return index >= 0 && static_cast<size_t>(index) < sheets.size() ? sheets[static_cast<size_t>(index)].get()
                                                                          : nullptr;
    }
    void finalize() override {}
};

// Inline strings (<c t="inlineStr"><is>...</is></c>, what streaming writers put in place of the
// shared string table) are passed over by liborcus: their cells are read here from the sheet's own
// part, found through the package's relationships, and added to what liborcus read.
class Package {
public:
    explicit Package(const std::string& file) : m_stream(file.c_str()), m_zip(&m_stream) { m_zip.load(); }

    std::vector<unsigned char> part(const std::string& name) const {
        std::vector<unsigned char> buf;
        if (!m_zip.read_file_entry(name, buf)) throw std::runtime_error("missing part: " + name);
        if (!buf.empty() && buf.back() == 0) buf.pop_back(); // the reader ends the data with a NUL
        return buf;
    }

    // The part a relationship of `source` points to: Target is relative to the source's folder,
    // or to the package root when it starts with '/'.
    std::string target(const std::string& source, const QString& type, const QString& id) const {
        const size_t slash = source.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
        const std::string rels = folder + "_rels/" + source.substr(folder.size()) + ".rels";
        const std::vector<unsigned char> xml = part(rels);
        QXmlStreamReader x(
            QByteArray::fromRawData(reinterpret_cast<const char*>(xml.data()), qsizetype(xml.size())));
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship") continue;
            const QXmlStreamAttributes a = x.attributes();
            if ((!id.isEmpty() && a.value(QLatin1String("Id")) == id) ||
                (id.isEmpty() && a.value(QLatin1String("Type")).endsWith(type)))
                return resolve(folder, a.value(QLatin1String("Target")).toString().toStdString());
        }
        if (x.hasError()) throw std::runtime_error(rels + ": " + x.errorString().toStdString());
        throw std::runtime_error("no relationship in " + rels);
    }

private:
    static std::string resolve(const std::string& folder, const std::string& target) {
        std::vector<std::string> segments;
        const std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
        size_t from = 0;
        while (from <= path.size()) {
            size_t to = path.find('/', from);
            if (to == std::string::npos) to = path.size();
            const std::string seg = path.substr(from, to - from);
            if (seg == "..") {
                if (!segments.empty()) segments.pop_back();
            } else if (!seg.empty() && seg != ".") {
                segments.push_back(seg);
            }
            from = to + 1;
        }
        std::string out;
        for (const std::string& seg : segments)
            out += (out.empty() ? "" : "/") + seg;
        return out;
    }

    orcus::zip_archive_stream_fd m_stream;
    orcus::zip_archive m_zip;
};

// The worksheet part of the sheet named sheetName.
std::string sheetPart(const Package& package, const std::string& sheetName) {
    const std::string workbook = package.target(std::string(), QStringLiteral("/officeDocument"), QString());
    const std::vector<unsigned char> xml = package.part(workbook);
    QXmlStreamReader x(
        QByteArray::fromRawData(reinterpret_cast<const char*>(xml.data()), qsizetype(xml.size())));
    const QString name = QString::fromStdString(sheetName);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"sheet") continue;
        const QXmlStreamAttributes attributes = x.attributes();
        if (attributes.value(QLatin1String("name")) != name) continue;
        for (const QXmlStreamAttribute& a : attributes)
            if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                return package.target(workbook, QString(), a.value().toString());
    }
    if (x.hasError()) throw std::runtime_error(workbook + ": " + x.errorString().toStdString());
    throw std::runtime_error("no part for sheet " + sheetName);
}

// The inline strings of a worksheet part, put into the sheet as liborcus's SAX parser meets them:
// plain or in rich runs, phonetic runs left out.
class InlineStrings {
public:
    explicit InlineStrings(Sheet& sheet) : m_sheet(sheet) {}

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}

    // An element's attributes come before the element itself.
    void attribute(const orcus::sax::parser_attribute& a) {
        if (!a.ns.empty()) return;
        if (a.name == "r")
            m_ref.assign(a.value);
        else if (a.name == "t")
            m_inlineType = a.value == "inlineStr";
    }

    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "row") {
            long r = 0;
            const auto [end, ec] = std::from_chars(m_ref.data(), m_ref.data() + m_ref.size(), r);
            m_row = m_ref.empty() ? m_row + 1
                                  : (ec == std::errc() && end == m_ref.data() + m_ref.size() ? r - 1 : -1);
            m_column = -1;
        } else if (e.name == "c") {
            if (m_ref.empty()) {
                ++m_column;
            } else {
                const ss::src_address_t at = m_references.resolve_address(m_ref);
                m_row = at.row;
                m_column = at.column;
            }
            m_inCell = m_inlineType;
            m_text.clear();
        } else if (m_inCell) {
            if (e.name == "rPh")
                ++m_phonetic;
            else if (e.name == "t" && m_phonetic == 0)
                m_inText = true;
        }
        m_ref.clear();
        m_inlineType = false;
    }

    void end_element(const orcus::sax::parser_element& e) {
        if (!m_inCell) return;
        if (e.name == "t") {
            m_inText = false;
        } else if (e.name == "rPh") {
            --m_phonetic;
        } else if (e.name == "c") {
            if (m_row >= 0 && m_column >= 0 && !m_text.empty())
                put(m_sheet, size_t(m_row), size_t(m_column),
                    QString::fromUtf8(m_text.data(), qsizetype(m_text.size())));
            m_inCell = false;
        }
    }

    void characters(std::string_view text, bool) {
        if (m_inText) m_text.append(text);
    }

private:
    Sheet& m_sheet;
    References m_references;
    std::string m_ref, m_text;
    bool m_inlineType = false, m_inCell = false, m_inText = false;
    int m_phonetic = 0;
    long m_row = -1, m_column = -1;
};

void addInlineStrings(const std::string& file, const std::string& sheetName, Sheet& sheet) {
    const Package package(file);
    const std::vector<unsigned char> xml = package.part(sheetPart(package, sheetName));
    const std::string_view raw(reinterpret_cast<const char*>(xml.data()), xml.size());
    if (raw.find("inlineStr") == std::string_view::npos) return;
    InlineStrings handler(sheet);
    orcus::sax_parser<InlineStrings> parser(raw.data(), raw.size(), handler);
    parser.parse();
}

Sheet readXlsx(const QString& path) {
    Factory factory;
    const std::string file = QFile::encodeName(path).toStdString();
    try {
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(file);
    } catch (const std::exception& e) {
        fail(path, QString::fromUtf8(e.what()));
    }
    if (factory.sheets.empty()) fail(path, QStringLiteral("(시트가 없습니다)"));
    XlsxSheet* chosen = factory.sheets.front().get();
    for (auto& s : factory.sheets)
        if (s->active) {
            chosen = s.get();
            break;
        }
    try {
        addInlineStrings(file, chosen->name, chosen->data);
    } catch (const std::exception& e) {
        fail(path, QString::fromUtf8(e.what()));
    }
    return std::move(chosen->data);
}

// ---- .xls -----------------------------------------------------------------------------------

Sheet readXls(const QString& path) {
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        fail(path, QString());
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK) fail(path, QStringLiteral("(시트가 없습니다)"));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) fail(path, QString());
    Sheet sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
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
    if (!QFileInfo(path).isFile()) fail(path, QStringLiteral("(파일이 없습니다)"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(path, f.errorString());
    const QByteArray head = f.read(8);
    f.close();
    // The content decides, not the name: a workbook saved as .xls is often a zip (xlsx) inside.
    if (head.startsWith("PK")) return readXlsx(path);
    if (head.startsWith("\xD0\xCF\x11\xE0")) return readXls(path);
    fail(path, QStringLiteral("(엑셀파일 형식이 아닙니다)"));
}

} // namespace dx::workbook
