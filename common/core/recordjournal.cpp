/*
 * Encodes and decodes the journal entry of one record change: a fixed header, then the record's
 * bytes before and after the save, then a SHA-256 checksum of everything before it. The header
 * holds a marker that tells an in-place change from a refused append, the record number, the
 * record size and the file length, plus the length to cut back to for a refused append. decode
 * accepts only an entry of the exact size for the record size, with a matching checksum. appliesTo
 * then checks that the file still looks as a stopped or refused save can leave it.
 */
#include "common/core/recordjournal.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

namespace RecordJournal {

namespace {

constexpr char inPlaceMagic[] = "MVJRNL01";
constexpr char cutMagic[] = "MVJRNLCT";
constexpr qsizetype magicSize = sizeof(inPlaceMagic) - 1;
// For a cut entry its first 8 bytes hold cutTo; otherwise all of it is zeros.
constexpr qsizetype unusedSize = 16;
// 8 + 4 + 4 + 8 + 16 = 40 bytes, so sizeFor(100) is 40 + 200 + 32 = 272.
constexpr qsizetype headerSize = magicSize + 4 + 4 + 8 + unusedSize;
constexpr qsizetype checksumSize = 32;

QByteArray checksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

template <typename T>
void put(QByteArray& bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof(T));
}

template <typename T>
T take(const char* at)
{
    return qFromLittleEndian<T>(at);
}

} // namespace

QString pathOf(const QString& recordFilePath)
{
    return recordFilePath + QStringLiteral(".journal");
}

qint64 sizeFor(int recordSize)
{
    return headerSize + 2 * qint64(recordSize) + checksumSize;
}

QByteArray encode(const Entry& entry)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeFor(int(entry.before.size()))));
    bytes.append(entry.cutTo ? cutMagic : inPlaceMagic, magicSize);
    put<quint32>(bytes, quint32(entry.number));
    put<quint32>(bytes, quint32(entry.before.size()));
    put<quint64>(bytes, quint64(entry.fileLength));
    if (entry.cutTo) {
        put<quint64>(bytes, quint64(*entry.cutTo));
        bytes.append(unusedSize - 8, '\0');
    } else {
        bytes.append(unusedSize, '\0');
    }
    bytes += entry.before;
    bytes += entry.after;
    bytes += checksum(bytes);
    return bytes;
}

std::optional<Entry> decode(const QByteArray& bytes, int recordSize)
{
    const bool cut = bytes.startsWith(QByteArrayView(cutMagic, magicSize));
    if (bytes.size() != sizeFor(recordSize) || !(cut || bytes.startsWith(QByteArrayView(inPlaceMagic, magicSize)))) {
        return std::nullopt;
    }
    const qsizetype body = bytes.size() - checksumSize;
    if (checksum(QByteArrayView(bytes).first(body)) != QByteArrayView(bytes).sliced(body)) {
        return std::nullopt;
    }
    const char* header = bytes.constData() + magicSize;
    // A journal written for another record size is refused even though its length happened to
    // match.
    if (take<quint32>(header + 4) != quint32(recordSize)) {
        return std::nullopt;
    }
    Entry entry;
    entry.number = int(take<quint32>(header));
    entry.fileLength = qint64(take<quint64>(header + 8));
    entry.before = bytes.mid(headerSize, recordSize);
    entry.after = bytes.mid(headerSize + recordSize, recordSize);
    if (cut) {
        // Example: size 100 and number 5 need fileLength 500 and cutTo from 400 to 499.
        entry.cutTo = qint64(take<quint64>(header + 16));
        // The record at the end of the file and a length within its place, as an append leaves them.
        if (entry.fileLength != qint64(entry.number) * recordSize || *entry.cutTo < entry.fileLength - recordSize
            || *entry.cutTo >= entry.fileLength) {
            return std::nullopt;
        }
    }
    return entry;
}

Entry refusedAppend(int number, qint64 earlierLength, const QByteArray& tail, const QByteArray& record)
{
    // before is the earlier file's partial tail, padded with zeros to a whole record.
    QByteArray before = tail;
    before.append(record.size() - tail.size(), '\0');
    return {number, qint64(number) * record.size(), before, record, earlierLength};
}

bool appliesTo(const Entry& entry, qint64 fileLength, const QByteArray& current)
{
    // The byte offset of the record in the file.
    const qint64 start = qint64(entry.number - 1) * entry.before.size();
    // The cut already happened: the file ends at cutTo, and current holds only the bytes from
    // start to there (number 5, size 100, cutTo 430: 30 bytes).
    const bool cutNotPutBack = entry.cutTo && fileLength == *entry.cutTo && current.size() == fileLength - start;
    // New cards appended since do not touch the record changed in place; a refused append's record
    // is the file's last, so the file must still end with it.
    const bool lengthOfTheSave = entry.cutTo ? entry.fileLength == fileLength : entry.fileLength <= fileLength;
    if (entry.number < 1 || !(cutNotPutBack || (lengthOfTheSave && current.size() == entry.before.size()))) {
        return false;
    }
    // The check goes piece by piece, each piece ending at a sector boundary. A torn write leaves
    // each sector wholly old or wholly new, so every piece must match before or after.
    for (qsizetype at = 0; at < current.size();) {
        const qsizetype length = std::min<qsizetype>(current.size() - at, sectorSize - (start + at) % sectorSize);
        const QByteArrayView sector = QByteArrayView(current).sliced(at, length);
        if (sector != QByteArrayView(entry.before).sliced(at, length)
            && sector != QByteArrayView(entry.after).sliced(at, length)) {
            return false;
        }
        at += length;
    }
    return true;
}

}
