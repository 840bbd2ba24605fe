#pragma once
// Pieces of the inquiry screens' criteria panels: a caption followed by its fields in one row, and
// a date edit in the screens' date format.
#include <QString>

#include <initializer_list>

class QDateEdit;
class QWidget;

namespace dx::inquiry {

QWidget* Labelled(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> fields);
QDateEdit* DateEdit(const char* name);

} // namespace dx::inquiry
