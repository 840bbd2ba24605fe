#pragma once
// A query as a screen hands it to the connection: SQL lines with :NAME parameters and the
// values bound to them. Values are always bound; nothing typed by a user is spliced into the text.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dx::mw {

struct SqlRequest {
    QStringList lines;
    QList<QPair<QString, QVariant>> params;

    SqlRequest() = default;
    explicit SqlRequest(const QString& text) { lines << text; }

    SqlRequest& add(const QString& line) {
        lines << line;
        return *this;
    }
    // A name bound twice keeps the last value.
    SqlRequest& bind(const QString& name, const QVariant& value) {
        for (auto& p : params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                p.second = value;
                return *this;
            }
        params.append({name, value});
        return *this;
    }
    QString text() const { return lines.join(u'\n'); }
    bool hasParam(const QString& name) const {
        for (const auto& p : params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    QVariant param(const QString& name) const {
        for (const auto& p : params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
        return {};
    }
};

} // namespace dx::mw
