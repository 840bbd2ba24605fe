#pragma once
#include <QString>

namespace dx {

// The folder for the program's temporary files: TMPDIR when it names a folder that can be
// written, else /tmp, else the user's cache folder (made when missing). Never the root folder;
// empty when no folder can be written.
QString TempFolder();

} // namespace dx
