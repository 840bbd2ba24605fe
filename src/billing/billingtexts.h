/*
 * Holds the captions, prompts and messages of the billing screens as UTF-16 constants fixed at
 * compile time. A screen turns one into a QString when it shows it, and the texts with %1 get
 * their value through QString::arg at that moment. The constants come in groups for the rates, the
 * deposits and the bills, each reopening the same namespace.
 */
#pragma once
// The texts the users read on the billing screens, in one place.

namespace dx::billing::texts {

inline constexpr char16_t rateListCaption[] = u"기본자료등록";
inline constexpr char16_t rateInsertCaption[] = u"기본정보 등록";
inline constexpr char16_t rateEditCaption[] = u"기본정보 수정";
inline constexpr char16_t publisherName[] = u"출판사명";
inline constexpr char16_t includeRetired[] = u"미거래 출판사 포함";
inline constexpr char16_t btnDelivery[] = u"택배요금";
inline constexpr char16_t btnSend[] = u"계약서저장";
inline constexpr char16_t btnShow[] = u"계약서확인";
inline constexpr char16_t publisherLookupCaption[] = u"출판사조회";
// The blank in front and the marks at the end belong to the text as shown; nothing in this header
// trims or adds them.
inline constexpr char16_t needBillUp[] = u" 재고할증을 선택하세요.!!";
inline constexpr char16_t needBillGubun[] = u" 청구유형을 선택하세요.!!";
inline constexpr char16_t badMonth[] = u" 적용년월을 확인하세요.!!";
inline constexpr char16_t badDepositDate[] = u" 보증금입금일자를 확인하세요.!!";
inline constexpr char16_t duplicatePublisher[] = u" 이미 등록되어있는 출판사입니다.!!";
inline constexpr char16_t parcelCaption[] = u"택배요금관리";
inline constexpr char16_t noContract[] = u"계약서 이미지가 존재하지 않습니다";
inline constexpr char16_t noContractPicture[] = u" 계약서 이미지가 없습니다 ";
inline constexpr char16_t printDone[] = u" 출력 완료";
inline constexpr char16_t chooseFileFirst[] = u"저장할 파일을 선택바랍니다";
inline constexpr char16_t contractCannotRead[] = u"파일을 읽을 수 없습니다: ";
// The limit stands in the words and is not filled in through %1, so a different limit needs a new
// sentence here.
inline constexpr char16_t contractTooLarge[] = u" 10MB 이하의 JPEG 파일만 저장할 수 있습니다 ";
inline constexpr char16_t contractNotJpeg[] = u" JPEG 형식의 파일이 아닙니다 ";
inline constexpr char16_t contractRowGone[] = u"계약서 자료가 삭제되었습니다. 다시 열어 주세요";

} // namespace dx::billing::texts

namespace dx::billing::texts {

inline constexpr char16_t depositListCaption[] = u"입금등록";
inline constexpr char16_t depositInsertCaption[] = u"입금 등록";
inline constexpr char16_t depositEditCaption[] = u"입금 수정";
inline constexpr char16_t depositDate[] = u"입금일자";
inline constexpr char16_t checkAmount[] = u" 입금금액을 확인하세요.!!";
inline constexpr char16_t checkComments[] = u" 적요사항을 확인하세요.!!";

} // namespace dx::billing::texts

namespace dx::billing::texts {

inline constexpr char16_t billListCaption[] = u"청구서관리";
inline constexpr char16_t billMonth[] = u"청구년월";
inline constexpr char16_t saveRate[] = u"저장비율";
inline constexpr char16_t btnRun[] = u"청구서생성";
inline constexpr char16_t runDone[] = u" 청구서 생성이 완료되었습니다 ";
inline constexpr char16_t reworkPlain[] = u"청구서 재작업";
inline constexpr char16_t reworkStart[] = u"청구서 재작업(시작일자변경)";
inline constexpr char16_t reworkEnd[] = u"청구서 재작업(종료일자변경)";
inline constexpr char16_t reworkPeriod[] = u"청구서 재작업(시작일~종료일)";
inline constexpr char16_t publisherBill[] = u"출판사 청구서 생성";
// Shared by two questions, the rework of one publisher and the run over a month with edited bills.
// Each joins it to its own lines with line breaks, so the wording has to fit both.
inline constexpr char16_t reworkLine1[] = u" 기존에 변경된 자료가 모두 초기화됩니다 ";
inline constexpr char16_t startCaption[] = u"시작일자변경";
inline constexpr char16_t startPrompt[] = u"시작일자를  입력하세요";
inline constexpr char16_t endCaption[] = u"종료일자변경";
inline constexpr char16_t endPrompt[] = u"종료일자를  입력하세요";
inline constexpr char16_t periodCaption[] = u"기간설정";
inline constexpr char16_t periodPrompt[] = u"시작일자~종료일자를 입력하세요";
inline constexpr char16_t publisherPrompt[] = u"출판사명을 입력하세요";
inline constexpr char16_t deleteCaption[] = u"삭제확인";
inline constexpr char16_t deletePrompt[] = u"비밀번호를  입력하세요";
inline constexpr char16_t wrongPassword[] = u"비밀번호를 확인하세요. ";
inline constexpr char16_t inputOk[] = u"확 인";
inline constexpr char16_t inputCancel[] = u"취 소";
inline constexpr char16_t billEditCaption[] = u"청구서수정";
inline constexpr char16_t vatExcluded[] = u"부가세 제외";
inline constexpr char16_t tooOld[] = u" 당월기준 한달이전 자료만 수정이 가능합니다 ";
inline constexpr char16_t askPrintAll[] = u" 조회된 모든자료를 출력하시겠습니까?";
inline constexpr char16_t askSaveAllImages[] = u" 조회된 모든자료를 이미지로 저장 하시겠습니까?";
// %1: the billing month.
inline constexpr char16_t askCreateBills[] = u" 청구년월 : %1 월의 청구데이타를 생성처리 하시겠습니까?";
// %1: the publisher's name.
inline constexpr char16_t askReworkPublisher[] = u" 출판사= [ %1 ]  청구데이타를 재생성처리 하시겠습니까? ";
// %1 is the number of edited bills, so a count of 3 reads "3건". It is the first of three lines,
// followed by reworkLine1 and runAgain, and is asked only when the count is above zero.
inline constexpr char16_t editedBills[] = u" 수정된 청구서가 %1건 있습니다 ";
inline constexpr char16_t runAgain[] = u" 청구데이타를 재생성처리 하시겠습니까? ";
// Put on a new line under the failure text when a run ends in an exception. An answer other than
// OK is shown without it.
inline constexpr char16_t runStopped[] = u" 청구서 생성이 중단되어 이전 청구서가 그대로 있습니다 ";

} // namespace dx::billing::texts
