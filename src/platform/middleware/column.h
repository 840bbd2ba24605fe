#pragma once
// One field's values in a dataset, stored by their type: texts as QString, numbers and dates as
// plain machine words, NULL as one bit a row. A value of another type than the column's (a
// client-side dataset may be given any) turns the column into one of QVariant, so every value
// reads back as it was stored.
//
// Texts read from a result (appendUtf8) are decoded one after another into blocks of a few
// thousand characters, and each row's QString shares the block it lies in instead of having an
// allocation of its own. They behave as any other QString: a copy handed out shares the block
// too, and changing one copies it first.
#include "platform/middleware/fieldtype.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <vector>

namespace dx::mw {

class Column {
public:
    explicit Column(FieldType type = FieldType::String);

    size_t size() const { return m_null.size(); }
    void reserve(size_t rows);
    void clear();

    bool isNull(size_t row) const { return m_null[row]; }
    QVariant value(size_t row) const;
    // Adds the non-NULL values of a column of numbers (whole or floating) to sum, each as a double,
    // and counts them; false for a column of another kind.
    bool addTotal(long double& sum, qint64& values) const;
    void set(size_t row, QVariant&& value);
    // Rows of NULL before row.
    void insertNulls(size_t row, size_t count);
    void erase(size_t row);

    void append(QVariant&& value);
    void appendNull();
    // Typed appends for readers that know the column's type; another type goes through append().
    void appendString(QString&& value);
    void appendInt(int value);
    void appendLargeInt(qint64 value);
    void appendFloat(double value);
    void appendBool(bool value);
    void appendDate(QDate value);
    // A text in UTF-8 (a result's text value), decoded into the column's current block.
    void appendUtf8(const char* text, qsizetype length);

    // Destroys the columns. Many plain values (texts, numbers, dates) are given back on a helper
    // thread, so that a list searched again does not wait for the memory of its old rows; values
    // of any other kind, and a few values, are destroyed here.
    static void release(std::vector<Column>&& columns);

private:
    // The block texts are decoded into. Only the column that made a block writes into it, so a
    // copy of a column starts a block of its own.
    struct TextBlock {
        QString block; // its size is its capacity; the texts end with a 0 each, as QString's do
        qsizetype used = 0;
        TextBlock() = default;
        TextBlock(const TextBlock&) {}
        TextBlock(TextBlock&& other) noexcept : block(std::move(other.block)), used(other.used) { other.used = 0; }
        TextBlock& operator=(const TextBlock&) {
            block = QString();
            used = 0;
            return *this;
        }
        TextBlock& operator=(TextBlock&& other) noexcept {
            block = std::move(other.block);
            used = other.used;
            other.used = 0;
            return *this;
        }
    };

    enum class Kind : unsigned char { Variants, Strings, Ints, LargeInts, Floats, Bools, Dates };
    bool fits(const QVariant& value) const;
    void store(size_t row, QVariant&& value); // value fits the kind, or the kind is Variants
    void toVariants();

    Kind m_kind;
    std::vector<bool> m_null;
    std::vector<QString> m_strings;   // Strings
    std::vector<qint32> m_ints;       // Ints, Bools
    std::vector<qint64> m_words;      // LargeInts, Floats (their bits), Dates (Julian day)
    std::vector<QVariant> m_variants; // Variants
    TextBlock m_text;                 // Strings read by appendUtf8
};

} // namespace dx::mw
