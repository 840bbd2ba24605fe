/*
 * Shows a frameless row of four buttons, three that choose and one that cancels, and hands the
 * answer back through prg_run. The choosing buttons go through choose, which stores a key and
 * closes with mrOk, while reject closes with mrCancel. If a popup responder is installed, it
 * supplies the answer instead and no window opens.
 */
#include "dialogs/gridchoicedialog.h"

#include "core/popups.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace dx {

namespace {
namespace choiceText {
const QString up = QStringLiteral("상단 엑셀변경");
const QString down = QStringLiteral("하단 엑셀변경");
const QString upDown = QStringLiteral("상하단 엑셀변경");
const QString cancel = QStringLiteral("취소");
} // namespace choiceText
} // namespace

TEXCELF::TEXCELF(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TEXCELF"));
    setFixedSize(539, 70);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    const auto makeButton = [this, layout](const QString& name, const QString& caption, int tag) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setProperty("tag", tag);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        layout->addWidget(button);
        return button;
    };
    btn_up = makeButton(QStringLiteral("btn_up"), choiceText::up, 1);
    btn_down = makeButton(QStringLiteral("btn_down"), choiceText::down, 2);
    btn_updown = makeButton(QStringLiteral("btn_updown"), choiceText::upDown, 3);
    btn_cancel = makeButton(QStringLiteral("btn_cancel"), choiceText::cancel, 4);
    connect(btn_up, &QPushButton::clicked, this, [this] { choose(QStringLiteral("1")); });
    connect(btn_down, &QPushButton::clicked, this, [this] { choose(QStringLiteral("2")); });
    connect(btn_updown, &QPushButton::clicked, this, [this] { choose(QStringLiteral("3")); });
    connect(btn_cancel, &QPushButton::clicked, this, &TEXCELF::reject);
}

void TEXCELF::choose(const QString& key) {
    choice_ = key;
    // exec returns this value, which is how prg_run tells a choice from a cancel.
    done(mrOk);
}

// Escape arrives here as well as the cancel button, so both make exec return mrCancel.
void TEXCELF::reject() {
    done(mrCancel);
}

// shareKey is written only on mrOk, so the caller's value survives a cancel on either path.
int TEXCELF::prg_run(QString& shareKey) {
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest request;
        request.routine = PopupRoutine::ExcelOptions;
        const PopupAnswer answer = responder(request);
        if (answer.result == mrOk) shareKey = answer.text;
        return answer.result;
    }
    // Drops the key of an earlier run, as the same object can be run again.
    choice_.clear();
    CenterPopup(this, parentWidget() ? parentWidget()->window() : nullptr);
    const int result = exec();
    if (result == mrOk) shareKey = choice_;
    return result;
}

} // namespace dx
