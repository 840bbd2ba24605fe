// The bill's daily table: the columns fill the 190 mm line, and each holds a month's figure in the
// total line's bold type (copies up to 999,999, the stock's worth up to 99,999,999) at full size;
// a wider one is drawn smaller.
#include "reports/billreport.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <numeric>

TEST(BillReport, EveryDayColumnHoldsItsWidestFigure) {
    const std::vector<double> widths = dx::BillDayColumnWidthsMm();
    ASSERT_EQ(widths.size(), dx::BillDayColumns().size());
    EXPECT_NEAR(14 + std::accumulate(widths.begin(), widths.end(), 0.0), 190.0, 1e-9);
    const QFont bold = dx::reportFontPt(QStringLiteral("굴림체"), 7, true);
    const QFontMetricsF fm(bold);
    for (size_t i = 0; i < widths.size(); ++i) {
        const QString widest = i + 1 == widths.size() ? QStringLiteral("99,999,999") : QStringLiteral("999,999");
        EXPECT_LE(fm.horizontalAdvance(widest), dx::mm(widths[i] - 0.8))
            << dx::BillDayColumns()[i].toStdString() << " " << widths[i] << " mm";
    }
}
