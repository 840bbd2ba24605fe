#pragma once
// A code entered through its name: the publisher, partner, book or code fields of every screen.
// The user types (part of) a name; double-click, the field's button or F1 opens the single-pick
// lookup with the typed text as a "contains" filter; leaving the field re-checks a typed name
// against the code, and an unknown name is cleared. Editing the text flags the field for that
// re-check; the flag is the field's "validated" state (the Tag of the original forms).
#include "bases/pattern/patternservices.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace dx::pattern {

using Resolver = std::function<QString(const QString&)>;

// The re-check of a name against its code. Keeps the pair when the text is the code's name
// (nameOf(code)); otherwise takes codeOf(text), the code whose name is exactly the text, and
// clears the text when there is none. Nothing is looked up when both are empty. Blanks around
// the text do not count.
void PairNameWithCode(QString& code, QString& name, const Resolver& nameOf, const Resolver& codeOf);

// Gives an entry field already laid out the button of a button edit ("..." on its right, out of
// the tab order), put in the field's place in its layout; the button is returned for its action.
QToolButton* AttachFieldButton(QLineEdit* edit, const char* buttonName);

class LookupField : public QWidget {
    Q_OBJECT
public:
    explicit LookupField(QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    QString code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    QString text() const;
    void setText(const QString& text);
    void setCodeAndText(const QString& code, const QString& text);

    bool validated() const { return m_validated; }
    void setValidated(bool on) { m_validated = on; }

    // The lookup request for the typed (trimmed) text; its answer's fields 1 and 2 are the code
    // and the name.
    void setLookup(std::function<FindRequest(const QString& typed)> lookup) { m_lookup = std::move(lookup); }
    void setResolvers(Resolver nameOf, Resolver codeOf);

    // The exit re-check: sets the flag and pairs the text with the code. Failures of the look-ups
    // are shown and leave the field as it was.
    void recheck();
    // Opens the lookup; a taken row sets the code and then the text, an empty answer changes
    // nothing. True when a row was taken.
    bool openLookup();
    // The whole answer of the last row taken ("^"-joined return fields), for callers that fill
    // more fields than the code and the name.
    QString lastAnswer() const { return m_answer; }

signals:
    void picked();
    // After a re-check that looked the text up (not when the code and the text were both empty);
    // code() then holds what it found, empty for nothing.
    void rechecked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
    QString m_code;
    bool m_validated = true;
    QString m_answer;
    std::function<FindRequest(const QString&)> m_lookup;
    Resolver m_nameOf;
    Resolver m_codeOf;
};

} // namespace dx::pattern
