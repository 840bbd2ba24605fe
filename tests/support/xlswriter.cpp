/*
 * Builds a workbook in memory and writes it in one go as a compound file. workbookStream turns the
 * rows into records, the workbook-wide ones first and the sheet's after them, with the texts in
 * one shared table that the cells point into by index. WriteXls pads that stream to 512-byte
 * sectors and puts the header, the allocation table and the directory in front, so the table is
 * sector 0, the directory sector 1 and the data starts at sector 2. Numbers are stored low byte
 * first. Content too large for this layout throws before the file is opened.
 */
#include "support/xlswriter.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace dxtest {

namespace {

struct Bytes {
    QByteArray b;
    void u8(quint8 v) { b.append(char(v)); }
    void u16(quint16 v) { u8(v & 0xff), u8(v >> 8); }
    void u32(quint32 v) { u16(v & 0xffff), u16(v >> 16); }
    void utf16(const QString& s) {
        for (QChar c : s) u16(c.unicode());
    }
};

// Nothing is split into continuation records, so the whole table of shared texts must fit into one
// body of 8224 bytes.
void record(Bytes& out, quint16 type, const QByteArray& body) {
    if (body.size() > 8224) throw std::runtime_error("xls test writer: record too long");
    out.u16(type);
    out.u16(quint16(body.size()));
    out.b.append(body);
}

QByteArray bof(quint16 kind) {
    Bytes b;
    b.u16(0x0600), b.u16(kind), b.u16(0x0DBB), b.u16(0x07CC), b.u32(0), b.u32(0x06);
    return b.b;
}

QByteArray workbookStream(const std::vector<std::vector<std::string>>& rows) {
    QStringList strings;
    QHash<QString, int> index;
    int cells = 0, lastCol = 0;
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) {
            if (r[c].empty()) continue;
            const QString s = QString::fromStdString(r[c]);
            // The index is taken before the text is appended, so it equals the text's place in the
            // list; a repeated text keeps its first index.
            if (!index.contains(s)) index.insert(s, int(strings.size())), strings << s;
            ++cells;
            lastCol = std::max(lastCol, int(c));
        }

    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    Bytes cp;
    cp.u16(1200);
    record(globals, 0x0042, cp.b);
    // The sheet's offset is known once the globals are laid out: patch it afterwards.
    const int boundAt = int(globals.b.size()) + 4;
    Bytes bound;
    // boundAt skips the record's 4-byte header and so points at the first field here, the sheet's
    // offset. The 6 is the length of the name below.
    bound.u32(0), bound.u8(0), bound.u8(0), bound.u8(6), bound.u8(0);
    bound.b.append("Sheet1");
    record(globals, 0x0085, bound.b);
    Bytes sst;
    // Uses come first, distinct texts second: the cells a, a, b give 3 and 2.
    sst.u32(quint32(cells)), sst.u32(quint32(strings.size()));
    for (const QString& s : strings) sst.u16(quint16(s.size())), sst.u8(1), sst.utf16(s);
    record(globals, 0x00FC, sst.b);
    // Small streams would go to the compound file's mini stream; padding keeps this one in
    // ordinary sectors (records of a kind every reader skips).
    while (globals.b.size() < 4200) record(globals, 0x00E2, {});
    record(globals, 0x000A, {});

    Bytes sheet;
    record(sheet, 0x0809, bof(0x0010));
    Bytes dim;
    dim.u32(0), dim.u32(quint32(rows.size())), dim.u16(0), dim.u16(quint16(lastCol + 1)), dim.u16(0);
    record(sheet, 0x0200, dim.b);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].empty()) continue;
            Bytes cell;
            cell.u16(quint16(r)), cell.u16(quint16(c)), cell.u16(0);
            cell.u32(quint32(index.value(QString::fromStdString(rows[r][c]))));
            record(sheet, 0x00FD, cell.b);
        }
    record(sheet, 0x000A, {});

    QByteArray out = globals.b;
    const quint32 at = quint32(out.size());
    for (int i = 0; i < 4; ++i) out[boundAt + i] = char((at >> (8 * i)) & 0xff);
    out.append(sheet.b);
    return out;
}

QByteArray dirEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    Bytes e;
    QByteArray n;
    for (QChar c : name) n.append(char(c.unicode() & 0xff)), n.append(char(c.unicode() >> 8));
    n.append(2, '\0');
    e.b.append(n);
    // The name fills 64 bytes whatever its length, which keeps an entry at 128 bytes and four
    // entries at one sector.
    e.b.append(64 - n.size(), '\0');
    e.u16(name.isEmpty() ? 0 : quint16(n.size()));
    e.u8(type), e.u8(1);
    e.u32(0xFFFFFFFF), e.u32(0xFFFFFFFF), e.u32(child);
    e.b.append(16 + 4 + 16, '\0');
    e.u32(start), e.u32(size), e.u32(0);
    return e.b;
}

} // namespace

void WriteXls(const QString& path, const std::vector<std::vector<std::string>>& rows) {
    QByteArray stream = workbookStream(rows);
    // Taken before the padding, because the directory must give the real length.
    const quint32 size = quint32(stream.size());
    const int sectors = int((stream.size() + 511) / 512);
    // One sector of the allocation table has 128 entries; the table and the directory use two,
    // which leaves 126 for data, or 64512 bytes.
    if (sectors > 126) throw std::runtime_error("xls test writer: workbook too large");
    stream.append(sectors * 512 - stream.size(), '\0');

    Bytes h;
    h.b.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.b.append(16, '\0');
    h.u16(0x003E), h.u16(0x0003), h.u16(0xFFFE), h.u16(9), h.u16(6);
    h.b.append(6, '\0');
    h.u32(0), h.u32(1), h.u32(1), h.u32(0), h.u32(4096);
    h.u32(0xFFFFFFFE), h.u32(0), h.u32(0xFFFFFFFE), h.u32(0);
    h.u32(0); // the FAT is sector 0
    for (int i = 1; i < 109; ++i) h.u32(0xFFFFFFFF);

    Bytes fat;
    fat.u32(0xFFFFFFFD), fat.u32(0xFFFFFFFE);
    // Entry 2 + i names the sector after data sector i: with 9 sectors entry 2 holds 3 and entry
    // 10 ends the chain.
    for (int i = 0; i < sectors; ++i) fat.u32(i + 1 < sectors ? quint32(3 + i) : 0xFFFFFFFE);
    while (fat.b.size() < 512) fat.u32(0xFFFFFFFF);

    QByteArray dir = dirEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                     dirEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, size) +
                     dirEntry({}, 0, 0xFFFFFFFF, 0, 0) + dirEntry({}, 0, 0xFFFFFFFF, 0, 0);

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("xls test writer: cannot write the file");
    f.write(h.b + fat.b + dir + stream);
}

} // namespace dxtest
