// The single-pick lookup: modes, keys, the answer, the layout and the book filter guard.
#include "dialogs/datafind.h"
#include "dialogs/lookuptexts.h"
#include "fixture.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dxerror.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMediaDevices>

using namespace dx;
using lookuptest::LookupDb;
using lookuptest::ModalScript;
using lookuptest::press;

namespace {

// The ordering makes the first row predictable: group MANY gives B1, B2, B3 and group ONE gives
// A1.
const QString itemSql =
    QStringLiteral("SELECT code, name, price FROM lk_item WHERE grp = :GRP ORDER BY code");

class Find : public LookupDb {};

TEST_F(Find, ModesByRowCount) {
    // While shown, the dialog moves down one row and takes it: a shown dialog answers the second
    // row, a silent take the first.
    const struct {
        // Y shows the dialog even for a single row, while S, N and an empty mode take that row
        // silently. Several rows are shown in Y, S and N alike. When nothing matches, Y and S tell
        // the user and the others just return an empty answer.
        const char* mode;
        const char* grp;
        bool shown;
        bool message;
        const char* answer;
    } cases[] = {
        {"Y", "NONE", false, true, ""},   {"S", "NONE", false, true, ""},   {"N", "NONE", false, false, ""},
        {"", "NONE", false, false, ""},   {"Y", "ONE", true, false, "A1"},  {"S", "ONE", false, false, "A1"},
        {"N", "ONE", false, false, "A1"}, {"Y", "MANY", true, false, "B2"}, {"S", "MANY", true, false, "B2"},
        {"N", "MANY", true, false, "B2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "/" + c.grp);
        // Messages pile up in this list, so it is emptied before each case counts its own.
        said.clear();
        // The script has to exist before the call, because a shown dialog blocks until it is
        // closed. Its ran flag then tells whether a dialog came up at all.
        ModalScript script([](QWidget* w) {
            press(w, Qt::Key_Down);
            press(w, Qt::Key_Return);
        });
        const QString answer = ShowFindDialog("LK_FIND", itemSql, "CODE", "품목조회", c.mode, "GRP",
                                              QString::fromUtf8(c.grp), 1);
        EXPECT_EQ(script.ran, c.shown);
        EXPECT_EQ(answer, QString::fromUtf8(c.answer));
        // Lets a caller tell a pick from no pick without looking at the answer text.
        EXPECT_EQ(FindPicked, !answer.isEmpty());
        EXPECT_EQ(said.size(), c.message ? 1u : 0u);
        if (c.message && !said.empty()) {
            EXPECT_EQ(said.front(), " 검색조건에 맞는 자료가 없습니다. ");
        }
        // Only a dialog left with Esc writes to ShareKey, as the next test shows; a pick or an
        // empty search leaves it alone.
        EXPECT_EQ(ShareKey, "KEEP");
        EXPECT_EQ(fmDataFind, nullptr);
    }
}

TEST_F(Find, KeysAndDoubleClick) {
    const struct {
        const char* caption;
        std::function<void(QWidget*)> act;
        const char* answer;
        const char* shareKey;
    } cases[] = {
        {"품목조회", [](QWidget* w) { press(w, Qt::Key_Return); }, "B1", "KEEP"},
        {"품목조회", [](QWidget* w) { press(w, Qt::Key_Enter); }, "B1", "KEEP"},
        {"품목조회", [](QWidget* w) { press(w, Qt::Key_Escape); }, "", "ESC"},
        {"품목조회",
         [](QWidget* w) {
             auto* d = static_cast<TfmDataFind*>(w);
             grid::GridView* v = d->gr_main01view;
             // A real double-click: the first click, then the second one that the system reports.
             const QPoint at = v->visualRect(v->model()->index(2, 0)).center();
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
         },
         "B3", "KEEP"},
        // The price check takes with Insert; Enter does nothing there.
        {"도서정가확인",
         [](QWidget* w) {
             press(w, Qt::Key_Return);
             // Still visible here means that Enter neither took a row nor closed the price check.
             EXPECT_TRUE(w->isVisible());
             press(w, Qt::Key_Insert);
         },
         "B1", "KEEP"},
        {"도서정가확인", [](QWidget* w) { press(w, Qt::Key_Escape); }, "", "ESC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // An Esc case leaves "ESC" behind, which would spoil the next case.
        ShareKey = QStringLiteral("KEEP");
        ModalScript script(c.act);
        const QString answer =
            ShowFindDialog("LK_FIND", itemSql, "CODE", QString::fromUtf8(c.caption), "Y", {{"GRP", "MANY"}});
        EXPECT_TRUE(script.ran);
        EXPECT_EQ(answer, QString::fromUtf8(c.answer));
        EXPECT_EQ(ShareKey, QString::fromUtf8(c.shareKey));
    }
}

TEST_F(Find, AnswerJoinsTheReturnFieldsAndBindsOnlyParamCount) {
    const struct {
        const char* grpValue;
        int paramCount;
        // The answer follows the order of this list, not that of the SELECT, and the names match
        // in either case: "name^price^code" gives name, price, code.
        const char* returnFields;
        const char* answer;
    } cases[] = {
        {"ONE", 1, "CODE^NAME", "A1^하나"},
        {"ONE", 1, "name^price^code", "하나^1000^A1"},
        {"ONE", 0, "CODE", ""}, // nothing bound: GRP is NULL and no row comes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.returnFields);
        // Names and values are caret lists paired by position, and the count limits how many pairs
        // are bound. With 1, GRP gets "ONE" and the pair UNUSED/x is ignored.
        EXPECT_EQ(ShowFindDialog("LK_FIND", itemSql, c.returnFields, "품목조회", "N", "GRP^UNUSED",
                                 QString::fromUtf8(c.grpValue) + "^x", c.paramCount),
                  QString::fromUtf8(c.answer));
    }
    // A NULL column gives an empty field, with no trailing caret.
    EXPECT_EQ(ShowFindDialog("LK_FIND", "SELECT code, name FROM lk_item WHERE code = :CODE", "CODE^NAME",
                             "품목조회", "N", {{"CODE", "B2"}}),
              "B2^");
}

TEST_F(Find, LayoutOrderWidthsAndFooters) {
    ModalScript script([](QWidget* w) {
        auto* d = static_cast<TfmDataFind*>(w);
        grid::GridView* v = d->gr_main01view;
        // FC_CODE order; the inactive row is left out, the unreadable alignment keeps a bare column
        // and adds no width.
        ASSERT_EQ(v->columnCount(), 4);
        // The last, empty entry is the bare column, checked only for having no field and no
        // caption.
        const QStringList fields{"CODE", "PRICE", "NAME", ""};
        const QStringList captions{"코드", "정가", "이름", ""};
        const int widths[] = {100, 200, 300};
        const Qt::Alignment aligns[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v->column(i).fieldName, fields[i]);
            EXPECT_EQ(v->column(i).caption, captions[i]);
            if (i < 3) {
                EXPECT_EQ(v->column(i).width, widths[i]);
                // The alignment may also carry a vertical flag, so only the horizontal part is
                // compared.
                EXPECT_EQ(v->column(i).alignment & Qt::AlignHorizontal_Mask, aligns[i]);
            }
        }
        // The column widths 100 + 200 + 300 make 600, and the dialog adds 60.
        EXPECT_EQ(d->width(), 660);
        EXPECT_EQ(d->windowTitle(), "품목조회");
        EXPECT_EQ(d->StatusPanels[0]->text(), "검색수: 3건");
        EXPECT_EQ(d->StatusPanels[1]->text(), "LK_FIND");
        EXPECT_TRUE(d->StatusPanels[2]->text().isEmpty());
        // Footers: a count on CODE, a sum on PRICE; the edit mask formats the cells.
        EXPECT_TRUE(v->footerVisible());
        // footerText() may hold no value; the "?" then makes the comparison fail with a readable
        // message.
        EXPECT_EQ(v->footerText(0, 0).value_or("?"), "[ 3]건");
        EXPECT_EQ(v->footerText(1, 0).value_or("?"), "9,000");
        EXPECT_EQ(v->displayText(0, 1), "2,000");
        // Closes the dialog, so that the blocked call below can return.
        press(w, Qt::Key_Escape);
    });
    ShowFindDialog("LK_FIND", itemSql, "CODE", "품목조회", "Y", {{"GRP", "MANY"}});
    // The layout checks live inside the script, so without this line the test would pass even if
    // the dialog had not been shown.
    EXPECT_TRUE(script.ran);
}

TEST_F(Find, EmptyBookFilterListsNothing) {
    // The query names a table that does not exist: only a refused lookup returns without an error.
    const QString bookSql = QStringLiteral(
        "SELECT code FROM no_such_table WHERE grp = :GRP AND name LIKE concat('%', :NAME, '%')");
    // A missing, blank or wildcard-only name is refused, since as a LIKE pattern it would narrow
    // nothing. "책" is a real filter, so that query runs and fails on the missing table.
    const struct {
        QVariant name;
        bool refused;
    } cases[] = {
        {QVariant(), true}, {"", true}, {"  ", true}, {"%", true}, {"%%", true}, {"_%", true}, {"책", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toString().toStdString());
        // GRP has a value in each case, which shows that a filled parameter outside the LIKE does
        // not save the lookup.
        LookupParams params{{"GRP", "G1"}};
        // An invalid QVariant stands for a parameter that is not passed at all.
        if (c.name.isValid()) params.append({"NAME", c.name});
        EXPECT_EQ(FindFilterRefused("SA_GOOD_MST", bookSql, params), c.refused);
        // The refusal hangs on the layout name: the same query and values pass under another one.
        EXPECT_FALSE(FindFilterRefused("GOOD_MST_VIEW", bookSql, params));
        if (c.refused) {
            // The blanks around the name must not get the lookup past the guard.
            EXPECT_EQ(ShowFindDialog(" SA_GOOD_MST ", bookSql, "CODE", "도서조회", "S", params), "");
        } else {
            EXPECT_THROW(ShowFindDialog("SA_GOOD_MST", bookSql, "CODE", "도서조회", "S", params),
                         mw::DxError);
        }
    }
    // A refusal is silent, unlike a search without matches, which mode S reports.
    EXPECT_TRUE(said.empty());

    // A real book lookup with a typed filter runs; an empty one under another layout lists all.
    const QString itemLike =
        QStringLiteral("SELECT code FROM lk_item WHERE name LIKE concat('%', :NAME, '%')");
    EXPECT_EQ(ShowFindDialog("SA_GOOD_MST", itemLike, "CODE", "도서조회", "S", {{"NAME", "셋"}}), "B3");
    ModalScript script([](QWidget* w) { press(w, Qt::Key_Escape); });
    // The empty name makes the pattern '%%', which matches more than one row, so mode S has to
    // show the dialog.
    ShowFindDialog("LK_FIND", itemLike, "CODE", "도서조회", "S", {{"NAME", ""}});
    EXPECT_TRUE(script.ran);
}

TEST(LikeFilterParams, FindsThePatternParameters) {
    const struct {
        // Only parameters inside a LIKE or ILIKE pattern count, and they come back in upper case.
        // The pattern ends at AND, ESCAPE or THEN, so :E after ESCAPE is left out. A colon in a
        // quoted text, the :: of a cast and anything in an SQL comment must not be taken for a
        // parameter.
        const char* sql;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM t WHERE a = :A AND b LIKE concat('%', :B, '%') AND c = :C", {"B"}},
        {"SELECT * FROM t WHERE (b LIKE :P1 OR c ILIKE concat(:p2, '%')) AND d = :D", {"P1", "P2"}},
        {"SELECT * FROM t WHERE b NOT LIKE :X ESCAPE :E ORDER BY :O", {"X"}},
        {"SELECT * FROM t WHERE b LIKE 'x:Y' || :Z::text AND e = :E", {"Z"}},
        {"SELECT * FROM t -- b LIKE :A\n WHERE c = :C /* LIKE :D */", {}},
        {"SELECT CASE WHEN b LIKE :H THEN 1 END FROM t WHERE c = :C", {"H"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(LikeFilterParams(QString::fromUtf8(c.sql)), c.names);
    }
}

TEST_F(Find, ErrorsReachTheCallerAndFreeTheDialog) {
    EXPECT_THROW(ShowFindDialog("LK_FIND", "SELECT nope FROM lk_item", "CODE", "품목조회", "N", {}),
                 mw::DxError);
    EXPECT_EQ(fmDataFind, nullptr);
    // Here the query itself succeeds; the error comes from a return field that the rows do not
    // have.
    EXPECT_THROW(ShowFindDialog("LK_FIND", itemSql, "CODE^MISSING", "품목조회", "N", {{"GRP", "ONE"}}),
                 mw::DxError);
    // The global pointer has to be cleared on the error path too, not only after a normal close.
    EXPECT_EQ(fmDataFind, nullptr);
}

TEST_F(Find, ChooseSoundIsSilentWithoutFileOrDevice) {
    const QString file = ChooseSoundFile();
    // Removes a file left by an earlier run, so that the missing-file case is really tested.
    QFile::remove(file);
    EXPECT_FALSE(PlayWaveAsync(file));

    // A short silent WAV where the program looks for it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        // The inner block closes the file, and so flushes it, before anything tries to play it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QByteArray wav("RIFF");
        const quint32 samples = 800;
        auto le32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
        auto le16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size leaves out its own first eight bytes: 36 remaining header bytes plus 800 *
        // 2 = 1600 bytes of samples, 1636 in all.
        le32(36 + samples * 2);
        wav.append("WAVEfmt ");
        // The format block: 16 bytes long, PCM, one channel, 8000 samples a second, 16000 bytes a
        // second, 2 bytes per sample, 16 bits. The 800 samples last a tenth of a second.
        le32(16), le16(1), le16(1), le32(8000), le32(16000), le16(2), le16(16);
        wav.append("data");
        le32(samples * 2);
        wav.append(QByteArray(samples * 2, '\0'));
        out.write(wav);
    }
    // The sound needs several rows, one of the two captions expected here to play it, and a mode
    // other than Y. Changing just one of these turns it off: one row, mode Y or the plain book
    // lookup stays silent.
    const struct {
        int rows;
        const char* mode;
        const char* caption;
        bool sound;
    } decisions[] = {
        {3, "S", "출고검수", true},  {3, "N", "반품도서조회", true}, {3, "Y", "출고검수", false},
        {1, "S", "출고검수", false}, {3, "S", "도서조회", false},
    };
    for (const auto& d : decisions)
        EXPECT_EQ(DecideFind(d.rows, d.mode, QString::fromUtf8(d.caption)).playSound, d.sound) << d.caption;

    // A build machine may have no audio output, so the expected answer depends on the devices
    // present.
    const bool device = !QMediaDevices::audioOutputs().isEmpty();
    EXPECT_EQ(PlayWaveAsync(file), device);

    // The inspection lookup plays it before showing its rows, and works the same either way.
    ModalScript script([](QWidget* w) { press(w, Qt::Key_Return); });
    EXPECT_EQ(ShowFindDialog("LK_FIND", itemSql, "CODE", "출고검수", "S", {{"GRP", "MANY"}}), "B1");
    EXPECT_TRUE(script.ran);
    QFile::remove(file);
    // rmdir() removes only an empty directory, so one that holds other files stays.
    QDir().rmdir(QFileInfo(file).absolutePath());
}

} // namespace
