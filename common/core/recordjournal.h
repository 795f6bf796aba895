#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The rollback journal of a record file, "<file>.journal" beside it. Before a record is overwritten
// in place, the journal receives the record's number, the file's length and identity, the record's
// bytes before and after the save and a checksum, and is synced; once the record is written and
// synced, the journal is removed. A journal still there when the file is next opened belongs to a
// save that a crash or a power cut stopped: its old bytes are put back, so every record is either
// as it was before a save or as it is after it, never part of each.
//
// Layout (little-endian): "MVJRNL01", record number (4 bytes), record size (4), file length (8),
// device (8) and inode (8) of the file, the record before and the record after (record size each),
// then the SHA-256 of everything before it (32).
namespace RecordJournal {

struct Entry {
    int number = 0;          // 1-based
    qint64 fileLength = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray before;
    QByteArray after;
};

QString pathOf(const QString& recordFilePath);
QByteArray encode(const Entry& entry);
// The entry of a journal that is whole: nothing when it is cut short or too long, its checksum is
// wrong, or its record size is not `recordSize`.
std::optional<Entry> decode(const QByteArray& bytes, int recordSize);
// The length of a whole journal for records of `recordSize` bytes.
qint64 sizeFor(int recordSize);

// Whether the journal's old bytes may be put back into `current`, the record as it is now in a file
// of `fileLength` bytes. The file must still have the length of the save; then, for the file the
// save wrote, always (a power cut may have left any bytes in the sectors it was writing); for
// another file (the folder restored from a copy, or the file replaced) only when every byte of the
// record is its byte before or after the save, that is a copy of the same record caught in the
// middle of it. Anything else is a journal left for a file that is no longer there.
bool appliesTo(const Entry& entry, qint64 fileLength, quint64 device, quint64 inode, const QByteArray& current);

}
