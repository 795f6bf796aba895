#include "common/core/checkedwrite.h"

#include "common/core/fileopseam.h"
#include "common/core/parallel.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>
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

// A symbolic link is replaced through: the file it names gets the new content.
QString resolvedTarget(const QString& target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString file = info.canonicalFilePath();
        return file.isEmpty() ? info.symLinkTarget() : file;
    }
    return target;
}

// A write-only device on a fresh temporary file beside the target. Any failure is remembered, so
// commit() fails even when the caller ignored the result of a write.
class TemporaryFile : public QIODevice
{
public:
    explicit TemporaryFile(const QString& target)
        : m_target(QFile::encodeName(resolvedTarget(target)))
    {
        struct stat existing {};
        // Only a regular file is swapped out: anything else in its place (a folder) makes the rename fail.
        m_replacing = ::stat(m_target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        // The name keeps the target's own and adds a random suffix: too long a target name makes
        // the create fail rather than write somewhere else. A replacement is created readable by
        // this user alone and given the permissions of the file it replaces before a byte is in it.
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            m_temporary = m_target + '.' + randomSuffix();
            const int error = FileCalls::create(m_temporary, O_WRONLY, m_replacing ? 0600 : 0666, m_fd);
            if (error != 0 && error != EEXIST) {
                return;
            }
        }
        if (m_fd < 0) {
            return;
        }
        m_created = true;
        if (m_replacing && FileCalls::adoptAccess(m_fd, m_temporary, existing, 0) != 0) {
            m_failed = true;
        }
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    ~TemporaryFile() override
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (m_created && !m_committed) {
            FileCalls::remove(m_temporary);
        }
    }

    bool commit()
    {
        if (m_fd < 0 || m_failed) {
            return false;
        }
        if (FileCalls::syncAll(m_fd, m_temporary) != 0) {
            return false;
        }
        if (!readBackMatches()) {
            return false;
        }
        const bool allowedClose = FileOpSeam::allow(FileOp::Close);
        const int closed = ::close(std::exchange(m_fd, -1));
        if (!allowedClose || closed != 0) {
            return false;
        }
        if (m_replacing) {
            const int swapped = FileCalls::exchange(m_temporary, m_target);
            if (swapped == 0) {
                return settleExchange();
            }
            if (swapped != EINVAL && swapped != ENOSYS) {
                return false;
            }
        }
        // A new file, or a file system that cannot swap two names: the new file is renamed over the
        // target. When the rename cannot be made durable, a new file goes again; a replaced one can
        // no longer be given back there, and the failure is still reported.
        if (FileCalls::rename(m_temporary, m_target) != 0) {
            return false;
        }
        m_committed = true;
        if (FileCalls::syncFolderOf(m_target) != 0) {
            if (!m_replacing) {
                FileCalls::remove(m_target);
            }
            return false;
        }
        return true;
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
    // one. Once the folder is synced the swap stands and the earlier file goes; when it cannot be,
    // the earlier file is put back (swapped back, or else renamed over the new one) and the
    // replacement fails. A folder that cannot be synced even then may still show the new file after
    // a power cut.
    bool settleExchange()
    {
        if (FileCalls::syncFolderOf(m_target) == 0) {
            m_committed = true;
            FileCalls::remove(m_temporary);
            return true;
        }
        if (FileCalls::exchange(m_temporary, m_target) != 0) {
            // The temporary name is gone once renamed; when even that is refused, the earlier file
            // is left under it rather than removed.
            m_committed = true;
            if (FileCalls::rename(m_temporary, m_target) != 0) {
                return false;
            }
        }
        FileCalls::syncFolderOf(m_target);
        return false;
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
        const int fd = ::open(m_temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        struct stat status {};
        bool ok = ::fstat(fd, &status) == 0 && status.st_size == m_written;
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
                    const ssize_t read = ::pread(fd, block.data() + got, std::size_t(wanted - got), offset + got);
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
        ::close(fd);
        return same;
    }

    QByteArray m_target;
    QByteArray m_temporary;
    StretchChecksums m_digest;
    qint64 m_written = 0;
    qint64 m_writeBackFrom = 0;            // the start of what no write-back has been asked for yet
    int m_fd = -1;
    bool m_failed = false;
    bool m_created = false;
    bool m_replacing = false;              // the target exists and is replaced
    bool m_committed = false;
};

} // namespace

bool writeFileChecked(const QString& target, QByteArrayView content)
{
    return writeFileChecked(target, [content](QIODevice& out) { out.write(content.data(), content.size()); });
}

bool writeFileChecked(const QString& target, const std::function<void(QIODevice&)>& produce)
{
    TemporaryFile file(target);
    if (!file.isOpen()) {
        return false;
    }
    produce(file);
    return file.commit();
}
