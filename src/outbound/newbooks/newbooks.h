#pragma once
// New-book distribution plans: the books planned for a publisher's distribution dates, the
// partners of a book with their planned copies and rates, the save of the changed partner rows,
// the delete of a book's plan, the addition of a book and the posting as sales. Every value is
// bound; nothing typed is spliced into SQL text.
#include "bases/pattern/patternservices.h"
#include "core/commontexts.h"
#include "platform/middleware/sqlrequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace dx::mw {
class Connection;
}

namespace dx::newbook {

namespace texts {
inline const QString caption = QStringLiteral("신간배본");
inline const QString bookCaption = QStringLiteral("도서선택");
inline const QString postCaption = QStringLiteral("매출반영일자");
inline const QString& choosePublisher = commontexts::choosePublisherBang;
inline const QString& nothingToSave = commontexts::nothingToSave;
inline const QString& saved = commontexts::saved;
inline const QString& saveFailed = commontexts::saveFailed;
inline const QString postedNoDelete = QStringLiteral(" 매출반영된 데이타는 삭제할수 없습니다 ");
inline const QString postedNoChange = QStringLiteral(" 매출반영된 데이타는 수정할수 없습니다 ");
inline const QString& askDelete = commontexts::askDeleteSelected;
inline const QString askPost = QStringLiteral(" 일자로 매출 등록하시겠습니까?");
inline const QString posted = QStringLiteral(" 매출등록 처리가 완료되었습니다 ");
inline const QString& chooseBook = commontexts::chooseBook;
inline const QString bookExists = QStringLiteral(" 이미등록된 도서입니다. ");
inline const QString negativeRate = QStringLiteral(" 기본출고율은 0 보다 커야됩니다 ");
inline const QString askZeroRate = QStringLiteral(" 기본출고율이 0 입니다  진행하시겠습니까?");
inline const QString rateHint = QStringLiteral("( 기본출고율 0 이면  출고율관리 출고율로 처리됨)");
inline const QString pastDate = QStringLiteral(" 현재일보다 과거일자로는 처리할수 없습니다 ");
inline const QString& lateDate = commontexts::tooLate;
inline const QString withCopies = QStringLiteral("부수 있는거래처만 조회");
inline const QString unpostedOnly = QStringLiteral("매출 미반영 거래처만 조회");
inline const QString noClass = QStringLiteral("미적용");
} // namespace texts

// The books of the publisher's plans of the dates from..to; conf "Y" or "N" filters by posting,
// anything else lists all. CONF_YN reads "Y" when any partner row of the book is posted.
mw::SqlRequest BooksSql(const QString& pubCode, const QDate& from, const QDate& to, const QString& conf);
// The publisher's partners that take new titles with the book's plan rows of that date.
mw::SqlRequest PartnersSql(const QString& pubCode, const QString& trxDate, const QString& goodCode,
                                bool withCopiesOnly, bool unpostedOnly);

// A partner row as the lower grid holds it: the values as edited and as read.
struct PlanRow {
    QString custCode;
    QVariant qty, rate, oldQty, oldRate;
    QString confYn;
};
bool Changed(const PlanRow& row);

// The book whose partner rows are saved.
struct PlanBook {
    QString pubCode, trxDate, goodCode;
    QVariant price;
};
// One upsert per changed row, in one transaction of the connection; a row posted meanwhile (by
// another station) is not overwritten: the save fails with postedNoChange and writes nothing.
// Returns the number of rows written.
int SavePlan(mw::Connection& db, const PlanBook& book, const QList<PlanRow>& rows, const QString& empNo);

// Rows of the book that are posted (the delete refuses when there are any).
mw::SqlRequest PostedCountSql(const PlanBook& book);
mw::SqlRequest DeleteBookSql(const PlanBook& book);

// The book dialog's answer: GOOD_CODE^class^base rate^list price^stock.
struct NewBook {
    QString goodCode, gub;
    double outRate = 0, price = 0, stQty = 0;
};
NewBook ParseBookKey(const QString& shareKey);
QString BookKey(const NewBook& b);
// Adds the book's plan rows for the date; the procedure's ERR_MSG.
QString AddBook(mw::Connection& db, const QString& pubCode, const QString& trxDate, const NewBook& book,
                const QString& empNo);
// Posts the plans of the dates as sales dated postDate; the procedure's ERR_MSG.
QString Post(mw::Connection& db, const QString& grpCode, const QString& pubCode, const QDate& from, const QDate& to,
             const QString& postDate, const QString& empNo);

// The posting date's refusal (empty when it may be used): before today, or after today + 5 days.
QString PostingDateRefusal(const QDate& date, const QDate& today);

// The book dialog's lookups and checks.
pattern::FindRequest BookLookup(const QString& grpCode, const QString& pubCode, const QString& typed);
mw::SqlRequest ClassesSql(const QString& pubCode);
mw::SqlRequest BookPlannedSql(const QString& pubCode, const QString& trxDate, const QString& goodCode);
// A lookup's price or stock as a whole number; 0 when the text is not one.
double WholeNumber(const QString& text);

} // namespace dx::newbook
