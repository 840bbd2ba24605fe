/*
 * Exercises the shared look of the screens: default fonts and grid styles set through TCommon, the
 * row shown in an empty grid, the lookup of footer cells, painted borders and gradients, and font
 * substitutions. The style tests build small widget trees or grids, apply a style and read the
 * properties back. The painting tests draw on an image filled with black, so an untouched pixel
 * can be told from a painted one, and end the painter before they read pixels. There is no
 * fixture; a test that needs a TCommon makes its own.
 */
#include "core/common.h"
#include "core/fonts.h"
#include "core/gridstyles.h"
#include "support/tablemodel.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace dx;
using dx::grid::Grid;

namespace {

// Both the expected grid line colour and the colour silverEdges looks for.
const QColor silver(192, 192, 192);

// The caller owns the model and hands views a bare pointer, so it has to stay alive as long as
// they use it; the tests declare it before the views.
std::unique_ptr<dxtest::TableModel> oneRow() {
    return std::make_unique<dxtest::TableModel>(
        std::vector<dxtest::TableField>{{"CODE", QMetaType::QString}, {"QTY", QMetaType::LongLong}},
        std::vector<std::vector<QVariant>>{{QStringLiteral("A1"), qlonglong(3)}});
}

// The parent widget owns the grid, so no test deletes one.
Grid* gridOn(QWidget* parent) {
    auto* g = new Grid(parent);
    g->view()->addColumn({});
    return g;
}

// An indicator width of 20 serves as the mark of a styled grid. It works because a fresh grid has
// another width, which the unstyled grids in the test below confirm.
bool styled(const Grid* g) {
    return g->view()->indicatorWidth() == 20;
}

// The panel is styled before the form on purpose: a child inherits its parent's font, so its font
// could not be compared once the form has been given a new one.
TEST(SetDefaultStyle, FormGetsFontAndKeyPreviewPanelKeepsItsFont) {
    TCommon common;
    QWidget form;
    auto* panel = new QFrame(&form);
    const QFont panelFont = panel->font();
    common.SetDefaultStyle(panel);
    EXPECT_EQ(panel->font(), panelFont);
    EXPECT_FALSE(panel->property("keyPreview").toBool());

    common.SetDefaultStyle(&form);
    EXPECT_EQ(form.font().family(), QStringLiteral("굴림체"));
    EXPECT_EQ(form.font().pointSize(), 9);
    EXPECT_TRUE(form.property("keyPreview").toBool());
}

// Direct children of the form, of a panel on it and of a panel on that panel are reached. A third
// panel, a tab page and a group box are not.
TEST(SetDefaultStyle, ReachesGridsUpToTwoPanelsDeep) {
    TCommon common;
    QWidget form;
    Grid* onForm = gridOn(&form);
    auto* p1 = new QFrame(&form);
    Grid* onPanel = gridOn(p1);
    // A plain QWidget counts as a panel just as a QFrame does.
    auto* p2 = new QWidget(p1);
    Grid* onInnerPanel = gridOn(p2);
    auto* p3 = new QFrame(p2);
    Grid* tooDeep = gridOn(p3);
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("p"));
    Grid* onPage = gridOn(page);
    auto* box = new QGroupBox(&form);
    Grid* inGroupBox = gridOn(box);

    common.SetDefaultStyle(&form);
    EXPECT_TRUE(styled(onForm));
    EXPECT_TRUE(styled(onPanel));
    EXPECT_TRUE(styled(onInnerPanel));
    EXPECT_FALSE(styled(tooDeep));
    EXPECT_FALSE(styled(onPage));
    EXPECT_FALSE(styled(inGroupBox));
}

