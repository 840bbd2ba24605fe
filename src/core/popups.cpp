/*
 * Draws and runs the program's message, input and platform boxes, and a working pop-up that does
 * not block its caller. ShowMsgBox(), MessageDlgDefault() and InputBoxEx() first offer the request
 * to an installed responder and open a window only when there is none. Each box runs its own event
 * loop and returns a result, which the AskYes functions reduce to a bool. ShowWorking() reuses one
 * kept widget and starts an application-wide input filter, which ends with HideWorking() or when
 * the starting event loop goes idle. FMsg and FWorking hold the form in use, or null.
 */
#include "core/popups.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace dx {

namespace {
// Texts users read on these pop-ups.
namespace popupText {
// The ampersand makes the letter after it an Alt shortcut: Alt+O here, Alt+Y and Alt+N below.
const QString ok = QStringLiteral("&OK");
const QString yes = QStringLiteral("&YES");
const QString no = QStringLiteral("&NO");
const QString bannerInformation = QStringLiteral("O.K");
const QString bannerError = QStringLiteral("ERROR!");
const QString bannerQuestion = QStringLiteral("Confirm");
const QString inputOk = QStringLiteral("확 인");
const QString inputCancel = QStringLiteral("취 소");
// InputBoxEx() returns this in place of the input when it is cancelled; an accepted empty field
// still returns the empty text.
const QString inputCancelled = QStringLiteral("X");
const QString workingKorean = QStringLiteral("잠시만 기다려 주십시오...");
const QString workingEnglish = QStringLiteral("Processing. Please wait a moment.");
const QString dlgWarning = QStringLiteral("경고");
const QString dlgError = QStringLiteral("오류");
const QString dlgInformation = QStringLiteral("정보");
const QString dlgConfirmation = QStringLiteral("확인");
} // namespace popupText

// As a function-local static the responder is constructed on first use, whatever the start-up
// order of other source files. Empty means that real windows are shown.
PopupResponder& responderSlot() {
    static PopupResponder responder;
    return responder;
}

// TColor values of the design, as RGB.
const QColor kPanelGrey(57, 57, 57);
const QColor kMessageText(0xE6, 0xE6, 0xE6);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Windows' MulDiv: the product divided with rounding half away from zero.
int mulDivChecked(int number, int numerator, int denominator) {
    // MulDiv's own answer for a division by zero.
    if (denominator == 0) return -1;
    // The product of two ints fits into 64 bits, so it cannot overflow here.
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    // Integer division drops the fraction, so half the divisor is added to the magnitude and the
    // sign is put back last. 19 * 13 / 8 is (247 + 4) / 8 = 31; -5 * 1 / 2 is -((5 + 1) / 2) = -3.
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

enum class Banner { Information, Error, Question };

QPixmap drawBanner(Banner banner) {
    QPixmap picture(339, 66);
    picture.fill(QColor(0x26, 0x26, 0x26));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour;
    QString word;
    // Colour and word are settled first because the circle, the same for all three banners, is
    // drawn with that colour before the mark inside it.
    switch (banner) {
    case Banner::Information:
        colour = QColor(0x7A, 0xC8, 0xFF);
        word = popupText::bannerInformation;
        break;
    case Banner::Error:
        colour = QColor(0xE8, 0x2E, 0x2E);
        word = popupText::bannerError;
        break;
    case Banner::Question:
        colour = QColor(0x3A, 0x8D, 0xF0);
        word = popupText::bannerQuestion;
        break;
    }
    // 11 pixels above and below the 44 of the circle fill the picture's height of 66.
    const QRectF circle(22, 11, 44, 44);
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(circle);
    switch (banner) {
    // The braces end the scope of tick; without them the later case labels would jump over its
    // initialisation, which C++ does not allow.
    case Banner::Information: {
        const QPointF tick[] = {{33, 34}, {41, 42}, {56, 25}};
        p.drawPolyline(tick, 3);
        break;
    }
    case Banner::Error:
        p.drawLine(QPointF(34, 23), QPointF(54, 43));
        p.drawLine(QPointF(54, 23), QPointF(34, 43));
        break;
    case Banner::Question: {
        QFont mark(QStringLiteral("Tahoma"));
        mark.setPixelSize(30);
        mark.setBold(true);
        p.setFont(mark);
        // Centred in the circle's own rectangle, so mark and ring stay together if the circle is
        // moved.
        p.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    // Starts 18 pixels right of the circle, whose edge is at 66, and spans the full height so that
    // the word is centred on the same line.
    p.drawText(QRect(84, 0, 250, 66), Qt::AlignVCenter | Qt::AlignLeft, word);
    return picture;
}

QPixmap drawWorkingBackground() {
    QPixmap picture(363, 98);
    picture.fill(kPanelGrey);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light(0xDC, 0xDC, 0xDC);
    // A clock face.
    const QPointF centre(36, 36);
    p.setPen(QPen(light, 3));
    p.drawEllipse(centre, 22, 22);
    p.setPen(QPen(light, 3, Qt::SolidLine, Qt::RoundCap));
    // Both hands start at the centre and stay shorter than the radius of 22.
    p.drawLine(centre, centre + QPointF(0, -14));
    p.drawLine(centre, centre + QPointF(10, 6));
    QFont korean(QStringLiteral("맑은 고딕"));
    korean.setPixelSize(16);
    korean.setBold(true);
    p.setFont(korean);
    p.setPen(light);
    // The clock ends at x = 58, so both lines of text start at 72 beside it.
    p.drawText(QRect(72, 10, 285, 28), Qt::AlignLeft | Qt::AlignVCenter, popupText::workingKorean);
    QFont english(QStringLiteral("Tahoma"));
    english.setPixelSize(11);
    p.setFont(english);
    p.setPen(kSilver);
    // Ends at row 58, above the progress bar, which TFWorking places at row 75.
    p.drawText(QRect(72, 38, 285, 20), Qt::AlignLeft | Qt::AlignVCenter, popupText::workingEnglish);
    // Rows 96 and 97 show only at the full height of 98; ShowWorking() cuts them off when there is
    // no bar.
    p.fillRect(QRect(0, 96, 363, 2), QColor(0x6A, 0x6A, 0x6A));
    return picture;
}

// Finds the top-level widget an event belongs to, for receivers of three kinds: a widget, a native
// window, or an object whose parent is a widget. Null means that it belongs to no window known
// here.
QWidget* topWindowOf(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window();
    // Native input reaches the QWindow before it reaches a widget, so the filter meets that object
    // first and must map it back.
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return top;
        return nullptr;
    }
    // A shortcut belongs to the window of the widget it is declared on.
    if (auto* widget = qobject_cast<QWidget*>(receiver ? receiver->parent() : nullptr))
        return widget->window();
    return nullptr;
}

// Drops the user's input while the working pop-up is up (see TFWorking).
class InputHold : public QObject {
public:
    void start() {
        // Recorded so that a box already open when the work began is not taken for one opened
        // during it. Both values are refreshed on a repeated start, even though the filter is then
        // already in place.
        modalAtStart_ = QApplication::activeModalWidget();
        // Work started at level 1 that opens a dialog enters level 2. Waiting there leaves the
        // hold on; waiting at level 1 again means that the work has returned.
        loopLevel_ = QThread::currentThread()->loopLevel();
        if (active_) return;
        // A filter on the application object sees events before their receivers do.
        qApp->installEventFilter(this);
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            idle_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                // Waiting for events in the loop the work started from: the work is over.
                if (QThread::currentThread()->loopLevel() <= loopLevel_) stop();
            });
        active_ = true;
    }

    void stop() {
        // Both HideWorking() and the idle signal end up here, in either order, so a second call
        // must do nothing.
        if (!active_) return;
        qApp->removeEventFilter(this);
        disconnect(idle_);
        active_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Painting, timers and other events that are not input pass, so windows stay drawn and the
        // work can go on. Returning true drops the event for good; it is not replayed later.
        if (!isUserInput(event)) return false;
        return !reachesNewModal(watched);
    }

private:
    static bool isUserInput(const QEvent* event) {
        switch (event->type()) {
        case QEvent::Shortcut: // sent by the shortcut map, never marked spontaneous
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::Close:
            // Only events from the window system carry this mark. Those the program sends itself,
            // for instance with sendEvent, pass the filter.
            return event->spontaneous();
        default:
            return false;
        }
    }

    // A modal box opened during the work (an error shown before HideWorking) must stay usable.
    bool reachesNewModal(QObject* receiver) const {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal box, or only the one that was there before the work, the input stays held.
        if (!modal || modal == modalAtStart_) return false;
        // Climbs from window to parent window, so that a drop-down list opened from the new box
        // counts as part of it.
        for (QWidget* top = topWindowOf(receiver); top;
             top = top->parentWidget() ? top->parentWidget()->window() : nullptr)
            if (top == modal) return true;
        return false;
    }

    // Clears itself when the box is destroyed, so a later one at the same address is not mistaken
    // for it.
    QPointer<QWidget> modalAtStart_;
    int loopLevel_ = 0;
    bool active_ = false;
    QMetaObject::Connection idle_;
};

InputHold& inputHold() {
    static auto* hold = new InputHold; // lives as long as the process; never destroyed after qApp
    return *hold;
}

} // namespace

