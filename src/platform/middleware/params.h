#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace dx::mw {

// Named parameter values of one request. Names are matched without regard to case; adding a name
// twice keeps the last value.
class Params {
public:
    void clear() { m_items.clear(); }
    void add(const QString& name, const QVariant& value);
    bool contains(const QString& name) const;
    // The value of name; a null QVariant when it was never added.
    QVariant value(const QString& name) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    qsizetype size() const { return m_items.size(); }

private:
    QList<QPair<QString, QVariant>> m_items; // names upper-cased
};

} // namespace dx::mw
