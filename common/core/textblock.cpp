#include "common/core/textblock.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Blocks given back are kept for the next list or grid, up to this many bytes in all, and the
// rest returned to the system: on a virtual machine a page first written costs a microsecond or
// more, a large part of a list's making, while a kept page costs nothing to write again.
constexpr std::size_t KeptBytes = std::size_t(64) << 20;

struct KeptBlocks {
    std::mutex mutex;
    std::vector<std::pair<char*, std::size_t>> blocks;
    std::size_t bytes = 0;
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
        if (keep.bytes + bytes <= KeptBytes) {
            keep.blocks.emplace_back(block, bytes);
            keep.bytes += bytes;
            return;
        }
    }
    ::munmap(block, bytes);
}

TextBlock TextBlock::make(std::size_t size)
{
    const std::size_t bytes = std::max<std::size_t>(1, (size + Unit - 1) / Unit) * Unit;
    KeptBlocks& keep = kept();
    {
        std::lock_guard lock(keep.mutex);
        const auto found = std::find_if(keep.blocks.begin(), keep.blocks.end(),
                                        [bytes](const auto& block) { return block.second == bytes; });
        if (found != keep.blocks.end()) {
            char* const block = found->first;
            *found = keep.blocks.back();
            keep.blocks.pop_back();
            keep.bytes -= bytes;
            return TextBlock(block, TextBlockUnmap{bytes});
        }
    }
    void* const memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return TextBlock(static_cast<char*>(memory), TextBlockUnmap{bytes});
}
