// The busiest screens of a working day, opened and styled as the menu opens them, on the test
// database as a staff member: every text they show (captions, labels, buttons, boxes, menus, tabs,
// grid headers, hints and the messages they put up) is Korean, apart from key names, units, codes
// and the few texts the system writes in Latin letters.
#include "core/common.h"
#include "core/dmf.h"
#include "core/fonts.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/translations.h"
#include "bases/pattern/wiring.h"
#include "inbound/receiptscreen.h"
#include "outbound/inspection/inspectionscreen.h"
#include "outbound/parcels/parcelregisterscreen.h"
#include "outbound/printrun/printrunscreen.h"
#include "outbound/slips/slipscreen.h"
#include "platform/grid/gridview.h"
#include "support/session.h"
#include "support/shoot.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Key names, units, codes and the words the system itself writes in Latin letters.
bool OwnWord(const QString& word) {
    // Words are compared whole and with their case: "Enter" passes, while "ENTER" is reported,
    // since it is neither in the set nor a code.
    static const QSet<QString> keys{
        QStringLiteral("Ctrl"),   QStringLiteral("Alt"),    QStringLiteral("Shift"), QStringLiteral("Enter"),
        QStringLiteral("Esc"),    QStringLiteral("Insert"), QStringLiteral("Ins"),   QStringLiteral("Delete"),
        QStringLiteral("Del"),    QStringLiteral("Home"),   QStringLiteral("End"),   QStringLiteral("Tab"),
        QStringLiteral("Space"),  QStringLiteral("PgUp"),   QStringLiteral("PgDn"),  QStringLiteral("BackSpace")};
    static const QSet<QString> units{QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("kg"),
                                     QStringLiteral("g"),  QStringLiteral("px")};
    // Abbreviations that are the names of things here (file kinds, book codes, the address fields).
    static const QSet<QString> codes{QStringLiteral("PDF"), QStringLiteral("ISBN"), QStringLiteral("EAN"),
                                     QStringLiteral("ID")};
    static const QRegularExpression fkey(QStringLiteral("^F\\d{1,2}$"));
    // A code is made of capitals, digits and underscores with at least one digit or underscore. A4
    // and HEADER_ID pass; OK has neither and is caught, and Help fails on its small letters.
    static const QRegularExpression code(QStringLiteral("^[A-Z0-9_]*[0-9_][A-Z0-9_]*$"));
    // A single letter is a grade, a size or a sign ("A", "x"), not a word.
    return word.size() == 1 || keys.contains(word) || units.contains(word) || codes.contains(word) || fkey.match(word).hasMatch() ||
           code.match(word).hasMatch();
}

// The Latin words of text (rich text read without its tags) that are not the system's own.
QStringList ForeignWords(const QString& text, bool rich = false) {
    // Tags go first, or names inside them such as href would count as words on the screen.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // A word starts with a Latin letter and ends at the first character that is not a Latin
    // letter, digit or underscore. "Ctrl+Enter" gives two words, "210" gives none, and Korean text
    // next to a key name does not join it.
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_]*"));
    QString plain = text;
    if (rich) plain.remove(tags);
    QStringList out;
    for (auto it = word.globalMatch(plain); it.hasNext();) {
        const QString w = it.next().captured();
        if (!OwnWord(w)) out << w;
    }
    return out;
}

// A text together with the place it was found, which the failure message names; rich says that its
// tags are to be left out.
struct Shown {
    QString where;
    QString text;
    bool rich = false;
};

QString NameOf(const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName();
}

// Walks down into submenus by calling itself, so entries are read without opening a menu. A text
// reached by two ways is listed twice, which only repeats a failure.
void AddActions(QList<Shown>& out, const QObject* owner, const QList<QAction*>& actions) {
    for (const QAction* a : actions) {
        if (a->isSeparator()) continue;
        out.append({NameOf(owner) + QStringLiteral(" action"), a->text()});
        if (a->menu()) AddActions(out, a->menu(), a->menu()->actions());
    }
}

