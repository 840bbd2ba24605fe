#pragma once
// The helpers that read the database or walk a dataset: the record locator, the fillers of code
// combo boxes from the common codes, and per-field formats. They use the data module's qr_temp.
#include "platform/middleware/dataset.h"

#include <QString>

class QComboBox;

namespace dx {

// Moves the cursor to the first row whose fields (caret list fieldNames, count of them) begin
// with the values (caret list), ignoring the case of A-Z; an empty value matches every row.
// Without a match: false, the cursor on the last row. An unknown field name raises the dataset's
// error; at most 21 fields.
bool LocateRecord(mw::Dataset& dataset, const QString& fieldNames, const QString& values, int count);

// Append the in-use codes of a type from DX_LOOKUPS, in code order, with the code as item data.
// The combo's current value is cleared first; the list is not emptied. On an error the error box
// shows its text and the result is false: the caller stops without a further message.
//   FillLookupCombo: items "code:name".
//   FillLookupImageCombo: items "name"; for the type "AUTH_GUB" (exactly) code "99" is left out.
//   FillLookupImageComboAll: the same, after a first item firstCaption with the value "0" when
//   firstCaption is not empty.
bool FillLookupCombo(const QString& typeCode, QComboBox* combo);
bool FillLookupImageCombo(const QString& typeCode, QComboBox* combo);
bool FillLookupImageComboAll(const QString& firstCaption, const QString& typeCode, QComboBox* combo);

// Gives the first field named exactly fieldName (letter case counts) the format: the display
// format of an integer or floating-point field, the edit mask of a text field (shown through
// FormatMaskText). Other fields, a closed dataset or an unknown name change nothing.
void SetFieldFormat(mw::Dataset& dataset, const QString& fieldName, const QString& format);

} // namespace dx
