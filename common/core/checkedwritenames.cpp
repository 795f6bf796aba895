// The checked write's new file under its temporary name, and the swap or rename that gives it the target's name.
#include "common/core/checkedwritenames.h"

#include "common/core/fileopseam.h"

#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Six letters or digits, always six: the temporary name is as long whatever the draw.
QByteArray randomSuffix()
{
    constexpr quint32 sixDigitsBase36 = 2176782336u; // 36^6
    return QByteArray::number(QRandomGenerator::global()->bounded(sixDigitsBase36), 36).rightJustified(6, '0');
}

} // namespace

TemporaryName::TemporaryName(const QByteArray& target)
    : m_target(target)
{
    struct stat existing {};
    // Only a regular file is swapped out. A symbolic link under the target's name is replaced
    // itself, as a new file, and never written through: the file it names, which anyone who may
    // create files in the folder could have chosen, keeps its bytes. Anything else in its place
    // (a folder) makes the rename fail.
    if (::lstat(m_target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        m_replaced = existing;
    }
    // The name keeps the target's own and adds a random suffix: too long a target name makes
    // the create fail rather than write somewhere else. A replacement is created readable by
    // this user alone and given the permissions of the file it replaces before a byte is in it.
    // The file is opened for reading too, so that it is read back through the descriptor that
    // wrote it and never opened again by a name that anyone may have put something else under.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_path = m_target + '.' + randomSuffix();
        const int error = FileCalls::create(m_path, O_RDWR, m_replaced ? 0600 : 0666, m_fd);
        if (error != 0 && error != EEXIST) {
            return;
        }
    }
    m_removeTemporaryName = m_fd >= 0;
}

TemporaryName::~TemporaryName()
{
    if (m_removeTemporaryName && namesFileWritten(m_path)) {
        FileCalls::remove(m_path);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

CheckedWriteResult TemporaryName::takeTargetName()
{
    if (!namesFileWritten(m_path)) {
        // What is under the name now is not this program's to remove.
        m_removeTemporaryName = false;
        return CheckedWriteResult::Failed;
    }
    if (m_replaced) {
        const int swapped = FileCalls::exchange(m_path, m_target);
        // A swap that a signal interrupted may have been made all the same.
        if (namesFileWritten(m_target)) {
            m_removeTemporaryName = false;
            return settleExchange();
        }
        // Made, or interrupted once made (the earlier file now under the temporary name), with
        // something else moved into the target.
        if (swapped == 0 || names(m_path, {m_replaced->st_dev, m_replaced->st_ino})) {
            return swapStrangerBack();
        }
        if (swapped != EINVAL && swapped != ENOSYS) {
            return CheckedWriteResult::Failed;
        }
    }
    return settleRename();
}

// After the swap of the two names: the target is the new file and the temporary name the earlier
// one. Once the folder is synced the swap stands and the earlier file goes, its removal synced so
// that a power cut cannot bring it back (for the password store, the earlier password); neither
// failing undoes the replacement. When the folder cannot be synced, the earlier file is put back
// (swapped back, or else renamed over the new one) and the replacement fails; the new file may
// stand when neither is taken, or when the folder cannot be synced after the put-back either.
CheckedWriteResult TemporaryName::settleExchange()
{
    if (FileCalls::syncFolderOf(m_target) == 0) {
        if (FileCalls::remove(m_path) == 0) {
            FileCalls::syncFolderOf(m_target);
        }
        return CheckedWriteResult::Written;
    }
    if (FileCalls::exchange(m_path, m_target) == 0 || namesFileWritten(m_path)) {
        m_removeTemporaryName = true;
    } else if (FileCalls::rename(m_path, m_target) != 0 && namesFileWritten(m_target)) {
        // The earlier file is left under the temporary name rather than removed.
        return CheckedWriteResult::NewFileMayStand;
    }
    return FileCalls::syncFolderOf(m_target) == 0 ? CheckedWriteResult::Failed : CheckedWriteResult::NewFileMayStand;
}

// The swap moved into the target what was put under the temporary name after it was looked at:
// it goes back there and the earlier file back into the target, and the folder is synced so that
// a power cut cannot show it in the target (also after a swap back that a signal interrupted once
// it was made). What is then under the temporary name is not this program's to remove, the
// earlier file where the swap back is refused.
CheckedWriteResult TemporaryName::swapStrangerBack()
{
    m_removeTemporaryName = false;
    FileCalls::exchange(m_path, m_target);
    FileCalls::syncFolderOf(m_target);
    return CheckedWriteResult::Failed;
}

// A new file, or a file system that cannot swap two names: the new file is renamed over the
// target. When the rename cannot be made durable, a new file goes again, and the replacement
// fails for sure only once that removal is synced; a replaced file can no longer be given back.
CheckedWriteResult TemporaryName::settleRename()
{
    if (FileCalls::rename(m_path, m_target) != 0 && !namesFileWritten(m_target)) {
        return CheckedWriteResult::Failed;
    }
    m_removeTemporaryName = false;
    if (FileCalls::syncFolderOf(m_target) == 0) {
        return CheckedWriteResult::Written;
    }
    if (!m_replaced && FileCalls::remove(m_target) == 0 && FileCalls::syncFolderOf(m_target) == 0) {
        return CheckedWriteResult::Failed;
    }
    return CheckedWriteResult::NewFileMayStand;
}

// Whether `name` names the file this descriptor wrote: before the swap, that the temporary name
// holds no pipe, link or other file put in its place, which the swap would move into the target;
// after a swap or a rename that a signal interrupted, where the new file went.
bool TemporaryName::namesFileWritten(const QByteArray& name) const
{
    struct stat written {};
    return ::fstat(m_fd, &written) == 0 && names(name, {written.st_dev, written.st_ino});
}

bool TemporaryName::names(const QByteArray& name, FileId file)
{
    struct stat named {};
    return file.inode != 0 && ::lstat(name.constData(), &named) == 0 && named.st_dev == file.device && named.st_ino == file.inode;
}
