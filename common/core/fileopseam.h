#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// The file operations of the record layer and of the checked whole-file write. Each goes through
// FileOpSeam first, so a test can make the Nth operation fail. Seek is the query of the file's
// length (count, append, update, scan); Lock is the exclusive lock that update and append hold
// while they write; Sync and Rename are the last two steps of a whole-file replacement. An in-place
// update also goes through Create, Write and Sync for its journal, Write and Sync for the record,
// Truncate and Sync for the journal once the record is safe, and Remove for the emptied journal;
// an append goes through Write and Sync, and Truncate when it cuts a refused record away.
// FolderSync, the sync of a folder after a file was created or removed in it, is best effort
// (some file systems cannot sync a folder) and is never refused.
enum class FileOp { Open, Create, Seek, Read, Write, Lock, Close, Sync, Rename, Remove, Truncate, FolderSync };

// A change that the record layer made to the disk, as a test replaying power cuts needs it: the
// file (for FolderSync, the folder), and for Write the bytes and where they went, for Truncate the
// new length in `offset`. Create, Remove, FolderSync and Sync carry only the path. `bytes` lives
// only during the call.
struct FileChange {
    FileOp op;
    QByteArrayView path;
    qint64 offset = 0;
    QByteArrayView bytes;
};

namespace FileOpSeam {
// Called before every operation; returning false makes the operation fail as the disk would.
using Hook = std::function<bool(FileOp)>;
void setHook(Hook hook);
// Removes the hook and the recorder.
void clearHook();
bool allow(FileOp op);

// Told every change of the record layer once the system has taken it, in the order they were made.
using Recorder = std::function<void(const FileChange&)>;
void setRecorder(Recorder recorder);
void record(FileOp op, QByteArrayView path, qint64 offset = 0, QByteArrayView bytes = {});
}

// Syncs the folder that holds `filePath`, so that a file just created, renamed or removed there
// stays so after a power cut. Best effort: a folder that cannot be synced leaves the file's own
// sync to hold what it can.
void syncFolderOf(const QByteArray& filePath);
