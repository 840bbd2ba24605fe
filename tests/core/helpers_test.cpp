/*
 * Table-driven checks of the text, date, padding, folder and host helpers, and of the CP949
 * conversion that the padding widths are measured in. Most tests are pure calls compared with
 * expected values. The folder test works in a temporary directory, the host test depends on the
 * machine's network set-up, and the LIKE test needs a reachable database, because the server's own
 * matching is the reference there.
 */
#include "core/cp949.h"
#include "core/helpers.h"
#include "platform/middleware/connection.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>

using namespace dx;

namespace {
const QString Ga = QStringLiteral("가"), Nada = QStringLiteral("나다");
}

// Fields count from 1. A number below 1 or past the last field gives an empty string, the same as
// a field that is really empty.
TEST(CaretList, GetToken) {
    struct Case {
        QString text;
        int n;
        QString want;
    } cases[] = {
        {"A^B^C", 2, "B"},
        {" A ^B", 1, "A"},
        {"A^B", 3, ""},
        {"A^B", 0, ""},
        {"", 1, ""},
        {"A^^C", 2, ""},
        {"A^^C", 3, "C"},
        {"A^", 2, ""},
        {"A^B", -1, ""},
        // Only control characters and blanks are trimmed; an ideographic space is text.
        {"\t\x01 X\r\n^Y", 1, "X"},
        {QStringLiteral("\u3000X"), 1, QStringLiteral("\u3000X")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetToken(c.text, c.n), c.want) << c.text.toStdString() << " #" << c.n;
}

// The count is the number of carets plus one, so even an empty text has one field.
TEST(CaretList, TokenCount) {
    const std::pair<QString, int> cases[] = {{"", 1}, {"A", 1}, {"^", 2}, {"A^B", 2}, {"A^", 2}, {"A^^C", 3}};
    for (const auto& [text, want] : cases)
        EXPECT_EQ(TokenCount(text), want) << text.toStdString();
}

TEST(CaretList, LongListsAreTakenApartWhole) {
    // Past 65,535 characters the last field must still be found where it is.
    const QString text = QString(70000, u'x') + QStringLiteral("^END");
    EXPECT_EQ(TokenCount(text), 2);
    EXPECT_EQ(GetToken(text, 2), "END");
}

// A zero base gives 100 whatever the part is. Results are rounded to two decimals, and the two
// halfway cases end on the even digit: 74.255 gives 74.26 and 74.245 gives 74.24.
TEST(Helpers, Percent) {
    const struct {
        double base, part, want;
    } cases[] = {{0, 55, 100},           {0, 0, 100},        {3, 1, 33.33}, {10000, 7425.5, 74.26},
                 {10000, 7424.5, 74.24}, {15000, 13500, 90}, {8, 1, 12.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Percent(c.base, c.part), c.want) << c.base << " " << c.part;
}

// FormatYmd returns a text that is not eight characters long unchanged. FormatYmdSep leaves an
// already separated date alone, gives nothing for a bare year, and keeps the trailing separator
// when the day is absent.
TEST(Helpers, DateFormats) {
    EXPECT_EQ(FormatYmd("20240105"), "2024-01-05");
    EXPECT_EQ(FormatYmd("2024010"), "2024010");
    EXPECT_EQ(FormatYmd(""), "");
    const std::pair<QString, QString> sep[] = {
        {"20240105", "2024.01.05"}, {"2024.01.05", "2024.01.05"}, {"2024", ""}, {"202401", "2024.01."}};
    for (const auto& [in, want] : sep)
        EXPECT_EQ(FormatYmdSep(in, "."), want) << in.toStdString();
}

// Only the first eight characters are judged, so trailing text is accepted. The cases place the
// limits at 1990-01-01 and 2050-12-31, and days are checked against the month and leap year:
// 20240229 passes, 20230229 does not.
TEST(Helpers, IsValidYmd) {
    const std::pair<QString, bool> cases[] = {
        {"20240229", true},  {"20501231", true},  {"20240131 and more", true}, {"19900101", true},
        {"20230229", false}, {"19891231", false}, {"20510101", false},         {"20241301", false},
        {"20240100", false}, {"202401", false},   {"20240431", false},         {"20000229", true},
        {"21000229", false}, {"2024011a", false}, {"2024011", false},          {"199a0201", false},
        {"20240a01", false}, {"", false},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(IsValidYmd(text), want) << text.toStdString();
}

TEST(Helpers, IsDigitsAndStripUpper) {
    // Only ASCII digits count; the full-width digits in the last case are refused, as are blanks,
    // signs and the empty text.
    const std::pair<QString, bool> digits[] = {
        {"", false}, {"12 3", false}, {"-1", false}, {"0123", true}, {QStringLiteral("１２"), false}};
    for (const auto& [text, want] : digits)
        EXPECT_EQ(IsDigits(text), want) << text.toStdString();

    // Deletion repeats until the part no longer occurs: "xaabby" becomes "xaby", then "xy", then
    // "XY". Blanks stay unless they are the part, and an empty part deletes nothing.
    const struct {
        QString text, part, want;
    } strip[] = {
        {"ab-c d", "-", "ABC D"}, {"978-89-1234", "-", "978891234"},
        {"a--b", "-", "AB"},      {"xaabby", "ab", "XY"}, // the "ab" formed by the first deletion goes too
        {"a b", "", "A B"},       {QStringLiteral("가a"), " ", QStringLiteral("가A")}};
    for (const auto& c : strip)
        EXPECT_EQ(StripUpper(c.text, c.part), c.want) << c.text.toStdString();
}

// The width is in bytes, two for each Hangul syllable here: 나다 takes 4, so width 6 adds two
// blanks. With right set the padding goes after the text. A text already wider than the width is
// returned whole, unlike with cp949::fit.
TEST(Helpers, PadStringCountsCp949Bytes) {
    const struct {
        QString text;
        QChar pad;
        int width;
        bool right;
        QString want;
    } cases[] = {
        {"AB", u' ', 5, false, "   AB"},
        {"AB", u' ', 5, true, "AB   "},
        {"ABCDEF", u' ', 3, true, "ABCDEF"},
        {Nada, u' ', 6, true, Nada + "  "},
        {Nada, u' ', 6, false, "  " + Nada},
        {Nada, u' ', 3, true, Nada},
        {"", u'0', 3, true, "000"},
        {"", u'0', 3, false, "000"},
        {"", u'0', 0, true, ""},
        {"", u'0', -2, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadString(c.text, c.pad, c.width, c.right), c.want)
            << c.text.toStdString() << " " << c.width;
}

TEST(Cp949, LengthsAndRoundTrip) {
    const QString text = QStringLiteral("ABC 가나다 똠방각하 ①");
    // In order: "ABC " 4, 가나다 6, a blank 1, 똠방각하 8, a blank 1 and ① 2, which makes 22 bytes.
    EXPECT_EQ(cp949::byteLength(text), 4 + 6 + 1 + 8 + 1 + 2);
    EXPECT_EQ(cp949::decode(cp949::encode(text)), text);
    EXPECT_EQ(cp949::encode(Ga), QByteArray("\xB0\xA1"));
    // Not in the code page: one "?" each.
    EXPECT_EQ(cp949::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
    // A lead byte without its second byte decodes to one replacement character.
    EXPECT_EQ(cp949::decode(QByteArray("a\xB0")), QStringLiteral("a\uFFFD"));
}

// The text is 1 + 2 + 2 = 5 bytes. Width 2 would end inside 가, so cut stops after "A" and fit
// fills the spare byte with a blank. Width 4 does the same one syllable later.
TEST(Cp949, CutAndFitNeverSplitASyllable) {
    const QString text = QStringLiteral("A가나");
    const struct {
        int width;
        QString cut, fitRight, fitLeft;
    } cases[] = {
        {0, "", "", ""},
        {1, "A", "A", "A"},
        {2, "A", "A ", " A"},
        {3, QStringLiteral("A가"), QStringLiteral("A가"), QStringLiteral("A가")},
        {4, QStringLiteral("A가"), QStringLiteral("A가 "), QStringLiteral(" A가")},
        {5, text, text, text},
        {7, text, text + "  ", "  " + text},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp949::cut(text, c.width), c.cut) << c.width;
        EXPECT_EQ(cp949::fit(text, c.width, u' ', true), c.fitRight) << c.width;
        EXPECT_EQ(cp949::fit(text, c.width, u' ', false), c.fitLeft) << c.width;
        // Whatever is cut or added, the result must fill the width exactly; fixed-width columns
        // would shift otherwise.
        EXPECT_EQ(cp949::byteLength(cp949::fit(text, c.width)), c.width) << c.width;
    }
}

TEST(Helpers, MakeFolderPath) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Two levels are absent and the path ends in a slash, so one call has to create both A and B.
    const QString deep = tmp.path() + "/A/B/";
    EXPECT_TRUE(MakeFolderPath(deep));
    EXPECT_TRUE(QFileInfo(tmp.path() + "/A").isDir());
    EXPECT_TRUE(QFileInfo(tmp.path() + "/A/B").isDir());
    EXPECT_TRUE(MakeFolderPath(deep)) << "an existing folder is fine";

    // A plain file in the middle of the path cannot hold a folder, so the call must report false.
    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(MakeFolderPath(tmp.path() + "/file/sub"));
}

TEST(Helpers, HostLookups) {
    EXPECT_EQ(GetHostNameByIP("not an address"), "");
    EXPECT_EQ(GetHostNameByIP(""), "");
    EXPECT_FALSE(GetHostNameByIP("127.0.0.1").isEmpty());
    const QString ip = GetLocalIP();
    // An empty result is accepted, since a machine may have no address to report; anything else
    // must parse as IPv4.
    if (!ip.isEmpty()) {
        in_addr a{};
        EXPECT_EQ(inet_pton(AF_INET, ip.toLatin1().constData(), &a), 1) << ip.toStdString();
    }
}

// Typed text in a LIKE pattern matches itself only: checked on the server, which decides.
TEST(Helpers, LikeEscapeMatchesTheTextAsItStands) {
    // Backslash, percent and underscore each get a backslash in front. The C++ literals double
    // every backslash, so the typed text here is a\b%c_d.
    EXPECT_EQ(LikeEscape(QStringLiteral("a\\b%c_d")), QStringLiteral("a\\\\b\\%c\\_d"));
    EXPECT_EQ(LikeEscape(QString()), QString());
    mw::Connection db;
    db.connect(dxtest::superParams());
    // Each case turns on one special character. Unescaped, "100%" would also find "1000 국어" and
    // "a_b" would find "axb", while the backslash ending "끝\" would make the pattern's closing %
    // literal and miss the row.
    struct Case {
        QString stored, typed;
        bool found;
    } cases[] = {
        {"C:\\책\\목록", "\\책\\", true}, {"100% 국어", "100%", true}, {"1000 국어", "100%", false},
        {"a_b", "a_b", true},            {"axb", "a_b", false},     {"끝\\", "끝\\", true},
    };
    for (const Case& c : cases) {
        mw::Params p;
        p.add("S", c.stored);
        p.add("T", LikeEscape(c.typed));
        // Without a FROM clause the query returns one row when the condition holds and none
        // otherwise, so the row count is the answer.
        const mw::Result r = db.exec("SELECT 1 WHERE CAST(:S AS varchar) LIKE concat('%', CAST(:T AS varchar), '%')", p);
        EXPECT_EQ(r.rowCount() == 1, c.found) << c.stored.toStdString() << " / " << c.typed.toStdString();
    }
}
