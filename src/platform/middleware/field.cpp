/*
 * Converts field values between QVariant, plain text and display text, and gives access to one
 * column at the dataset's current row. A Field stores no value: each getter fetches it through
 * value() and converts it by the field's type, and setValue hands the new one to the dataset. The
 * three free functions need no Field, so they work for a value of any row. A null or invalid
 * QVariant stands for NULL in all of them.
 */
#include "platform/middleware/field.h"

#include "platform/editmask.h"
#include "platform/middleware/dataset.h"
#include "platform/formatfloat.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/texts.h"

namespace dx::mw {

QString valueToString(FieldType type, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (type) {
    case FieldType::Float:
        // 15 significant digits keep binary noise out of the text: 0.1 + 0.2 reads "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Bytes:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString valueToDisplayText(FieldType type, const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
        if (!format.isEmpty()) return ::dx::FormatFloat(format, v.toDouble());
        break;
    case FieldType::Date:
        if (!format.isEmpty()) return v.toDate().toString(format);
        break;
    case FieldType::DateTime:
        if (!format.isEmpty()) return v.toDateTime().toString(format);
        break;
    // Bytes are left blank on display whatever the format, although valueToString would decode
    // them.
    case FieldType::Bytes:
        return {};
    case FieldType::String:
        // A text field's format is its edit mask.
        if (!format.isEmpty()) return ::dx::FormatMaskText(format, v.toString());
        break;
    default:
        break;
    }
    return valueToString(type, v);
}

QVariant convertToFieldType(FieldType type, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    const bool isText = v.typeId() == QMetaType::QString;
    // Empty text is NULL for String fields as well; text of blanks alone stays as it is there, but
    // is NULL for numbers and dates, which trim it first.
    if (isText && v.toString().isEmpty()) return {};
    bool ok = true;
    switch (type) {
    case FieldType::String:
        return v.toString();
    // Text must be a whole number to convert: " 12 " gives 12, "12.5" gives NULL.
    case FieldType::Integer: {
        const int i = isText ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
        return ok ? QVariant(i) : QVariant();
    }
    case FieldType::LargeInt: {
        const qint64 i = isText ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        return ok ? QVariant(i) : QVariant();
    }
    case FieldType::Float: {
        const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Date: {
        const QDate d = isText ? QDate::fromString(v.toString().trimmed(), Qt::ISODate) : v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        QDateTime dt = v.toDateTime();
        if (isText) {
            const QString s = v.toString().trimmed();
            // The spellings are tried in turn; a date alone comes last and means midnight. If all
            // fail, dt is invalid and the result NULL.
            dt = QDateTime::fromString(s, Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
        }
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Bytes:
        return isText ? v.toString().toUtf8() : v.toByteArray();
    }
    return v;
}

Field::Field(Dataset* dataset, int index, const FieldDef& def)
    : m_dataset(dataset), m_index(index), m_def(def) {
    m_def.name = m_def.name.toUpper();
}

void Field::setDisplayFormat(const QString& format) {
    // Only a real change is announced to the dataset.
    if (format == m_displayFormat) return;
    m_displayFormat = format;
    m_dataset->notifyFieldChanged(m_index);
}

void Field::setVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    m_dataset->notifyFieldChanged(m_index);
}

QVariant Field::value() const {
    // Without a current row the value is NULL, so the getters below return their empty results
    // instead of reading a row that is not there.
    if (m_dataset->isEmpty() || m_dataset->currentRow() < 0) return {};
    return m_dataset->valueAt(m_dataset->currentRow(), m_index);
}

bool Field::isNull() const {
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

void Field::setValue(const QVariant& value) {
    // Neither the dataset's state nor the value's type is checked here; the value goes on as
    // given.
    m_dataset->setCurrentValue(m_index, value);
}

QString Field::asString() const {
    return valueToString(m_def.type, value());
}

qint64 Field::asInteger() const {
    const QVariant v = value();
    if (isNull()) return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (m_def.type == FieldType::Float) return qint64(std::llround(v.toDouble()));
    // Text that is not a whole number gives 0, "12.5" included.
    if (m_def.type == FieldType::String) return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (isNull()) return 0;
    if (m_def.type == FieldType::String) return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (isNull()) return {};
    if (m_def.type == FieldType::Date) return QDateTime(v.toDate(), QTime(0, 0));
    if (m_def.type == FieldType::DateTime) return v.toDateTime();
    // Text is parsed here, so a String field holding "2024-03-05" gives that day at midnight.
    return convertToFieldType(FieldType::DateTime, v).toDateTime();
}

QString Field::displayText() const {
    return valueToDisplayText(m_def.type, value(), m_displayFormat);
}

} // namespace dx::mw
