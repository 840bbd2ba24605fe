/*
 * Builds a fixed-size message window and shows it modally. The constructor creates the read-only
 * text and the confirm button; prg_run then loads msg_strS, centres the window and blocks in exec
 * until it is closed. If a popup responder is installed, the request goes to it and no window
 * appears.
 */
#include "dialogs/messagedialog.h"

#include "core/popups.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace dx {

namespace {
namespace messageText {
const QString confirm = QStringLiteral("확  인");
} // namespace messageText
} // namespace

TERRMSGF::TERRMSGF(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TERRMSGF"));
    setFixedSize(425, 352);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    cx_msg = new QPlainTextEdit(this);
    cx_msg->setObjectName(QStringLiteral("cx_msg"));
    cx_msg->setReadOnly(true);
    QFont font(QStringLiteral("맑은 고딕"));
    // A pixel size keeps the text in proportion to the window, whose size is also fixed in pixels.
    font.setPixelSize(19);
    font.setBold(true);
    cx_msg->setFont(font);
    // Colour value 11206655 is $AAFFFF: a pale yellow.
    cx_msg->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFAA; color: black; }"));
    layout->addWidget(cx_msg, 1);

    btn_conf = new QPushButton(messageText::confirm, this);
    btn_conf->setObjectName(QStringLiteral("btn_conf"));
    btn_conf->setMinimumHeight(40);
    QFont bold = btn_conf->font();
    bold.setBold(true);
    btn_conf->setFont(bold);
    btn_conf->setStyleSheet(QStringLiteral("QPushButton { background: #C0C0C0; }"));
    btn_conf->setDefault(true);
    layout->addWidget(btn_conf);
    connect(btn_conf, &QPushButton::clicked, this, &QDialog::accept);
}

void TERRMSGF::prg_run() {
    // The responder receives the message unchanged, before any splitting into lines.
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest request;
        request.routine = PopupRoutine::ConfirmMessage;
        request.message = msg_strS;
        responder(request);
        return;
    }
    cx_msg->clear();
    // CR LF comes first among the alternatives, so the pair counts as one break and not as two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Empty parts are kept, so blank lines inside the message survive. "a\n\n" splits into "a" and
    // two empty parts; one is removed below, leaving one blank line.
    QStringList lines = msg_strS.split(lineBreak);
    // A closing line break ends the last line; it does not open an empty one.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    cx_msg->setPlainText(lines.join(QLatin1Char('\n')));
    CenterPopup(this, PopupMainForm());
    btn_conf->setFocus();
    exec();
}

} // namespace dx
