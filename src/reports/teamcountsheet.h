#pragma once
// The count sheet of a team comparison "조별재고조사현황": one line per location, book and price with
// the copies the first and the second ID counted and an empty remarks cell; the business group and
// the two IDs on every page. TPER0020F prints good stock, TPER0040F returned stock; without counts
// the quantity cells stay empty, for counting on paper.
#include "platform/report/report.h"

#include <memory>
#include <vector>

namespace dx {

struct TeamSheetRow {
    QString locCode, bookName, pubName;
    double price = 0, aQty = 0, bQty = 0;
};

struct TeamSheetHead {
    QString title; // "정 품 재 고 조 사" or "반 품 재 고 조 사"
    QString groupName;
    QString id1, id2;
    bool withCounts = true;
    QString printedAt; // "yyyy-MM-dd hh:mm:ss", the server's time of printing
};

std::unique_ptr<BandReport> TeamCountSheet(const TeamSheetHead& head, std::vector<TeamSheetRow> rows);

} // namespace dx
