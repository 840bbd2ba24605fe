/*
 * Keeps a table in memory as one column of values per field, with a cursor and one row buffer for
 * pending changes. Editing or inserting fills m_buffer, which post() moves into the columns and
 * cancel() drops. Cursor moves post a pending row first, so only one row is pending at a time, and
 * m_state decides whether that row is read from the buffer or the columns. Between calls m_current
 * lies in 0 to m_rows - 1, or is -1 with no rows. Opening, closing, inserting and removing are
 * announced by a signal before and one after.
 */
#include "platform/middleware/dataset.h"

#include "platform/middleware/dxerror.h"
#include "platform/middleware/texts.h"

namespace dx::mw {

Dataset::Dataset(QObject* parent) : QObject(parent) {}

Dataset::~Dataset() = default;

void Dataset::requireOpen() const {
    if (!isOpen()) throw DxError(QString::fromUtf8(texts::kNotOpen));
}

void Dataset::setFieldDefs(const std::vector<FieldDef>& defs) {
    if (isOpen()) throw DxError(QString::fromUtf8(texts::kOpenDataset));
    m_defs = defs;
}

void Dataset::open() {
    if (isOpen()) return;
    openWith(m_defs, {});
}

// Turns the row-by-row cells into columns: cell r * n + c becomes row r of column c. With 2 fields
// and 5 cells, 5 / 2 gives 2 rows and the fifth cell is ignored; no fields gives 0 rows without
// dividing. The definitions are not kept in m_defs, so a later open() still uses those of
// setFieldDefs().
void Dataset::openWith(const std::vector<FieldDef>& defs, std::vector<QVariant>&& cells) {
    const size_t n = defs.size();
    const size_t rows = n == 0 ? 0 : cells.size() / n;
    std::vector<Column> columns;
    columns.reserve(n);
    for (const FieldDef& d : defs) {
        columns.emplace_back(d.type);
        columns.back().reserve(rows);
    }
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < n; ++c)
            columns[c].append(std::move(cells[r * n + c]));
    cells = {};
    openWithColumns(defs, std::move(columns));
}

void Dataset::openWithColumns(const std::vector<FieldDef>& defs, std::vector<Column>&& columns) {
    columns.resize(defs.size());
    // Closing before aboutToOpen() keeps the signal pairs apart: a follower gets closed() before
    // the next opening begins, not one pair inside the other.
    close();
    emit aboutToOpen();
    m_fields.clear();
    m_fields.reserve(defs.size());
    for (size_t i = 0; i < defs.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(this, int(i), defs[i]));
    m_columns = std::move(columns);
    // Every column as long as the shortest.
    size_t rows = m_columns.empty() ? 0 : m_columns.front().size();
    for (const Column& c : m_columns)
        rows = std::min(rows, c.size());
    // Columns of 5, 3 and 4 values give 3 rows: two values go from the end of the first, one from
    // the third.
    for (Column& c : m_columns)
        while (c.size() > rows)
            c.erase(c.size() - 1);
    m_rows = int(rows);
    m_state = DatasetState::Browse;
    m_current = m_rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rows == 0;
    emit opened();
    emit currentRowChanged(m_current);
}

void Dataset::close() {
    if (!isOpen()) return;
    // Followers can still read the rows during this signal. Afterwards the fields are destroyed,
    // so references from field() or fieldByName() must not be used beyond the close.
    emit aboutToClose();
    m_state = DatasetState::Inactive;
    m_buffer.clear();
    Column::release(std::move(m_columns));
    m_fields.clear();
    m_rows = 0;
    m_current = -1;
    m_bof = m_eof = true;
    emit closed();
}

Field& Dataset::field(int index) {
    requireOpen();
    if (index < 0 || index >= fieldCount())
        throw DxError(QString::fromUtf8(texts::kFieldNotFound).arg(QString::number(index)));
    return *m_fields[size_t(index)];
}

