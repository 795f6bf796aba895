// The checked write's new file under its temporary name, and the swap or rename that gives it the target's name.
#pragma once

#include "common/core/checkedwrite.h"

#include <QByteArray>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// The new file of a checked write, by its descriptor and its temporary name beside the target,
// from its creation until it has taken the target's name or gone again.
class TemporaryName
{
public:
    // Looks at the target and creates a fresh file beside it, open for reading and writing: where it
    // replaces a file, readable by this user alone, to be given that file's access before a byte is
    // in it; otherwise 0666 less the umask. fd() is -1 where no file could be created.
    explicit TemporaryName(const QByteArray& target);
    // The temporary name goes while it still names the file written; the descriptor is kept open
    // until then, after the swap or the rename has been settled, so that no other file can take the
    // inode that the temporary name was checked against. Its file was synced and read back before:
    // what the close says changes nothing of the outcome.
    ~TemporaryName();
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    int fd() const { return m_fd; }
    const QByteArray& path() const { return m_path; }
    const QByteArray& target() const { return m_target; }
    // The file that the new one replaces, as lstat saw it; null where there is none.
    const struct stat* replaced() const { return m_replaced ? &*m_replaced : nullptr; }

    // Gives the new file, synced and read back, the target's name: swapped with the file it replaces,
    // or renamed over the target where there is none or the file system cannot swap two names.
    CheckedWriteResult takeTargetName();

private:
    // A file by its device and inode.
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
    };

    CheckedWriteResult settleExchange();
    CheckedWriteResult swapStrangerBack();
    CheckedWriteResult settleRename();
    bool namesFileWritten(const QByteArray& name) const;
    static bool names(const QByteArray& name, FileId file);

    QByteArray m_target;
    QByteArray m_path;
    std::optional<struct stat> m_replaced;
    int m_fd = -1;
    bool m_removeTemporaryName = false; // the temporary name still names the new file, removed with this object
};
