#pragma once
// Edit masks of text fields, in the notation the lookup layouts store ("999-99-99999;0;_"): the
// first section is the mask, the second "0" when the stored text leaves the mask's literals out,
// the third the blank character. Placeholders: 0 and 9 (digits), # (digit or sign), L and l
// (letters), A and a (letters or digits), C and c (any character); "\" makes the next character
// a literal; ">" and "<" switch to capitals and small letters, "<>" back to as typed.
#include <QString>

namespace dx {

// The stored text as the mask shows it: literals put in where the stored text leaves them out
// (or kept where it holds them), placeholders filled from the text in order. The output stops
// where the text runs out; an empty text or an empty mask gives the text unchanged.
QString FormatMaskText(const QString& mask, const QString& text);

} // namespace dx
