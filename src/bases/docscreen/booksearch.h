#pragma once
// The book lookup of a document's line entry, as every document family searches: by the start of the
// barcode, or by a part of the name with its spaces left out.
#include <QString>

namespace dx::pattern {
struct FindRequest;
}

namespace dx::docbase {

// The book view of a warehouse class: the logistics warehouse's, else the office's.
QString BookViewOf(const QString& inGb);

// Sets the lookup's mode, parameters (GRP_CODE, PUB_CODE and BAR_CODE or BOOK_NAME, wildcards of the
// typed text escaped) and their count for the typed text, and returns the condition on the columns
// of alias (empty: unqualified). shortIsConversionCode: a barcode shorter than 13 characters is the
// start of the conversion code.
QString BookSearchCondition(pattern::FindRequest& f, const QString& alias, const QString& grpCode,
                            const QString& pubCode, const QString& text, bool barcode,
                            bool shortIsConversionCode = false);

} // namespace dx::docbase
