#pragma once
// A family of warehouse documents as the batch registration screen sees it: the header fields
// and what each is sent as, the header, line and confirming procedures, the layout of the local
// row list, the stock box, the upload layout and the texts of the save. A member screen fills
// one of these; the row list, the upload, the save and the keys follow from it.
#include "bases/docscreen/docfamily.h"
#include "platform/middleware/field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace dx::batchbase {

enum class HeaderKind {
    Date,      // a date edit, sent as "YYYYMMDD"
    Publisher, // the publisher look-up (its code is sent)
    Partner,   // the partner look-up of the publisher
    Combo,     // common codes of lookupType, without "전체"
    Text,      // a line edit
    Lookup,    // another look-up (a bindery), wired by the member
    DateText,  // a "9999-99-99" mask, sent as "YYYYMMDD" (empty when blank)
    Number,    // a whole number, defaultValue after a reset
};

struct HeaderField;
HeaderField MakeField(const char* objectName, const QString& caption, const char* param, HeaderKind kind,
                      const QString& lookupType = {}, const QString& defaultValue = {}, const QString& missing = {});

struct HeaderField {
    QString objectName; // "cmb_out_type"
    QString caption;    // "출고구분"
    QString param;      // "P_OUT_TYPE": the header procedure's input
    HeaderKind kind = HeaderKind::Text;
    QString lookupType;   // Combo: the common-code type
    QString defaultValue; // Combo: the code selected after a reset; empty: none
    QString missing;      // the header check's message when the field is empty; empty: optional
    bool lockOnFirstAdd = false; // disabled while the list holds a single add
    bool outOfTabOrder = false;  // taken out of the tab order while locked
    bool delivery = false;       // on the delivery panel
    bool keep = false;           // keeps its value across the resets after a save
    int maxLength = 0;
};

inline HeaderField MakeField(const char* objectName, const QString& caption, const char* param, HeaderKind kind,
                             const QString& lookupType, const QString& defaultValue, const QString& missing) {
    HeaderField f;
    f.objectName = QString::fromLatin1(objectName);
    f.caption = caption;
    f.param = QString::fromLatin1(param);
    f.kind = kind;
    f.lookupType = lookupType;
    f.defaultValue = defaultValue;
    f.missing = missing;
    return f;
}

// An input of the line procedure taken from a column of the row list.
struct LineParam {
    QString param;  // "P_GOOD_CODE"
    QString column; // "GOOD_CODE"
    QString headerParam; // not empty: the header's input of this name instead of a column
};

// Where the upload finds its values (0-based workbook columns; -1: not in this layout). Row 1
// is a heading; reading stops at the first blank barcode.
struct UploadLayout {
    int barcode = 0;
    int title = 1;
    int price = 2;
    int rate = -1;
    int qty = 3;
    QString label; // "엑셀순서 => 바코드  도서명  정가  부수"
    bool needsPartner = true; // besides the publisher
    bool merge = true;        // a book already listed at that price takes the copies
    bool firstOfSeveral = false; // several books found: the first, not the unmatched list
};

struct BatchFamily {
    QString stem;          // "출고"
    QString screenCaption; // "출고등록"

    QList<HeaderField> headerFields;

    QString headerProc;   // "DX_TRX_HDR_IMSI_INS"
    QString numOutput;    // "R_TRX_NUM"
    QString dateParam;    // "P_TRX_DATE": of the header and of every line
    QString lineProc;     // "DX_TRX_DTL_IMSI_INS2"
    QString lineNumParam; // "P_TRX_NUM": the document number a line goes to
    QList<LineParam> lineParams;
    QString confirmProc;  // "DX_TRX_HDR_COMP_TR"
    bool confirmTakesGroup = true; // P_GRP_CODE is one of its inputs

    // The row list: its fields, in order.
    std::vector<mw::FieldDef> rowFields;
    // The line-entry fields under the barcode field.
    QList<docbase::LineField> lineFields;
    QString lineHelp;
    bool stockBox = false;
    UploadLayout upload;

    QString bookViewWarehouse = QStringLiteral("DX_GOOD_MST_VIEW");
    QString bookViewOther = QStringLiteral("DX_GOOD_MST_OFFICE_V");
    // Publishers whose scanned codes need not be digits only.
    QStringList freeCodePublishers;
    bool digitsOnly = true;     // scanned codes must be digits (but for freeCodePublishers)
    QString emptyBarcode;       // not empty: the refusal of an empty barcode
    bool multiPick = true;      // F2 several books, F3 a series
    // Not empty: a book already listed, at any price, is refused with this; empty: the add-one
    // question for the same book at the same price.
    QString alreadyListed;
    // No to the add-one question adds nothing (else the book comes as a row of its own).
    bool duplicateNoAddsNothing = false;
    // A several-books pick takes negative quantities too (adjustments).
    bool multiPickNegative = false;
    docbase::MultiPickLayout multiLayout;
    bool seriesSearch = true; // F3 picks several books of a series
    bool emptyNameRepeats = false; // a search by name in an empty field repeats the last name

    // Texts of the save.
    QString askPastDate; // date before today
    QString askSave;
    QString saved;
    QString saveError;
};

} // namespace dx::batchbase
