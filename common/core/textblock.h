#pragma once

#include <cstddef>
#include <memory>

// A large block of memory for text that is written once and read until its owner goes: whole huge
// pages mapped apart from the heap, so that filling many blocks costs a page fault per 2 MiB rather
// than one per 4 KiB, and the memory goes back to the system when the block goes.
struct TextBlockUnmap {
    std::size_t bytes = 0;
    void operator()(char* block) const;
};
class TextBlock : public std::unique_ptr<char[], TextBlockUnmap>
{
public:
    // Bytes in a block of the smallest size.
    static constexpr std::size_t HugePage = std::size_t(2) << 20;

    // Room for at least `bytes` bytes, rounded up to whole huge pages (at least one).
    static TextBlock make(std::size_t bytes);
    // The bytes the block has room for.
    std::size_t size() const { return get_deleter().bytes; }

private:
    using std::unique_ptr<char[], TextBlockUnmap>::unique_ptr;
};
