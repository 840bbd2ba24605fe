#pragma once
// Form-wide keys: the form sees every key pressed in any of its controls before the control does
// (and before a control that would swallow it), as long as the control sits in the form's own
// window. A modal dialog the form owns is a window of its own and keeps its keys.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace dx::pattern {

class KeyPreview : public QObject {
public:
    // handler returns true when it acted on the key; the control then never sees it.
    KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    std::function<bool(QKeyEvent*)> m_handler;
};

} // namespace dx::pattern