TEST(SetDefaultGridStyle, ViewOptions) {
    TCommon common;
    auto model = oneRow();
    // Input and expected heights. With bands a height of 20 is raised to 25 and 30 stays; without
    // bands 19 is left alone. Automatic cell height leaves the row height at 0 where the other
    // cases get 26.
    struct Case {
        const char* name;
        bool banded, autoHeight;
        int bandHeight;
        int expectBand, expectRow;
    } cases[] = {
        {"banded 30 stays", true, false, 30, 30, 26},
        {"banded 20 raised", true, false, 20, 25, 26},
        {"auto height kept", false, true, 19, 19, 0},
    };
    for (const Case& c : cases) {
        Grid g;
        auto* v = g.view();
        v->setModel(model.get());
        grid::GridColumn code;
        code.fieldName = QStringLiteral("CODE");
        // Switched on, like the view's editing, inserting and deleting below, so that the checks
        // prove the style switches them off.
        code.editing = code.focusing = true;
        v->setColumns({code});
        if (c.banded) v->setBands({{QStringLiteral("b"), true, Qt::AlignCenter, false}});
        v->setBandHeaderHeight(c.bandHeight);
        v->setCellAutoHeight(c.autoHeight);
        v->setEditingAllowed(true);
        v->setInsertingAllowed(true);
        v->setDeletingAllowed(true);
        common.SetDefaultGridStyle(&g);
        EXPECT_EQ(v->bandHeaderHeight(), c.expectBand) << c.name;
        EXPECT_EQ(v->dataRowHeight(), c.expectRow) << c.name;
        EXPECT_EQ(v->headerHeight(), 26) << c.name;
        EXPECT_FALSE(v->editingAllowed() || v->insertingAllowed() || v->deletingAllowed()) << c.name;
        EXPECT_FALSE(v->column(0).editing || v->column(0).focusing) << c.name;
        EXPECT_TRUE(v->column(0).filtering && v->column(0).sorting) << c.name;
        // Looks at the flags of the cell itself, as a model could still offer editing when the
        // column does not.
        EXPECT_FALSE(v->model()->flags(v->model()->index(0, 0)) & Qt::ItemIsEditable) << c.name;
        EXPECT_EQ(v->gridLineColor(), silver) << c.name;
        EXPECT_EQ(v->styleSlot(grid::StyleSlot::Footer).color, QColor(234, 234, 234)) << c.name;
    }
    // The text is static, shared by all views, so one check after the loop is enough.
    EXPECT_TRUE(grid::GridView::noDataText().isEmpty());
}

TEST(EmptyLook, NewItemRowOnlyWithoutRows) {
    TCommon common;
    auto model = oneRow();
    // closed gets no model at all, which counts as having no rows.
    Grid withRows, closed;
    withRows.view()->setModel(model.get());
    common.SetDefaultGridStyle(&withRows);
    common.SetDefaultGridStyle(&closed);
    EXPECT_FALSE(withRows.view()->newItemRowVisible());
    EXPECT_TRUE(closed.view()->newItemRowVisible());
    EXPECT_TRUE(closed.view()->newItemRowInfoText().isEmpty());
    EXPECT_EQ(closed.view()->newItemRowSeparatorWidth(), 2);

    // After a search: no rows shows and focuses the row, rows hide it again.
    SetEmptyGridLook(0, withRows.view());
    // The view's own model still has its row: the look follows the first argument and not the
    // view.
    EXPECT_TRUE(withRows.view()->newItemRowVisible());
    EXPECT_TRUE(withRows.view()->newItemRowFocused());
    EXPECT_EQ(withRows.view()->styleSlot(grid::StyleSlot::Inactive).color, QColor(255, 255, 255));
    SetEmptyGridLook(model.get(), withRows.view());
    EXPECT_FALSE(withRows.view()->newItemRowVisible());
    EXPECT_EQ(withRows.view()->styleSlot(grid::StyleSlot::Inactive).color, QColor(192, 220, 192));
}

// The second argument picks the column, the third the summary item in it, both from 0. CODE has
// one item, so its item 1 gives no value; QTY has two.
TEST(FindFooterCell, OneCellPerSummaryItem) {
    auto model = oneRow();
    grid::GridView v;
    v.setModel(model.get());
    grid::GridColumn code;
    code.fieldName = QStringLiteral("CODE");
    code.footer = {{grid::SummaryKind::Count, QStringLiteral(",0"), {}}};
    grid::GridColumn qty;
    qty.fieldName = QStringLiteral("QTY");
    qty.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}},
                  {grid::SummaryKind::Max, QStringLiteral(",0"), {}}};
    v.setColumns({code, qty});
    EXPECT_FALSE(FindFooterCellViewInfo(v, 0, 0)) << "no footer shown";
    v.setFooterVisible(true);
    EXPECT_EQ(FindFooterCellViewInfo(v, 0, 0), QStringLiteral("1"));
    EXPECT_FALSE(FindFooterCellViewInfo(v, 0, 1));
    EXPECT_EQ(FindFooterCellViewInfo(v, 1, 1), QStringLiteral("3"));
}

// Which edges of a 20 x 20 cell a drawing leaves silver.
struct Edges {
    bool left, top, right, bottom;
    // Lets EXPECT_EQ compare all four edges at once.
    bool operator==(const Edges&) const = default;
};

