/*
 * Independent helpers for prices, text, dates, folders and host names, with no data shared between
 * them. Most signal bad input by an empty text or false; ForceFolder() alone opens a window,
 * wrapping MakeFolderPath() for callers that want the user told.
 */
#include "core/helpers.h"

#include "core/cp949.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <arpa/inet.h>
#include <cmath>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dx {
namespace texts {
const QString FolderFailed = QStringLiteral("디렉토리 생성작업 실패.!!!");
}

double Percent(double base, double part) {
    if (base == 0) return 100;
    // nearbyint follows the default rounding mode, which rounds exact halves to even.
    const double ratio = std::nearbyint(part) / base * 100;
    // Scaling by 100 keeps two decimals: base 12000 and part 8000 give 66.666..., then 6667, then
    // 66.67. A part of 2.5 counts as 2.
    return std::nearbyint(ratio * 100) / 100;
}

QString SingleQuote(const QString& text) {
    return u'\'' + text + u'\'';
}

QString FormatYmdSep(const QString& text, const QString& sep) {
    if (text.size() < 5) return {};
    // With "." as sep, "2024.01.05" is read at offsets 0, 5 and 8 and "20240105" at 0, 4 and 6;
    // both give 2024.01.05.
    if (text.mid(4, 1) == sep) return text.mid(0, 4) + sep + text.mid(5, 2) + sep + text.mid(8, 2);
    return text.mid(0, 4) + sep + text.mid(4, 2) + sep + text.mid(6, 2);
}

QString FormatYmd(const QString& text) {
    if (text.size() != 8) return text;
    return text.mid(0, 4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
}

QString StripUpper(const QString& text, const QString& part) {
    QString s = text;
    // An empty part is found at every position and would keep the loop going for ever. Searching
    // from the start again catches new matches: "aabb" without "ab" becomes "ab", then empty.
    if (!part.isEmpty())
        for (qsizetype i; (i = s.indexOf(part)) >= 0;)
            s.remove(i, part.size());
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

bool IsDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString PadString(const QString& text, QChar padChar, int width, bool padRight) {
    if (text.isEmpty()) return width > 0 ? QString(width, padChar) : QString();
    // Width is counted in CP949 bytes, where a Hangul syllable takes two: "가A" is 3 wide, so a
    // width of 5 adds two pad characters.
    const int len = cp949::byteLength(text);
    if (width <= len) return text;
    const QString fill(width - len, padChar);
    return padRight ? text + fill : fill + text;
}

bool IsValidYmd(const QString& text) {
    // A year, month or day with anything but digits is not a date (masked editors never send
    // one, and the text comparison below would otherwise let a day such as "1a" through).
    if (text.size() < 8 || !IsDigits(text.left(8))) return false;
    const QString y = text.mid(0, 4), m = text.mid(4, 2), d = text.mid(6, 2);
    // Texts of equal length holding only digits compare in numeric order. The month must pass here
    // before it indexes the days table.
    if (y < u"1990" || y > u"2050" || m < u"01" || m > u"12") return false;
    static const char* const days[] = {"31", "28", "31", "30", "31", "30",
                                       "31", "31", "30", "31", "30", "31"};
    const int year = y.toInt(), month = m.toInt();
    // Century years need division by 400: 2000 is a leap year. 20240229 passes and 20230229 does
    // not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const QString last = (month == 2 && leap) ? QStringLiteral("29") : QString::fromLatin1(days[month - 1]);
    return d >= u"01" && d <= last;
}

bool MakeFolderPath(const QString& path) {
    QString p = path;
    if (p.endsWith(u'/')) p.chop(1);
    if (p.size() < 3 || QFileInfo(p).isDir()) return true;
    const qsizetype slash = p.lastIndexOf(u'/');
    // Parents are made first, by recursion on the path up to the last slash; the first failure
    // stops the whole chain.
    if (slash > 0 && !MakeFolderPath(p.left(slash + 1))) return false;
    // mkdir also fails when the folder already exists, for example because another process has
    // just made it; the second test accepts that.
    return QDir().mkdir(p) || QFileInfo(p).isDir();
}

void ForceFolder(const QString& path) {
    if (MakeFolderPath(path)) return;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), texts::FolderFailed,
                    QMessageBox::Ok);
    box.exec();
}

QString GetLocalIP() {
    char host[256] = {};
    // One byte is held back so that a truncated name still ends in a zero.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type avoids getting each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return {};
    const addrinfo* last = list;
    while (last->ai_next)
        last = last->ai_next;
    char text[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(last->ai_addr);
    const bool ok = inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) != nullptr;
    // The address has been copied into text by now, so the list can be released before the result
    // is built.
    freeaddrinfo(list);
    return ok ? QString::fromLatin1(text) : QString();
}

QString GetHostNameByIP(const QString& ip) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    if (inet_pton(AF_INET, ip.toLatin1().constData(), &sin.sin_addr) != 1) return {};
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an unknown address fail instead of coming back as its own digits.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&sin), sizeof sin, name, sizeof name, nullptr, 0,
                    NI_NAMEREQD) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

QString LikeEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped as well, or a typed one would act on the next character: 50%_a
        // becomes 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

} // namespace dx
