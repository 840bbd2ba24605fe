#pragma once
// Whether another instance of the program runs for this user: an advisory lock on
// "Dorvex.exe.lock" in the user's runtime folder. The kernel drops the lock when the process
// ends, however it ends.
#include <QString>

namespace dx {

class InstanceLock {
public:
    // dir empty: $XDG_RUNTIME_DIR, or a private folder under the temporary folder.
    explicit InstanceLock(const QString& dir = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the lock.
    bool isFirst() const { return first_; }

private:
    int fd_ = -1;
    bool first_ = true;
};

QString InstanceLockDir();

// Takes the lock for the rest of the process and sets SecondInstanceYn to "N" or "Y".
void CheckSecondInstance();

} // namespace dx
