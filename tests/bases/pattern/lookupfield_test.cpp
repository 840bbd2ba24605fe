/*
 * Checks how a typed name and its stored code are kept in step, first in the pairing function
 * alone and then through the lookup widget. The pairing test passes counting resolvers, so it pins
 * the number of lookups as well as the resulting pair. The widget tests share a fixture whose
 * field starts as a matching, validated pair, and the fake world records each lookup request and
 * supplies the answer. From there they open a lookup, take nothing from it, or edit the text and
 * move the focus away.
 */
#include "fixture.h"

#include "bases/pattern/lookupfield.h"
#include "core/session.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// An unknown key gives an empty string from both value() and key(), which is how the resolvers
// report no match. Names must stay distinct, or key() could return either code.
const QHash<QString, QString> names = {{QStringLiteral("A01"), QStringLiteral("가출판")},
                                       {QStringLiteral("A02"), QStringLiteral("나출판")}};

TEST(PairNameWithCode, TypedNameDecidesTheCode) {
    const struct {
        const char* code;
        const char* typed;
        const char* codeAfter;
        const char* nameAfter;
        // Counts calls to both resolvers together: a matching pair costs one, a mismatch costs
        // two.
        int lookups;
    } cases[] = {
        {"A01", "가출판", "A01", "가출판", 1},     // consistent: kept
        {"A01", " 가출판 ", "A01", " 가출판 ", 1}, // blanks around do not count
        {"A01", "나출판", "A02", "나출판", 2},     // another exact name: its code
        {"A01", "나출", "", "", 2},                // no exact name: cleared
        {"A01", "", "", "", 2},                    // text removed: code goes too
        {"", "가출판", "A01", "가출판", 2},        // typed without a code
        {"", "", "", "", 0},                       // nothing to check
    };
    for (const auto& c : cases) {
        int lookups = 0;
        QString code = QString::fromUtf8(c.code), name = QString::fromUtf8(c.typed);
        dx::pattern::PairNameWithCode(
            code, name,
            [&](const QString& k) {
                ++lookups;
                return names.value(k);
            },
            [&](const QString& n) {
                ++lookups;
                return names.key(n);
            });
        EXPECT_EQ(code, QString::fromUtf8(c.codeAfter)) << c.typed;
        EXPECT_EQ(name, QString::fromUtf8(c.nameAfter)) << c.typed;
        EXPECT_EQ(lookups, c.lookups) << c.typed;
    }
}

class LookupFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        services = std::make_unique<fx::Services>(world);
        // The typed text becomes the second of two values joined by ^, so "나" is sent as "A^나".
        field.setLookup([](const QString& typed) {
            dx::pattern::FindRequest r;
            r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
            r.paramValues = QStringLiteral("A^") + typed;
            r.paramCount = 2;
            return r;
        });
        field.setResolvers([](const QString& k) { return names.value(k); },
                           [](const QString& n) { return names.key(n); });
        field.setCodeAndText(QStringLiteral("A01"), QStringLiteral("가출판"));
        // Set after the text, so each test starts from true and a later false can only come from
        // an edit.
        field.setValidated(true);
    }
    // Declared first, so it is destroyed last, after the services built on it and the field.
    fx::World world;
    std::unique_ptr<fx::Services> services;
    dx::pattern::LookupField field;
};

TEST_F(LookupFieldTest, F1ButtonAndDoubleClickLookUpTheTypedText) {
    const std::function<void()> opens[] = {
        [&] { QTest::keyClick(field.edit(), Qt::Key_F1); },
        [&] { field.button()->click(); },
        [&] { QTest::mouseDClick(field.edit(), Qt::LeftButton); },
    };
    for (const auto& open : opens) {
        world.lookups.clear();
        // Restores the old pair, since the previous round left A02 behind. The blanks show that
        // the text is trimmed before it reaches the request.
        field.setCodeAndText(QStringLiteral("A01"), QStringLiteral(" 나 "));
        world.lookupAnswer = QStringLiteral("A02^나출판");
        open();
        ASSERT_EQ(world.lookups.size(), 1);
        EXPECT_EQ(world.lookups[0].paramValues, QStringLiteral("A^나"));
        EXPECT_EQ(field.code(), QStringLiteral("A02"));
        EXPECT_EQ(field.text(), QStringLiteral("나출판"));
    }
}

TEST_F(LookupFieldTest, NothingTakenLeavesTheField) {
    // An empty answer stands for a lookup closed without a choice.
    world.lookupAnswer.clear();
    QTest::keyClick(field.edit(), Qt::Key_F1);
    EXPECT_EQ(field.code(), QStringLiteral("A01"));
    EXPECT_EQ(field.text(), QStringLiteral("가출판"));
}

TEST_F(LookupFieldTest, LeavingAfterAnEditRechecksAndAnUnknownNameIsCleared) {
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* other = new QLineEdit(&form);
    layout->addWidget(&field);
    layout->addWidget(other);
    form.show();
    // Focus changes reach the widgets only in an active window, and the recheck depends on the
    // field losing focus.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    field.edit()->setFocus();
    QTest::keyClicks(field.edit(), QStringLiteral("x"));
    EXPECT_FALSE(field.validated());
    other->setFocus();
    // Validated means checked, not found: the unknown name is emptied along with its code, yet the
    // flag turns true again.
    EXPECT_TRUE(field.validated());
    EXPECT_TRUE(field.code().isEmpty());
    EXPECT_TRUE(field.text().isEmpty());
    layout->removeWidget(&field);
    // The layout made the form the parent of this fixture member. Without detaching it, the form
    // would delete it on leaving scope and the fixture would destroy it a second time.
    field.setParent(nullptr);
}

} // namespace
