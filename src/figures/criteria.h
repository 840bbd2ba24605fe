#pragma once
// The criteria pieces the figure screens share: a caption with its fields, a date edit, and the
// warehouse list whose first item is "전체" (value "0").
#include <QWidget>

#include <initializer_list>

class QComboBox;
class QDateEdit;

namespace dx::figures {

QWidget* Labelled(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> fields);
QDateEdit* DateEdit(const char* name);
// "전체" first, then the warehouse codes; preset to the first code (the second item).
QComboBox* WarehouseCombo();

} // namespace dx::figures