// Every text the screen shows as it stands, and the texts of its menus.
QList<Shown> TextsOf(QWidget* screen) {
    QList<Shown> out;
    // The search below covers the descendants but not the screen itself, so its title is taken
    // here.
    out.append({QStringLiteral("caption"), screen->windowTitle()});
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // A menu is hidden until it is opened, so it has to be read before the visibility check
        // drops it.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            AddActions(out, menu, menu->actions());
            continue;
        }
        // A widget counts as visible only when its parents are too, so the screen must be shown
        // before this walk, and pages behind other tabs are passed over.
        if (!w->isVisible()) continue;
        const QString where = NameOf(w);
        if (!w->toolTip().isEmpty()) out.append({where + QStringLiteral(" hint"), w->toolTip()});
        AddActions(out, w, w->actions());
        // With AutoText the label itself decides by its content whether it is rich, so the same Qt
        // test is asked here.
        if (auto* l = qobject_cast<QLabel*>(w))
            out.append({where, l->text(), l->textFormat() == Qt::RichText ||
                                              (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))});
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out.append({where, b->text()});
        // The button's own text was taken as that of any button; this adds the entries of the menu
        // behind it.
        if (auto* b = qobject_cast<QToolButton*>(w); b && b->menu()) AddActions(out, b->menu(), b->menu()->actions());
        if (auto* g = qobject_cast<QGroupBox*>(w)) out.append({where, g->title()});
        // The entries of the list are read without opening it, not just the chosen one.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) out.append({where, c->itemText(i)});
        if (auto* e = qobject_cast<QLineEdit*>(w)) out.append({where + QStringLiteral(" placeholder"), e->placeholderText()});
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) out.append({where + QStringLiteral(" tab"), t->tabText(i)});
        // A grid is asked for its captions directly, and only for visible columns and bands. Its
        // own header views are passed over in the branch below, or the captions would be taken
        // twice.
        if (auto* g = qobject_cast<dx::grid::GridView*>(w)) {
            for (int c : g->visibleColumns()) out.append({where + QStringLiteral(" column"), g->column(c).caption});
            for (int b = 0; b < g->bandCount(); ++b)
                if (g->band(b).visible) out.append({where + QStringLiteral(" band"), g->band(b).caption});
            // The text for an empty grid shows only while there are no rows, so it is taken only
            // then.
            if (g->rowCount() == 0) out.append({where + QStringLiteral(" empty"), dx::grid::GridView::noDataText()});
            if (g->newItemRowVisible()) out.append({where + QStringLiteral(" new row"), g->newItemRowInfoText()});
            for (int c : g->visibleColumns())
                for (int r = 0; r < g->footerRowCount(); ++r)
                    out.append({where + QStringLiteral(" footer"), g->footerText(c, r).value_or(QString())});
        } else if (auto* h = qobject_cast<QHeaderView*>(w);
                   h && !qobject_cast<dx::grid::GridView*>(h->parentWidget()) && h->model()) {
            for (int s = 0; s < h->count(); ++s)
                if (!h->isSectionHidden(s))
                    out.append({where, h->model()->headerData(s, h->orientation()).toString()});
        }
    }
    return out;
}

// One row of the table: the class name used in messages and test names, the picture's file name,
// and the function that makes the screen.
struct ScreenCase {
    const char* className;
    const char* shot;
    QWidget* (*make)();
};

// Gives each screen class a plain function that fits the table. The caller takes ownership of the
// new screen.
template <class Screen> QWidget* make() {
    return new Screen;
}

class BusyScreens : public ::testing::TestWithParam<ScreenCase> {
protected:
    static void SetUpTestSuite() {
        dx::InstallFontSubstitutions();
        dx::InstallKoreanTranslations();
    }
    void SetUp() override {
        dx::CommonObj = &common;
        // The responder is in place before the login and before the screen is made, so messages
        // from either are kept and checked like other texts. Answering OK lets the run go on.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{dx::mrOk, {}};
        });
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
    }
    void TearDown() override {
        // The screen is destroyed first, while the shared objects and the session it was made with
        // still stand.
        screen.reset();
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
    }

    dx::TDMF dm;
    dx::TCommon common;
    std::unique_ptr<QWidget> screen;
    QStringList said;
    dx::PopupResponder previous;
};

