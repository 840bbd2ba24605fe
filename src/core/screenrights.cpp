/*
 * Reads a user's rights row for a screen and applies it to the widgets and actions of the form.
 * ReadScreenRights turns the row into flags, ApplyScreenRights passes them with each descendant of
 * the form to EnableComponenet, and the last digit of the component's tag picks the flag that
 * counts. Rights are only ever taken away here: a granted right leaves the component as the screen
 * set it.
 */
#include "core/screenrights.h"

#include "platform/middleware/query.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace dx {
namespace {

const char* const kTagProperty = "tag";

// Keeps a component that lacks its right disabled, whatever the screen's own logic enables later.
class RightLock : public QObject {
public:
    explicit RightLock(QObject* parent) : QObject(parent) {}

    static void lock(QObject* component) {
        if (component->findChild<RightLock*>(QString(), Qt::FindDirectChildrenOnly)) return;
        // As a child of the component the guard is deleted with it, and as the context object of
        // the connection below it ends that too.
        auto* guard = new RightLock(component);
        if (auto* w = qobject_cast<QWidget*>(component)) {
            w->setEnabled(false);
            w->installEventFilter(guard);
        } else if (auto* a = qobject_cast<QAction*>(component)) {
            a->setEnabled(false);
            // Disabling again emits the signal a second time with on false, which ends the
            // recursion. Unlike the widget filter, this does not look at the tag.
            QObject::connect(a, &QAction::enabledChanged, guard, [a](bool on) {
                if (on) a->setEnabled(false);
            });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            auto* w = static_cast<QWidget*>(watched);
            // The event arrives after the state has changed, so isEnabled gives the new state. The
            // nested event from setEnabled(false) finds the widget disabled and stops. A widget
            // whose tag is no longer kMissingRightTag is left enabled.
            if (w->isEnabled() && ComponentTag(w) == kMissingRightTag) w->setEnabled(false);
        }
        return false;
    }
};

void setEnabled(QObject* component, bool on) {
    if (auto* w = qobject_cast<QWidget*>(component))
        w->setEnabled(on);
    else if (auto* a = qobject_cast<QAction*>(component))
        a->setEnabled(on);
}

void setHint(QObject* component, const QString& hint) {
    if (auto* w = qobject_cast<QWidget*>(component))
        w->setToolTip(hint);
    else if (auto* a = qobject_cast<QAction*>(component))
        a->setToolTip(hint);
}

} // namespace

int ComponentTag(const QObject* component) {
    // An unset or non-numeric property also reads as 0, which EnableComponenet ignores.
    return component ? component->property(kTagProperty).toInt() : 0;
}

void SetComponentTag(QObject* component, int tag) {
    component->setProperty(kTagProperty, tag);
}

ScreenRights ReadScreenRights(mw::Connection& db, const QString& formName, const QString& authGroup) {
    mw::Query q(&db);
    q.setSql(QStringLiteral(
        "SELECT r.menu_tag, r.resp_append, r.resp_edit, r.resp_delete, r.resp_print, r.resp_all, r.resp_bnch"
        "  FROM dx_role_user r JOIN dx_menu_mst m ON m.menu_tag = r.menu_tag"
        " WHERE m.menu_class = :MENU_CLASS AND r.emp_no = :EMP_NO"));
    q.addParam(QStringLiteral("MENU_CLASS"), formName);
    q.addParam(QStringLiteral("EMP_NO"), authGroup);
    q.open();
    ScreenRights r;
    // The default result denies everything and has an empty menu tag. With several rows nothing
    // tells which one applies, so they count like none.
    if (q.recordCount() != 1) return r;
    q.first();
    auto yes = [&q](const char* name) {
        // Only a capital "Y" grants; any other text denies.
        return q.fieldByName(QString::fromLatin1(name)).asString() == QLatin1String("Y");
    };
    r.append = yes("RESP_APPEND");
    r.edit = yes("RESP_EDIT");
    r.del = yes("RESP_DELETE");
    r.print = yes("RESP_PRINT");
    r.all = yes("RESP_ALL");
    r.branch = yes("RESP_BNCH");
    r.menuTag = q.fieldByName(QStringLiteral("MENU_TAG")).asString();
    return r;
}

void EnableComponenet(QObject* Component, bool ApBool, bool EdBool, bool DtBool, bool PtBool, bool AlBool,
                      bool IvBool, const QString& MTag) {
    if (!Component || !(qobject_cast<QWidget*>(Component) || qobject_cast<QAction*>(Component))) return;
    const int tag = ComponentTag(Component);
    if (tag <= 0) return;
    bool granted = true;
    // Tag 21 needs the insert right and tag 13 the delete right. The mark 99 itself ends in 9, so
    // a second pass treats a marked component as a branch selector, which can disable it but never
    // enable it.
    switch (tag % 10) {
    case 1:
        granted = ApBool;
        break;
    case 2:
        granted = EdBool;
        break;
    case 3:
        granted = DtBool;
        break;
    case 4:
        granted = PtBool;
        break;
    case 5:
        granted = AlBool;
        break;
    case 9:
        // Disabled once only: the tag stays and no lock is set, so the screen can enable it again
        // later.
        if (!IvBool) setEnabled(Component, false);
        return;
    case 7:
        setHint(Component, MTag);
        return;
    default:
        return;
    }
    if (granted) return;
    // This overwrites the original digit, so applying wider rights later does not bring the
    // component back.
    SetComponentTag(Component, kMissingRightTag);
    RightLock::lock(Component);
}

void ApplyScreenRights(QWidget* form, const ScreenRights& r) {
    if (!form) return;
    // findChildren does not include the form itself, so a tag on the form has no effect. The list
    // is a snapshot; objects added during the loop are not visited.
    for (QObject* o : form->findChildren<QObject*>())
        EnableComponenet(o, r.append, r.edit, r.del, r.print, r.all, r.branch, r.menuTag);
}

} // namespace dx
