/*
 * Turns a menu tag into the local path of that screen's manual, fetching the document when no copy
 * is there. FindManual reads the name from the database, and ManualFilePath refuses one that is
 * not a plain document name before a path is built. A copy already in the folder is used without
 * contacting the server, but old and new copies alike must pass IsOpenableManual before the path
 * is returned.
 */
#include "bases/pattern/manuallink.h"

#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/caretlist.h"
#include "core/exepath.h"
#include "core/helpers.h"

#include <QDir>
#include <QFileInfo>

namespace dx::pattern {

bool IsManualFileName(const QString& name) {
    static const QStringList documentTypes = {
        QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"),
        QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("hwp"),  QStringLiteral("txt")};
    if (name.isEmpty() || name.startsWith(u'.') || name.size() > 255) return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0x7f) return false;
    if (name.contains(u"..")) return false;
    // Only the part after the last dot counts: guide.v2.PDF gives pdf and passes, guide.pdf.exe
    // gives exe and does not.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return false;
    return documentTypes.contains(name.mid(dot + 1).toLower());
}

QString ManualFolder() {
    return QDir(ExeDir()).filePath(texts::manualFolderName);
}

QString ManualFilePath(const QString& name) {
    if (!IsManualFileName(name)) return {};
    return QDir(ManualFolder()).filePath(name);
}

bool IsOpenableManual(const QString& path) {
    const QFileInfo info(path);
    if (!IsManualFileName(info.fileName())) return false;
    // isFile follows links, so a link to a regular file needs the separate test.
    if (info.isSymLink() || !info.isFile()) return false;
    // Canonical paths resolve links and dots, so two spellings of the manual folder compare equal.
    return QFileInfo(info.absolutePath()).canonicalFilePath() ==
           QFileInfo(ManualFolder()).canonicalFilePath();
}

QString FindManual(const QString& menuTag) {
    // Whatever fails here, the screen simply shows no link.
    try {
        mw::SqlRequest q(QStringLiteral("SELECT OLD_PRG_NAME FROM DX_DEPT_MST WHERE MENU_TAG = :MENU_TAG"));
        q.bind(QStringLiteral("MENU_TAG"), menuTag);
        const QString name = Trim(PatternServices().getSqlValue(q));
        const QString local = ManualFilePath(name);
        if (local.isEmpty()) return {};
        MakeFolderPath(ManualFolder());
        if (!QFileInfo::exists(local)) {
            QString answer;
            if (!PatternServices().sendMsgToServer(texts::manualServerCommand, name, &answer) ||
                !PatternServices().downloadServerFile(name, local))
                return {};
        }
        return IsOpenableManual(local) ? local : QString();
    } catch (const std::exception&) {
        return {};
    }
}

QString ManualLinkText(const QString& path) {
    // Both arguments go in at once, so a %2 inside the path is not taken for the caption's place.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(path.toHtmlEscaped(), texts::manualCaption);
}

} // namespace dx::pattern
