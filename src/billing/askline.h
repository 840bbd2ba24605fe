#pragma once
// A one-line question whose cancel is told apart from any typed text (a typed "X" included).
// With a test responder set (core/popups.h) the responder answers, as for InputBoxEx.
#include <QString>

class QWidget;

namespace dx::billing {

// True on OK with the text typed; false when the box was cancelled or closed.
bool AskLine(QWidget* parent, const QString& caption, const QString& prompt, bool password, QString* text);

} // namespace dx::billing
