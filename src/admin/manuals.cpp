/*
 * Sends a local document to the file store after checking the file and asking whether its name is
 * taken; a step that fails ends the run with its message.
 */
#include "admin/manuals.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"

#include <QFile>
#include <cmath>

namespace dx::admin {

QString UploadManual(mw::Connection& db, const QString& localPath, const std::function<void(int percent)>& percent,
                     QString* storedName) {
    if (const QString refused = ManualUploadRefusal(localPath); !refused.isEmpty()) return refused;
    const QString name = ManualFileName(localPath);
    QString answer;
    try {
        if (!db.sendMsgToServer(QStringLiteral("Excel"), name, answer)) return texts::serverCheckFailed;
    } catch (const std::exception&) {
        return texts::serverCheckFailed;
    }
    // Only N lets the upload go on; an empty or unexpected answer counts as a name already taken.
    if (answer != u"N") return texts::fileExists;
    QFile file(localPath.trimmed());
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    try {
        db.fileWrite(name, file, [&percent](qint64 current, qint64 total) {
            // A total of 0 reports 100 to avoid dividing by zero; 1 of 3 bytes gives 33.
            if (percent) percent(total > 0 ? int(std::lround(100.0 * double(current) / double(total))) : 100);
        });
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    if (storedName) *storedName = name;
    return {};
}

} // namespace dx::admin
