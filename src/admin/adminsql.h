#pragma once
// The queries and checks of the administration screens, callable without a window: menu
// children and new tags, groups and users, lookup columns and common codes, the development
// schedule, and the manual upload's refusals.
#include "platform/middleware/sqlrequest.h"

#include <QString>

namespace dx::admin {

using mw::SqlRequest;

// ---- menus ----
// The children of one entry ordered by MENU_SORT; the handheld menu with its three code names.
SqlRequest MenuChildrenSql(bool mobile, const QString& parentTag);
SqlRequest MenuRowSql(bool mobile, const QString& menuTag);
// The next free tag of a level, allocated by the server under a lock held to the end of the
// transaction (empty outside levels 1-9 or when the level's serials are used up).
SqlRequest NewMenuTagSql(bool mobile, const QString& level);
SqlRequest MenuHasChildrenSql(const QString& menuTag);
// The entry's level after a child is added under a parent of parentLevel ("0" gives "1").
QString ChildLevel(const QString& parentLevel);

// ---- authority groups of the rights screens ----
// The AUTH_GUB codes; those not in use only for the administrator.
SqlRequest AuthGroupsSql(bool administrator);

// ---- business groups and users ----
SqlRequest GroupListSql();
SqlRequest GroupRowSql(const QString& grpCode);
SqlRequest NewGroupCodeSql();
// status: "0" all, "1" working, "2" retired. Without administrator the administrator's own row
// (adminUserId) is left out. No password is ever read: the list and the dialog never show one.
SqlRequest UserListSql(const QString& pubCode, const QString& userName, const QString& status,
                       const QString& adminUserId, bool administrator);
SqlRequest UserRowSql(const QString& userId);
SqlRequest UserExistsSql(const QString& userId);
// The lookup type of the authority groups a user of loginAuthGub may hand out.
QString AuthTypeFor(const QString& loginAuthGub);

// ---- lookup columns ----
SqlRequest ColumnListSql(const QString& fcId); // empty or "전체": every layout
SqlRequest ColumnRowSql(const QString& fcId, const QString& fcCode);
SqlRequest LayoutIdsSql();
// The next FC_CODE of a layout: highest plus one, two digits ("01" for the first).
SqlRequest NextColumnCodeSql(const QString& fcId);

// ---- common codes ----
SqlRequest TypeListSql(const QString& name, const QString& code);
SqlRequest CodeListSql(const QString& typeCode);
SqlRequest TypeRowSql(const QString& typeCode);
SqlRequest CodeRowSql(const QString& typeCode, const QString& lookupCode);
SqlRequest TypeExistsSql(const QString& typeCode);
SqlRequest CodeExistsSql(const QString& typeCode, const QString& lookupCode);
SqlRequest TypeNameSql(const QString& typeCode);

// ---- schedule ----
SqlRequest ScheduleListSql(const QString& fromTag, const QString& name);
SqlRequest ScheduleRowSql(const QString& menuTag);
SqlRequest FirstLevelMenusSql();
SqlRequest OrderScanSql(const QString& ordNo, const QString& ordGubun);

// The name a manual is stored under: the file-name part of the local path.
QString ManualFileName(const QString& localPath);
// Why a local file may not go into the file store as a manual; empty when it may. Only document
// files are taken (never a program or script), and the stored name must be a bare file name that
// fits the schedule row's 30 characters.
QString ManualUploadRefusal(const QString& localPath);

} // namespace dx::admin
