/*
 * Runs a small calculator dialog: an expression is typed or clicked into Memo, TParser evaluates
 * it, and the display becomes "expression=result". An "=" in the display is the state everything
 * turns on, tested by holdsResult: with it, Enter confirms and the next key starts a new
 * expression; without it, Enter evaluates. The text is broken into lines of DisplayColumns
 * characters, so code working on the expression removes the breaks and converts between expression
 * indexes and document positions. Calc_qty holds the last result for the caller.
 */
#include "dialogs/calculator.h"

#include "dialogs/parser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <cmath>

namespace dx {

namespace {

namespace text {
const QString caption = QStringLiteral("계산기");
const QString clear = QStringLiteral("Clear");
const QString cancel = QStringLiteral("취소(Esc)");
const QString confirm = QStringLiteral("확인");
const QString displayFont = QStringLiteral("굴림체");
} // namespace text

// Tells the Clear key apart from keys whose tag is a character to add; keyPadClick tests for it
// first.
constexpr int ClearTag = 67;

// Keypad rows: caption and the character the key adds (its tag).
struct KeyPadKey {
    const char* caption;
    int tag;
};
// The caption and the added character can differ: "X" adds "*", the sign the keyboard filter
// accepts too.
constexpr KeyPadKey keyPad[4][4] = {
    {{"7", '7'}, {"8", '8'}, {"9", '9'}, {"/", '/'}},
    {{"4", '4'}, {"5", '5'}, {"6", '6'}, {"X", '*'}},
    {{"1", '1'}, {"2", '2'}, {"3", '3'}, {"-", '-'}},
    {{"0", '0'}, {"Clear", ClearTag}, {"=", '='}, {"+", '+'}},
};

// Breaks go between full lines and never after the last one: with a width of 10, 20 characters get
// one break and 21 get two.
QString wrapped(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); i += TBCALCF::DisplayColumns) {
        if (i > 0) out += u'\n';
        out += text.mid(i, TBCALCF::DisplayColumns);
    }
    return out;
}

bool isTrailingBlank(QChar c) {
    return c.unicode() <= u' ';
}

// The expression the "=" key evaluates: each line without its trailing blanks, the lines joined,
// cut before the last "=". positions[i] is the document position of character i.
QString evaluationText(const QTextDocument* doc, QList<int>* positions) {
    // expr and positions grow in step, so an error index from the parser leads back to a place in
    // the memo. For the lines "12+ " and "3" the result is "12+3" with positions 0, 1, 2, 5, as
    // the dropped blank and the line break still count in the document.
    QString expr;
    positions->clear();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        while (!line.isEmpty() && isTrailingBlank(line.back()))
            line.chop(1);
        for (int i = 0; i < line.size(); ++i)
            positions->append(b.position() + i);
        expr += line;
    }
    const int eq = int(expr.lastIndexOf(u'='));
    if (eq >= 0) {
        expr.truncate(eq);
        positions->resize(eq);
    }
    return expr;
}

// The general float format users see for a result: at most 15 significant digits, fixed
// notation from 0.00001 up to 15 whole digits, otherwise "1.5E-7" / "1E15".
QString formatGeneral(long double v) {
    if (v == 0) return QStringLiteral("0"); // also turns -0 into 0
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits. Rounding happens
    // here, before the notation is chosen, so 999999999999999.9 is already 1E15 below.
    std::snprintf(buf, sizeof buf, "%.14Le", v);
    QString s = QString::fromLatin1(buf);
    const bool negative = s.startsWith(u'-');
    if (negative) s.remove(0, 1);
    const int e = int(s.indexOf(u'e'));
    QString digits = s.left(e).remove(u'.');
    // For 1234.5 the text is 1.23450000000000e+03, so exponent is 4 and the digits shrink to
    // 12345, giving "1234" + "." + "5" in the last branch.
    const int exponent = s.mid(e + 1).toInt() + 1; // digits before the decimal point
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString out;
    if (exponent > 15 || exponent < -4) {
        out = digits.left(1);
        if (digits.size() > 1) out += u'.' + digits.mid(1);
        out += u'E' + QString::number(exponent - 1);
    } else if (exponent <= 0) {
        // For 0.05 exponent is -1, so one zero goes between "0." and the digit 5.
        out = QStringLiteral("0.") + QString(-exponent, u'0') + digits;
    } else if (digits.size() <= exponent) {
        // Puts back the zeros stripped above: 1200 has the digits 12 and exponent 4, so two are
        // added.
        out = digits + QString(exponent - int(digits.size()), u'0');
    } else {
        out = digits.left(exponent) + u'.' + digits.mid(exponent);
    }
    return negative ? u'-' + out : out;
}

} // namespace

