#include "app/singleinstance.h"

#include "core/session.h"
#include "core/tempfolder.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dx {

QString InstanceLockDir() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
    const QString temp = TempFolder();
    if (temp.isEmpty()) return {}; // no lock to be had: the program runs as the only instance
    const QString dir = temp + QStringLiteral("/dorvex-") + QString::number(getuid());
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

InstanceLock::InstanceLock(const QString& dir) {
    const QString folder = dir.isEmpty() ? InstanceLockDir() : dir;
    if (folder.isEmpty()) return; // no lock to be had: behave as the only instance
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Dorvex.exe.lock"));
    // Not inherited by the programs we start, or a relaunched copy would see its own lock.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return; // no lock to be had: behave as the only instance
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) first_ = errno != EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void CheckSecondInstance() {
    static InstanceLock lock;
    SecondInstanceYn = lock.isFirst() ? QStringLiteral("N") : QStringLiteral("Y");
}

} // namespace dx
