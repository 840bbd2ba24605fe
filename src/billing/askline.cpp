/*
 * Asks for one line of text through the test responder when one is set, otherwise through a modal
 * QInputDialog, and both ways report OK or cancel alike.
 */
#include "billing/askline.h"

#include "billing/billingtexts.h"
#include "core/popups.h"

#include <QInputDialog>
#include <QLineEdit>

namespace dx::billing {

bool AskLine(QWidget* parent, const QString& caption, const QString& prompt, bool password, QString* text) {
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest request;
        request.routine = PopupRoutine::InputBoxEx;
        request.caption = caption;
        request.message = prompt;
        const PopupAnswer answer = responder(request);
        // text is written only after OK, so on cancel the caller's string keeps its old value; the
        // dialog path below does the same.
        if (answer.result != mrOk) return false;
        *text = answer.text;
        return true;
    }
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    box.setOkButtonText(QString::fromUtf16(texts::inputOk));
    box.setCancelButtonText(QString::fromUtf16(texts::inputCancel));
    if (box.exec() != QDialog::Accepted) return false;
    *text = box.textValue();
    return true;
}

} // namespace dx::billing
