// Power cuts replayed. The file changes of a save are recorded through the file calls, for the
// save as it runs, for the save with each of its file operations refused in turn as a failing disk
// refuses them, and with that one and the next refused; then, for every moment at which the power
// could fail, every state the disk may hold is built in a scratch folder and opened as the program
// opens it. A state holds everything that a sync made durable before that moment, and each later
// change may or may not have reached the disk, in the order it was made: the contents of a file
// are durable once that file is synced, its creation, renaming or removal once its folder is, and
// a write that did not wholly reach the disk left some of its 512-byte sectors new and the others
// old (the part of a write past the end of the file, a first part only). Every record must then be
// whole, as before the save or as after it; once the save has returned, as after it, and once it
// has failed, as before it (after two refusals, either). The whole-file replacement of the checked
// write is replayed the same way: the file holds its earlier or its new content, nothing else.
#include "common/core/checkedwrite.h"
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
const QByteArray replacedName = "Cliente.pdf";

// A folder's files by name.
using Folder = std::map<QByteArray, QByteArray>;

// How far a change that no sync had made durable reached the disk.
enum class Reach { Not, Whole, EvenSectors, OddSectors, FirstPart };

struct Change {
    FileOp op;
    QByteArray name;
    QByteArray target; // a rename's new name
    qint64 offset = 0;
    QByteArray bytes;
    int file = -1;        // which file it changed: names are bound to files by creations and removals
    bool extends = false; // a write past the end of the file
    int error = 0;        // a sync that failed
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
        case FileOp::Rename:
            m_names.erase(change.name);
            m_names[change.target] = change.file;
            break;
        case FileOp::Exchange:
            std::swap(m_names[change.name], m_names[change.target]);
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

// Binds each change to the file it changed and counts the files, old and created; says what is
// wrong when a change names a file that is not there (one removed or renamed before it).
QString bindFiles(const Folder& before, std::vector<Change>& changes, int& files)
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
        const auto bound = names.find(change.name);
        if (bound == names.end()) {
            return QStringLiteral("%1 of %2, which is not there").arg(TestFiles::opName(change.op), QString::fromUtf8(change.name));
        }
        change.file = bound->second;
        qint64& size = sizes[std::size_t(change.file)];
        if (change.op == FileOp::Remove) {
            names.erase(bound);
        } else if (change.op == FileOp::Rename) {
            names.erase(bound);
            names[change.target] = change.file;
        } else if (change.op == FileOp::Exchange) {
            std::swap(names[change.name], names[change.target]);
        } else if (change.op == FileOp::Truncate) {
            size = change.offset;
        } else if (change.op == FileOp::Write) {
            change.extends = change.offset + change.bytes.size() > size;
            size = std::max(size, change.offset + change.bytes.size());
        }
    }
    files = int(sizes.size());
    return {};
}

bool ofFolder(FileOp op)
{
    return op == FileOp::Create || op == FileOp::Remove || op == FileOp::Rename || op == FileOp::Exchange;
}

