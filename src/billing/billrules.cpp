/*
 * Works out bill amounts, tax and totals, checks typed re-work dates and forms PDF file names,
 * without window or database. Money is carried in 64-bit whole numbers, and half-even rounding is
 * done on the absolute value with the sign put back, so a credit rounds like its positive twin.
 * The functions keep no state; a re-work answer comes back as dates with a flag and a message.
 */
#include "billing/billrules.h"

#include "core/helpers.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdlib>

namespace dx::billing {

// Names are spelled out because the two OVER rates break the pattern: CH_KP_OVER goes with
// CH_KP_OV_QTY, while the other families add _QTY and _AMT to the rate's name.
const std::array<ItemPair, 20> kItemPairs = {{
    {"CH_KP_OVER", "CH_KP_OV_QTY", "CH_KP_OV_AMT"},
    {"CH_MT_OVER", "CH_MT_OV_QTY", "CH_MT_OV_AMT"},
    {"CH_MT_JIK", "CH_MT_JIK_QTY", "CH_MT_JIK_AMT"},
    {"CH_MT_JONG", "CH_MT_JONG_QTY", "CH_MT_JONG_AMT"},
    {"CH_MT_SUGEO", "CH_MT_SUGEO_QTY", "CH_MT_SUGEO_AMT"},
    {"CH_BP_JONG", "CH_BP_JONG_QTY", "CH_BP_JONG_AMT"},
    {"CH_BP_QTY", "CH_BP_QTY_QTY", "CH_BP_QTY_AMT"},
    {"CH_BP_JIKJUB", "CH_BP_JIKJUB_QTY", "CH_BP_JIKJUB_AMT"},
    {"CH_BP_JIBANG", "CH_BP_JIBANG_QTY", "CH_BP_JIBANG_AMT"},
    {"CH_BP_JAESENG", "CH_BP_JAESENG_QTY", "CH_BP_JAESENG_AMT"},
    {"CH_BP_RAPPING", "CH_BP_RAPPING_QTY", "CH_BP_RAPPING_AMT"},
    {"CH_ET_MYUNG", "CH_ET_MYUNG_QTY", "CH_ET_MYUNG_AMT"},
    {"CH_ET_DAEMJI", "CH_ET_DAEMJI_QTY", "CH_ET_DAEMJI_AMT"},
    {"CH_ET_BOX1", "CH_ET_BOX1_QTY", "CH_ET_BOX1_AMT"},
    {"CH_ET_BOX2", "CH_ET_BOX2_QTY", "CH_ET_BOX2_AMT"},
    {"CH_ET_BOX3", "CH_ET_BOX3_QTY", "CH_ET_BOX3_AMT"},
    {"CH_ET_BOX4", "CH_ET_BOX4_QTY", "CH_ET_BOX4_AMT"},
    {"CH_ET_LABEL", "CH_ET_LABEL_QTY", "CH_ET_LABEL_AMT"},
    {"CH_ET_LUMARIS", "CH_ET_LUMARIS_QTY", "CH_ET_LUMARIS_AMT"},
    {"CH_ET_PAEGI", "CH_ET_PAEGI_QTY", "CH_ET_PAEGI_AMT"},
}};

// The 20 amounts of kItemPairs plus seven that have no rate there, such as CH_KP_AMT and
// CH_OTHER_AMT. The subtotals in BillPrintRowSql must stay in step with this list.
const std::array<const char*, 27> kSumAmounts = {
    "CH_KP_AMT",      "CH_KP_OV_AMT",      "CH_MT_AMT",       "CH_MT_OV_AMT",     "CH_MT_JIK_AMT",
    "CH_MT_JONG_AMT", "CH_MT_SUGEO_AMT",   "CH_BP_JONG_AMT",  "CH_BP_QTY_AMT",    "CH_BP_JIKJUB_AMT",
    "CH_BP_JIBANG_AMT", "CH_BP_JAESENG_AMT", "CH_ET_MYUNG_AMT", "CH_ET_DAEMJI_AMT", "CH_ET_BOX1_AMT",
    "CH_ET_BOX2_AMT", "CH_ET_BOX3_AMT",    "CH_ET_BOX4_AMT",  "CH_PROGRAM",       "CH_TAKBAE_AMT",
    "CH_YOUNG_AMT",   "CH_HWAMUL_AMT",     "CH_OTHER_AMT",    "CH_ET_LABEL_AMT",  "CH_ET_LUMARIS_AMT",
    "CH_BP_RAPPING_AMT", "CH_ET_PAEGI_AMT",
};

namespace {

// A value of at most two decimals as exact hundredths (12.7 is 1270, not 1269.999...).
std::int64_t Hundredths(double v) { return std::llround(v * 100.0); }

} // namespace

std::int64_t ItemAmount(double rate, double qty) {
    // Product in ten-thousandths, then divided with an exact half going to the even neighbour.
    const std::int64_t p = Hundredths(rate) * Hundredths(qty);
    const std::int64_t a = std::llabs(p);
    std::int64_t q = a / 10000;
    const std::int64_t rem = a % 10000;
    // 12.7 x 5 is 1270 * 500 = 635000: q is 63, rem 5000, and the odd 63 goes up to 64.
    if (rem > 5000 || (rem == 5000 && (q % 2) == 1)) ++q;
    return p < 0 ? -q : q;
}

std::int64_t AverageHalfEven(std::int64_t sum, std::int64_t count) {
    if (count <= 0) return 0;
    const std::int64_t a = std::llabs(sum);
    std::int64_t q = a / count;
    // Doubling the remainder finds a half without fractions: 7 / 2 gives q 3 and twice 2, equal to
    // count, so 3 becomes 4; 5 / 2 stays 2.
    const std::int64_t twice = 2 * (a % count);
    if (twice > count || (twice == count && (q % 2) == 1)) ++q;
    return sum < 0 ? -q : q;
}

std::int64_t VatAmount(std::int64_t sum) { return sum * 10 / 100; }  // C++ division truncates toward zero

BillTotals ComputeTotals(const std::array<std::int64_t, 27>& amounts, std::int64_t misu, bool vatExcluded) {
    BillTotals t;
    for (std::int64_t a : amounts)
        t.hap += a;
    // Arrears join after the tax and are not taxed: hap 999 gives vat 99 and tot 1098, and misu
    // 500 makes totSum 1598.
    t.vat = vatExcluded ? 0 : VatAmount(t.hap);
    t.tot = t.hap + t.vat;
    t.totSum = t.tot + misu;
    return t;
}

namespace {

// One date of the answer: all digits, then a valid date; message of the end it stands for.
bool CheckDate(const QString& text, bool isStart, QString* message) {
    if (!dx::IsDigits(text)) {
        *message = QStringLiteral(" 숫자만 입력하세요 ");
        return false;
    }
    if (!dx::IsValidYmd(text)) {
        *message = isStart ? QStringLiteral(" 시작일자 입력오류 ") : QStringLiteral(" 종료일자 입력오류 ");
        return false;
    }
    return true;
}

} // namespace

ReworkDates CheckReworkAnswer(Rework kind, const QString& answer, bool cancelled) {
    ReworkDates r;
    if (kind == Rework::Plain) {
        r.ok = true;
        return r;
    }
    const QString a = answer.trimmed();
    if (cancelled || a.isEmpty()) return r;
    switch (kind) {
    case Rework::NewStart:
        if (!CheckDate(a, true, &r.message)) return r;
        r.start = a;
        break;
    case Rework::NewEnd:
        if (!CheckDate(a, false, &r.message)) return r;
        r.end = a;
        break;
    case Rework::NewPeriod: {
        // Two eight-digit dates with one character between: in 20240101-20240131 they stand at 0
        // to 7 and 9 to 16.
        const QString s = a.mid(0, 8);
        const QString e = a.mid(9, 8);
        // The start is checked first, so its message wins when both are bad; neither date is
        // stored until both pass.
        if (!CheckDate(s, true, &r.message) || !CheckDate(e, false, &r.message)) return r;
        r.start = s;
        r.end = e;
        break;
    }
    case Rework::Plain:
        break;
    }
    r.ok = true;
    return r;
}

QString BillFileBase(const QString& closMont, const QString& pubName) {
    const QString raw = closMont + QStringLiteral("월(") + pubName + QStringLiteral(")청구서");
    QString out;
    for (const QChar c : raw) {
        // Format characters are invisible, such as zero-width and text-direction marks.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(c)) continue;
        out += c;
    }
    // Done after the loop, so a dot brought to the front by a dropped character goes too: /.x
    // becomes .x, then x.
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' ')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("청구서") : out;
}

QString BillPdfPath(const QString& folder, const QString& closMont, const QString& pubName) {
    // absoluteFilePath would return an absolute name unchanged; with slashes and colons removed,
    // the name stays inside folder.
    return QDir(folder).absoluteFilePath(BillFileBase(closMont, pubName) + QStringLiteral(".pdf"));
}

} // namespace dx::billing
