#include "common/core/checkedwrite.h"

#include "common/core/fileaccess.h"
#include "common/core/fileopseam.h"
#include "common/core/parallel.h"

#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include <xxhash.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The read-back compares a checksum of each stretch of what was written with one of what the file
// holds there, so a large export needs no second copy in memory and the stretches are read back by
// a few threads at once. XXH3 runs at memory speed; it guards against lost or damaged writes, not
// against an adversary.
constexpr qint64 readBackStretch = 1 << 20;
constexpr qint64 writeBackStep = 8 << 20;

// The XXH3 checksums of a stream of bytes taken in stretches of readBackStretch bytes, the last
// one possibly shorter.
class StretchChecksums
{
public:
    StretchChecksums() : m_state(XXH3_createState()) { XXH3_64bits_reset(m_state); }
    ~StretchChecksums() { XXH3_freeState(m_state); }
    StretchChecksums(const StretchChecksums&) = delete;
    StretchChecksums& operator=(const StretchChecksums&) = delete;

    void add(const char* data, qint64 size)
    {
        while (size > 0) {
            const qint64 part = std::min(size, readBackStretch - m_filled);
            XXH3_64bits_update(m_state, data, std::size_t(part));
            data += part;
            size -= part;
            m_filled += part;
            if (m_filled == readBackStretch) {
                m_sums.push_back(XXH3_64bits_digest(m_state));
                XXH3_64bits_reset(m_state);
                m_filled = 0;
            }
        }
    }

    // The checksum of stretch `index`, counting the unfinished last one.
    XXH64_hash_t sum(std::size_t index) const
    {
        return index < m_sums.size() ? m_sums[index] : XXH3_64bits_digest(m_state);
    }

private:
    XXH3_state_t* m_state;
    qint64 m_filled = 0;
    std::vector<XXH64_hash_t> m_sums;
};

// Six letters or digits, always six: the temporary name is as long whatever the draw.
QByteArray randomSuffix()
{
    constexpr quint32 sixDigitsBase36 = 2176782336u; // 36^6
    return QByteArray::number(QRandomGenerator::global()->bounded(sixDigitsBase36), 36).rightJustified(6, '0');
}