// Probes the middle of each side, (0,10), (10,0), (19,10) and (10,19), so a line that merely
// touches a corner of the side does not count.
Edges silverEdges(const std::function<void(QPainter*, const QRect&)>& draw) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        draw(&p, img.rect());
    }
    auto is = [&](int x, int y) { return QColor(img.pixel(x, y)) == silver; };
    return {is(0, 10), is(10, 0), is(19, 10), is(10, 19)};
}

TEST(GridPainting, BordersAndIndicatorLines) {
    TCommon common;
    TLBLookAndFeelPainter painter;
    // Makes a drawing function for one part of the indicator column. part is captured by value
    // because the returned lambda is called after this one has returned.
    auto indicator = [&](grid::IndicatorCellInfo::Part part) {
        return [&, part](QPainter* p, const QRect& r) {
            grid::IndicatorCellInfo info;
            info.part = part;
            info.bounds = r;
            info.kind = grid::ikArrow;
            bool done = false;
            common.CustomDrawIndicatorCell(nullptr, p, info, done);
            // done has to come back true: the cell was drawn here and needs no default drawing.
            EXPECT_TRUE(done);
        };
    };
    struct Case {
        const char* name;
        std::function<void(QPainter*, const QRect&)> draw;
        Edges expected;
    } cases[] = {
        {"column header",
         [&](QPainter* p, const QRect& r) {
             painter.DrawHeaderBorder(p, r, 0, grid::BorderTop | grid::BorderRight | grid::BorderBottom);
         },
         {false, true, true, true}},
        {"band border",
         [&](QPainter* p, const QRect& r) { painter.DrawBorder(p, r); },
         {false, false, true, true}},
        {"indicator corner", indicator(grid::IndicatorCellInfo::Header), {true, true, true, true}},
        {"row indicator", indicator(grid::IndicatorCellInfo::Row), {true, false, true, false}},
        {"footer indicator", indicator(grid::IndicatorCellInfo::Footer), {false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(silverEdges(c.draw), c.expected) << c.name;
}

// The text is empty, so the pixel in the middle shows the background, while those at the left side
// and in the lower right corner show the frame.
TEST(GridPainting, FooterCellIsGreyWithItsFrame) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        TLBLookAndFeelPainter().DrawFooterCell(&p, img.rect(), Qt::AlignRight, false, QString(), QFont(),
                                               Qt::black, QColor(234, 234, 234));
    }
    EXPECT_EQ(QColor(img.pixel(0, 10)), QColor(189, 183, 172));
    EXPECT_EQ(QColor(img.pixel(39, 19)), QColor(189, 183, 172));
    EXPECT_EQ(QColor(img.pixel(20, 10)), QColor(234, 234, 234));
}

TEST(FillGradient, FortyBandsFromFirstToLastColour) {
    TCommon common;
    struct Case {
        int height;
    } cases[] = {{80}, {26}, {1}};
    // At height 80 each band is two pixels high. At height 1 the forty bands share one pixel, so
    // its colour is neither end of the gradient and it is just checked for having been painted.
    for (const Case& c : cases) {
        QImage img(4, c.height, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            common.FillGradient(&p, img.rect(), Qt::white, QColor(199, 193, 184), 40, true);
        }
        // Some bands are empty when the rect is shorter than 40 pixels, but every pixel is covered.
        if (c.height >= 26) {
            EXPECT_EQ(QColor(img.pixel(0, c.height - 1)), QColor(199, 193, 184)) << c.height;
        }
        if (c.height >= 40) {
            EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::white)) << c.height;
        }
        for (int y = 0; y < c.height; ++y)
            EXPECT_NE(QColor(img.pixel(2, y)), QColor(Qt::black)) << c.height;
    }
    // With zero steps the call must return without drawing; white on black would show any band.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        common.FillGradient(&p, img.rect(), Qt::white, Qt::white, 0, true);
    }
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(Qt::black)) << "no steps, nothing drawn";
}

