#pragma once
// Pieces of the inquiry screens' criteria panels: a caption followed by its fields in one row, a
// date edit in the screens' date format, a text edit, and the warehouse combo (the frame's
// criteria builder puts them together; screens without the frame use them alone).
#include <QString>

#include <initializer_list>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace dx::inquiry {

QWidget* Labelled(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> fields);
QDateEdit* DateEdit(const char* name);
QLineEdit* TextEdit(const char* name);
// The warehouse classes of the common codes (cmb_loc_gu), after "전체" (value "0") when withAll;
// the first item selected. A failure leaves the list empty and has been shown.
QComboBox* WarehouseCombo(bool withAll);
// The chosen class of a combo with "전체" for a statement: empty for "전체" (every class).
QString WarehouseValue(const QComboBox* combo);
// Selects the item whose value is code, when there is one.
void SelectValue(QComboBox* combo, const QString& code);

} // namespace dx::inquiry