// A write-only device on a fresh temporary file beside the target. Any failure is remembered, so
// commit() fails even when the caller ignored the result of a write.
class TemporaryFile : public QIODevice
{
public:
    explicit TemporaryFile(const QString& target)
        : m_target(QFile::encodeName(target))
    {
        struct stat existing {};
        // Only a regular file is swapped out. A symbolic link under the target's name is replaced
        // itself, as a new file, and never written through: the file it names, which anyone who may
        // create files in the folder could have chosen, keeps its bytes. Anything else in its place
        // (a folder) makes the rename fail.
        m_replacing = ::lstat(m_target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        if (m_replacing) {
            m_earlier = {existing.st_dev, existing.st_ino};
        }
        // The name keeps the target's own and adds a random suffix: too long a target name makes
        // the create fail rather than write somewhere else. A replacement is created readable by
        // this user alone and given the permissions of the file it replaces before a byte is in it.
        // The file is opened for reading too, so that it is read back through the descriptor that
        // wrote it and never opened again by a name that anyone may have put something else under.
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            m_temporary = m_target + '.' + randomSuffix();
            const int error = FileCalls::create(m_temporary, O_RDWR, m_replacing ? 0600 : 0666, m_fd);
            if (error != 0 && error != EEXIST) {
                return;
            }
        }
        if (m_fd < 0) {
            return;
        }
        m_removeTemporaryName = true;
        if (m_replacing) {
            // The ACL is read from the file that lstat saw, through a descriptor; a target that this
            // user cannot open gives its permission bits alone.
            const int target = ::open(m_target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat opened {};
            const bool seen = target >= 0 && ::fstat(target, &opened) == 0 && opened.st_dev == existing.st_dev
                              && opened.st_ino == existing.st_ino;
            if (FileAccess::adoptAccess(m_fd, m_temporary, seen ? target : -1, existing, 0) != 0) {
                m_failed = true;
            }
            if (target >= 0) {
                ::close(target);
            }
        }
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // The descriptor is kept open until here, after the swap or the rename has been settled, so that
    // no other file can take the inode that the temporary name was checked against. Its file was
    // synced and read back before: what the close says changes nothing of the outcome.
    ~TemporaryFile() override
    {
        if (m_removeTemporaryName && namesFileWritten(m_temporary)) {
            FileCalls::remove(m_temporary);
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    CheckedWriteResult commit()
    {
        if (m_fd < 0 || m_failed || FileCalls::syncAll(m_fd, m_temporary) != 0 || !readBackMatches()) {
            return CheckedWriteResult::Failed;
        }
        if (!namesFileWritten(m_temporary)) {
            // What is under the name now is not this program's to remove.
            m_removeTemporaryName = false;
            return CheckedWriteResult::Failed;
        }
        if (m_replacing) {
            const int swapped = FileCalls::exchange(m_temporary, m_target);
            // A swap that a signal interrupted may have been made all the same.
            if (namesFileWritten(m_target)) {
                m_removeTemporaryName = false;
                return settleExchange();
            }
            // Made, or interrupted once made (the earlier file now under the temporary name), with
            // something else moved into the target.
            if (swapped == 0 || names(m_temporary, m_earlier)) {
                return swapStrangerBack();
            }
            if (swapped != EINVAL && swapped != ENOSYS) {
                return CheckedWriteResult::Failed;
            }
        }
        return settleRename();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_fd < 0 || m_failed || FileCalls::write(m_fd, m_temporary, m_written, QByteArrayView(data, size)) != 0) {
            m_failed = true;
            return -1;
        }
        m_digest.add(data, size);
        m_written += size;
        startWriteBack();
        return size;
    }

private:
    // After the swap of the two names: the target is the new file and the temporary name the earlier
    // one. Once the folder is synced the swap stands and the earlier file goes, its removal synced so
    // that a power cut cannot bring it back (for the password store, the earlier password); neither
    // failing undoes the replacement. When the folder cannot be synced, the earlier file is put back
    // (swapped back, or else renamed over the new one) and the replacement fails; the new file may
    // stand when neither is taken, or when the folder cannot be synced after the put-back either.
    CheckedWriteResult settleExchange()
    {
        if (FileCalls::syncFolderOf(m_target) == 0) {
            if (FileCalls::remove(m_temporary) == 0) {
                FileCalls::syncFolderOf(m_target);
            }
            return CheckedWriteResult::Written;
        }
        if (FileCalls::exchange(m_temporary, m_target) == 0 || namesFileWritten(m_temporary)) {
            m_removeTemporaryName = true;
        } else if (FileCalls::rename(m_temporary, m_target) != 0 && namesFileWritten(m_target)) {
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
    CheckedWriteResult swapStrangerBack()
    {
        m_removeTemporaryName = false;
        FileCalls::exchange(m_temporary, m_target);
        FileCalls::syncFolderOf(m_target);
        return CheckedWriteResult::Failed;
    }

    // A new file, or a file system that cannot swap two names: the new file is renamed over the
    // target. When the rename cannot be made durable, a new file goes again, and the replacement
    // fails for sure only once that removal is synced; a replaced file can no longer be given back.
    CheckedWriteResult settleRename()
    {
        if (FileCalls::rename(m_temporary, m_target) != 0 && !namesFileWritten(m_target)) {
            return CheckedWriteResult::Failed;
        }
        m_removeTemporaryName = false;
        if (FileCalls::syncFolderOf(m_target) == 0) {
            return CheckedWriteResult::Written;
        }
        if (!m_replacing && FileCalls::remove(m_target) == 0 && FileCalls::syncFolderOf(m_target) == 0) {
            return CheckedWriteResult::Failed;
        }
        return CheckedWriteResult::NewFileMayStand;
    }

    // Whether `name` names the file this descriptor wrote: before the swap, that the temporary name
    // holds no pipe, link or other file put in its place, which the swap would move into the target;
    // after a swap or a rename that a signal interrupted, where the new file went.
    bool namesFileWritten(const QByteArray& name) const
    {
        struct stat written {};
        return ::fstat(m_fd, &written) == 0 && names(name, {written.st_dev, written.st_ino});
    }

    // A file by its device and inode.
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
    };

    static bool names(const QByteArray& name, FileId file)
    {
        struct stat named {};
        return file.inode != 0 && ::lstat(name.constData(), &named) == 0 && named.st_dev == file.device && named.st_ino == file.inode;
    }

    // Hands what was written so far to the disk in steps while the rest is still being produced,
    // so that the sync at the end waits only for the last step instead of for the whole file.
    void startWriteBack()
    {
        if (m_written - m_writeBackFrom >= writeBackStep) {
            ::sync_file_range(m_fd, m_writeBackFrom, m_written - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
            m_writeBackFrom = m_written;
        }
    }

    bool readBackMatches()
    {
        if (!FileOpSeam::allow(FileOp::Read)) {
            return false;
        }
        struct stat status {};
        const bool ok = ::fstat(m_fd, &status) == 0 && status.st_size == m_written;
        const int stretches = int((m_written + readBackStretch - 1) / readBackStretch);
        std::atomic<bool> same{ok};
        if (ok) {
            runInParallel(stretches, [&](int index) {
                thread_local std::vector<char> block;
                block.resize(std::size_t(readBackStretch));
                const qint64 offset = qint64(index) * readBackStretch;
                const qint64 wanted = std::min(readBackStretch, m_written - offset);
                qint64 got = 0;
                while (got < wanted && same) {
                    const ssize_t read = ::pread(m_fd, block.data() + got, std::size_t(wanted - got), offset + got);
                    if (read < 0 && errno == EINTR) {
                        continue;
                    }
                    if (read <= 0) {
                        same = false;
                        return;
                    }
                    got += read;
                }
                if (same && XXH3_64bits(block.data(), std::size_t(wanted)) != m_digest.sum(std::size_t(index))) {
                    same = false;
                }
            });
        }
        return same;
    }

    QByteArray m_target;
    QByteArray m_temporary;
    StretchChecksums m_digest;
    qint64 m_written = 0;
    qint64 m_writeBackFrom = 0;            // the start of what no write-back has been asked for yet
    int m_fd = -1;
    bool m_failed = false;
    bool m_replacing = false;              // the target exists and is replaced
    FileId m_earlier;                      // the file replaced
    bool m_removeTemporaryName = false;    // the temporary name still names the new file, removed with this object
};

} // namespace

CheckedWriteResult writeFileChecked(const QString& target, QByteArrayView content)
{
    return writeFileChecked(target, [content](QIODevice& out) { out.write(content.data(), content.size()); });
}

CheckedWriteResult writeFileChecked(const QString& target, const std::function<void(QIODevice&)>& produce)
{
    TemporaryFile file(target);
    if (!file.isOpen()) {
        return CheckedWriteResult::Failed;
    }
    produce(file);
    return file.commit();
}
