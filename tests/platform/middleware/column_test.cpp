#include "platform/middleware/column.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using dx::mw::Column;
using dx::mw::FieldType;

namespace {

// Result texts as the server may send them; each must read back as QString::fromUtf8 reads it.
const std::vector<QByteArray>& awkwardTexts() {
    static const std::vector<QByteArray> texts = {
        QByteArray(""),
        QByteArray("A01"),
        QByteArray("12345678"),         // one whole word of ASCII
        QByteArray("1234567890abcdefg"), // words and a tail
        QByteArray("도서명 한글 제목"),
        QByteArray("ABCDEFGH한"), // ASCII words, then a wide letter
        QByteArray("0123456789abcdef0123456789a\xC3\xA9"), // a wide letter after a long run of ASCII
        QByteArray("emoji \xF0\x9F\x93\x9A end"),
        QByteArray("\xEF\xBB\xBF" "BOM first"),
        QByteArray("bad \xFF\xFE bytes"),
        QByteArray("cut \xE2\x82"),
        QByteArray(3000, 'x'), // longer than a block shares
        QByteArray("tab\tand\nnewline"),
    };
    return texts;
}

Column readTexts(int rows) {
    Column c(FieldType::String);
    c.reserve(size_t(rows));
    const auto& texts = awkwardTexts();
    for (int i = 0; i < rows; ++i) {
        const QByteArray& t = texts[size_t(i) % texts.size()];
        c.appendUtf8(t.constData(), t.size());
    }
    return c;
}

} // namespace

// Enough rows to fill several text blocks: every value equals its own decoding, ends with the 0
// QString promises, and the empty text stays empty rather than NULL.
TEST(ColumnTexts, ReadAsQStringDecodesThem) {
    const int rows = 20000;
    const Column c = readTexts(rows);
    ASSERT_EQ(c.size(), size_t(rows));
    const auto& texts = awkwardTexts();
    for (int i = 0; i < rows; ++i) {
        const QByteArray& t = texts[size_t(i) % texts.size()];
        const QVariant v = c.value(size_t(i));
        ASSERT_EQ(v.typeId(), QMetaType::QString) << i;
        const QString s = v.toString();
        ASSERT_EQ(s, QString::fromUtf8(t)) << i;
        ASSERT_FALSE(s.isNull()) << i;
        ASSERT_EQ(s.utf16()[s.size()], 0) << i;
    }
}

// Values handed out share the column's storage; changing one, keeping one after the column is
// gone, or copying the column and reading more into the copy never changes another's text.
TEST(ColumnTexts, SharedValuesStayTheirOwn) {
    Column c = readTexts(200);
    const auto expected = [](int i) { return QString::fromUtf8(awkwardTexts()[size_t(i) % awkwardTexts().size()]); };

    QString changed = c.value(1).toString();
    changed.append(QStringLiteral("-더함"));
    QString front = c.value(2).toString();
    front.prepend(QStringLiteral(">>"));
    QString cut = c.value(3).toString();
    cut.truncate(4);
    QString inPlace = c.value(4).toString();
    inPlace[0] = u'#';
    EXPECT_EQ(changed, expected(1) + QStringLiteral("-더함"));
    EXPECT_EQ(front, QStringLiteral(">>") + expected(2));
    EXPECT_EQ(cut, expected(3).left(4));
    EXPECT_EQ(inPlace, QStringLiteral("#") + expected(4).mid(1));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.value(size_t(i)).toString(), expected(i)) << i;

    // A copy reads on into blocks of its own.
    Column copy = c;
    const QByteArray more("복사본에만 있는 글");
    for (int i = 0; i < 50; ++i)
        copy.appendUtf8(more.constData(), more.size());
    c.appendUtf8("original", 8);
    EXPECT_EQ(copy.value(200).toString(), QString::fromUtf8(more));
    EXPECT_EQ(c.value(200).toString(), QStringLiteral("original"));
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(c.value(size_t(i)).toString(), expected(i)) << i;
        ASSERT_EQ(copy.value(size_t(i)).toString(), expected(i)) << i;
    }

    // Kept after every column is gone, and then grown where the other texts lay.
    std::vector<QString> kept;
    for (int i = 0; i < 12; ++i)
        kept.push_back(c.value(size_t(i)).toString());
    QString alone = c.value(13).toString();
    c = Column(FieldType::String);
    copy = Column(FieldType::String);
    kept[5].append(QString(5000, u'가'));
    EXPECT_EQ(kept[5], expected(5) + QString(5000, u'가'));
    for (int i = 0; i < 12; ++i) {
        if (i != 5) {
            EXPECT_EQ(kept[size_t(i)], expected(i)) << i;
        }
    }
    kept.clear();
    alone.append(QStringLiteral(" 끝"));
    alone.prepend(QStringLiteral("처음 "));
    EXPECT_EQ(alone, QStringLiteral("처음 ") + expected(13) + QStringLiteral(" 끝"));
}
