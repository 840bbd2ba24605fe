#pragma once
// Where the running executable lives: Login.ini, the settings file and the Download folder sit
// beside it. Works before any Qt application object exists.
#include <QString>

namespace dx {

QString ExePath(); // absolute path of the running executable
QString ExeDir();  // its folder

} // namespace dx
