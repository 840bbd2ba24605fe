#pragma once
// The menu tree as the menu and rights screens read it: every entry walked down from the root
// '00000', with SORT_DATA (the path of level digit and two-character MENU_SORT from the root,
// joined by ">") and MENU_DATA (the entry names below the root joined by ">", at most 300
// characters), ordered by SORT_DATA.
#include <QHash>
#include <QString>

namespace dx::admin {

inline const QString menuRoot = QStringLiteral("00000");

// The SELECT of the whole tree of DX_MENU_MST, or of MOBILE_MENU_MST; executableOnly keeps the
// entries whose EXEC_USYN is 'Y'. No parameter.
QString MenuTreeSql(bool mobile, bool executableOnly);

// Whether dragging `dragged` onto `target` may be dropped: never the root, never onto itself or
// into its own subtree. parentOf maps each tag to its MENU_GRP.
bool MenuDropAllowed(const QHash<QString, QString>& parentOf, const QString& dragged, const QString& target);

} // namespace dx::admin
