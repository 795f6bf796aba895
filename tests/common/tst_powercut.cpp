// Power cuts replayed. The file changes of a save are recorded through the file-operation seam;
// then, for every moment at which the power could fail, every state the disk may hold is built in a
// scratch folder and opened through the record layer. A state holds everything that a sync made
// durable before that moment, and each later change may or may not have reached the disk, in the
// order it was made: the contents of a file are durable once that file is synced, its creation or
// removal once its folder is, and a write that did not wholly reach the disk left some of its
// 512-byte sectors new and the others old (the part of a write past the end of the file, a first
// part only). Every record must then be whole, as before the save or as after it, and once the save
// has returned, as after it.
#include "common/core/fileopseam.h"
#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "support/files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <vector>

namespace {

constexpr qint64 sectorSize = 512;
const QByteArray archiveName = "2026.sca";
const QByteArray journalName = "2026.sca.journal";

// A folder's files by name.
using Folder = std::map<QByteArray, QByteArray>;

// How far a change that no sync had made durable reached the disk.
enum class Reach { Not, Whole, EvenSectors, OddSectors, FirstPart };

struct Change {
    FileOp op;
    QByteArray name;
    qint64 offset = 0;
    QByteArray bytes;
    int file = -1;        // which file it changed: names are bound to files by creations and removals
    bool extends = false; // a write past the end of the file
};

// Where the pieces of a write split: the sector boundaries of the file between its ends.
std::vector<qint64> sectorCuts(qint64 from, qint64 to)
{
    std::vector<qint64> cuts{from};
    for (qint64 at = (from / sectorSize + 1) * sectorSize; at < to; at += sectorSize) {
        cuts.push_back(at);
    }
    cuts.push_back(to);
    return cuts;
}

class Disk
{
public:
    Disk(const Folder& folder, int files)
        : m_files(std::size_t(files))
    {
        int file = 0;
        for (const auto& [name, bytes] : folder) {
            m_names[name] = file;
            m_files[std::size_t(file++)] = bytes;
        }
    }

    void apply(const Change& change, Reach reach)
    {
        if (reach == Reach::Not) {
            return;
        }
        QByteArray& bytes = m_files[std::size_t(change.file)];
        switch (change.op) {
        case FileOp::Create:
            m_names[change.name] = change.file;
            break;
        case FileOp::Remove:
            m_names.erase(change.name);
            break;
        case FileOp::Truncate:
            bytes.truncate(change.offset);
            break;
        case FileOp::Write: {
            const qint64 end = change.offset + change.bytes.size();
            const std::vector<qint64> cuts = sectorCuts(change.offset, end);
            for (std::size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
                const bool reached = reach == Reach::Whole || (reach == Reach::EvenSectors && piece % 2 == 0)
                                     || (reach == Reach::OddSectors && piece % 2 == 1)
                                     || (reach == Reach::FirstPart && piece + 1 < (cuts.size() + 1) / 2);
                if (reached) {
                    put(bytes, cuts[piece], change.bytes.mid(cuts[piece] - change.offset, cuts[piece + 1] - cuts[piece]));
                }
            }
            break;
        }
        default:
            break;
        }
    }

    Folder folder() const
    {
        Folder folder;
        for (const auto& [name, file] : m_names) {
            folder[name] = m_files[std::size_t(file)];
        }
        return folder;
    }

private:
    static void put(QByteArray& bytes, qint64 offset, const QByteArray& piece)
    {
        if (bytes.size() < offset + piece.size()) {
            bytes.append(QByteArray(offset + piece.size() - bytes.size(), '\0'));
        }
        bytes.replace(offset, piece.size(), piece);
    }

