#pragma once
// The rows behind the main window's tree menu and favourites (DX_MENU_MST with the rights rows of
// DX_ROLE_USER, whose EMP_NO is an authority group on rights rows and a user ID on favourites).
#include "platform/middleware/connection.h"

#include <QString>
#include <vector>

namespace dx {

struct MenuRow {
    QString menuTag, menuName, menuLevl, menuGrp, menuClass, execUsyn, menuSort, mdifUsyn;
};

// The menu tag that a user whose LEVEL1 is "0" never sees.
inline const QString kLevel1HiddenMenuTag = QStringLiteral("30078");

// The entries authGroup may open (those whose name contains searchText, when it is not empty)
// with every ancestor group up to, not including, the root; ordered by level, then sort order.
std::vector<MenuRow> ReadMenuRows(mw::Connection& db, const QString& authGroup, const QString& searchText,
                                  const QString& level1);

// The user's favourite entries.
std::vector<MenuRow> ReadFavorites(mw::Connection& db, const QString& userId);

// Marks menuTag as a favourite of userId: the user's row gets RESP_HOT 'Y', or, when the user has
// none, a copy of the authority group's rights row is made for the user (nothing when the group
// has no row for the tag either).
void AddFavorite(mw::Connection& db, const QString& userId, const QString& authGroup, const QString& menuTag);

// RESP_HOT 'N' on the user's row for menuTag.
void RemoveFavorite(mw::Connection& db, const QString& userId, const QString& menuTag);

} // namespace dx
