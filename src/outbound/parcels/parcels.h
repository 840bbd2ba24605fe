#pragma once
// Parcel consignments: the register's list, the entry dialog's checks and numbering, the
// generation from the day's slips, and the priced inquiry with its workbook name. Every value is
// bound; nothing typed is spliced into SQL text.
#include "bases/pattern/patternservices.h"
#include "platform/middleware/sqlrequest.h"

#include <QDate>
#include <QString>

namespace dx::parcels {

namespace texts {
inline const QString listCaption = QStringLiteral("택배 등록");
inline const QString inquiryCaption = QStringLiteral("택배 조회");
inline const QString insertCaption = QStringLiteral("택배 등록");
inline const QString editCaption = QStringLiteral("택배 수정");
inline const QString generateCaption = QStringLiteral("매출에서 가져오기");
inline const QString btnGenerate = QStringLiteral("가져오기");
inline const QString receiptDate = QStringLiteral("접수일자");
inline const QString inquiryDate = QStringLiteral("조회일자");
inline const QString publisherLookupCaption = QStringLiteral("출판사조회");
inline const QString partnerLookupCaption = QStringLiteral("거래처조회");
inline const QString askGenerate = QStringLiteral(" 택배자료를 매출에서 가져오기를 처리 하시겠습니까?");
inline const QString generated = QStringLiteral(" 건의 데이타가 처리되었습니다");
inline const QString saveTitle = QStringLiteral("저장할 Excel 파일명을 입력하세요.");
inline const QString saveFilter = QStringLiteral("Excel files (*.xls)");
} // namespace texts

inline const QString deliveryTable = QStringLiteral("DX_DELIVERY_TBL");
inline const QString deliveryKeys = QStringLiteral("GRP_CODE^DELI_NO");

// The register's rows of one receipt date of the group, with the last modifier's name and the
// payment method's short name.
mw::SqlRequest ListSql(const QString& grpCode, const QString& deliYmd);
// One consignment by its key.
mw::SqlRequest LoadSql(const QString& grpCode, const QString& deliNo);
// The next number of the group and date; call it in the transaction that inserts the row.
mw::SqlRequest NewNumberSql(const QString& grpCode, const QString& deliYmd);

// What the entry dialog's save checks, in its order of the fields.
struct Entry {
    QString pubName, pubTel, pubAddress;
    QString custName, custHp, custAddress;
    double copies = 0;
    double boxes[4] = {0, 0, 0, 0}; // large, medium, small, extra-small
    QString contents;
};
// The first refusal: its message and the field it concerns ("PUB_NAME", ..., "DELI_BOX1" to
// "DELI_BOX4", "DELI_SEND"); both empty when the entry may be saved.
struct Refusal {
    QString message;
    QString field;
};
Refusal CheckEntry(const Entry& e);

// The publisher and partner lookups of the entry dialog (layouts PUB_CODE_DELI, CUST_VIEW_DELI).
pattern::FindRequest PublisherLookup(const QString& grpCode, const QString& typed);
pattern::FindRequest PartnerLookup(const QString& pubCode, const QString& typed);

// The generation from the outbound slips of a date: the procedure's message and rows made.
struct Generated {
    QString errMsg;
    int count = 0;
};
Generated Generate(const QString& grpCode, const QDate& date, bool inspectedOnly, const QString& empNo);
// The message after a generation: the count in its shortest form and the text.
QString GeneratedText(int count);

// The priced consignments of the group's receipt dates from..to, optionally of one publisher.
// A group without a rate card still lists its consignments, with freight 0.
mw::SqlRequest ChargesSql(const QString& grpCode, const QDate& from, const QDate& to, const QString& pubCode);

// The proposed workbook name: the prefix (a setting), the from date as "YYYY-MM-DD" and "일자 택배".
QString WorkbookName(const QString& prefix, const QDate& from);
// The prefix of the settings file's [Parcels] FilePrefix; "볼탄 " when the file does not set it.
QString WorkbookPrefix(const QString& settingsPath = {});

} // namespace dx::parcels
