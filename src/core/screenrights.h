#pragma once
// Screen rights by component tag. Every widget or action of a screen may carry an integer "tag"
// property; its last digit names the right it needs:
//   1 insert, 2 edit, 3 delete, 4 print, 5 all  - without the right the tag becomes 99 and the
//                                                 component stays disabled;
//   9 branch selection                          - disabled without the right;
//   7                                           - its tool tip becomes the screen's menu tag.
#include "platform/middleware/connection.h"

#include <QString>

class QObject;
class QWidget;

namespace dx {

// The tag of a component that lacks its right.
inline constexpr int kMissingRightTag = 99;

int ComponentTag(const QObject* component);
void SetComponentTag(QObject* component, int tag);

// The rights of one authority group on one screen. Only a single rights row grants anything.
struct ScreenRights {
    bool append = false, edit = false, del = false, print = false, all = false, branch = false;
    QString menuTag;
};

// The rights row of authGroup for the screen named formName (its class without the leading "T").
// No row, or several (the class sits under two menu entries), grants nothing.
ScreenRights ReadScreenRights(mw::Connection& db, const QString& formName, const QString& authGroup);

// Applies the tag table to one component: a widget or an action with a tag above 0; anything
// else is left alone.
void EnableComponenet(QObject* Component, bool ApBool, bool EdBool, bool DtBool, bool PtBool, bool AlBool,
                      bool IvBool, const QString& MTag);

// EnableComponenet for every widget and action that form owns, at any depth.
void ApplyScreenRights(QWidget* form, const ScreenRights& rights);

} // namespace dx
