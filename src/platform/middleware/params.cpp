/*
 * Keeps parameters in a list searched from the front by trimmed, upper-cased name. All three
 * methods must build the key alike, or a stored name would not be found.
 */
#include "platform/middleware/params.h"

namespace dx::mw {

void Params::add(const QString& name, const QVariant& value) {
    const QString key = name.trimmed().toUpper();
    for (auto& item : m_items) {
        if (item.first == key) {
            // Replacing in place keeps the item's position and the names unique.
            item.second = value;
            return;
        }
    }
    m_items.append({key, value});
}

bool Params::contains(const QString& name) const {
    const QString key = name.trimmed().toUpper();
    for (const auto& item : m_items)
        if (item.first == key) return true;
    return false;
}

QVariant Params::value(const QString& name) const {
    const QString key = name.trimmed().toUpper();
    for (const auto& item : m_items)
        if (item.first == key) return item.second;
    return {};
}

} // namespace dx::mw
