#pragma once
// A family of warehouse documents as the inquiry-and-registration screen sees it: its tables and
// keys, the prefix of its HEADER_ID, the confirming procedure, the stem of its messages, when the
// closing check and the publisher-user refusal apply, which book view the line entry reads, how a
// scanned code is matched, what a book already on the document does, the fields of its line
// entry, the criteria combos and the commands a member adds. A member screen fills one of these;
// everything the base does follows from it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace dx::docbase {

enum class ClosingPolicy {
    WarehouseOne, // asked only for documents of warehouse class "1"
    Always,
};

// A book already on the document with the same code and price.
enum class DuplicatePolicy {
    AskAddOne, // asks; Yes adds one copy to that line, No makes a new line
    NewLine,   // always a new line
    Refuse,    // a book already on the document (at any price) is refused
    AskAddOneOnly, // asks; Yes adds one copy to that line, No adds nothing
};

// A combo of the criteria panel over one column of the header table: "전체" (value "0") first,
// then the common codes of lookupType; a value other than "0" adds "A.<column> = :<column>".
struct CriterionCombo {
    QString objectName; // "cmb_comp_yn"
    QString caption;    // "확정구분"
    QString lookupType; // "COMP_YN"
    QString column;     // "COMP_YN" (a plain identifier of the header table)
};

// A field of the line-entry panel, bound to a column of the line list.
struct LineField {
    QString objectName; // "edt_qty"
    QString caption;    // "부 수"
    QString column;     // "QTY"
    int decimals = 0;   // shown with this many decimals; -1: text
    bool readOnly = false;
    int maxLength = 0; // text fields
};

// An entry of a list's pop-up menu that a member adds.
struct ExtraCommand {
    QString objectName;
    QString caption;
    std::function<void()> run;
    std::function<bool()> visible; // empty: always shown
};

// The several-books pick of a family: its lookup layout (search id) and its job.
struct MultiPickLayout {
    QString fcId = QStringLiteral("GOOD_MST_VIEW_M");
    QString job = QStringLiteral("R");
};

struct DocFamily {
    QString kind;           // "CH": the two letters that lead HEADER_ID
    QString headerTable;    // "DX_TRX_HDR"
    QString lineTable;      // "DX_TRX_DTL"
    QString dateColumn;     // "TRX_DATE"
    QString numColumn;      // "TRX_NUM"
    QString confirmProc;    // "DX_TRX_HDR_COMP"
    QString stem;           // "출고": "출고확정된 전표입니다", "출고창고를 선택바랍니다"
    // The stem of the confirmation questions (" 선택된 전표를 출고확정하시겠습니까?"); a family whose
    // questions name no kind sets it empty.
    std::optional<QString> questionStem;
    QString screenCaption;  // "출고조회및 등록"
    QString dateCaption;    // "출고일자"
    QString warehouseCaption; // "출고창고"
    ClosingPolicy closing = ClosingPolicy::WarehouseOne;
    // Publisher users may search documents of warehouse "1" but change none of them.
    bool publisherUserGuard = false;
    // F10 finishes entry without confirming (COMP_YN "C").
    bool finishUnconfirmed = false;
    bool stockBox = false;
    // The optional buttons, each off unless the member asks for it: the statement print (F9), the
    // copy of a document, and the confirmation of the ticked or of all documents of the list.
    bool printButton = false;
    bool copyButton = false;
    bool batchConfirmButtons = false;
    // The book views of the line entry: warehouse "1", and every other warehouse class.
    QString bookViewWarehouse = QStringLiteral("DX_GOOD_MST_VIEW");
    QString bookViewOther = QStringLiteral("DX_GOOD_MST_OFFICE_V");
    // A scanned text shorter than this is a conversion code, a longer one a barcode prefix.
    int barcodeLength = 13;
    // Publishers whose codes need not be digits only.
    QStringList freeCodePublishers;
    DuplicatePolicy duplicates = DuplicatePolicy::AskAddOne;
    QString duplicateRefusal; // the message of DuplicatePolicy::Refuse
    // The question about a book already on the document, from the book's name; empty: the
    // base's wording with the stem.
    std::function<QString(const QString& bookName)> duplicateQuestion;
    // A scanned code must be digits only (freeCodePublishers aside); badCodeMessage replaces the
    // base's message when set.
    bool digitsOnlyCodes = true;
    QString badCodeMessage;
    // The warehouse criterion offers "전체" first; the partner criterion is shown; F2 and F3 pick
    // several books.
    bool warehouseAll = true;
    bool partnerCriterion = true;
    bool multiPick = true;
    // A several-books pick takes negative quantities too (adjustments).
    bool multiPickNegative = false;
    MultiPickLayout multiLayout;
    // F3 picks several books of a series.
    bool seriesSearch = true;
    // F1 in an empty barcode field repeats the last name search.
    bool emptyNameRepeats = false;
    // A double-click on the barcode field repeats the kind of the last search (F2 several books
    // again); else it searches one book by name as F1 does.
    bool doubleClickRepeatsPick = false;
    // The user-manual link is looked for after the screen is shown.
    bool manualLink = true;
    // The confirming procedure takes the business group (P_GRP_CODE).
    bool confirmTakesGroup = true;
    // F10 in the barcode field confirms the document (COMP_YN "Y") and lists only that document.
    bool f10Confirms = false;
    QList<CriterionCombo> criteria;
    QList<LineField> lineFields;
    QString lineHelp; // the help line under the entry fields
    QList<ExtraCommand> headerCommands;
    QList<ExtraCommand> lineCommands;

    // The three key columns of a header and the four of a line, "^"-joined as the generic
    // routines take them.
    QString askStem() const { return questionStem.value_or(stem); }
    QString headerKeys() const { return QStringLiteral("PUB_CODE^") + dateColumn + u'^' + numColumn; }
    QString lineKeys() const { return headerKeys() + QStringLiteral("^LINE_NUM"); }
    // The delete of a whole document names the date first, as the slips always did.
    QString documentCancelKeys() const { return dateColumn + QStringLiteral("^PUB_CODE^") + numColumn; }
};

} // namespace dx::docbase
