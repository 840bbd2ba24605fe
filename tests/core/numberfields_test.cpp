/*
 * Checks two application-wide installs: the one that makes typing into a number field replace the
 * number shown, and the one that switches Qt's own texts to Korean. Both need a running
 * application, and the first needs an active window, since keyboard focus is moved between its
 * fields.
 */
#include "core/numberfields.h"
#include "core/translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLocale>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Typing into a number field that shows 0 replaces the 0; a text field keeps what it holds.
TEST(NumberFields, TypingReplacesTheShownNumber) {
    dx::InstallNumberFieldSelection();
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* other = new QLineEdit(&form);
    auto* counted = new QLineEdit(QStringLiteral("0"), &form);
    // A validator marks this field as a number and right alignment marks the next one; the third
    // has neither, though it too shows 0.
    counted->setValidator(new QIntValidator(0, 9999, counted));
    auto* amount = new QLineEdit(QStringLiteral("0"), &form);
    amount->setAlignment(Qt::AlignRight);
    auto* text = new QLineEdit(QStringLiteral("0"), &form);
    for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(counted), static_cast<QWidget*>(amount),
                       static_cast<QWidget*>(text)})
        layout->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (QLineEdit* e : {counted, amount, text}) {
        // Moving the focus away first makes each field gain it afresh, as when a user clicks into
        // it.
        other->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(e, Qt::LeftButton);
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(e, QStringLiteral("12"));
    }
    EXPECT_EQ(counted->text(), QStringLiteral("12"));
    EXPECT_EQ(amount->text(), QStringLiteral("12"));
    EXPECT_NE(text->text(), QStringLiteral("12")); // not a number field: the typing goes beside the 0
}

// Qt's own texts (the buttons of its boxes, the print dialog) read Korean.
TEST(Translations, QtsOwnTextsAreKorean) {
    // The install changes the default locale for the whole process, so the old one is kept and put
    // back for later tests.
    const QLocale before;
    ASSERT_TRUE(dx::InstallKoreanTranslations());
    EXPECT_EQ(QLocale().language(), QLocale::Korean);
    QLocale::setDefault(before);
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    EXPECT_NE(yes, QStringLiteral("&Yes"));
    EXPECT_TRUE(yes.contains(QStringLiteral("예"))) << yes.toStdString();
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

} // namespace
