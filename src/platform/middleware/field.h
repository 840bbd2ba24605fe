#pragma once
#include "platform/middleware/fieldtype.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dx::mw {

class Dataset;

// What a local dataset's field is made of (and what an opened query reports).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // declared length of a varchar/bpchar; 0 otherwise
};

// One column of a dataset, read and written at the dataset's current row. A Field belongs to its
// dataset and stays valid until the dataset closes.
class Field {
public:
    Field(Dataset* dataset, int index, const FieldDef& def);

    QString name() const { return m_def.name; } // upper case
    FieldType dataType() const { return m_def.type; }
    QMetaType::Type metaType() const { return metaTypeOf(m_def.type); }
    int size() const { return m_def.size; }
    int index() const { return m_index; }
    Dataset* dataset() const { return m_dataset; }

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    // Free for callers; the generic writes leave out fields whose tag is not 0.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    bool isNull() const;
    QVariant value() const;
    // Only in the edit and insert states; the value is converted to the field's type (the empty
    // text, and a text that is not a number for a number field, become NULL).
    void setValue(const QVariant& value);

    // NULL gives the empty text, 0, or an invalid date-time.
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;

    // The value as a grid shows it: numbers through the display format, dates as
    // "yyyy-MM-dd" (date-times "yyyy-MM-dd HH:mm:ss") unless a Qt date format is set.
    QString displayText() const;

private:
    Dataset* m_dataset;
    int m_index;
    FieldDef m_def;
    QString m_displayFormat;
    int m_tag = 0;
    bool m_visible = true;
};

// The text of a value of the given field type, as Field::asString gives it.
QString valueToString(FieldType type, const QVariant& value);
// As Field::displayText, for any value of that type.
QString valueToDisplayText(FieldType type, const QVariant& value, const QString& displayFormat);
// A value converted to the field type (null when it does not convert).
QVariant convertToFieldType(FieldType type, const QVariant& value);

} // namespace dx::mw
