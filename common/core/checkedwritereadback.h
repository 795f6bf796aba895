// The checked write's read-back: what was written, kept as checksums, against what its file holds.
#pragma once

#include <QtGlobal>

#include <vector>

#include <xxhash.h>

// What was written to a file from its start, kept as the XXH3 checksum of each stretch of
// readBackStretch bytes (the last one possibly shorter), so that a large export needs no second
// copy in memory and the stretches are read back by a few threads at once. XXH3 runs at memory
// speed; it guards against lost or damaged writes, not against an adversary.
class ReadBack
{
public:
    ReadBack();
    ~ReadBack();
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    // Adds the bytes written next.
    void add(const char* data, qint64 size);
    // How many bytes were added.
    qint64 written() const { return qint64(m_sums.size()) * readBackStretch + m_filled; }
    // Whether the file on `fd` holds exactly the bytes added, read back through that descriptor.
    // Asks FileOpSeam for FileOp::Read.
    bool matches(int fd) const;

private:
    static constexpr qint64 readBackStretch = 1 << 20;

    // The checksum of stretch `index`, counting the unfinished last one.
    XXH64_hash_t sum(std::size_t index) const;

    XXH3_state_t* m_state;
    qint64 m_filled = 0; // the bytes of the unfinished last stretch
    std::vector<XXH64_hash_t> m_sums;
};
