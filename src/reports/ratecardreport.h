#pragma once
// A publisher's rate card on one A4 page: the publisher, the month it applies from, its billing
// type and notes, then every rate in its group, whole numbers with separators.
#include "platform/report/report.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace dx {

struct RateCardPrint {
    QString pubName;
    QString bilDate;    // "YYYY.MM"
    QString gubunName;  // the billing type's name
    QString comments;
    QHash<QString, QVariant> values; // the card's columns, by upper-case field
};

// The groups of the printed card: the group's caption and its lines (label and column).
struct RateCardLine {
    const char16_t* label;
    const char* field;
};
struct RateCardGroup {
    const char16_t* caption; // empty: the lines stand alone
    std::vector<RateCardLine> lines;
};
const std::vector<RateCardGroup>& RateCardGroups();

// "#,##0": an amount as the card prints it (decimals rounded away).
QString RateCardAmount(const QVariant& value);

std::unique_ptr<Report> TPDR0010F(const RateCardPrint& card);

} // namespace dx
