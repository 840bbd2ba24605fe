#pragma once
// A profile (INI) file edited in place: a write changes one key's value where it stands and keeps
// every other line, comment, blank line and their order. Section and key names compare without
// regard to letter case; the first section and key of a name win. CRLF files stay CRLF, and a
// file in the Korean code page (not UTF-8) stays in it.
#include <QString>
#include <QStringList>

namespace dx {

class IniFile {
public:
    // Reads path; a missing or unreadable file is an empty one.
    explicit IniFile(QString path);

    // The value, blanks around it removed and one pair of enclosing quotes dropped; def when the
    // section or key is missing.
    QString value(const QString& section, const QString& key, const QString& def = {}) const;

    // Sets the value in place, adding the key at the end of its section or the section at the end
    // of the file. Line breaks in the value are dropped: a value is one line.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Writes the file atomically (creating it when missing). False when it cannot be written.
    bool save() const;

    QString text() const; // the file as it would be written

private:
    struct Found {
        qsizetype section = -1; // line of the section header
        qsizetype key = -1;     // line of the key
        qsizetype lastKey = -1; // last key line of the section (insert point)
    };
    Found find(const QString& section, const QString& key) const;

    QString path_;
    QStringList lines_;
    QString eol_ = QStringLiteral("\r\n");
    bool bom_ = false;
    bool cp949_ = false;
};

} // namespace dx
