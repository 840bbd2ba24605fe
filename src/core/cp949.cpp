#include "core/cp949.h"

#include <cerrno>
#include <iconv.h>

namespace dx::cp949 {
namespace {

// An iconv descriptor keeps shift state and is not thread-safe: one per thread and direction.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) qFatal("iconv cannot convert %s to %s", from, to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; on a sequence the target cannot hold, emits replacement and skips
    // skip(in, pos) bytes of input.
    template <typename Skip> QByteArray run(const QByteArray& in, const QByteArray& replacement, Skip skip) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        out.reserve(in.size() * 2 + 8);
        char buf[4096];
        char* src = const_cast<char*>(in.constData());
        size_t left = static_cast<size_t>(in.size());
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            const size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, dst - buf);
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated input at the end): replace and move on.
            out.append(replacement);
            const size_t n = std::min(left, skip(src, left));
            src += n;
            left -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

size_t utf8SequenceLength(const char* p, size_t) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

size_t oneByte(const char*, size_t) {
    return 1;
}

Converter& encoder() {
    thread_local Converter c("CP949", "UTF-8");
    return c;
}
Converter& decoder() {
    thread_local Converter c("UTF-8", "CP949");
    return c;
}

// CP949 width of one code point: ASCII is one byte; everything else is looked up.
int charWidth(char32_t cp) {
    if (cp < 0x80) return 1;
    const QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
    return static_cast<int>(encoder().run(utf8, "?", utf8SequenceLength).size());
}

} // namespace

QByteArray encode(const QString& text) {
    return encoder().run(text.toUtf8(), "?", utf8SequenceLength);
}

QString decode(const QByteArray& bytes) {
    return QString::fromUtf8(decoder().run(bytes, "\xEF\xBF\xBD", oneByte));
}

int byteLength(const QString& text) {
    return static_cast<int>(encode(text).size());
}

QString cut(const QString& text, int width) {
    if (width <= 0) return {};
    int used = 0;
    qsizetype end = 0;
    const auto ucs4 = text.toUcs4();
    for (char32_t cp : ucs4) {
        const int w = charWidth(cp);
        if (used + w > width) break;
        used += w;
        end += QChar::requiresSurrogates(cp) ? 2 : 1;
    }
    return text.left(end);
}

QString fit(const QString& text, int width, QChar pad, bool padRight) {
    if (width <= 0) return {};
    const QString head = cut(text, width);
    const QString fill(width - byteLength(head), pad);
    return padRight ? head + fill : fill + head;
}

namespace {

bool isLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
bool isTrail(unsigned char c) {
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

} // namespace

qsizetype firstInvalidByte(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        if (!isLead(p[i]) || i + 1 >= n || !isTrail(p[i + 1])) return i;
        // A pair of the right shape that the code page leaves unassigned is invalid too.
        char pair[2] = {static_cast<char>(p[i]), static_cast<char>(p[i + 1])};
        if (decode(QByteArray(pair, 2)).contains(QChar(0xFFFD))) return i;
        i += 2;
    }
    return -1;
}

QString field(const QByteArray& line, int pos, int width) {
    if (pos < 1 || width <= 0) return {};
    const qsizetype from = pos - 1;
    const qsizetype to = std::min<qsizetype>(from + width, line.size()); // one past the field
    if (from >= to) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(line.constData());
    // Character boundaries are known only from the line's start: a trail byte can look like a lead.
    qsizetype i = 0;
    while (i < from)
        i += (p[i] >= 0x80 && i + 1 < line.size()) ? 2 : 1;
    qsizetype start = i; // i == from, or from + 1 when a character straddles the left edge
    qsizetype end = start;
    while (end < to) {
        const qsizetype w = (p[end] >= 0x80 && end + 1 < line.size()) ? 2 : 1;
        if (end + w > to) break; // straddles the right edge
        end += w;
    }
    if (start >= end) return {};
    return decode(line.mid(start, end - start));
}

} // namespace dx::cp949
