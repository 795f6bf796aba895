#pragma once

#include <functional>

// The file operations of the record layer and of the checked whole-file write. Each goes through
// FileOpSeam first, so a test can make the Nth operation fail. Seek is the query of the file's
// length (count, append, update, scan); Lock is the exclusive lock that update and append hold
// while they write; Sync and Rename are the last two steps of a whole-file replacement. An in-place
// update also goes through Create, Write and Sync for its journal, Write and Sync for the record,
// and Remove for the journal once the record is safe.
enum class FileOp { Open, Create, Seek, Read, Write, Lock, Close, Sync, Rename, Remove };

namespace FileOpSeam {
// Called before every operation; returning false makes the operation fail as the disk would.
using Hook = std::function<bool(FileOp)>;
void setHook(Hook hook);
void clearHook();
bool allow(FileOp op);
}