// ---------------------------------------------------------------------------------------------

PopupResponder SetPopupResponder(PopupResponder responder) {
    // Handing back the old responder lets a caller install one for a while and restore it. An
    // empty one brings the real windows back.
    PopupResponder previous = std::move(responderSlot());
    responderSlot() = std::move(responder);
    return previous;
}

const PopupResponder& CurrentPopupResponder() {
    return responderSlot();
}

// The first visible main window in Qt's list, or null, for instance before the main form is shown.
// Callers must allow for null.
QWidget* PopupMainForm() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) return top;
    return nullptr;
}

// Centres on the given window with its frame, or on the primary screen less its task bars. With
// neither, the popup stays where it is.
void CenterPopup(QWidget* popup, QWidget* on) {
    QRect area;
    if (on)
        area = on->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // On a 1920 x 1080 area the centre is (959, 539); a 364 x 272 popup has its own centre at
    // (181, 135) and so goes to (778, 404).
    if (area.isValid()) popup->move(area.center() - popup->rect().center());
}

// ---------------------------------------------------------------------------------------------

TFMsg* FMsg = nullptr;

// Builds the form in its information state: information banner, a single visible button and empty
// texts. ShowMsgBox() then changes only what the kind of message needs.
TFMsg::TFMsg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TFMsg"));
    // A one-pixel black border around the 362 x 270 client area.
    setFixedSize(364, 272);
    setStyleSheet(QStringLiteral(
        "QDialog#TFMsg { background: black; }"
        "QFrame#PnlMessage, QFrame#PnlButton { background: #393939; border: none; }"
        "QLabel { background: transparent; font-family: Tahoma; }"
        "QLabel#LblMsgText { color: #E6E6E6; font-size: 12px; font-weight: bold; }"
        "QLabel#LblErrorMsg { color: #C0C0C0; font-size: 11px; }"
        "QPushButton { color: black; font-family: Tahoma; font-size: 12px; font-weight: bold;"
        "  border: 1px solid #8C8C8C; border-radius: 2px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #A1A1A1, stop:1 #7B7B7B); }"
        "QPushButton:hover, QPushButton:pressed { border-color: #2F6FB7;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9CCBF6, stop:1 #3D82CC); }"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(font);

    PnlMessage = new QFrame(this);
    PnlMessage->setObjectName(QStringLiteral("PnlMessage"));
    // Offset by one pixel, so the form's black background stays visible all round as the border.
    PnlMessage->setGeometry(1, 1, 362, 270);

    ImgMessage = new QLabel(PnlMessage);
    ImgMessage->setObjectName(QStringLiteral("ImgMessage"));
    ImgMessage->setGeometry(0, 0, 362, 66);
    // The picture is 339 wide and the label 362, so centring leaves an even strip at either side.
    ImgMessage->setAlignment(Qt::AlignCenter);
    ImgMessage->setPixmap(drawBanner(Banner::Information));
    Image1 = drawBanner(Banner::Error);
    Image2 = drawBanner(Banner::Question);

    LblMsgText = new QLabel(PnlMessage);
    LblMsgText->setObjectName(QStringLiteral("LblMsgText"));
    LblMsgText->setGeometry(0, 66 + 8, 362, 48);
    // Plain text shows characters such as < as they are instead of reading them as markup.
    LblMsgText->setTextFormat(Qt::PlainText);
    LblMsgText->setAlignment(Qt::AlignCenter);
    LblMsgText->setWordWrap(true);

    // The panel takes the lowest 56 rows, from 214. The message fills rows 74 to 122 and the
    // detail gets 130 to 214, with 8 pixels between them.
    constexpr int buttonPanelTop = 270 - 56;
    LblErrorMsg = new QLabel(PnlMessage);
    LblErrorMsg->setObjectName(QStringLiteral("LblErrorMsg"));
    LblErrorMsg->setGeometry(0, 74 + 48 + 8, 362, buttonPanelTop - (74 + 48 + 8));
    LblErrorMsg->setTextFormat(Qt::PlainText);
    LblErrorMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblErrorMsg->setWordWrap(true);
    // Left-aligned, the detail keeps off the form's edges.
    LblErrorMsg->setContentsMargins(10, 0, 10, 0);

    PnlButton = new QFrame(PnlMessage);
    PnlButton->setObjectName(QStringLiteral("PnlButton"));
    PnlButton->setGeometry(0, buttonPanelTop, 362, 56);

    BtnOK = new QPushButton(popupText::ok, PnlButton);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // These are the places for two buttons with a gap of 18; a lone OK is moved to the middle by
    // ShowMsgBox().
    BtnOK->setGeometry(83, 4, 88, 48);
    BtnCancel = new QPushButton(popupText::no, PnlButton);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(189, 4, 88, 48);
    // Its hidden state also tells keyPressEvent() that the box is no question.
    BtnCancel->hide();
    // Enter is the form's to decide (key preview), so no button may take it first.
    for (QPushButton* button : {BtnOK, BtnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    setTabOrder(BtnOK, BtnCancel);
    // done() ends exec() with this value, which becomes the result of ShowMsgBox().
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // The mouse lands on these children rather than on the form, so their presses are picked up by
    // a filter. The buttons are left out and stay clickable. The list's type is spelled out
    // because labels and frames share no deduced type.
    for (QWidget* handle : std::initializer_list<QWidget*>{ImgMessage, LblMsgText, LblErrorMsg, PnlButton})
        handle->installEventFilter(this);
}

// QDialog routes closing the window through here; its own version would return 0 instead of
// mrCancel.
void TFMsg::reject() {
    done(mrCancel);
}

void TFMsg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Escape answers a plain message with mrCancel too, and a question with no.
    case Qt::Key_Escape:
        done(mrCancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A yes/no question must be answered with a button; Enter alone means nothing there.
        if (BtnCancel->isHidden()) done(mrOk);
        // Accepted even when nothing is done, so that Enter does not travel on to another handler.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFMsg::eventFilter(QObject* watched, QEvent* event) {
    // The form has no caption: dragging its banner, texts or button panel moves it.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        raise();
        activateWindow();
        // The window system carries out the drag from here, so no move or release events need
        // tracking. The handle is null until the native window exists.
        if (QWindow* window = windowHandle()) window->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Shows one modal message and returns mrOk or mrCancel, or whatever an installed responder
// answers. The layout is finished before exec(), once the texts are known.
int ShowMsgBox(const QString& message, int kind, const QString& detail) {
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest request;
        request.routine = PopupRoutine::ShowMsgBox;
        request.message = message;
        request.detail = detail;
        request.kind = kind;
        return responder(request).result;
    }

    // Boxes can nest, as events keep running under an open one; the outer form becomes current
    // again afterwards.
    TFMsg* const outer = FMsg;
    std::unique_ptr<TFMsg> form(new TFMsg(nullptr));
    FMsg = form.get();
    // Declared after form, so it runs before the form is deleted, also when an exception passes.
    // FMsg is thus never left on a destroyed form.
    const auto restore = qScopeGuard([outer] { FMsg = outer; });

    // A carriage return breaks the line, as the messages are written.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    // The pair stands first in the pattern, so a CR LF gives one line break and not two. The work
    // is done on a copy, as replace() changes its text.
    form->LblMsgText->setText(QString(message).replace(lineBreak, QStringLiteral("\n")));
    form->LblErrorMsg->clear();
    const auto centreOk = [&form] {
        // 364 / 2 - 88 / 2 = 138; the height within the panel is kept.
        form->BtnOK->move(form->width() / 2 - form->BtnOK->width() / 2, form->BtnOK->y());
    };
    switch (kind) {
    case MsgInformation:
        centreOk();
        form->LblErrorMsg->setText(detail);
        break;
    case MsgError:
        centreOk();
        form->ImgMessage->setPixmap(form->Image1);
        form->LblErrorMsg->setText(detail);
        break;
    case MsgQuestion:
        form->ImgMessage->setPixmap(form->Image2);
        // Only the label changes: a YES still returns mrOk, which affirmative() accounts for.
        form->BtnOK->setText(popupText::yes);
        form->BtnCancel->show();
        form->LblErrorMsg->setText(detail);
        break;
    default:
        break;
    }

    // A message of more lines than its place takes room from the detail below it.
    QLabel* const messageLabel = form->LblMsgText;
    QLabel* const detailLabel = form->LblErrorMsg;
    // Applies the style sheet's fonts now. Before that, the heights measured below would be those
    // of another font.
    messageLabel->ensurePolished();
    detailLabel->ensurePolished();
    // QRect::bottom() is the last row inside, hence the + 1: the usable space ends at 130 + 84 =
    // 214.
    const int top = messageLabel->y(), bottom = detailLabel->geometry().bottom() + 1;
    const int gap = detailLabel->y() - (top + messageLabel->height());
    // An empty detail claims no room, so the message may then grow down to the gap above the
    // button panel.
    const int detailHeight = detailLabel->text().isEmpty() ? 0 : detailLabel->heightForWidth(detailLabel->width());
    // The message gets the height it needs, up to what the detail leaves, and never less than its
    // original 48. A detail 14 high allows 214 - 74 - 8 - 14 = 118. A detail too long for the
    // space makes the inner limit small or negative, and the 48 holds.
    const int height = std::max(messageLabel->height(), std::min(messageLabel->heightForWidth(messageLabel->width()),
                                                                 bottom - top - gap - detailHeight));
    messageLabel->setGeometry(messageLabel->x(), top, messageLabel->width(), height);
    // The lower edge stays fixed: a message of 118 puts the detail at 200 with 14 rows left.
    detailLabel->setGeometry(detailLabel->x(), top + height + gap, detailLabel->width(), bottom - (top + height + gap));

    CenterPopup(form.get(), PopupMainForm());
    const int result = form->exec();
    // Looked up again because the main window may have closed while the box was up. repaint()
    // draws at once, so the area the box covered is restored even if the caller goes straight into
    // long work.
    if (QWidget* main = PopupMainForm()) main->repaint();
    return result;
}

namespace {
// The question form says yes with its OK (1) and no with its cancel (2); the platform's box and a
// test's responder may say yes (6) and no (7). Read here, and nowhere else.
bool affirmative(int result) {
    return result == mrYes || result == mrOk;
}
} // namespace

bool AskYes(const QString& question, const QString& detail) {
    // Escape and closing the window give mrCancel, and so count as no.
    return affirmative(ShowMsgBox(question, MsgQuestion, detail));
}

bool AskYesOnPlatformBox(const QString& question, int dlgType, int defaultIndex) {
    // defaultIndex 0 selects Yes and 1 selects No, following the order of the table in
    // MessageDlgDefault().
    return affirmative(MessageDlgDefault(question, dlgType, mbYes | mbNo, 0, defaultIndex));
}

// ---------------------------------------------------------------------------------------------

int MessageDlgDefault(const QString& message, int dlgType, MsgDlgButtons buttons, int helpCtx,
                      int defaultIndex) {
    Q_UNUSED(helpCtx);
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest request;
        request.routine = PopupRoutine::MessageDlgDefault;
        request.message = message;
        request.kind = dlgType;
        return responder(request).result;
    }

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QGuiApplication::applicationDisplayName();
    switch (dlgType) {
    case mtWarning:
        icon = QMessageBox::Warning;
        title = popupText::dlgWarning;
        break;
    case mtError:
        icon = QMessageBox::Critical;
        title = popupText::dlgError;
        break;
    case mtInformation:
        icon = QMessageBox::Information;
        title = popupText::dlgInformation;
        break;
    case mtConfirmation:
        icon = QMessageBox::Question;
        title = popupText::dlgConfirmation;
        break;
    default:
        break;
    }

    struct Choice {
        MsgDlgBtn button;
        QMessageBox::StandardButton standard;
        int result;
    };
    // The order matters twice: it sets the order that defaultIndex counts in, and the fallback
    // below takes entry 2 as OK.
    static const Choice choices[] = {
        {mbYes, QMessageBox::Yes, mrYes},
        {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},
        {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort},
        {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore},
    };

    QMessageBox box(icon, title, message, QMessageBox::NoButton, nullptr);
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, const Choice*>> added;
    QAbstractButton* platformDefault = nullptr;
    QAbstractButton* escape = nullptr;
    for (const Choice& choice : choices) {
        // Skipped buttons do not count: with OK and Cancel requested, index 1 is Cancel.
        if (!(buttons & choice.button)) continue;
        QAbstractButton* button = box.addButton(choice.standard);
        added.emplace_back(button, &choice);
        // The default falls to OK, else Yes, else Retry: Yes and No give Yes, OK and Cancel give
        // OK.
        if (choice.button == mbOK || (choice.button == mbYes && !(buttons & mbOK)) ||
            (choice.button == mbRetry && !(buttons & (mbOK | mbYes))))
            platformDefault = button;
        // Escape and closing the box mean Cancel, else No, else OK. A box with OK alone can
        // therefore still be dismissed, and then returns mrOk.
        if (choice.button == mbCancel || (choice.button == mbNo && !(buttons & mbCancel)) ||
            (choice.button == mbOK && !(buttons & (mbCancel | mbNo))))
            escape = button;
    }
    // A box needs at least one button to be answered, so an empty set gets OK.
    if (added.empty()) added.emplace_back(box.addButton(QMessageBox::Ok), &choices[2]);
    if (escape) box.setEscapeButton(escape);
    // The chosen button counts among the buttons alone, whether or not the type shows an icon.
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(added.size()))
        box.setDefaultButton(qobject_cast<QPushButton*>(added[defaultIndex].first));
    else if (auto* button = qobject_cast<QPushButton*>(platformDefault))
        box.setDefaultButton(button);

    box.exec();
    // Compared by address with the buttons added above; if none of them ended the box, the answer
    // is mrCancel.
    for (const auto& [button, choice] : added)
        if (box.clickedButton() == button) return choice->result;
    return mrCancel;
}

// ---------------------------------------------------------------------------------------------

QSize GetAveCharSize(const QFontMetrics& canvas) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average over the 52 letters, with the fraction dropped. It is the base that InputBoxEx()
    // scales its layout by.
    return QSize(canvas.horizontalAdvance(letters) / 52, canvas.height());
}