TBCALCF::TBCALCF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(text::caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(328, 484);

    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(4, 4, 320, 100);
    QFont font(text::displayFont);
    font.setPixelSize(29);
    font.setBold(true);
    Memo->setFont(font);
    Memo->setAcceptRichText(false);
    Memo->setTabChangesFocus(true);
    Memo->setAttribute(Qt::WA_InputMethodEnabled, false); // Latin input only
    // The lines are cut at DisplayColumns characters by the dialog, whatever the font.
    Memo->setLineWrapMode(QTextEdit::NoWrap);
    // The filter sees each key before the memo does, which lets eventFilter refuse characters and
    // take over Enter and Escape.
    Memo->installEventFilter(this);
    connect(Memo, &QTextEdit::textChanged, this, &TBCALCF::rewrap);

    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const KeyPadKey& key = keyPad[row][col];
            auto* button = new QPushButton(QString::fromLatin1(key.caption), this);
            button->setGeometry(4 + col * 80, 108 + row * 80, 80, 80);
            button->setProperty("tag", key.tag);
            // The memo keeps the focus so typing goes on after a click on the keypad.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoDefault(false);
            // The "=" key evaluates and is not added as a character; the other keys all go through
            // keyPadClick.
            if (key.tag == '=') {
                BtnKeyPadEnetr = button;
                button->setObjectName(QStringLiteral("BtnKeyPadEnetr"));
                connect(button, &QPushButton::clicked, this, &TBCALCF::BtnKeyPadEnetrClick);
            } else {
                const int tag = key.tag;
                connect(button, &QPushButton::clicked, this, [this, tag] { keyPadClick(tag); });
            }
        }
    }

    btn_cancel = new QPushButton(text::cancel, this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(4, 432, 161, 48);
    btn_cancel->setAutoDefault(false);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    btn_conf = new QPushButton(text::confirm, this);
    btn_conf->setObjectName(QStringLiteral("btn_conf"));
    btn_conf->setGeometry(163, 432, 161, 48);
    btn_conf->setAutoDefault(false);
    connect(btn_conf, &QPushButton::clicked, this, &TBCALCF::confirm);

    Memo->setFocus();
}

void TBCALCF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QWidget* anchor = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The active window can be this dialog itself, in which case it stays where it is.
    if (anchor && anchor != this) move(anchor->frameGeometry().center() - rect().center());
}

void TBCALCF::SetDisplayText(const QString& text) {
    // setPlainText emits textChanged; the flag keeps rewrap from handling text that is already
    // wrapped.
    FRewrapping = true;
    Memo->setPlainText(wrapped(text));
    FRewrapping = false;
    Memo->moveCursor(QTextCursor::End);
}

// Typing, deleting or pasting in the memo keeps the lines at DisplayColumns characters, the caret
// staying after the same character of the expression.
void TBCALCF::rewrap() {
    if (FRewrapping) return;
    const QString shown = Memo->toPlainText();
    const QString expr = GetDisplayText();
    const QString lines = wrapped(expr);
    // Leaving early when the breaks are right spares the caret and the undo history, which
    // setPlainText would reset.
    if (shown == lines) return;
    const int caret = Memo->textCursor().position();
    const int index = caret - int(QStringView(shown).left(caret).count(u'\n'));
    FRewrapping = true;
    Memo->setPlainText(lines);
    FRewrapping = false;
    QTextCursor cursor(Memo->document());
    // The caret sits after character number index, so a full line keeps it at its end: with a
    // width of 10, index 10 stays at position 10 and index 11 moves to 12, past the break.
    cursor.setPosition(index == 0 ? 0 : index + (index - 1) / DisplayColumns);
    Memo->setTextCursor(cursor);
}

