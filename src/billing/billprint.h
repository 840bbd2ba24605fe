#pragma once
// The bill's print-out prepared from the server's rows, and its outputs: preview, print, one PDF
// and all PDFs of a list into a folder.
#include "reports/billreport.h"
#include "reports/ratecardreport.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dx::billing {

// What a grid row of the bill list gives the print-out.
struct BillKey {
    QString closMont;
    QString pubCode;
    QString pubName;
    QString guljae;
    QString startDate;
    QString endDate;
};

// The two queries of a bill (its daily lines with the total line, and its row with the
// subtotals), the labels and the firm's closing lines from the settings.
BillPrint PrepareBillPrint(const BillKey& key);

// The publisher's rate card as its print-out shows it (empty when the card is gone).
RateCardPrint PrepareRateCardPrint(const QString& pubCode);

// Writes the bill to file as a PDF of the given JPEG quality; the file appears complete or not
// at all.
void WriteBillPdf(const BillKey& key, const QString& file, int quality);
// Every bill of the list into folder, each under its own cleaned name; progress(i) after each.
// Answers the files written.
QStringList WriteBillPdfs(const QList<BillKey>& keys, const QString& folder, int quality,
                          const std::function<void(int)>& progress);

} // namespace dx::billing
