#pragma once
// The partner firm's order database: one customer firm's order workbook read against the
// partner's book table, and its orders written into the partner's order tables (one order a
// customer order number, one item a line) inside one transaction of a session of its own. The
// session goes through Qt SQL with the driver and data source this machine has configured.
#include "core/commontexts.h"
#include "outbound/outboundtexts.h"

#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

namespace dx {
struct Settings;
}
namespace dx::mw {
class Dataset;
}
namespace dx::workbook {
struct Sheet;
}

namespace dx::partnerorders {

namespace texts {
inline const QString caption = QStringLiteral("벨코교육주문등록");
inline const QString publisher = QStringLiteral("벨코교육");
inline const QString notConnected = QStringLiteral(" 서버 연결 에러");
inline QString readError(const QString& orderNo) {
    return QStringLiteral(" Excel자료 등록 오류 [ ") + orderNo + QStringLiteral(" ] ");
}
// %1: the sheet row that did not read.
inline const QString badRow = QStringLiteral("%1번째 행");
inline const QString& booksMissing = outboundtexts::booksMissing;
inline const QString& noLines = outboundtexts::noLinesToSave;
inline const QString bookMissingSave =
    outboundtexts::unregisteredBooks;
inline const QString& askSave = outboundtexts::askRegisterOrders;
inline const QString& saveError = commontexts::saveFailed;
inline const QString& saved = outboundtexts::savedDot;
inline const QString& askExcel = commontexts::askExcel;
} // namespace texts

// Where the partner's database is and the partner's own codes; the account is never logged.
struct PartnerConfig {
    QString driver = QStringLiteral("QODBC");
    QString dataSource; // an ODBC data source name or connection string
    QString user, password;
    QString pubCode;    // ORD_CHUL and BOK_CHUL
    QString storeCode;  // ORD_SUJUM
    QString registrant; // ORD_WNAME
    QString staffCode;  // ORD_DAM
};
PartnerConfig ConfigFrom(const Settings& settings);

// The screen's own session, under a connection name of its own.
class PartnerSession {
public:
    PartnerSession();
    ~PartnerSession();
    PartnerSession(const PartnerSession&) = delete;
    PartnerSession& operator=(const PartnerSession&) = delete;

    // Closes and opens again; false when the partner cannot be reached (the reason stays unsaid,
    // since a driver's message may repeat the connection's values).
    bool reopen(const PartnerConfig& config);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;

private:
    QString m_name;
};

struct OrderLine {
    int sheetRow = 0;
    QString ordNo, barCode, bookName, takName, takHp, takTel, takPost, address;
    double qty = 0;
    QString bookYn = QStringLiteral("N");
    double price = 0;
};

struct ReadResult {
    std::vector<OrderLine> lines; // sorted by order number, file order within an order
    int missing = 0;
    int badRow = 0; // a quantity that is no number: nothing is loaded
    QString badOrder;
};

// Rows 2 up to the first with a blank order number; each barcode's price from the partner's book
// table (exactly one row of the partner's publisher code, else missing).
ReadResult ReadOrders(QSqlDatabase db, const workbook::Sheet& sheet, const QString& partnerPubCode);

void OpenLines(mw::Dataset& rows);
void FillLines(mw::Dataset& rows, const std::vector<OrderLine>& lines);
int FirstMissing(const mw::Dataset& rows);

// "AM 09:05" / "PM 12:30": the 12-hour clock the partner's ORD_TIME holds.
QString OrderTime(const QTime& time);

struct SaveResult {
    bool ok = false;
    QString detail; // the error text under the save error
    QStringList orderNumbers;
};

// Writes the rows in order: a new partner order where the order number changes, numbered
// date + "-02" + the next three-digit sequence of that date, and an item per row; one
// transaction, rolled back on the first failure.
SaveResult SaveOrders(QSqlDatabase db, const mw::Dataset& rows, const PartnerConfig& config, const QTime& now,
                      const std::function<void(int done, int total)>& progress = {});

} // namespace dx::partnerorders
