// Every class a menu names and every dialog a screen opens by class name is registered: the menu
// classes as the demo data has them (both menus, read from this program's copy of the template
// database), the dialog names as the sources under src/ hand them to RunRegisteredDialog.
#include "core/registry.h"
#include "support/testdb.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Classes of the handheld terminals' menu that name screens of the terminals' own program and
// its web pages: the menu maintenance keeps them, this client has no such screens.
const QStringList kNotInThisClient = {
    QStringLiteral("MOUT0010F"), // outbound inspection on the terminal
    QStringLiteral("MOUT0010W"), // its web page
    QStringLiteral("MINQ0010F"), // stock inquiry on the terminal
};

// Entries of the desktop menu that are no MDI screen: the main window opens them itself.
const QStringList kOpenedByTheMainWindow = {
    QStringLiteral("PASWORDF"), // the password change
};

struct MenuClass {
    QString menu;  // "desktop" or "handheld"
    QString tag;   // MENU_TAG
    QString name;  // MENU_CLASS (or MMENU_CLASS), without the leading "T"
    bool mdi;      // MDIF_USYN = 'Y' (the handheld menu has no such column: true)
};

// The rows of both menus that name a class, read as the cluster's superuser.
std::vector<MenuClass> menuClasses() {
    const std::string rows = dxtest::superValue(
        "SELECT string_agg(m || '|' || menu_tag || '|' || cls || '|' || mdi, E'\\n' ORDER BY m, menu_tag, cls) FROM ("
        " SELECT 'desktop' AS m, menu_tag, menu_class AS cls, COALESCE(mdif_usyn, 'N') AS mdi FROM dx_menu_mst"
        " UNION ALL SELECT 'handheld', menu_tag, menu_class, 'Y' FROM mobile_menu_mst"
        " UNION ALL SELECT 'handheld', menu_tag, mmenu_class, 'Y' FROM mobile_menu_mst) r"
        " WHERE COALESCE(btrim(cls), '') <> ''");
    std::vector<MenuClass> out;
    for (const QString& line : QString::fromStdString(rows).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'|');
        out.push_back({f[0], f[1], f[2].trimmed(), f[3] == u"Y"});
    }
    return out;
}

// What a menu row names that nothing opens: "desktop 20330 PBP0130F" for each such row.
QStringList unopenable(const std::vector<MenuClass>& rows) {
    QStringList out;
    for (const MenuClass& r : rows) {
        const bool ok = kNotInThisClient.contains(r.name) ||
                        (r.mdi ? dx::IsScreenRegistered(u'T' + r.name) : kOpenedByTheMainWindow.contains(r.name));
        if (!ok) out << r.menu + u' ' + r.tag + u' ' + r.name;
    }
    return out;
}

// The class names one source text hands to RunRegisteredDialog. The first argument is a literal
// ("TPBP0181F"), or names a variable whose definition in the same text holds the literals (itself
// or through the variables it is made from: `classes[] = {"TPBP0072F", ...}`). A call whose
// names cannot be read so goes to unreadable as "line N", so that no call escapes the check.
struct DialogNames {
    QStringList names;
    QStringList unreadable;
};

const QRegularExpression kFormClass(QStringLiteral(R"re("(T[A-Z][A-Z0-9]*F)")re"));

QStringList literalsOf(const QString& source, const QString& expression, int depth) {
    QStringList found;
    for (auto m = kFormClass.globalMatch(expression); m.hasNext();) found << m.next().captured(1);
    if (!found.isEmpty() || depth == 0) return found;
    static const QRegularExpression word(QStringLiteral(R"(\b[A-Za-z_]\w*\b)"));
    for (auto w = word.globalMatch(expression); w.hasNext();) {
        const QString name = w.next().captured(0);
        // Its definitions: "name = ...;" or "name[] = {...};", not a comparison.
        const QRegularExpression def(QStringLiteral(R"(\b%1\b\s*(?:\[\s*\])?\s*=(?!=)([^;]*);)")
                                         .arg(QRegularExpression::escape(name)));
        for (auto d = def.globalMatch(source); d.hasNext();) found << literalsOf(source, d.next().captured(1), depth - 1);
    }
    found.removeDuplicates();
    return found;
}

DialogNames dialogNamesIn(const QString& text) {
    // Line comments out, so that a comment's mention is no call.
    QString source = text;
    source.replace(QRegularExpression(QStringLiteral(R"((^|\s)//[^\n]*)")), QStringLiteral("\\1"));
    DialogNames out;
    static const QRegularExpression call(QStringLiteral(R"(\bRunRegisteredDialog\s*\(([^,)]*))"));
    for (auto m = call.globalMatch(source); m.hasNext();) {
        const auto c = m.next();
        const QString argument = c.captured(1).trimmed();
        if (argument.startsWith(QLatin1String("const "))) continue; // the declaration and definition
        const QStringList names = literalsOf(source, argument, 3);
        if (names.isEmpty())
            out.unreadable << QStringLiteral("line %1").arg(source.left(c.capturedStart()).count(u'\n') + 1);
        out.names << names;
    }
    out.names.removeDuplicates();
    return out;
}

