#pragma once
// User manuals in the file store: a local document goes in under its bare file name, never over
// a file the store already holds.
#include "platform/middleware/connection.h"

#include <QString>

namespace dx::admin {

// Uploads the file at localPath; percent receives the share sent so far (0-100). Empty on
// success, else the message to show: a refused file (see ManualUploadRefusal), a failed check of
// the store, a name the store already holds, or the failure of the transfer. *storedName gets
// the name the file was stored under.
QString UploadManual(mw::Connection& db, const QString& localPath, const std::function<void(int percent)>& percent,
                     QString* storedName);

} // namespace dx::admin
