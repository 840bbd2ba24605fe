#include "core/inifile.h"

#include "core/caretlist.h"
#include "core/cp949.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

namespace dx {
namespace {

bool isComment(QStringView t) {
    return t.startsWith(u';') || t.startsWith(u'#');
}

// "[NAME]" -> NAME; nothing when the line is no section header.
std::optional<QString> sectionName(const QString& line) {
    const QString t = Trim(line);
    const qsizetype close = t.indexOf(u']');
    if (!t.startsWith(u'[') || close < 0) return std::nullopt;
    return Trim(QStringView(t).mid(1, close - 1));
}

QString oneLine(const QString& s) {
    QString r = s;
    r.remove(u'\r');
    r.remove(u'\n');
    return r;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom_ = true;
        bytes.remove(0, 3);
    }
    if (bytes.isEmpty()) return;
    // A file carried over from a Windows installation is in the Korean code page; it is written
    // back in it, so that what we do not touch stays byte for byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        cp949_ = true;
        text = cp949::decode(bytes);
    }
    const qsizetype nl = text.indexOf(u'\n');
    eol_ = (nl > 0 && text[nl - 1] == u'\r') || nl < 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    lines_ = text.split(u'\n');
    if (text.endsWith(u'\n')) lines_.removeLast();
    for (QString& l : lines_)
        if (l.endsWith(u'\r')) l.chop(1);
}

IniFile::Found IniFile::find(const QString& section, const QString& key) const {
    Found f;
    bool inside = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i])) {
            if (inside) break; // the first section of the name is the one that counts
            if (name->compare(section, Qt::CaseInsensitive) == 0) {
                inside = true;
                f.section = i;
            }
            continue;
        }
        if (!inside) continue;
        const QString t = Trim(lines_[i]);
        if (t.isEmpty() || isComment(t)) continue;
        const qsizetype eq = t.indexOf(u'=');
        if (eq < 0) continue;
        f.lastKey = i;
        if (f.key < 0 && Trim(QStringView(t).left(eq)).compare(key, Qt::CaseInsensitive) == 0) f.key = i;
    }
    return f;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const Found f = find(section, key);
    if (f.key < 0) return def;
    const QString& line = lines_[f.key];
    QString v = Trim(QStringView(line).mid(line.indexOf(u'=') + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString v = oneLine(value);
    const Found f = find(section, key);
    if (f.key >= 0) {
        QString& line = lines_[f.key];
        line = Trim(QStringView(line).left(line.indexOf(u'='))) + u'=' + v;
        return;
    }
    const QString entry = oneLine(key) + u'=' + v;
    if (f.section >= 0) {
        lines_.insert((f.lastKey >= 0 ? f.lastKey : f.section) + 1, entry);
        return;
    }
    lines_ << u'[' + oneLine(section) + u']' << entry;
}

QString IniFile::text() const {
    if (lines_.isEmpty()) return {};
    // Every line ends with a break, also a last one that had none, so that appended keys stay apart.
    return lines_.join(eol_) + eol_;
}

bool IniFile::save() const {
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (bom_) f.write("\xEF\xBB\xBF");
    f.write(cp949_ ? cp949::encode(text()) : text().toUtf8());
    return f.commit();
}

} // namespace dx
