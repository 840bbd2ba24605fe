#pragma once
#include <QString>

namespace dx::mw {

// A number formatted with a format mask of the kind the screens give their number fields
// ("#,##0", "#,##0.###", ",0.;-,0.", "[ ,0 ]", "검색수: #,##0건"):
//   up to three sections separated by ';' for positive, negative and zero values (an empty or
//   missing section falls back to the first; with one section negatives get a leading '-');
//   '0' a digit always shown, '#' a digit shown when significant, the first '.' the decimal point
//   (later ones are ignored), any ',' turns on thousands grouping; text in quotes and every other
//   character is copied. Halves round away from zero; the section follows the rounded value.
// An empty mask gives the plain number.
QString formatFloat(const QString& mask, double value);

} // namespace dx::mw
