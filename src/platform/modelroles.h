#pragma once
#include <Qt>

namespace dx {
// Roles that every table model of the program answers, so grids, exporters and reports can ask
// for a column by its field name and for raw values rather than display text.
enum ModelRole {
    FieldNameRole = Qt::UserRole + 1, // headerData(section, Horizontal): the field's name (upper case)
    RawValueRole,                     // data(): the typed value (QVariant of the field's type; null when NULL)
    FieldTypeRole,                    // headerData(section, Horizontal): QMetaType::Type id of the field
    DisplayFormatRole,                // headerData(section, Horizontal): the field's display format text
};
} // namespace dx
