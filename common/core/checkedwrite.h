#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// Replaces a whole file so that a failure never damages it: the new content goes to a temporary
// file in the target's folder, with the target's permissions and ACL (a new file: 0666 less the
// umask), read even where this user may not open the target; where the name names another file by
// the time its access is read, the temporary file gets no group or named access. It is flushed,
// synced to disk, read back through the descriptor that wrote it and compared with what was
// written, and only then swapped with the target in one step and the folder synced
// (a symbolic link under the target's name is replaced itself, never written through); the earlier
// file is then removed and the folder synced again, so that a power cut cannot bring it back beside
// the target. A swap or a rename that a signal interrupted once it was made counts as made.
// Only the file written is swapped in: when the temporary name no longer names it (a pipe, a link
// or another file was put there), the replacement fails and the target keeps its earlier file; what
// was put there in the moment between that look and the swap is swapped back out of the target.
// Where the file system cannot swap two names the new file is renamed over the target.
// Every write error counts, also one that the producer did not look at: a buffered write that
// failed on a full disk is never reported as success.
enum class CheckedWriteResult {
    // The new file is in place and its name on the disk. Where the removal of the earlier file or
    // its sync failed, a copy of the earlier file may stay, or come back, under the temporary name:
    // that does not undo the replacement.
    Written,
    // The target keeps its earlier file, or stays missing, also after a power cut; the temporary
    // file is removed, unless something else was put under its name (a new file that took the
    // target's name was removed again, and the folder synced). Where what was put there was swapped
    // into the target and the disk refuses the swap back, or the sync of the folder after it, it may
    // stay in the target (or come back there after a power cut), the earlier file under the
    // temporary name.
    Failed,
    // Failed after the new file took the target's name, and the earlier file could not be put back
    // for sure: the new file is still in place (the earlier one left under the temporary name when
    // neither a swap back nor a rename back was taken, or gone where the new file was renamed over
    // it), or a power cut may bring it back, as the folder could not be synced after the put-back.
    NewFileMayStand,
};

[[nodiscard]] CheckedWriteResult writeFileChecked(const QString& target, QByteArrayView content);

// The same for content produced in pieces (a large export): `produce` writes to the device it is
// given. An exception from `produce` abandons the replacement, as above, and passes on.
[[nodiscard]] CheckedWriteResult writeFileChecked(const QString& target, const std::function<void(QIODevice&)>& produce);
