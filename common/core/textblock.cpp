#include "common/core/textblock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

void TextBlockUnmap::operator()(char* block) const
{
    ::munmap(block, bytes);
}

TextBlock TextBlock::make(std::size_t size)
{
    // Aligned to a huge page, so that the kernel may back each 2 MiB with a single page.
    const std::size_t bytes = std::max<std::size_t>(1, (size + HugePage - 1) / HugePage) * HugePage;
    const std::size_t mapped = bytes + HugePage;
    void* const memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* const first = static_cast<char*>(memory);
    auto* const aligned = first + (HugePage - reinterpret_cast<std::uintptr_t>(first) % HugePage) % HugePage;
    if (aligned > first) {
        ::munmap(first, std::size_t(aligned - first));
    }
    ::munmap(aligned + bytes, std::size_t(first + mapped - (aligned + bytes)));
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    return TextBlock(aligned, TextBlockUnmap{bytes});
}
