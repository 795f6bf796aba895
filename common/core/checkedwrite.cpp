#include "common/core/checkedwrite.h"

#include "common/core/checkedwritenames.h"
#include "common/core/checkedwritereadback.h"
#include "common/core/fileaccess.h"
#include "common/core/fileopseam.h"

#include <QFile>
#include <QIODevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 writeBackStep = 8 << 20;

// Gives the new file on `fd` the access of the file it replaces, `replaced` as lstat saw it under
// `target`. Its ACL is read through an O_PATH descriptor, which needs no permission on the file, so
// that a target this user may not open is judged by its ACL too, not by its group bits: those are
// the ACL's mask, which would give the whole group what only some of its entries had. Where the name
// no longer names that file, or cannot be looked at, the new file gets no group or named access.
int adoptAccessOf(const QByteArray& target, const struct stat& replaced, int fd, const QByteArray& path)
{
    int looked = -1;
    if (FileCalls::openSeen(target, replaced, O_PATH, looked) != 0) {
        struct stat ownerAndOthers = replaced;
        ownerAndOthers.st_mode &= ~mode_t(S_IRWXG);
        return FileAccess::adoptAccess(fd, path, -1, ownerAndOthers, 0);
    }
    const int error = FileAccess::adoptAccess(fd, path, looked, replaced, 0);
    ::close(looked);
    return error;
}

// A write-only device on a fresh temporary file beside the target. Any failure is remembered, so
// commit() fails even when the caller ignored the result of a write.
class TemporaryFile : public QIODevice
{
public:
    explicit TemporaryFile(const QString& target)
        : m_file(QFile::encodeName(target))
    {
        if (m_file.fd() < 0) {
            return;
        }
        const struct stat* replaced = m_file.replaced();
        if (replaced != nullptr && adoptAccessOf(m_file.target(), *replaced, m_file.fd(), m_file.path()) != 0) {
            m_failed = true;
        }
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    CheckedWriteResult commit()
    {
        if (m_file.fd() < 0 || m_failed || FileCalls::syncAll(m_file.fd(), m_file.path()) != 0
            || !m_readBack.matches(m_file.fd())) {
            return CheckedWriteResult::Failed;
        }
        return m_file.takeTargetName();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_file.fd() < 0 || m_failed
            || FileCalls::write(m_file.fd(), m_file.path(), m_readBack.written(), QByteArrayView(data, size)) != 0) {
            m_failed = true;
            return -1;
        }
        m_readBack.add(data, size);
        startWriteBack();
        return size;
    }

private:
    // Hands what was written so far to the disk in steps while the rest is still being produced,
    // so that the sync at the end waits only for the last step instead of for the whole file.
    void startWriteBack()
    {
        const qint64 written = m_readBack.written();
        if (written - m_writeBackFrom >= writeBackStep) {
            ::sync_file_range(m_file.fd(), m_writeBackFrom, written - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
            m_writeBackFrom = written;
        }
    }

    TemporaryName m_file;
    ReadBack m_readBack;
    qint64 m_writeBackFrom = 0; // the start of what no write-back has been asked for yet
    bool m_failed = false;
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
