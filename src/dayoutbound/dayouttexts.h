/*
 * Holds fixed Korean wordings as named constants, so that screens and mail code can share one copy
 * of each. As inline variables they are one object each for the whole program, however many
 * sources include them. None has a placeholder; the one about a folder that could not be made ends
 * in a colon and a blank, ready for the path to be appended.
 */
#pragma once
// Texts the users read on the day's outbound screens, as the system words them (leading and
// trailing blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::dayoutbound::texts {

// Order and outbound status.
inline const QString orderStatusCaption = QStringLiteral("주문/출고 현황");
inline const QString contactsCaption = QStringLiteral("출판사정보확인");
// The tab captions carry three blanks on each side, which widen the tabs around the words.
inline const QString tabSummary = QStringLiteral("   출판사별 현황   ");
inline const QString tabOrdered = QStringLiteral("   주문량 보기   ");
inline const QString tabProcessed = QStringLiteral("   처리량 보기   ");
inline const QString tabRemaining = QStringLiteral("   잔여랑 보기   ");
inline const QString btnCloseDialog = QStringLiteral("닫   기");

// Slip and receipt pages.
inline const QString slipCaption = QStringLiteral("출고증");
inline const QString receiptCaption = QStringLiteral("볼탄 인수증");
inline const QString askSlipPrint = QStringLiteral(" 출고증을 출력 하시겠습니까?");
inline const QString askReceiptPrint = QStringLiteral(" 인수증을 출력 하시겠습니까?");
inline const QString noSlipData = QStringLiteral(" 출고증  데이타가 없습니다.!!");
inline const QString nothingToPrint = QStringLiteral(" 출력할 자료가 없습니다");
inline const QString unmatched = QStringLiteral(" 볼탄거래처 미매칭 자료가 존재합니다 ");
// Unlike the text above, this one refuses: it says that receipts can be printed only once the
// matching is done.
inline const QString unmatchedRefused =
    QStringLiteral(" 볼탄거래처 미매칭 자료가 존재합니다. 매칭처리후 인수증출력이 가능합니다 ");
inline const QString firmPartnerLookup = QStringLiteral("볼탄거래처조회");

// Delivery receipts and mail.
inline const QString receiptListCaption = QStringLiteral("인수증 조회");
inline const QString btnMail = QStringLiteral("메일전송");
inline const QString onlyNouvel = QStringLiteral(" 누벨자료만 메일전송 할수 있습니다.!!");
inline const QString askMail = QStringLiteral(" 데이타를 메일로 전송하시겠습니까?");
// A subject given to MailAndRemove is also sent as the mail's body, so it has to read as a
// sentence there.
inline const QString receiptMailSubject = QStringLiteral("인수증자료입니다");
inline const QString mailDone = QStringLiteral("메일 전송이 완료되었습니다");

// Transaction status sending.
inline const QString statusCaption = QStringLiteral("거래현황 전송");
// A reference rather than a copy, so a change of the common wording shows here too.
inline const QString& checkPublisher = commontexts::checkPublisher;
inline const QString checkFolder = QStringLiteral(" 파일저장위치를 확인하세요.!!");
inline const QString noRows = QStringLiteral("조건에 해당하는 데이타가 없습니다");
inline const QString sent = QStringLiteral(" 전송이 완료되었습니다");
inline const QString dailySubject = QStringLiteral("일일출고현황입니다");
inline const QString returnsTextSubject = QStringLiteral("반품현황입니다");
inline const QString returnsBookSubject = QStringLiteral("반품자료입니다");
inline const QString handedToMailClient = QStringLiteral(" 메일 프로그램에 전달되었습니다. 메일 프로그램에서 전송하세요.");
// HandToMailClient returns this text as its failure when the mail program does not start.
inline const QString mailClientFailed = QStringLiteral(" 메일 프로그램을 열 수 없습니다.");
inline const QString publisherLookup = QStringLiteral("출판사조회");
// The folder's path follows.
inline const QString folderNotMade = QStringLiteral("폴더를 만들 수 없습니다: ");

} // namespace dx::dayoutbound::texts
