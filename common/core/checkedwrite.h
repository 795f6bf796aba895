#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// Replaces a whole file so that a failure never damages it: the new content goes to a temporary
// file in the target's folder, with the target's permissions, which is flushed, synced to disk,
// read back and compared with what was written, and only then swapped with the target in one step
// (a symbolic link is followed, so the file it names is replaced) and the folder synced. On any
// failure the target keeps its old bytes, or stays missing, the temporary file is removed and the
// result is false; true only once the new file is in place and its name on the disk. Where the
// file system cannot swap two names the new file is renamed over the target, and a folder that
// cannot be synced then fails the replacement with the new file in place. A folder that cannot be
// synced after the earlier file is put back either may show the new file after a power cut.
// Every write error counts, also one that the producer did not look at: a buffered write that
// failed on a full disk is never reported as success.
bool writeFileChecked(const QString& target, QByteArrayView content);

// The same for content produced in pieces (a large export): `produce` writes to the device it is
// given. An exception from `produce` abandons the replacement, as above, and passes on.
bool writeFileChecked(const QString& target, const std::function<void(QIODevice&)>& produce);