    std::map<QByteArray, int> m_names;
    std::vector<QByteArray> m_files;
};

// Binds each change to the file it changed and counts the files, old and created.
int bindFiles(const Folder& before, std::vector<Change>& changes)
{
    std::map<QByteArray, int> names;
    std::vector<qint64> sizes;
    for (const auto& [name, bytes] : before) {
        names[name] = int(sizes.size());
        sizes.push_back(bytes.size());
    }
    for (Change& change : changes) {
        if (change.op == FileOp::Create) {
            names[change.name] = int(sizes.size());
            sizes.push_back(0);
        }
        if (change.op == FileOp::FolderSync) {
            continue;
        }
        change.file = names.at(change.name);
        qint64& size = sizes[std::size_t(change.file)];
        if (change.op == FileOp::Remove) {
            names.erase(change.name);
        } else if (change.op == FileOp::Truncate) {
            size = change.offset;
        } else if (change.op == FileOp::Write) {
            change.extends = change.offset + change.bytes.size() > size;
            size = std::max(size, change.offset + change.bytes.size());
        }
    }
    return int(sizes.size());
}

// Whether change `i` was durable when the power failed before change `cut`.
bool durable(const std::vector<Change>& changes, std::size_t i, std::size_t cut)
{
    const Change& change = changes[i];
    const bool ofFolder = change.op == FileOp::Create || change.op == FileOp::Remove;
    for (std::size_t later = i + 1; later < cut; ++later) {
        const Change& sync = changes[later];
        if (ofFolder ? sync.op == FileOp::FolderSync : sync.op == FileOp::Sync && sync.file == change.file) {
            return true;
        }
    }
    return false;
}

std::vector<Reach> reachesOf(const Change& change)
{
    switch (change.op) {
    case FileOp::Write:
        return change.extends ? std::vector{Reach::Not, Reach::Whole, Reach::FirstPart}
                              : std::vector{Reach::Not, Reach::Whole, Reach::EvenSectors, Reach::OddSectors};
    case FileOp::Create:
    case FileOp::Remove:
    case FileOp::Truncate:
        return {Reach::Not, Reach::Whole};
    default:
        return {Reach::Whole};
    }
}

const char* reachName(Reach reach)
{
    switch (reach) {
    case Reach::Not: return "lost";
    case Reach::Whole: return "whole";
    case Reach::EvenSectors: return "even sectors";
    case Reach::OddSectors: return "odd sectors";
    case Reach::FirstPart: return "first part";
    }
    return "?";
}

// Every state the disk may hold when the power fails before change `cut`, each with its story.
std::vector<std::pair<Folder, QString>> statesAt(const Folder& before, const std::vector<Change>& changes, int files,
                                                 std::size_t cut)
{
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < cut; ++i) {
        if (reachesOf(changes[i]).size() > 1 && !durable(changes, i, cut)) {
            pending.push_back(i);
        }
    }
    std::vector<std::pair<Folder, QString>> states;
    std::vector<std::size_t> choice(pending.size(), 0);
    for (;;) {
        Disk disk(before, files);
        QStringList story;
        std::size_t next = 0;
        for (std::size_t i = 0; i < cut; ++i) {
            Reach reach = Reach::Whole;
            if (next < pending.size() && pending[next] == i) {
                reach = reachesOf(changes[i])[choice[next++]];
                story.append(QStringLiteral("%1 %2 %3").arg(TestFiles::opName(changes[i].op), QString::fromLatin1(changes[i].name), QLatin1String(reachName(reach))));
            }
            disk.apply(changes[i], reach);
        }
        states.emplace_back(disk.folder(), story.join(QStringLiteral(", ")));
        std::size_t digit = 0;
        while (digit < choice.size() && ++choice[digit] == reachesOf(changes[pending[digit]]).size()) {
            choice[digit++] = 0;
        }
        if (digit == choice.size()) {
            return states;
        }
    }
}

QByteArray patterned(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 13 + seed * 37 + 5) & 0xFF);
    }
    return bytes;
}

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FileOpSeam::clearHook(); }
    void everyCutOfASave_data();
    void everyCutOfASave();
};