std::string lines(const QStringList& list) {
    return list.join(u'\n').toStdString();
}

QString sourceDir() {
    return QStringLiteral(DORVEX_SOURCE_DIR "/src");
}

} // namespace

TEST(MenuClasses, EveryClassOfBothDemoMenusOpens) {
    const std::vector<MenuClass> rows = menuClasses();
    ASSERT_GT(rows.size(), 100u) << "the demo menus were not read";
    EXPECT_EQ(lines(unopenable(rows)), "") << "menu rows whose class nothing registers";
}

// The lists of exceptions name only what the menus still have, and only what is not registered.
TEST(MenuClasses, TheExceptionsAreStillMenuClassesAndStillUnregistered) {
    QSet<QString> named;
    for (const MenuClass& r : menuClasses()) named.insert(r.name);
    for (const QString& name : kNotInThisClient + kOpenedByTheMainWindow) {
        EXPECT_TRUE(named.contains(name)) << qPrintable(name) << " is in no menu any more";
        EXPECT_FALSE(dx::IsScreenRegistered(u'T' + name)) << qPrintable(name) << " is a registered screen now";
    }
}

TEST(MenuClasses, AMenuRowOfAnUnregisteredClassIsReported) {
    const std::vector<MenuClass> planted = {
        {QStringLiteral("desktop"), QStringLiteral("20330"), QStringLiteral("PBP0130F"), true},
        {QStringLiteral("desktop"), QStringLiteral("29999"), QStringLiteral("PZZ9999F"), true},
        {QStringLiteral("desktop"), QStringLiteral("29998"), QStringLiteral("PBP0130F"), false},
        {QStringLiteral("handheld"), QStringLiteral("20001"), QStringLiteral("MOUT0010F"), true},
        {QStringLiteral("handheld"), QStringLiteral("20009"), QStringLiteral("MZZ0010F"), true},
    };
    EXPECT_EQ(lines(unopenable(planted)), "desktop 29999 PZZ9999F\ndesktop 29998 PBP0130F\nhandheld 20009 MZZ0010F");
}

TEST(MenuClasses, EveryDialogTheSourcesOpenByClassNameIsRegistered) {
    QStringList all, unregistered, unreadable;
    QDirIterator it(sourceDir(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        const DialogNames found = dialogNamesIn(QString::fromUtf8(f.readAll()));
        const QString file = path.mid(sourceDir().size() + 1);
        for (const QString& u : found.unreadable) unreadable << file + u' ' + u;
        for (const QString& name : found.names) {
            all << name;
            if (!dx::IsDialogRegistered(name)) unregistered << file + u' ' + name;
        }
    }
    all.removeDuplicates();
    all.sort();
    // The ledger's note dialog and the print run's three imports, at the time of writing: a floor
    // that shows the sources were read.
    EXPECT_GE(all.size(), 4) << qPrintable(all.join(u' '));
    EXPECT_EQ(lines(unregistered), "");
    EXPECT_EQ(lines(unreadable), "") << "calls whose class name is neither a literal nor a variable made of one";
}

struct PlantedSource {
    const char* text;
    QStringList names;
    QStringList unreadable;
};

TEST(MenuClasses, TheSourceReaderFindsTheNamesACallHandsOver) {
    const PlantedSource cases[] = {
        {R"(RunRegisteredDialog(QStringLiteral("TZZP0010F"), this, QString());)", {QStringLiteral("TZZP0010F")}, {}},
        // Through a variable and the array it is taken from, as the print run opens its imports.
        {"static const char* const classes[] = {\"TZZP0072F\", \"TZZP0073F\"};\n"
         "if (which == 1) return;\n"
         "const QString className = QString::fromLatin1(classes[which]);\n"
         "const int r = RunRegisteredDialog(className, this, held);",
         {QStringLiteral("TZZP0072F"), QStringLiteral("TZZP0073F")},
         {}},
        // A name the reader cannot see is reported, not passed over.
        {"int a;\nint b = RunRegisteredDialog(nameFromTheServer(), this, {});", {}, {QStringLiteral("line 2")}},
        // The declaration, and a comment that mentions a call, are no calls.
        {"int RunRegisteredDialog(const QString& className, QWidget* owner, const QString& argument);\n"
         "// opened with RunRegisteredDialog(\"TZZP0099F\", owner, {})",
         {},
         {}},
    };
    for (const PlantedSource& c : cases) {
        const DialogNames found = dialogNamesIn(QString::fromUtf8(c.text));
        EXPECT_EQ(lines(found.names), lines(c.names)) << c.text;
        EXPECT_EQ(lines(found.unreadable), lines(c.unreadable)) << c.text;
    }
    // And a planted name is one the registry does not know.
    EXPECT_FALSE(dx::IsDialogRegistered(QStringLiteral("TZZP0010F")));
    EXPECT_TRUE(dx::IsDialogRegistered(QStringLiteral("TPBP0181F")));
}
