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

} // namespace dx::cp949
