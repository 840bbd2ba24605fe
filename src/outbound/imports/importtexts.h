/*
 * Holds the imports' message texts as inline constants, so the source files that include it share
 * one object per text. Entries declared as references are second names for texts kept in
 * commontexts or outboundtexts: a change of wording there shows here too, and a wording meant for
 * the imports alone needs a string of its own.
 */
#pragma once
// The texts the users read on the order import screens and dialogs, in one place.
#include "core/commontexts.h"
#include "outbound/outboundtexts.h"

#include <QString>

namespace dx::imports::texts {

inline const QString noPublisher = QStringLiteral(" 일치하는 출판사 정보가 없습니다.");
inline const QString& choosePublisher = commontexts::selectPublisher;
// Differs from unmatchedRowsSheet in the leading space alone; ImportPane::readFile shows this one
// for the text layout and the other for the registration layout.
inline const QString unmatchedRows = QStringLiteral(" 거래처 또는 도서정보가 없는 자료가 존재합니다 ");
inline const QString unmatchedRowsSheet = QStringLiteral("거래처 또는 도서정보가 없는 자료가 존재합니다 ");
inline const QString& unmatchedBooks = outboundtexts::booksMissing;
// The %1 is a place to be filled through QString::arg, as in badSlipDate.
inline const QString sheetError = QStringLiteral(" Excel자료 등록 오류 [ %1 ] ");
inline const QString& noRows = outboundtexts::noLinesToSave;
inline const QString custMissing =
    QStringLiteral("거래처정보에 미등록된 자료가 존재합니다.. 등록후 저장하시기 바랍니다 ");
inline const QString& bookMissing = outboundtexts::unregisteredBooks;
inline const QString custUnmatched =
    QStringLiteral("거래처정보 미매칭된 자료가 존재합니다.. 매칭후 저장하시기 바랍니다 ");
inline const QString bookUnmatched =
    QStringLiteral("도서정보에 미매칭된 자료가 존재합니다.. 매칭후 저장하시기 바랍니다 ");
inline const QString& askOrders = outboundtexts::askRegisterOrders;
inline const QString askOutbound = QStringLiteral(" 출고자료를 등록하시겠습니까?");
inline const QString& saveError = commontexts::saveFailed;
inline const QString& saved = outboundtexts::savedDot;
inline const QString badSlipDate = QStringLiteral(" 출고일자 확인요망 [ %1 ] ");
inline const QString& noData = outboundtexts::noData;
inline const QString custPlaceholder = QStringLiteral("99999999");
inline const QString bookPlaceholder = QStringLiteral("999999999999");
inline const QString chooseCustLine = QStringLiteral(" 거래처 매칭할  데이타를 선택하세요... ");
inline const QString custAlreadyMatched = QStringLiteral(" 이미 매칭된 거래처는 처리할수 없습니다 ");
inline const QString chooseBookLine = QStringLiteral(" 도서 매칭할  데이타를 선택하세요... ");
inline const QString bookAlreadyMatched = QStringLiteral(" 이미 매칭된 도서는 처리할수 없습니다 ");

} // namespace dx::imports::texts