QString InputBoxEx(const QString& caption, const QString& prompt, const QString& defaultText,
                   const QString& passwordFlag) {
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest request;
        request.routine = PopupRoutine::InputBoxEx;
        request.caption = caption;
        request.message = prompt;
        request.detail = defaultText;
        const PopupAnswer answer = responder(request);
        // The responder's text counts only together with mrOk; any other result is treated as a
        // cancel.
        return answer.result == mrOk ? answer.text : popupText::inputCancelled;
    }

    QFont font(QStringLiteral("굴림체"));
    font.setPointSize(9);
    const QSize unit = GetAveCharSize(QFontMetrics(font));
    // Layout units are a quarter of the average letter width across and an eighth of the letter
    // height down. With letters of 6 x 12, a form of 180 x 63 units becomes 270 x 95 pixels.
    const auto hx = [&unit](int units) { return mulDivChecked(units, unit.width(), 4); };
    const auto vy = [&unit](int units) { return mulDivChecked(units, unit.height(), 8); };

    QDialog form(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setObjectName(QStringLiteral("InputBoxEx"));
    form.setFont(font);
    form.setWindowTitle(caption);
    form.setFixedSize(hx(180), vy(63));

    // The form owns the widgets created with it as parent and deletes them when it leaves scope.
    auto* label = new QLabel(&form);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setTextFormat(Qt::PlainText);
    label->setText(prompt);
    label->move(hx(8), vy(8));
    label->adjustSize();

    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("Edit"));
    // 8 units of margin at either side of 164 make up the width of 180.
    edit->setGeometry(label->x(), vy(19), hx(164), edit->sizeHint().height());
    edit->setMaxLength(255);
    edit->setText(defaultText);
    // Typing replaces the default text at once.
    edit->selectAll();
    // Anything but an upper-case Y leaves the input readable.
    if (passwordFlag == QLatin1String("Y")) {
        edit->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk.
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                  Qt::ImhPreferLatin);
    }

    auto* ok = new QPushButton(popupText::inputOk, &form);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setGeometry(hx(38), vy(41), hx(50), vy(14));
    // Enter in the edit field presses this button.
    ok->setDefault(true);
    auto* cancel = new QPushButton(popupText::inputCancel, &form);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(hx(92), vy(41), hx(50), vy(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    CenterPopup(&form, nullptr);
    edit->setFocus();
    // The field is read after the box has closed but while form still exists, so edit is valid
    // here.
    return form.exec() == QDialog::Accepted ? edit->text() : popupText::inputCancelled;
}

// ---------------------------------------------------------------------------------------------

TFWorking* FWorking = nullptr;

TFWorking::TFWorking(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("TFWorking"));
    // Appearing must not take the keyboard focus from the screen doing the work.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(363, 98);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 363, 98);
    Image1->setPixmap(drawWorkingBackground());

    pgb = new QProgressBar(this);
    pgb->setObjectName(QStringLiteral("pgb"));
    pgb->setGeometry(10, 75, 347, 19);
    pgb->setTextVisible(false);
    pgb->setRange(0, 100);
    pgb->setValue(0);
    pgb->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: #262626; }"
                       "QProgressBar::chunk { background: #28D300; width: 7px; margin: 1px; }"));
}