QString TBCALCF::GetDisplayText() const {
    return Memo->toPlainText().remove(u'\n');
}

bool TBCALCF::holdsResult() const {
    return GetDisplayText().contains(u'=');
}

// from and length count characters of the expression, which the line breaks do not hold.
void TBCALCF::selectRange(int from, int length) {
    // Here the index names a character and not a caret place, so with a width of 10 character 10,
    // the first of the second line, is at position 11. The end is taken from the last character
    // plus one, so length must be at least 1.
    const auto position = [](int index) { return index + index / DisplayColumns; };
    QTextCursor cursor(Memo->document());
    cursor.setPosition(position(from));
    cursor.setPosition(position(from + length - 1) + 1, QTextCursor::KeepAnchor);
    Memo->setTextCursor(cursor);
}

void TBCALCF::keyPadClick(int tag) {
    if (tag == ClearTag) {
        SetDisplayText(QString());
        return;
    }
    // After a result, any key of the pad begins a new expression, operators included.
    const QString current = holdsResult() ? QString() : GetDisplayText();
    SetDisplayText(current + QChar(tag));
}

void TBCALCF::BtnKeyPadEnetrClick() {
    if (holdsResult()) return;
    QList<int> positions;
    const QString expr = evaluationText(Memo->document(), &positions);
    TParser parser;
    if (!parser.Parse(expr)) {
        QApplication::beep();
        const int pos = parser.ErrorPos();
        // An error index past the last character has nothing to select, so the caret goes to the
        // end, where typing can go on.
        if (pos < positions.size()) {
            QTextCursor cursor(Memo->document());
            cursor.setPosition(positions.at(pos));
            cursor.setPosition(positions.at(pos) + 1, QTextCursor::KeepAnchor);
            Memo->setTextCursor(cursor);
        } else {
            Memo->moveCursor(QTextCursor::End);
        }
        return;
    }
    // A division by zero (or any overflow) leaves the display and the last result as they were.
    if (!std::isfinite(parser.Value())) {
        QApplication::beep();
        return;
    }
    Calc_qty = formatGeneral(parser.Value());
    const QString shown = expr + u'=' + Calc_qty;
    SetDisplayText(shown);
    // For "2+3=5" this selects one character from index 4, the result alone.
    selectRange(int(shown.size() - Calc_qty.size()), int(Calc_qty.size()));
}

// Without a result on display the caller gets "0", not an earlier result or an expression that was
// never evaluated.
void TBCALCF::confirm() {
    if (!holdsResult()) Calc_qty = QStringLiteral("0");
    accept();
}

bool TBCALCF::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Memo || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter evaluates and the second one accepts the result.
        if (holdsResult()) {
            confirm();
        } else {
            BtnKeyPadEnetrClick();
        }
        return true;
    case Qt::Key_Backspace:
        // A result is cleared as a whole; the key then reaches an empty memo. In an expression it
        // deletes as usual.
        if (holdsResult()) SetDisplayText(QString());
        return false;
    default:
        break;
    }
    const QString typed = key->text();
    if (typed.isEmpty()) return false; // caret movement and other keys without a character
    if (typed.size() == 1) {
        const QChar c = typed.at(0);
        if (c == u'C' || c == u'c') {
            SetDisplayText(QString());
            return true;
        }
        if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'+' || c == u'-' || c == u'/') {
            if (holdsResult()) SetDisplayText(QString());
            // Returning false lets the memo insert the character at the caret, whereas the keypad
            // adds at the end.
            return false;
        }
    }
    // Other characters are swallowed, "=" among them, so typing one cannot make the display look
    // as if it held a result.
    return true;
}

} // namespace dx
