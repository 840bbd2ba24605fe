/*
 * Builds the ordered list of figure columns that a bill row is shown with. Two local lambdas
 * append to the same list: one adds a single figure, the other expands a rate field into its
 * quantity, rate and amount columns. The order of the calls is the order of the columns, so a
 * figure is moved by moving its line. Only field names, captions, kinds and widths are produced
 * here; no data is read.
 */
#include "billing/billcolumns.h"

namespace dx::billing {

namespace {

// One rate field with the captions of its three columns. CH_MT_JIK, for example, yields
// CH_MT_JIK_QTY, CH_MT_JIK and CH_MT_JIK_AMT, in that order.
struct Family {
    const char* rate; // the quantity and amount columns add _QTY and _AMT
    const char16_t* qty;
    const char16_t* rateCaption;
    const char16_t* amount;
};

QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}

} // namespace

QList<BillColumn> BillFigureColumns(bool withWrapping) {
    QList<BillColumn> c;
    auto number = [&c](const char* field, const char16_t* caption, int width = 90) {
        c << BillColumn{QString::fromLatin1(field), T(caption), BillColumn::Number, width};
    };
    number("CH_HAP_AMT", u"당월합계");
    number("CH_VAT_AMT", u"부가세");
    number("CH_TOT_AMT", u"당월총계");
    number("CH_MISU_AMT", u"전월미수금");
    number("CH_TOT_SUM", u"청구합계");
    number("CH_KP_QTY", u"보관기본부수");
    number("CH_KP_AMT", u"보관기본금액");
    number("CH_KP_OV_QTY", u"보관초과부수");
    // The only column of kind FineRate, so its decimals can be shown; the other rates are Number
    // columns like the counts.
    c << BillColumn{QStringLiteral("CH_KP_OVER"), QStringLiteral("보관초과단가"), BillColumn::FineRate, 80};
    number("CH_KP_OV_AMT", u"보관초과금액");
    number("CH_MT_QTY", u"출고기본부수");
    number("CH_MT_AMT", u"출고기본금액");
    auto family = [&c](const Family& f) {
        const QString rate = QString::fromLatin1(f.rate);
        // The end-of-service family names its quantity and amount _Q and _A.
        const bool end = rate == u"CH_ET_END_CHULGO";
        // CH_ET_END_CHULGO thus gives CH_ET_END_CHULGO_Q and CH_ET_END_CHULGO_A, where the common
        // rule would ask for fields ending in _QTY and _AMT.
        c << BillColumn{rate + (end ? QStringLiteral("_Q") : QStringLiteral("_QTY")), T(f.qty), BillColumn::Number, 80}
          << BillColumn{rate, T(f.rateCaption), BillColumn::Number, 80}
          << BillColumn{rate + (end ? QStringLiteral("_A") : QStringLiteral("_AMT")), T(f.amount), BillColumn::Number, 90};
    };
    // CH_MT_OVER's quantity and amount are CH_MT_OV_QTY and CH_MT_OV_AMT.
    c << BillColumn{QStringLiteral("CH_MT_OV_QTY"), QStringLiteral("출고초과수량"), BillColumn::Number, 80}
      << BillColumn{QStringLiteral("CH_MT_OVER"), QStringLiteral("출고초과단가"), BillColumn::Number, 80}
      << BillColumn{QStringLiteral("CH_MT_OV_AMT"), QStringLiteral("출고초과금액"), BillColumn::Number, 90};
    // CH_BP_QTY in this list is a rate in spite of its ending, so its quantity column is
    // CH_BP_QTY_QTY and its amount CH_BP_QTY_AMT.
    for (const Family& f : {Family{"CH_MT_JIK", u"출고직송수량", u"출고직송단가", u"출고직송금액"},
                            Family{"CH_MT_JONG", u"출고종수", u"출고종당단가", u"출고종당금액"},
                            Family{"CH_MT_SUGEO", u"본사수거수량", u"본사수거단가", u"본사수거금액"},
                            Family{"CH_BP_JONG", u"반품입고종수", u"반품종당단가", u"반품종당금액"},
                            Family{"CH_BP_QTY", u"반품수량", u"반품단가", u"반품금액"},
                            Family{"CH_BP_JAESENG", u"재생수량", u"재생단가", u"재생금액"},
                            Family{"CH_BP_JIKJUB", u"시내반품수량", u"시내반품단가", u"시내반품금액"},
                            Family{"CH_BP_JIBANG", u"지방반품수량", u"지방반품단가", u"지방반품금액"}})
        family(f);
    number("CH_TAKBAE_AMT", u"택배금액");
    number("CH_YOUNG_AMT", u"용차금액");
    number("CH_HWAMUL_AMT", u"화물금액");
    for (const Family& f : {Family{"CH_ET_MYUNG", u"명세서수량", u"명세서단가", u"명세서금액"},
                            Family{"CH_ET_DAEMJI", u"댐지수량", u"댐지단가", u"댐지금액"},
                            Family{"CH_ET_BOX1", u"박스(대)수량", u"박스(대)단가", u"박스(대)금액"},
                            Family{"CH_ET_BOX2", u"박스(중)수량", u"박스(중)단가", u"박스(중)금액"},
                            Family{"CH_ET_BOX3", u"박스(소)수량", u"박스(소)단가", u"박스(소)금액"},
                            Family{"CH_ET_BOX4", u"박스(극소)수량", u"박스(극소)단가", u"박스(극소)금액"},
                            Family{"CH_ET_LABEL", u"라벨수량", u"라벨단가", u"라벨금액"},
                            Family{"CH_ET_PAEGI", u"폐기수량", u"폐기단가", u"폐기금액"},
                            Family{"CH_ET_END_CHULGO", u"종료수량", u"종료단가", u"종료금액"},
                            Family{"CH_ET_LUMARIS", u"루마수량", u"루마단가", u"루마금액"}})
        family(f);
    // Three more columns, placed after the last family and before the single charges, so the
    // columns after them shift by three between the two layouts.
    if (withWrapping) family(Family{"CH_BP_RAPPING", u"랩핑수량", u"랩핑단가", u"랩핑금액"});
    number("CH_PROGRAM", u"프로그램비");
    number("CH_ETC_WOL", u"기타월청구");
    c << BillColumn{QStringLiteral("CH_OTHER_MEMO"), QStringLiteral("기타청구내용"), BillColumn::Text, 140};
    number("CH_OTHER_AMT", u"기타청구금액");
    return c;
}

} // namespace dx::billing
