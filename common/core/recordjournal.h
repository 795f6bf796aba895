#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The rollback journal of a record file, "<file>.journal" beside it. Before a record is overwritten
// in place, the journal receives the record's number, the file's length, the record's bytes before
// and after the save and a checksum, and is synced; once the record is written and synced, the
// journal is emptied and synced, which is the moment the save stands, and then removed. A whole
// journal still there when the file is next opened belongs to a save that a crash or a power cut
// stopped: its old bytes are put back, so every record is either as it was before a save or as it
// is after it, never part of each.
//
// Layout (little-endian): "MVJRNL01", record number (4 bytes), record size (4), file length (8),
// 16 bytes of zeros, the record before and the record after (record size each), then the SHA-256 of
// everything before it (32). Earlier versions wrote the file's device and inode in the 16 bytes;
// they are not read, as a backup copied over the file can have the same ones, and a journal such a
// version left behind is read as any other.
namespace RecordJournal {

// The unit that a disk writes whole: a crash or a power cut leaves each one old or new.
inline constexpr qint64 sectorSize = 512;

struct Entry {
    int number = 0;          // 1-based
    qint64 fileLength = 0;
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
// of `fileLength` bytes: only when the file still has the length of the save and every sector of
// the record (its part of each 512-byte sector of the file, counted from the start of the file)
// holds the bytes it had before the save or those the save wrote, which is all a stopped save can
// leave there. A record that is anything else was put there since, by a backup or a copy of the
// folder, and is the user's: the journal must not touch it. A restored record that is sector by
// sector old and new cannot be told from a torn one and is put back; the README says to open the
// archive once in the program, or to delete its journal, before restoring a backup.
bool appliesTo(const Entry& entry, qint64 fileLength, const QByteArray& current);

}