// The gradient is copied from its kept picture on the bands it is made of wherever it is painted: at
// other places, through a moved painter and brush origin, across and along, the same one again;
// nothing outside the rectangle is touched.
TEST(FillGradient, KeptPictureLaysTheSameBandsAnywhere) {
    // a * b / c rounded to the nearest integer, halves upwards, with a 64-bit product: mulDiv(1,
    // 26, 40) is 0.65 and gives 1.
    const auto mulDiv = [](int a, int b, int c) {
        return int((2LL * a * b + c) / (2LL * c));
    }; // a, b, c >= 0
    const QColor from(250, 250, 250), to(160, 150, 140);
    struct Case {
        QRect rect;
        int steps;
        bool vertical;
        QPoint translate, brushOrigin;
    } cases[] = {
        {{0, 0, 4, 26}, 40, true, {}, {}},      {{5, 3, 37, 26}, 40, true, {}, {}},
        {{5, 3, 37, 26}, 40, true, {2, 7}, {}}, {{1, 2, 20, 23}, 12, true, {}, {3, 1}},
        {{2, 1, 30, 9}, 5, false, {}, {}},      {{6, 4, 33, 9}, 5, false, {1, 3}, {4, 2}},
        {{0, 0, 4, 80}, 40, true, {}, {}},      {{3, 5, 9, 1}, 40, true, {}, {}},
        {{1, 1, 230, 26}, 40, true, {}, {}}, // wider than the picture kept for that height
    };
    TCommon common;
    // common lives through both rounds, so the second paints each case again after all the others
    // have been painted.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            QImage img(240, 100, QImage::Format_RGB32);
            img.fill(Qt::black);
            {
                QPainter p(&img);
                p.translate(c.translate);
                p.setBrushOrigin(c.brushOrigin);
                common.FillGradient(&p, c.rect, from, to, c.steps, c.vertical);
            }
            // The rectangle moves with the painter's translation alone; the brush origin must not
            // shift the bands.
            const QRect on = c.rect.translated(c.translate);
            const int length = c.vertical ? on.height() : on.width();
            int wrong = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    QColor want = Qt::black;
                    if (on.contains(x, y)) {
                        const int at = c.vertical ? y - on.top() : x - on.left();
                        // Finds the band a pixel lies in: the last one whose start is not beyond
                        // it. With length 1 and 40 steps, bands 0 to 19 all start at 0, so the
                        // pixel takes band 19, and red is 250 - mulDiv(19, 90, 39) = 206.
                        int band = 0;
                        while (mulDiv(band + 1, length, c.steps) <= at)
                            ++band;
                        // Divides by steps - 1, so band 0 has the first colour and the last band
                        // exactly the second. It needs at least two steps.
                        const auto part = [&](int a, int b) { return a - mulDiv(band, a - b, c.steps - 1); };
                        want = QColor(part(from.red(), to.red()), part(from.green(), to.green()),
                                      part(from.blue(), to.blue()));
                    }
                    if (QColor(img.pixel(x, y)) != want) ++wrong;
                }
            // Counting first gives one message per case instead of one per pixel.
            EXPECT_EQ(wrong, 0) << "rect " << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                << c.rect.height() << ", round " << round;
        }
}

TEST(GridStyles, NamedStylesWithTheirParts) {
    const GridStyles& s = gridStyles();
    EXPECT_EQ(s.cx_footer2.color, QColor(234, 234, 234));
    // Stops the test if there is no font, because the next lines dereference it.
    ASSERT_TRUE(s.cx_footer2.font.has_value());
    EXPECT_TRUE(s.cx_footer2.font->bold());
    EXPECT_EQ(s.cx_footer2.font->pixelSize(), 12);
    EXPECT_FALSE(s.cx_inactive.font.has_value()) << "colour only";
    EXPECT_EQ(s.cx_selection.color, QColor(0, 128, 128));
    EXPECT_EQ(s.cx_red.textColor, QColor(255, 0, 0));
    EXPECT_EQ(s.cx_footer.textColor, QColor(0, 0, 128));
    // byName hands out the address of the member itself, not a copy, and null for an unknown name.
    EXPECT_EQ(s.byName(u"cx_dung"), &s.cx_dung);
    EXPECT_EQ(s.byName(u"cx_nothing"), nullptr);
}

TEST(Fonts, WindowsNamesResolveToNanum) {
    InstallFontSubstitutions();
    struct Case {
        const char* requested;
        const char* installed;
    } cases[] = {{"굴림체", "NanumGothicCoding"}, {"맑은 고딕", "NanumGothic"}, {"굴림", "NanumGothic"}};
    for (const Case& c : cases) {
        // A missing family skips the rest of the test, the remaining names included.
        if (!QFontDatabase::hasFamily(QString::fromUtf8(c.installed)))
            GTEST_SKIP() << "fonts-nanum not installed";
        // QFontInfo tells the family really used, whereas QFont would just repeat the requested
        // name.
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.requested))).family(), QString::fromUtf8(c.installed))
            << c.requested;
    }
}

} // namespace
