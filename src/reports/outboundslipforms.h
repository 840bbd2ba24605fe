#pragma once
// The outbound slip page "출   고   증" (210 x 147 mm, 40 rows in two halves, page subtotals)
// and the delivery receipt "인  수  증" (A4, the same 36 rows twice: the partner's copy above,
// the carrier's below, with a box for the receiver's signature). Each form prints one page per
// call, from rows prt_Min..prt_Max of the rows its screen hands it.
#include "platform/report/formreport.h"

#include <QList>
#include <QString>
#include <array>
#include <vector>

namespace dx {

struct SlipPaperRow {
    QString pNo;
    QString pRegion;
    QString pCustName;
    double pQty = 0;
    double pLump = 0;
    QString pPubName;
    QString pTrxDate; // the period as printed
    QString pPubCode;
};

struct ReceiptPaperRow {
    QString pNo;
    QString pRegion;
    QString pCustName; // the slip's publisher
    double pQty = 0;
    double pLump = 0;
    QString pPubName; // the firm-wide partner
    QString pTrxDate; // the to-date, YYYYMMDD
    QString pTel;
    QString pAddress;
};

// A page of a group: rows prt_Min..prt_Max (0-based, inclusive), page prt_cpage of prt_tPage.
struct PageSlice {
    int prt_Min = 0;
    int prt_Max = 0;
    int prt_cpage = 1;
    int prt_tPage = 1;
    bool operator==(const PageSlice&) const = default;
};
// The pages of a group of n rows (n >= 1) at rowsPerPage rows a page; none for n < 1.
QList<PageSlice> PageSlices(int n, int rowsPerPage);

class TPCR0170F : public FormReport {
public:
    static constexpr int kRows = 40;
    TPCR0170F();
    // Fills the page from rows[slice.prt_Min .. slice.prt_Max].
    void SetPage(const std::vector<SlipPaperRow>& rows, const PageSlice& slice);

private:
    struct Row {
        ReportLabel *no, *region, *custName, *qty, *lump;
    };
    std::array<Row, kRows> rows_{};
    ReportLabel *date_, *pubName_, *page_, *totQty_, *totLump_;
};

class TPCR0300F : public FormReport {
public:
    static constexpr int kRows = 36;
    TPCR0300F();
    void SetPage(const std::vector<ReceiptPaperRow>& rows, const PageSlice& slice);

private:
    struct Row {
        ReportLabel *no, *pubName, *qty, *box;
    };
    struct Copy {
        std::array<Row, kRows> rows{};
        ReportLabel *date, *custName, *tel, *address, *page, *totQty, *totBox;
    };
    void BuildCopy(Copy& copy, double top, const QString& copyLabel);
    std::array<Copy, 2> copies_{};
};

} // namespace dx