Field* Dataset::findField(const QString& name) {
    for (auto& f : m_fields)
        if (f->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Dataset::fieldByName(const QString& name) {
    requireOpen();
    if (Field* f = findField(name)) return *f;
    throw DxError(QString::fromUtf8(texts::kFieldNotFound).arg(name));
}

QStringList Dataset::fieldNames() const {
    QStringList out;
    for (const auto& f : m_fields)
        out << f->name();
    return out;
}

// --- cursor ---------------------------------------------------------------------------------

void Dataset::checkBrowse() {
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) post();
}

void Dataset::setCurrent(int row) {
    if (row == m_current) return;
    m_current = row;
    emit currentRowChanged(row);
}

void Dataset::first() {
    requireOpen();
    checkBrowse();
    setCurrent(m_rows > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_rows == 0;
}

void Dataset::last() {
    requireOpen();
    checkBrowse();
    setCurrent(m_rows - 1);
    m_eof = true;
    m_bof = m_rows == 0;
}

// The end flag is raised only by a step beyond the last row, and the cursor stays on that row.
// With 2 rows, first() gives row 0, next() row 1, and the second next() sets m_eof, so a walk
// until eof() visits both.
void Dataset::next() {
    requireOpen();
    checkBrowse();
    if (m_current < m_rows - 1) {
        setCurrent(m_current + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior() {
    requireOpen();
    checkBrowse();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int row) {
    requireOpen();
    if (row < 0 || row >= m_rows) return;
    checkBrowse();
    setCurrent(row);
    m_bof = m_eof = false;
}

bool Dataset::locate(const QStringList& names, const QVariantList& values, LocateOptions options) {
    requireOpen();
    if (names.size() != values.size()) throw DxError(QString::fromUtf8(texts::kLocateMismatch));
    std::vector<Field*> fields;
    for (const QString& n : names)
        fields.push_back(&fieldByName(n));
    // The search reads the columns directly, so a pending edit must be in them first; it is posted
    // even when nothing is found. Unknown names have already thrown by now, with the edit
    // untouched.
    checkBrowse();
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    // Wanted values converted once to each field's type.
    std::vector<QVariant> wanted;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldType t = fields[i]->dataType();
        wanted.push_back(t == FieldType::String ? QVariant(values[int(i)].toString())
                                                : convertToFieldType(t, values[int(i)]));
    }
    for (int row = 0; row < m_rows; ++row) {
        bool match = true;
        for (size_t i = 0; match && i < fields.size(); ++i) {
            const QVariant have = m_columns[size_t(fields[i]->index())].value(size_t(row));
            const bool haveNull = !have.isValid() || have.isNull();
            const QVariant& want = wanted[i];
            // In text fields null counts as empty text, so without PartialKey a null value finds
            // empty texts and nulls alike. Other types match null only with null, and PartialKey
            // has no effect on them.
            if (fields[i]->dataType() == FieldType::String) {
                const QString w = want.toString();
                const QString h = haveNull ? QString() : have.toString();
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else if (!want.isValid() || want.isNull()) {
                match = haveNull;
            } else {
                match = !haveNull && have == want;
            }
        }
        if (match) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

// --- local editing --------------------------------------------------------------------------

QVariant Dataset::valueAt(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= int(m_fields.size())) return {};
    if (row == m_current && (m_state == DatasetState::Edit || m_state == DatasetState::Insert))
        return m_buffer[size_t(column)];
    return m_columns[size_t(column)].value(size_t(row));
}

bool Dataset::addColumnTotal(int column, long double& sum, qint64& values) const {
    if (column < 0 || column >= int(m_fields.size()) || m_state == DatasetState::Edit ||
        m_state == DatasetState::Insert)
        return false;
    return m_columns[size_t(column)].addTotal(sum, values);
}

void Dataset::setCurrentValue(int column, const QVariant& value) {
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DxError(QString::fromUtf8(texts::kNotEditing));
    m_buffer[size_t(column)] = convertToFieldType(m_fields[size_t(column)]->dataType(), value);
    emit rowChanged(m_current);
}

void Dataset::notifyFieldChanged(int column) {
    emit fieldChanged(column);
}

void Dataset::edit() {
    requireOpen();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) return;
    if (m_rows == 0) {
        append();
        return;
    }
    m_buffer.clear();
    m_buffer.reserve(m_columns.size());
    for (const Column& c : m_columns)
        m_buffer.push_back(c.value(size_t(m_current)));
    m_state = DatasetState::Edit;
}

void Dataset::insertAt(int row) {
    const size_t n = m_fields.size();
    emit rowsAboutToBeInserted(row, row);
    // The new row takes its place in the columns at once, as nulls, so that they stay m_rows long
    // while its values wait in the buffer.
    for (Column& c : m_columns)
        c.insertNulls(size_t(row), 1);
    ++m_rows;
    m_insertedFrom = m_current;
    m_buffer.assign(n, QVariant());
    m_current = row;
    m_state = DatasetState::Insert;
    m_bof = m_eof = false;
    emit rowsInserted(row, row);
    emit currentRowChanged(row);
}

void Dataset::insert() {
    requireOpen();
    checkBrowse();
    insertAt(m_current < 0 ? 0 : m_current);
}

void Dataset::append() {
    requireOpen();
    checkBrowse();
    insertAt(m_rows);
}

void Dataset::post() {
    requireOpen();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    // The hook runs while the state is still Edit or Insert, so it can change values with
    // setCurrentValue(). It must not move the cursor, as that would call post() again from inside.
    if (m_beforePost) m_beforePost(*this);
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c].set(size_t(m_current), std::move(m_buffer[c]));
    m_buffer.clear();
    m_state = DatasetState::Browse;
    emit rowChanged(m_current);
}

void Dataset::cancel() {
    requireOpen();
    if (m_state == DatasetState::Edit) {
        m_buffer.clear();
        m_state = DatasetState::Browse;
        emit rowChanged(m_current);
    } else if (m_state == DatasetState::Insert) {
        const int row = m_current;
        m_buffer.clear();
        // The state must leave Insert before the signal: a slot calling valueAt() would otherwise
        // index the buffer just cleared.
        m_state = DatasetState::Browse;
        emit rowsAboutToBeRemoved(row, row);
        for (Column& c : m_columns)
            c.erase(size_t(row));
        --m_rows;
        // Back to the row that was current before the insert (it moved down when the new row
        // went in before it).
        int back = m_insertedFrom;
        // Inserting at row 2 with row 2 current stores 2; once the new row is erased, the old one
        // is at 2 again. Appending to 5 rows from row 2 also returns to 2. If the table was empty,
        // back is -1 and stays so.
        if (back > row) --back;
        if (back < 0 || back >= m_rows) back = m_rows > 0 ? qMin(row, m_rows - 1) : -1;
        m_current = back;
        m_bof = m_rows == 0;
        m_eof = m_rows == 0;
        emit rowsRemoved(row, row);
        emit currentRowChanged(m_current);
    }
}

void Dataset::deleteRecord() {
    requireOpen();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit) {
        m_buffer.clear();
        m_state = DatasetState::Browse;
    }
    if (m_rows == 0) throw DxError(QString::fromUtf8(texts::kEmptyDataset));
    const int row = m_current;
    emit rowsAboutToBeRemoved(row, row);
    for (Column& c : m_columns)
        c.erase(size_t(row));
    --m_rows;
    // The row below moves up into the deleted one's place. Of 3 rows, deleting row 0 leaves row 0
    // current and m_eof false; deleting row 2 gives qMin(2, 1) = 1 and sets m_eof, since no row
    // followed.
    m_current = m_rows == 0 ? -1 : qMin(row, m_rows - 1);
    m_eof = m_rows == 0 || row >= m_rows;
    m_bof = m_rows == 0;
    emit rowsRemoved(row, row);
    // Sent even when the number is the same, because another row may now stand there.
    emit currentRowChanged(m_current);
}

} // namespace dx::mw
