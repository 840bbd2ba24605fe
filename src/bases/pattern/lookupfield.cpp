/*
 * Keeps a code and the name shown for it in step while the user edits the name. Editing clears the
 * validated flag, and a later focus move inside the form runs recheck, which passes copies of the
 * pair to PairNameWithCode and writes them back when the look-ups succeed. The lookup dialog fills
 * the same pair from the row taken. AttachFieldButton is independent of that state and gives an
 * existing line edit a button of its own.
 */
#include "bases/pattern/lookupfield.h"

#include "core/caretlist.h"
#include "core/guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace dx::pattern {

void PairNameWithCode(QString& code, QString& name, const Resolver& nameOf, const Resolver& codeOf) {
    const QString typed = Trim(name);
    if (Trim(code).isEmpty() && typed.isEmpty()) return;
    // With code P1 named Alpha, typing Alpha with blanks around it keeps P1. Typing Beta asks
    // codeOf, and a code found replaces P1 while the typed name stays. If codeOf finds nothing,
    // the step below empties both.
    if (typed != Trim(nameOf(code))) code = codeOf(typed);
    if (Trim(code).isEmpty()) {
        code.clear();
        name.clear();
    }
}

namespace {

// The button of a button edit is usable exactly while its field is.
class FollowEnabled : public QObject {
public:
    FollowEnabled(QLineEdit* edit, QToolButton* button) : QObject(button), m_edit(edit), m_button(button) {
        edit->installEventFilter(this);
        // EnabledChange reports later changes only, so the starting state is copied here.
        button->setEnabled(edit->isEnabled());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit && event->type() == QEvent::EnabledChange) m_button->setEnabled(m_edit->isEnabled());
        return false;
    }

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
};

} // namespace

QToolButton* AttachFieldButton(QLineEdit* edit, const char* buttonName) {
    QWidget* parent = edit->parentWidget();
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(buttonName) + QStringLiteral("Box"));
    // replaceWidget hands back the old layout item, which the caller must delete; the edit itself
    // survives.
    if (parent && parent->layout()) delete parent->layout()->replaceWidget(edit, box);
    auto* button = new QToolButton(box);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Moving the edit into the box reparents it and can hide it, so its own state is read first
    // and restored afterwards.
    const bool shown = !edit->isHidden();
    layout->addWidget(edit);
    layout->addWidget(button);
    edit->setVisible(shown);
    box->setFocusProxy(edit);
    if (parent && parent->isVisible()) box->show();
    new FollowEnabled(edit, button);
    return button;
}

LookupField::LookupField(QWidget* parent) : QWidget(parent) {
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("..."));
    // Since the button takes no focus, a click leaves the edit focused, and no exit re-check runs
    // on a half-typed name before the lookup opens.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { m_validated = false; });
    connect(m_button, &QToolButton::clicked, this, Guard([this] { openLookup(); }));
}

QString LookupField::text() const {
    return m_edit->text();
}

void LookupField::setText(const QString& text) {
    m_edit->setText(text);
}

void LookupField::setCodeAndText(const QString& code, const QString& text) {
    m_code = code;
    m_edit->setText(text);
}

void LookupField::setResolvers(Resolver nameOf, Resolver codeOf) {
    m_nameOf = std::move(nameOf);
    m_codeOf = std::move(codeOf);
}

void LookupField::recheck() {
    // Set before any look-up, so a field without resolvers counts as checked and a failed look-up
    // is not repeated until the text changes.
    m_validated = true;
    if (!m_nameOf || !m_codeOf) return;
    QString code = m_code;
    QString name = m_edit->text();
    const bool lookedUp = !Trim(code).isEmpty() || !Trim(name).isEmpty();
    if (!Guarded([&] { PairNameWithCode(code, name, m_nameOf, m_codeOf); })) return;
    m_code = code;
    if (name != m_edit->text()) m_edit->setText(name);
    // setText above fires textChanged, which clears the flag again.
    m_validated = true;
    if (lookedUp) emit rechecked();
}

bool LookupField::openLookup() {
    if (!m_lookup) return false;
    QString answer;
    if (!Guarded([&] { answer = PatternServices().showFindDialog(m_lookup(Trim(m_edit->text()))); }))
        return false;
    if (answer.isEmpty()) return false;
    m_answer = answer;
    // For the answer P1^Alpha the code becomes P1 before the text becomes Alpha, so textChanged
    // listeners already read the new code.
    m_code = GetToken(answer, 1);
    m_edit->setText(GetToken(answer, 2));
    emit picked();
    return true;
}

bool LookupField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        openLookup();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            openLookup();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // Only a move to another control of the form is an exit; a pop-up or another window
        // taking the focus is not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_validated)
            recheck();
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace dx::pattern
