// The checked write's read-back: what was written, kept as checksums, against what its file holds.
#include "common/core/checkedwritereadback.h"

#include "common/core/fileopseam.h"
#include "common/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

ReadBack::ReadBack()
    : m_state(XXH3_createState())
{
    XXH3_64bits_reset(m_state);
}

ReadBack::~ReadBack()
{
    XXH3_freeState(m_state);
}

void ReadBack::add(const char* data, qint64 size)
{
    while (size > 0) {
        // Takes only what completes the open stretch: with half a MiB filled and a whole MiB
        // added, half closes that stretch and the rest starts the next.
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

XXH64_hash_t ReadBack::sum(std::size_t index) const
{
    // An index past the finished sums is the open last stretch, digested from the running state
    // without ending it.
    return index < m_sums.size() ? m_sums[index] : XXH3_64bits_digest(m_state);
}

bool ReadBack::matches(int fd) const
{
    if (!FileOpSeam::allow(FileOp::Read)) {
        return false;
    }
    const qint64 length = written();
    struct stat status {};
    // A size that differs fails before any read, so each stretch below reads exactly its wanted
    // bytes.
    const bool ok = ::fstat(fd, &status) == 0 && status.st_size == length;
    // Rounds up: 2.5 MiB written gives three stretches, the last 0.5 MiB; nothing written gives
    // none, and an empty file matches.
    const int stretches = int((length + readBackStretch - 1) / readBackStretch);
    std::atomic<bool> same{ok};
    if (ok) {
        runInParallel(stretches, [&](int index) {
            thread_local std::vector<char> block;
            block.resize(std::size_t(readBackStretch));
            const qint64 offset = qint64(index) * readBackStretch;
            const qint64 wanted = std::min(readBackStretch, length - offset);
            qint64 got = 0;
            while (got < wanted && same) {
                const ssize_t read = ::pread(fd, block.data() + got, std::size_t(wanted - got), offset + got);
                if (read < 0 && errno == EINTR) {
                    continue;
                }
                // A read of zero means the file ended early; like an error other than EINTR, it
                // fails the match and stops other threads' loops.
                if (read <= 0) {
                    same = false;
                    return;
                }
                got += read;
            }
            if (same && XXH3_64bits(block.data(), std::size_t(wanted)) != sum(std::size_t(index))) {
                same = false;
            }
        });
    }
    return same;
}
