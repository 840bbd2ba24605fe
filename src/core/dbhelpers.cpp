/*
 * Fills combo boxes from the lookup table, and searches or formats datasets that are already open.
 * The three public fillers differ only in the arguments they give fillCombo, which runs its query
 * on the data module's shared qr_temp; a result still open there is lost, and DMF must exist.
 * LocateRecord and SetFieldFormat work only on the dataset they are given.
 */
#include "core/dbhelpers.h"
#include "core/guard.h"

#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "platform/middleware/dxerror.h"

#include <QComboBox>

namespace dx {

namespace text {
const QString tooManyLocateFields = QStringLiteral("LocateRecord: at most 21 fields");
} // namespace text

namespace {

// The same number is written out in tooManyLocateFields, so the two have to change together.
constexpr int kMaxLocateFields = 21;

// Only A-Z are folded, as the locator always did; other letters compare as they are.
QString asciiLower(QString s) {
    // One character replaces one, so the length stays the same and LocateRecord can cut a field to
    // the length of the folded value.
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return s;
}

// The caption of an item, such as "01:Seoul" or "Seoul"; the code is the item data in both forms.
enum class ItemForm { CodeColonName, Name };

bool fillCombo(const QString& typeCode, QComboBox* combo, ItemForm form, bool skipAuth99,
               const QString& firstCaption) {
    if (combo->isEditable())
        combo->clearEditText();
    else
        combo->setCurrentIndex(-1);
    int rows = 0;
    // Added before the query runs, so this item stays in the list even when the query fails.
    if (!firstCaption.isEmpty()) {
        combo->addItem(firstCaption, QStringLiteral("0"));
        ++rows;
    }
    mw::Query& q = DMF->qr_temp;
    try {
        q.close();
        q.clearSql();
        q.clearParams();
        q.setSql(QStringLiteral("SELECT lookup_code, lookup_name FROM dx_lookups "
                                "WHERE type_code = :TYPE_CODE AND use_yn = 'Y'") +
                 (skipAuth99 ? QStringLiteral(" AND lookup_code <> '99'") : QString()) +
                 QStringLiteral(" ORDER BY lookup_code"));
        q.addParam(QStringLiteral("TYPE_CODE"), Trim(typeCode));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString code = Trim(q.field(0).asString());
            const QString name = Trim(q.field(1).asString());
            combo->addItem(form == ItemForm::CodeColonName ? code + u':' + name : name, code);
            ++rows;
        }
    } catch (const mw::DxError&) {
        // FailureText gets the exception in flight, so this call has to stay inside the handler.
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        q.close();
        return false;
    }
    combo->setMaxVisibleItems(rows);
    return true;
}

} // namespace

// The field names are resolved before the cursor moves, so an unknown name leaves it where it was.
// Example: the value "ab" against a stored "ABC" cuts it to "AB", folds that to "ab" and matches;
// an empty value cuts to nothing and so matches.
bool LocateRecord(mw::Dataset& dataset, const QString& fieldNames, const QString& values, int count) {
    if (count > kMaxLocateFields) throw mw::DxError(text::tooManyLocateFields);
    std::vector<const mw::Field*> fields;
    QStringList wanted;
    for (int i = 1; i <= count; ++i) {
        fields.push_back(&dataset.fieldByName(GetToken(fieldNames, i)));
        wanted << asciiLower(GetToken(values, i));
    }
    // Compared on the stored rows and the cursor moved once, so attached views repaint only for
    // the row the search ends on.
    dataset.first();
    const int rows = dataset.recordCount();
    for (int row = 0; row < rows; ++row) {
        bool match = true;
        for (size_t i = 0; match && i < fields.size(); ++i) {
            const QString have =
                mw::valueToString(fields[i]->dataType(), dataset.valueAt(row, fields[i]->index()));
            match = asciiLower(have.left(wanted[int(i)].size())) == wanted[int(i)];
        }
        if (match) {
            dataset.moveTo(row);
            return true;
        }
    }
    dataset.last();
    return false;
}

bool FillLookupCombo(const QString& typeCode, QComboBox* combo) {
    return fillCombo(typeCode, combo, ItemForm::CodeColonName, false, QString());
}

bool FillLookupImageCombo(const QString& typeCode, QComboBox* combo) {
    // The type is compared untrimmed although the query binds it trimmed: "AUTH_GUB " with a space
    // reads the same type but keeps code 99.
    return fillCombo(typeCode, combo, ItemForm::Name, typeCode == QLatin1String("AUTH_GUB"), QString());
}

bool FillLookupImageComboAll(const QString& firstCaption, const QString& typeCode, QComboBox* combo) {
    return fillCombo(typeCode, combo, ItemForm::Name, false, firstCaption);
}

void SetFieldFormat(mw::Dataset& dataset, const QString& fieldName, const QString& format) {
    if (!dataset.isOpen()) return;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        mw::Field& f = dataset.field(i);
        if (f.name() != fieldName) continue;
        // A text field takes the format as its edit mask, a number field as its display format.
        if (f.dataType() == mw::FieldType::Integer || f.dataType() == mw::FieldType::Float ||
            f.dataType() == mw::FieldType::String)
            f.setDisplayFormat(format);
        // The search ends at the first field of that name, even when its type takes no format.
        return;
    }
}

} // namespace dx
