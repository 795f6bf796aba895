#include "common/core/fileopseam.h"

#include <utility>

namespace FileOpSeam {

namespace {
Hook& installedHook()
{
    static Hook hook;
    return hook;
}
} // namespace

void setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

void clearHook()
{
    installedHook() = nullptr;
}

bool allow(FileOp op)
{
    const Hook& hook = installedHook();
    return !hook || hook(op);
}

} // namespace FileOpSeam
