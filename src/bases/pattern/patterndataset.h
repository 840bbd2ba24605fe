#pragma once
// What the list screens and edit dialogs need of an in-memory dataset (their qr_main01): open a
// request, walk and locate rows, edit one row locally and post it. The middleware's query type
// answers all of it; a thin adapter makes one of these from it.
#include "platform/middleware/sqlrequest.h"

#include <QVariant>
#include <functional>

class QAbstractItemModel;

namespace dx::pattern {

class PatternDataset {
public:
    enum class State { Inactive, Browse, Insert, Edit };

    virtual ~PatternDataset() = default;

    // The rows as the grid shows them; answers dx::FieldNameRole on its horizontal header.
    virtual QAbstractItemModel* model() = 0;

    // Closes, runs the request and opens on its rows, the first one current. Failures throw an
    // exception whose what() is the database's message (UTF-8).
    virtual void open(const mw::SqlRequest& request) = 0;
    virtual void close() = 0;
    virtual State state() const = 0;
    bool isOpen() const { return state() != State::Inactive; }

    virtual int recordCount() const = 0;
    virtual int currentRow() const = 0; // -1 when there is none
    virtual void setCurrentRow(int row) = 0;

    // Fields of the current row, matched without regard to case; null for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
    virtual void setValue(const QString& field, const QVariant& value) = 0;
    // The declared length of a text field (varchar(n) gives n); 0 when unknown or not text.
    virtual int fieldSize(const QString& field) const {
        Q_UNUSED(field);
        return 0;
    }
    // The generic writes leave out fields whose tag is not 0.
    virtual int fieldTag(const QString& field) const = 0;
    virtual void setFieldTag(const QString& field, int tag) = 0;

    // Makes the first row whose field equals value (letter case ignored) current; false when none.
    virtual bool locate(const QString& field, const QString& value) = 0;

    // Local changes only; nothing reaches the database.
    virtual void deleteRecord() = 0;
    virtual void append() = 0;
    virtual void edit() = 0;
    virtual void post() = 0; // runs the before-post hook first
    virtual void setBeforePost(std::function<void()> hook) = 0;
};

} // namespace dx::pattern
