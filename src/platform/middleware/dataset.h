#pragma once
#include "platform/middleware/column.h"
#include "platform/middleware/field.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace dx::mw {

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// Rows in memory with typed fields and a cursor. Local edits (edit/insert/post/delete) change only
// these rows and never reach the database. A dataset on its own is a client-side table: give it
// field definitions, open() it, then append rows.
//
// Cursor: first()/next()/prior()/last() move it and set bof()/eof() as in the usual walk
//   ds.first(); while (!ds.eof()) { ...; ds.next(); }
// recNo() is 1-based (0 when empty); moveTo() and currentRow() count rows from 0.
class Dataset : public QObject {
    Q_OBJECT
public:
    using BeforePost = std::function<void(Dataset&)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // Structure of a client-side dataset (only while closed).
    void setFieldDefs(const std::vector<FieldDef>& defs);
    const std::vector<FieldDef>& fieldDefs() const { return m_defs; }
    // Opens a client-side dataset with its field definitions and no rows.
    virtual void open();
    // Opens with the given fields and cells (rows × fields values, row by row).
    void openWith(const std::vector<FieldDef>& defs, std::vector<QVariant>&& cells);
    // Opens with the given fields and their columns of values (one column a field, all as long).
    void openWithColumns(const std::vector<FieldDef>& defs, std::vector<Column>&& columns);
    // Pending edits are cancelled.
    void close();
    bool isOpen() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index);
    // Case-insensitive; DxError when there is no such field.
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    int recordCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    int recNo() const { return m_current + 1; }
    int currentRow() const { return m_current; }
    // Moving the cursor posts a pending edit first (the before-post hook may refuse it).
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    // Searches from the first row for the row whose fields equal the values; moves there and
    // returns true when found, leaves the cursor where it was otherwise. PartialKey matches texts
    // that begin with the value; CaseInsensitive ignores letter case in texts.
    bool locate(const QStringList& fieldNames, const QVariantList& values, LocateOptions options = {});

    // Edit the current row (on an empty dataset: append one).
    void edit();
    // A new row before the current one / after the last one, in the insert state.
    void insert();
    void append();
    // Runs the before-post hook (an exception from it aborts the post and keeps the state), then
    // keeps the edited values.
    void post();
    void cancel();
    // Removes the current row (locally).
    void deleteRecord();
    void setBeforePost(BeforePost hook) { m_beforePost = std::move(hook); }

    // The value at (row, column), with the pending edit of the current row.
    QVariant valueAt(int row, int column) const;
    // The column's numbers added up as Column::addTotal does; false while a row is being edited or
    // inserted (its pending values are not in the column yet) or for a column of another kind.
    bool addColumnTotal(int column, long double& sum, qint64& values) const;
    void setCurrentValue(int column, const QVariant& value);
    // Tells followers that a field's display properties changed.
    void notifyFieldChanged(int column);

signals:
    void aboutToOpen();
    void opened();
    void aboutToClose();
    void closed();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void fieldChanged(int column);

protected:
    void requireOpen() const;

private:
    void setCurrent(int row);
    void checkBrowse();
    void insertAt(int row);

    std::vector<FieldDef> m_defs;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<Column> m_columns; // one a field
    int m_rows = 0;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    DatasetState m_state = DatasetState::Inactive;
    std::vector<QVariant> m_buffer; // values of the row being edited or inserted
    int m_insertedFrom = -1;        // the current row before an insert, to return to on cancel
    BeforePost m_beforePost;
};

} // namespace dx::mw