// Whether change `i` was durable when the power failed before change `cut`. A sync that failed is
// taken as the disk losing the writes it was to make durable: a write followed by a failed sync of
// its file never becomes durable by a later sync alone, only a write of its bytes again does.
bool durable(const std::vector<Change>& changes, std::size_t i, std::size_t cut)
{
    const Change& change = changes[i];
    for (std::size_t later = i + 1; later < cut; ++later) {
        const Change& sync = changes[later];
        if (ofFolder(change.op) ? sync.op == FileOp::FolderSync && sync.error == 0 : sync.op == FileOp::Sync && sync.file == change.file) {
            if (sync.error == 0) {
                return true;
            }
            if (change.op == FileOp::Write) {
                return false;
            }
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
    case FileOp::Rename:
    case FileOp::Exchange:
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

// The saves replayed.
enum class Kind { Update, Fields, Append, FirstAppend, Replace };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Update: return "card saved in place";
    case Kind::Fields: return "stock rewritten by the import";
    case Kind::Append: return "new card";
    case Kind::FirstAppend: return "first card of a new archive";
    case Kind::Replace: return "file replaced whole";
    }
    return "?";
}

// One save of a kind: the folder before it, what the file reads as before and after it, and how
// to make it and to open a folder as the program would.
class Save
{
public:
    explicit Save(Kind kind)
        : m_kind(kind)
    {
        const RecordLayout& layout = Layouts::scadenza();
        const int size = layout.size();
        if (kind == Kind::Replace) {
            m_earlier = patterned(1500, 4);
            m_later = patterned(3000, 5);
            m_before[replacedName] = m_earlier;
            return;
        }
        const int records = kind == Kind::FirstAppend ? 0 : 3;
        for (int seed = 1; seed <= records; ++seed) {
            m_earlier += patterned(size, seed);
        }
        if (kind != Kind::FirstAppend) {
            m_before[archiveName] = m_earlier;
        }
        const bool appends = kind == Kind::Append || kind == Kind::FirstAppend;
        Record changed(layout, appends ? patterned(size, 9) : m_earlier.mid(size, size));
        if (kind == Kind::Fields) {
            changed.setText(note(), QStringLiteral("Pagamento confermato al telefono"));
        } else if (kind == Kind::Update) {
            changed = Record(layout, patterned(size, 20));
        }
        m_changed = changed.bytes();
        m_later = appends ? m_earlier + m_changed : QByteArray(m_earlier).replace(size, size, m_changed);
    }

    const Folder& before() const { return m_before; }
    const QByteArray& earlier() const { return m_earlier; }
    const QByteArray& later() const { return m_later; }
    bool keepsRecords() const { return m_kind != Kind::Replace; }

    // Makes the save in `folder`; whether it returned as made. A close that fails after it changes
    // nothing of that.
    bool run(const QString& folder) const
    {
        if (m_kind == Kind::Replace) {
            return writeFileChecked(QDir(folder).filePath(QString::fromLatin1(replacedName)), m_later);
        }
        const RecordLayout& layout = Layouts::scadenza();
        try {
            RecordFile file(QDir(folder).filePath(QString::fromLatin1(archiveName)), layout);
            const Record changed(layout, m_changed);
            if (m_kind == Kind::Update) {
                file.update(2, changed);
            } else if (m_kind == Kind::Fields) {
                const int fields[] = {note()};
                file.updateFields(2, fields, [&](Record& record) {
                    record.setText(note(), changed.text(note()));
                    return true;
                });
            } else {
                file.append(changed);
            }
            try {
                file.close();
            } catch (const RecordFileError&) {
            }
            return true;
        } catch (const RecordFileError&) {
            return false;
        }
    }

    // What the program reads in `folder`: every record of the archive, opened through the record
    // layer, or the replaced file.
    QByteArray open(const QString& folder) const
    {
        if (m_kind == Kind::Replace) {
            return TestFiles::read(QDir(folder).filePath(QString::fromLatin1(replacedName)));
        }
        QByteArray opened;
        RecordFile file(QDir(folder).filePath(QString::fromLatin1(archiveName)), Layouts::scadenza());
        for (int number = 1; number <= file.count(); ++number) {
            opened += file.read(number).bytes();
        }
        file.close();
        return opened;
    }

private:
    static int note() { return Layouts::scadenza().require("Note"); }

    Kind m_kind;
    Folder m_before;
    QByteArray m_earlier;
    QByteArray m_later;
    QByteArray m_changed;
};

void lay(const QTemporaryDir& dir, const Folder& folder)
{
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile::remove(dir.filePath(name));
    }
    for (const auto& [name, bytes] : folder) {
        TestFiles::write(dir.filePath(QString::fromLatin1(name)), bytes);
    }
}

// The operation and file of every question the save asks the hook, in order, for the row names.
QStringList questionsOf(const Save& save)
{
    QTemporaryDir dir;
    lay(dir, save.before());
    QStringList questions;
    FileOpSeam::setHook([&questions](FileOp op) {
        questions.append(QString::fromLatin1(TestFiles::opName(op)));
        return true;
    });
    FileOpSeam::setRecorder([&questions](const FileChange& change) {
        if (change.op != FileOp::FolderSync) {
            const QByteArray name = QFileInfo(QString::fromUtf8(change.path.toByteArray())).fileName().toUtf8();
            const bool known = name == archiveName || name == journalName || name == replacedName;
            questions.last() += u' ' + QString::fromUtf8(known ? name : QByteArray("temporary file"));
        }
    });
    save.run(dir.path());
    FileOpSeam::clear();
    return questions;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FileOpSeam::clear(); }
    void everyCutOfASave_data();
    void everyCutOfASave();
};

