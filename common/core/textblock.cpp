#include "common/core/textblock.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Blocks of the smallest size, the ones lists and grids are made of, are kept when given back for
// the next to be made, up to this many (32 MB); larger ones and the rest go back to the system.
// On a virtual machine a page first written costs a microsecond or more, a large part of a list's
// making, while a kept page costs nothing to write again.
constexpr std::size_t KeptCount = 16;

struct KeptBlocks {
    std::mutex mutex;
    std::vector<char*> blocks;
};

KeptBlocks& kept()
{
    // Never destroyed: blocks may still be given back while the program ends.
    static auto* const blocks = new KeptBlocks;
    return *blocks;
}

} // namespace

void TextBlockUnmap::operator()(char* block) const
{
    KeptBlocks& keep = kept();
    {
        std::lock_guard lock(keep.mutex);
        if (bytes == TextBlock::Unit && keep.blocks.size() < KeptCount) {
            keep.blocks.push_back(block);
            return;
        }
    }
    ::munmap(block, bytes);
}

TextBlock TextBlock::make(std::size_t size)
{
    const std::size_t bytes = std::max<std::size_t>(1, (size + Unit - 1) / Unit) * Unit;
    KeptBlocks& keep = kept();
    if (bytes == Unit) {
        std::lock_guard lock(keep.mutex);
        if (!keep.blocks.empty()) {
            char* const block = keep.blocks.back();
            keep.blocks.pop_back();
            return TextBlock(block, TextBlockUnmap{bytes});
        }
    }
    void* const memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return TextBlock(static_cast<char*>(memory), TextBlockUnmap{bytes});
}
