#pragma once
// The criteria pieces the figure screens share: the frame's captioned row and date edit, and the
// warehouse list whose first item is "전체" (value "0").
#include "bases/inquiryframe/criteriafields.h"

#include <QWidget>

#include <initializer_list>

class QComboBox;
class QDateEdit;

namespace dx::figures {

using inquiry::DateEdit;
using inquiry::Labelled;
// "전체" first, then the warehouse codes; preset to the first code (the second item).
QComboBox* WarehouseCombo();

} // namespace dx::figures
