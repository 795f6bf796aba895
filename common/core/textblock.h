#pragma once

#include <cstddef>
#include <memory>

// A large block of memory for text that is written once and read until its owner goes: mapped
// apart from the heap, never cleared by the program (the system hands it over zeroed, page by page
// as it is first written), and given back to the system when the block goes.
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