TEST_P(BusyScreens, ShowOnlyKoreanTextsBesidesKeysUnitsAndCodes) {
    const ScreenCase& c = GetParam();
    screen.reset(c.make());
    ASSERT_NE(screen, nullptr) << c.className;
    // Styled before it is shown, so the texts are read from the screen in its final look.
    common.SetDefaultStyle(screen.get());
    screen->resize(1400, 860);
    screen->show();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // Lets the event loop run, so that work the screen put off until after showing is done before
    // the walk.
    QTest::qWait(150);
    // A list is searched as the user would first do, so that its rows, footers and hints show.
    if (auto* open = screen->findChild<QAbstractButton*>(QStringLiteral("btn_open")); open && open->isEnabled()) {
        // The slots run within the click; the short wait after it is for what they leave to the
        // event loop.
        open->click();
        QTest::qWait(50);
    }
    dxtest::shoot(screen.get(), c.shot);

    QList<Shown> shown = TextsOf(screen.get());
    // Added after the click, so messages put up by the search are among them.
    for (const QString& m : said) shown.append({QStringLiteral("message"), m});
    int foreign = 0;
    for (const Shown& s : shown) {
        // With this variable set, the texts are written to standard error whether or not they
        // pass, which shows what the walk really saw.
        if (qEnvironmentVariableIsSet("DORVEX_TEXTS_DUMP"))
            std::fprintf(stderr, "%s | %s\n", s.where.toUtf8().constData(), s.text.toUtf8().constData());
        const QStringList words = ForeignWords(s.text, s.rich);
        if (words.isEmpty()) continue;
        // Counts texts, not words: one label with three foreign words is one failure that lists
        // all three.
        ++foreign;
        ADD_FAILURE() << c.className << " " << s.where.toStdString() << ": \"" << s.text.toStdString() << "\" ("
                      << words.join(u',').toStdString() << ")";
    }
    EXPECT_EQ(foreign, 0);
    // A walk that found nothing would pass the check above, so a least number of texts is asked
    // for as well.
    EXPECT_GT(shown.size(), 20) << "the walk found hardly any text";
}

// The last argument names each case after its class, so that a single screen can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(DemoDay, BusyScreens,
                         ::testing::Values(ScreenCase{"TPBP0030F", "texts-TPBP0030F.png", make<dx::TPBP0030F>},
                                           ScreenCase{"TPBP0070F", "texts-TPBP0070F.png", make<dx::TPBP0070F>},
                                           ScreenCase{"TPBP0130F", "texts-TPBP0130F.png", make<dx::TPBP0130F>},
                                           ScreenCase{"TPBP0010F", "texts-TPBP0010F.png", make<dx::TPBP0010F>},
                                           ScreenCase{"TPBP0140F", "texts-TPBP0140F.png", make<dx::TPBP0140F>}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.className); });

// The word rule itself: what passes and what is caught.
TEST(ForeignWords, KeysUnitsAndCodesPassEnglishIsCaught) {
    EXPECT_TRUE(ForeignWords(QStringLiteral("[ 삭제 => Delete, F2 => 매출조회 ]")).isEmpty());
    EXPECT_TRUE(ForeignWords(QStringLiteral("수량고정[F5]   수량수정[F9]")).isEmpty());
    EXPECT_TRUE(ForeignWords(QStringLiteral("Ctrl+Enter")).isEmpty());
    // Numbers are not words, "x" passes as a single letter, "mm" as a unit, and A4 and HEADER_ID
    // as codes.
    EXPECT_TRUE(ForeignWords(QStringLiteral("210 x 147 mm, A4, HEADER_ID")).isEmpty());
    EXPECT_TRUE(ForeignWords(QStringLiteral("<a href=\"#\">사용설명서</a>"), true).isEmpty());
    // Read as plain text, the angle brackets are only characters. Read as rich text, the whole
    // would be one tag and nothing would be caught.
    EXPECT_EQ(ForeignWords(QStringLiteral("<No data to display>")), QStringList({"No", "data", "to", "display"}));
    // Seven words, of which "a" passes as a single letter, leave six.
    EXPECT_EQ(ForeignWords(QStringLiteral("Click here to add a new row")).size(), 6);
    EXPECT_EQ(ForeignWords(QStringLiteral("Help")), QStringList{"Help"});
    EXPECT_EQ(ForeignWords(QStringLiteral("OK")), QStringList{"OK"});
}

} // namespace