void TestPowerCut::everyCutOfASave_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<int>>("refused"); // the questions to the hook refused, counted from 1

    for (const Kind kind : {Kind::Update, Kind::Fields, Kind::Append, Kind::FirstAppend, Kind::Replace}) {
        QTest::addRow("%s", kindName(kind)) << kind << QList<int>();
        const QStringList questions = questionsOf(Save(kind));
        QVERIFY(!questions.isEmpty());
        for (int step = 1; step <= int(questions.size()); ++step) {
            const QByteArray question = questions[step - 1].toUtf8();
            QTest::addRow("%s, step %d refused (%s)", kindName(kind), step, question.constData()) << kind << QList<int>{step};
            QTest::addRow("%s, step %d (%s) and the next refused", kindName(kind), step, question.constData())
                << kind << QList<int>{step, step + 1};
        }
    }
}

void TestPowerCut::everyCutOfASave()
{
    QFETCH(Kind, kind);
    QFETCH(QList<int>, refused);

    const Save save(kind);
    QTemporaryDir saving;
    QTemporaryDir scratch;
    QVERIFY(saving.isValid() && scratch.isValid());
    lay(saving, save.before());
    const QString savingFolder = QFileInfo(saving.path()).canonicalFilePath();

    std::vector<Change> changes;
    QStringList elsewhere;
    FileOpSeam::setRecorder([&](const FileChange& change) {
        const QString path = QString::fromUtf8(change.path.toByteArray());
        const QFileInfo file(path);
        const bool here = (change.op == FileOp::FolderSync ? QFileInfo(path).canonicalFilePath() : file.absoluteDir().canonicalPath()) == savingFolder;
        if (!here) {
            elsewhere.append(QStringLiteral("%1 %2").arg(TestFiles::opName(change.op), path));
        }
        changes.push_back({change.op, file.fileName().toUtf8(), QFileInfo(QString::fromUtf8(change.target.toByteArray())).fileName().toUtf8(),
                           change.offset, change.bytes.toByteArray(), -1, false, change.error});
    });
    int asked = 0;
    FileOpSeam::setHook([&](FileOp) { return !refused.contains(++asked); });
    const bool returned = save.run(saving.path());
    FileOpSeam::clear();
    // The folder synced is the one the files were changed in.
    QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere.join(u'\n')));
    const QByteArray saved = save.open(saving.path());
    QVERIFY(saved == (returned ? save.later() : save.earlier()) || (refused.size() > 1 && saved == save.later()));

    int files = 0;
    const QString unbound = bindFiles(save.before(), changes, files);
    QVERIFY2(unbound.isEmpty(), qPrintable(unbound));
    int states = 0;
    for (std::size_t cut = 0; cut <= changes.size(); ++cut) {
        const bool ended = cut == changes.size();
        for (const auto& [folder, story] : statesAt(save.before(), changes, files, cut)) {
            ++states;
            lay(scratch, folder);
            const QByteArray opened = save.open(scratch.path());
            const QString moment = !ended ? QStringLiteral("before change %1 of %2").arg(cut + 1).arg(changes.size())
                                   : returned ? QStringLiteral("once the save returned")
                                              : QStringLiteral("once the save failed");
            const QString where = QStringLiteral("power cut %1 (%2)").arg(moment, story);
            const bool whole = opened == save.later() || opened == save.earlier();
            const bool asReported = !ended || refused.size() > 1 || opened == (returned ? save.later() : save.earlier());
            QVERIFY2(whole && asReported, qPrintable(where));
            if (save.keepsRecords()) {
                QVERIFY2(!QFileInfo::exists(scratch.filePath(QString::fromLatin1(journalName))), qPrintable(where));
            }
        }
    }
    qInfo("%zu changes, %d states of the disk opened", changes.size(), states);
}

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
