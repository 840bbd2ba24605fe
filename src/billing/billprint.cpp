/*
 * Gathers the contents of bill and rate-card print-outs and writes bills as PDF files. A BillKey
 * is turned into texts, daily lines and a field map from two server queries and the firm's
 * settings; the PDF writers pass that on to the report, for one bill or for a list. Nothing is
 * kept between calls, so a bill is queried afresh whenever it is prepared.
 */
#include "billing/billprint.h"

#include "bases/pattern/patternservices.h"
#include "bases/pattern/servertime.h"
#include "billing/billrules.h"
#include "billing/billsql.h"
#include "billing/ratecards.h"
#include "core/helpers.h"
#include "core/reportoutput.h"
#include "core/settings.h"
#include "platform/modelroles.h"

#include <QAbstractItemModel>
#include <QDateTime>

namespace dx::billing {

BillPrint PrepareBillPrint(const BillKey& key) {
    BillPrint p;
    p.pubName = key.pubName;
    p.guljae = QStringLiteral("결재일:") + key.guljae;
    p.period = FormatYmd(key.startDate) + QStringLiteral(" ~ ") + FormatYmd(key.endDate);
    // Cuts the yyyyMMdd text by position: 20240131 gives 2024년 01월 31일, leading zeros kept.
    p.lastDate = key.endDate.mid(0, 4) + QStringLiteral("년 ") + key.endDate.mid(4, 2) + QStringLiteral("월 ") +
                 key.endDate.mid(6, 2) + QStringLiteral("일");
    p.printedAt = pattern::ServerNowText().left(16); // to the minute
    const Settings& s = AppSettings();
    p.firmName = s.billFirmName;
    p.bankAccount = s.billBankAccount;
    p.headName = s.billHeadName;
    p.address = s.billAddress;

    auto days = pattern::PatternServices().newDataset();
    days->open(BillPrintDaysSql(key.closMont, key.pubCode, key.startDate, key.endDate));
    for (int i = 0; i < days->recordCount(); ++i) {
        days->setCurrentRow(i);
        BillDayLine line;
        line.label = days->value(QStringLiteral("GUB_NAME")).toString();
        // The total line is known by its text alone, so this must match the label in
        // BillPrintDaysSql to the letter, inner blank included.
        line.total = line.label == u"합 계";
        for (const QString& f : BillDayFields())
            line.values.push_back(days->value(f).toDouble());
        p.days.push_back(line);
    }
    auto row = pattern::PatternServices().newDataset();
    row->open(BillPrintRowSql(key.closMont, key.pubCode));
    // A missing bill row leaves p.bill empty; the texts and daily lines are still returned.
    if (row->recordCount() > 0) {
        row->setCurrentRow(0);
        QAbstractItemModel* m = row->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            // Keys are stored in upper case, because PostgreSQL answers unquoted column names in
            // lower case and lookups are case-sensitive.
            const QString f = m->headerData(c, Qt::Horizontal, FieldNameRole).toString().toUpper();
            p.bill.insert(f, row->value(f));
        }
    }
    return p;
}

RateCardPrint PrepareRateCardPrint(const QString& pubCode) {
    RateCardPrint p;
    auto row = pattern::PatternServices().newDataset();
    row->open(RateCardPrintSql(pubCode));
    if (row->recordCount() == 0) return p;
    row->setCurrentRow(0);
    QAbstractItemModel* m = row->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString f = m->headerData(c, Qt::Horizontal, FieldNameRole).toString().toUpper();
        p.values.insert(f, row->value(f));
    }
    // An absent column gives an empty text here.
    p.pubName = p.values.value(QStringLiteral("PUB_NAME")).toString();
    p.bilDate = p.values.value(QStringLiteral("BIL_DATE")).toString();
    p.gubunName = p.values.value(QStringLiteral("GUBUN_NAME")).toString();
    p.comments = p.values.value(QStringLiteral("COMMENTS")).toString();
    return p;
}

void WriteBillPdf(const BillKey& key, const QString& file, int quality) {
    const std::unique_ptr<BandReport> report = TPDR0020F(PrepareBillPrint(key));
    QuickRepToPdf(*report, file, quality, false);
}

QStringList WriteBillPdfs(const QList<BillKey>& keys, const QString& folder, int quality,
                          const std::function<void(int)>& progress) {
    QStringList written;
    for (int i = 0; i < keys.size(); ++i) {
        const QString file = BillPdfPath(folder, keys[i].closMont, keys[i].pubName);
        WriteBillPdf(keys[i], file, quality);
        written << file;
        // Gets the count of files done, 1 after the first; an empty function is skipped.
        if (progress) progress(i + 1);
    }
    return written;
}

} // namespace dx::billing
