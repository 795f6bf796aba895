#pragma once

#include <cstddef>
#include <memory>

// A large block of memory for text that is written once and read until its owner goes: mapped
// apart from the heap and never cleared, so it holds what was last written there (a block is
// often one given back before); a few blocks given back are kept for the next to be made, the
// others are returned to the system.
struct TextBlockUnmap {
    std::size_t bytes = 0;
    void operator()(char* block) const;
};
class TextBlock : public std::unique_ptr<char[], TextBlockUnmap>
{
public:
    // Bytes in a block of the smallest size.
    static constexpr std::size_t Unit = std::size_t(2) << 20;

    // Room for at least `bytes` bytes, rounded up to whole units (at least one).
    static TextBlock make(std::size_t bytes);
    // The bytes the block has room for.
    std::size_t size() const { return get_deleter().bytes; }

private:
    using std::unique_ptr<char[], TextBlockUnmap>::unique_ptr;
};
