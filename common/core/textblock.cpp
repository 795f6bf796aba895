#include "common/core/textblock.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

void TextBlockUnmap::operator()(char* block) const
{
    ::munmap(block, bytes);
}

TextBlock TextBlock::make(std::size_t size)
{
    // Ordinary pages: where memory is lent by a virtual machine's host, a huge page first written
    // costs many times what its small pages do, and a list is mostly written once.
    const std::size_t bytes = std::max<std::size_t>(1, (size + Unit - 1) / Unit) * Unit;
    void* const memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return TextBlock(static_cast<char*>(memory), TextBlockUnmap{bytes});
}
