/*
 * Checks which folder dx::TempFolder picks for seven states of TMPDIR: /tmp for the five it cannot
 * use, and the folder itself, without a trailing slash, for the other two. The table sets the
 * variable case by case, and a guard object puts the old state back at the end.
 */
#include "core/tempfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// TMPDIR for the length of a test, as it was before afterwards.
class TmpDirEnv {
public:
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so had_
    // keeps the two apart.
    TmpDirEnv() : had_(qEnvironmentVariableIsSet("TMPDIR")), old_(qgetenv("TMPDIR")) {}
    ~TmpDirEnv() {
        if (had_)
            qputenv("TMPDIR", old_);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool had_;
    QByteArray old_;
};

TEST(TempFolder, NeverTheRootAndOnlyAFolderThatCanBeWritten) {
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString file = own.filePath("plain-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* what;
        std::optional<QString> tmpdir;
        QString expect;
    } cases[] = {
        {"unset", std::nullopt, "/tmp"},
        {"empty", QString(), "/tmp"},
        {"the root folder", "/", "/tmp"},
        {"a folder that does not exist", own.filePath("missing"), "/tmp"},
        {"a file, not a folder", file, "/tmp"},
        {"a writable folder", own.path(), own.path()},
        {"a writable folder with a trailing slash", own.path() + "/", own.path()},
    };
    // Declared after own, so the temporary folder is made under the old TMPDIR, and the variable
    // is back before the folder goes.
    TmpDirEnv keep;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tmpdir)
            qputenv("TMPDIR", c.tmpdir->toLocal8Bit());
        else
            qunsetenv("TMPDIR");
        EXPECT_EQ(dx::TempFolder(), c.expect);
    }
}

} // namespace
