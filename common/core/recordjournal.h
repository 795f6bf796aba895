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
// An append that the disk refused, and whose record could not be cut away at once, leaves a journal
// of the same kind: its "before" is what the file held where the record went (the bytes of a partial
// record at its end, then zeros, which is what a file grown but not yet written reads as), its
// "after" the refused record, and it names the length to cut the file back to. Whoever next takes
// the archive's write lock, this program or another copy of this version, after a restart too, cuts
// the record away before it reads or writes, when the file still holds it as the append left it;
// earlier versions remove such a journal unread.
//
// Layout (little-endian): "MVJRNL01" (a change in place) or "MVJRNLCT" (a refused append), record
// number (4 bytes), record size (4), file length (8), 16 bytes: zeros, or for a refused append the
// length to cut back to (8) and 8 zeros, the record before and the record after (record size each),
// then the SHA-256 of everything before it (32). Earlier versions wrote the file's device and inode
// in the 16 bytes of a change in place; they are not read, as a backup copied over the file can have
// the same ones, and a journal such a version left behind is read as any other.
namespace RecordJournal {

// The unit that a disk writes whole: a crash or a power cut leaves each one old or new.
inline constexpr qint64 sectorSize = 512;

struct Entry {
    int number = 0;          // 1-based
    qint64 fileLength = 0;   // during the save; for a refused append, with the record
    QByteArray before;
    QByteArray after;
    std::optional<qint64> cutTo; // a refused append: the file's length before it

    // The length of the file once the journal is applied.
    qint64 restoredLength() const { return cutTo.value_or(fileLength); }
};

QString pathOf(const QString& recordFilePath);
QByteArray encode(const Entry& entry);
// The entry of a journal that is whole: nothing when it is cut short or too long, its checksum is
// wrong, or its record size is not `recordSize`.
std::optional<Entry> decode(const QByteArray& bytes, int recordSize);
// The length of a whole journal for records of `recordSize` bytes.
qint64 sizeFor(int recordSize);

// The journal of an append of `record` as record `number` of a file that was `earlierLength` bytes
// long and ended with `tail`, a partial record where the new one went (or nothing).
Entry refusedAppend(int number, qint64 earlierLength, const QByteArray& tail, const QByteArray& record);

// Whether the journal's old bytes may be put back into `current`, the record as it is now in a file
// of `fileLength` bytes (and, for a refused append, the file cut back): only when the file still
// has the length of the save, or for a change in place that length or more (cards appended since,
// while the journal was kept for the user who left it, do not touch the record), or for a refused
// append the length it is cut back to (a settle stopped between the cut and the put-back of the
// partial record; `current` is then the part of the record's place that the file still holds), and
// every sector of the record (its part of each 512-byte sector of the file, counted from the start
// of the file) holds the bytes it had before the save or those the save wrote, which is all a
// stopped save or settle can leave there. A record that is anything else was put there since, by a
// backup or a copy of the folder, and is the user's: the journal must not touch it. A restored
// record that is sector by sector old and new cannot be told from a torn one and is put back; the
// README says to open the archive once in the program, or to delete its journal, before restoring a
// backup.
bool appliesTo(const Entry& entry, qint64 fileLength, const QByteArray& current);

}