namespace {
// The pop-up is made once and hidden between uses: a search shows it every time, and making a
// window with its picture and bar for each one costs more than many a search's own work.
TFWorking* keptWorking() {
    static QPointer<TFWorking> kept;
    // Made again if the earlier one was destroyed, which the QPointer shows by turning null.
    if (!kept) kept = new TFWorking(nullptr);
    return kept;
}
} // namespace

void ShowWorking(const QString& withBar) {
    // Ends an earlier use first, so that the hold starts anew with the present modal box and loop
    // level.
    HideWorking();
    FWorking = keptWorking();
    // The kept widget still has the range and position of its last use.
    FWorking->pgb->setRange(0, 100);
    FWorking->pgb->setValue(0);
    // Without a bar the form is cut above it.
    FWorking->setFixedHeight(withBar == QLatin1String("Y") ? 98 : 76);
    CenterPopup(FWorking, PopupMainForm());
    // Must precede processEvents() below: clicks and keys already waiting are then dropped instead
    // of reaching the screen.
    inputHold().start();
    FWorking->show();
    FWorking->repaint();
    // Lets the window system put the pop-up on the screen before the caller starts its work and
    // stops handling events.
    QCoreApplication::processEvents();
}

void HideWorking() {
    // Needs no earlier ShowWorking(): the hold and the pointer are each tested first.
    inputHold().stop();
    if (FWorking) FWorking->hide();
    // The widget itself lives on in keptWorking(); null only stops SetWorkingProgress() from using
    // it.
    FWorking = nullptr;
}

void SetWorkingProgress(double position, double maximum, double minimum) {
    if (FWorking) {
        const int low = static_cast<int>(std::lround(minimum));
        // A maximum below the minimum is raised to it, because std::clamp requires low <= high.
        // With both at 0 QProgressBar shows its busy state.
        const int high = std::max(low, static_cast<int>(std::lround(maximum)));
        FWorking->pgb->setRange(low, high);
        FWorking->pgb->setValue(std::clamp(static_cast<int>(std::lround(position)), low, high));
    }
    // Keeps the windows drawn during long work, with or without a pop-up. Timers and queued slots
    // can run inside this call, so the caller's data must be in order before it.
    QCoreApplication::processEvents();
}

} // namespace dx
