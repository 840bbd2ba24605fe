#pragma once
// The disposal work order "폐 기 작 업 지 시 서": one row per live line of a disposal transfer with
// the book's two shelf locations, title, grade, copies, list price, bundles and current stock;
// the transfer's publisher, number and total copies on every page and a subtotal per page.
#include "platform/report/report.h"
#include "transfer/movedoc.h"

#include <memory>

namespace dx {

struct DisposalOrderHead {
    QString pubName;
    QString number; // MOV_DATE + " - " + MOV_NUM
    double totQty = 0;
    QString printedAt; // "yyyy-MM-dd hh:mm:ss", the server's time of printing
};

std::unique_ptr<BandReport> TPBR0100F(const DisposalOrderHead& head, std::vector<transfer::DisposalRow> rows);

} // namespace dx