void TestPowerCut::everyCutOfASave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("records"); // in the archive before the save; -1: no archive yet

    QTest::newRow("card saved in place") << QStringLiteral("update") << 3;
    QTest::newRow("stock rewritten by the import") << QStringLiteral("fields") << 3;
    QTest::newRow("new card") << QStringLiteral("append") << 3;
    QTest::newRow("first card of a new archive") << QStringLiteral("append") << -1;
}

void TestPowerCut::everyCutOfASave()
{
    QFETCH(QString, kind);
    QFETCH(int, records);

    const RecordLayout& layout = Layouts::scadenza();
    const int size = layout.size();
    QByteArray earlier;
    for (int seed = 1; seed <= records; ++seed) {
        earlier += patterned(size, seed);
    }
    const int note = layout.require("Note");
    Record changed(layout, kind == u"append" ? patterned(size, 9) : earlier.mid(size, size));
    if (kind == u"fields") {
        changed.setText(note, QStringLiteral("Pagamento confermato al telefono"));
    } else if (kind == u"update") {
        changed = Record(layout, patterned(size, 20));
    }
    const QByteArray later = kind == u"append" ? QByteArray(earlier).append(changed.bytes()) : QByteArray(earlier).replace(size, size, changed.bytes());
    Folder before;
    if (records >= 0) {
        before[archiveName] = earlier;
    }

    QTemporaryDir saving;
    QTemporaryDir scratch;
    QVERIFY(saving.isValid() && scratch.isValid());
    const auto lay = [](const QTemporaryDir& dir, const Folder& folder) {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            QFile::remove(dir.filePath(name));
        }
        for (const auto& [name, bytes] : folder) {
            TestFiles::write(dir.filePath(QString::fromLatin1(name)), bytes);
        }
    };
    lay(saving, before);

    std::vector<Change> changes;
    FileOpSeam::setRecorder([&changes](const FileChange& change) {
        changes.push_back({change.op, QFileInfo(QString::fromUtf8(change.path.toByteArray())).fileName().toUtf8(), change.offset,
                           change.bytes.toByteArray()});
    });
    {
        RecordFile file(saving.filePath(QString::fromLatin1(archiveName)), layout);
        if (kind == u"append") {
            file.append(changed);
        } else if (kind == u"update") {
            file.update(2, changed);
        } else {
            const int fields[] = {note};
            QVERIFY(file.updateFields(2, fields, [&](Record& record) {
                record.setText(note, changed.text(note));
                return true;
            }));
        }
        file.close();
    }
    FileOpSeam::clearHook();
    QCOMPARE(TestFiles::read(saving.filePath(QString::fromLatin1(archiveName))), later);
    QVERIFY(!changes.empty());

    const int files = bindFiles(before, changes);
    int states = 0;
    for (std::size_t cut = 0; cut <= changes.size(); ++cut) {
        const bool returned = cut == changes.size();
        for (const auto& [folder, story] : statesAt(before, changes, files, cut)) {
            ++states;
            lay(scratch, folder);
            const QString path = scratch.filePath(QString::fromLatin1(archiveName));
            QByteArray opened;
            {
                RecordFile file(path, layout);
                for (int number = 1; number <= file.count(); ++number) {
                    opened += file.read(number).bytes();
                }
                file.close();
            }
            const QString moment = returned ? QStringLiteral("once the save returned")
                                            : QStringLiteral("before change %1 of %2").arg(cut + 1).arg(changes.size());
            const QString where = QStringLiteral("power cut %1 (%2)").arg(moment, story);
            QVERIFY2(opened == later || (!returned && opened == earlier), qPrintable(where));
            QVERIFY2(!QFileInfo::exists(scratch.filePath(QString::fromLatin1(journalName))), qPrintable(where));
        }
    }
    qInfo("%zu changes, %d states of the disk opened", changes.size(), states);
}

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
