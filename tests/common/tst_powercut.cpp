// Power cuts replayed over runs of the program. A run is a save, for some runs a first open of the
// archive (after a refused append, followed by the same card appended again), and a final open, all
// in one folder, with the file changes of all of them recorded in one list through the file calls.
// The saves are a card saved in place, the import's stock rewrite, a new card, the first card of a
// new archive and a whole-file replacement by the checked write, also on a file system that cannot
// swap two names (which answers the swap with EINVAL); each runs as it is, with each of its
// questions to the hook refused in turn as a failing disk refuses them, with that one and the next
// refused, and with every sync from each of its syncs on refused, as by a disk that still takes
// writes into its cache. A save of a record is also stopped before each of its questions as a crash
// stops the program (no handler of the record layer runs), and its first open then runs as it is,
// with each of its questions refused, or stopped before each. A write to a file that grows (the
// journal of a card saved in place, the record of a new card) also stops short, at a sector
// boundary as on a full disk and inside a sector as under a limit on the size of files, alone and
// with the next question refused; a record written in place under such a limit must take none of
// its new bytes.
// Then, for every moment at which the power could fail, every state the disk may hold is built in a
// scratch folder and opened as the program opens it. A state holds everything that a sync made
// durable before that moment, and each later change may or may not have reached the disk, in the
// order it was made: the contents of a file are durable once that file is synced, its creation,
// renaming or removal once its folder is, and a write that did not wholly reach the disk left some
// of its 512-byte sectors new and the others old (the part of a write past the end of the file, a
// first part only). A sync that failed may have lost what it was to make durable: a write whose
// first later sync of its file failed becomes durable only by being written again and synced; a
// truncate or a change of the folder waits for the next sync of its file or folder that succeeds.
// Every state must read whole, each record as before the save or as after it (the replaced file:
// its earlier or its new content); once the save (or the save made again) has ended, as it said:
// after it once it returned, before it once it failed, either once it said its record (or new file)
// may stand or was stopped; once the final open has ended, exactly as the program then reads the
// folder, but for a new record that a stopped save never synced and a replacement whose new file
// may stand. Once a replacement returned, no copy of the earlier file is left beside it, unless the
// disk refused its removal or the folder sync after it (a run as it is always checks it). The
// program reads the live folder as after the save once it returned and as before it once it failed
// plainly. No journal is left once a state or the live folder is opened, and every folder synced is
// the one the files were changed in.
#include "common/core/checkedwrite.h"
#include "common/core/fileopseam.h"
#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/core/recordjournal.h"
#include "support/files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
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
            return QStringLiteral("%1 of %2, which is not there")
                .arg(TestFiles::opName(change.op), QString::fromUtf8(change.name));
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
// its file never becomes durable by a later sync alone, only a write of its bytes again does. A
// truncate waits for the next sync of its file that succeeds, a change of the folder for the next
// folder sync that succeeds.
bool durable(const std::vector<Change>& changes, std::size_t i, std::size_t cut)
{
    const Change& change = changes[i];
    for (std::size_t later = i + 1; later < cut; ++later) {
        const Change& sync = changes[later];
        if (ofFolder(change.op) ? sync.op == FileOp::FolderSync && sync.error == 0
                                : sync.op == FileOp::Sync && sync.file == change.file) {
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
                story.append(QStringLiteral("%1 %2 %3").arg(TestFiles::opName(changes[i].op),
                                                            QString::fromLatin1(changes[i].name),
                                                            QLatin1String(reachName(reach))));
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

// Whether the first `end` changes remove a file and then sync its folder, so that no power cut
// brings the file back.
bool removalSynced(const std::vector<Change>& changes, std::size_t end)
{
    const auto last = changes.begin() + qsizetype(end);
    const auto removal = std::find_if(changes.begin(), last, [](const Change& change) { return change.op == FileOp::Remove; });
    return std::any_of(removal, last, [](const Change& change) { return change.op == FileOp::FolderSync && change.error == 0; });
}

QByteArray patterned(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 13 + seed * 37 + 5) & 0xFF);
    }
    return bytes;
}

// A temporary folder in memory where the system has one: a row lays hundreds of states.
QString temporaryTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString root = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return root + QStringLiteral("/tst_powercut-XXXXXX");
}

// Thrown by the hook where a row stops the program, as a crash stops it: it is no RecordFileError,
// so no handler of the record layer runs its compensation.
struct ProgramStopped {
};

// How the hook answers during one stage of a run; the questions are counted from 1 in each stage.
struct Fault {
    QList<int> refused;
    int syncsRefusedFrom = 0; // every sync of a file or a folder from this question on is refused
    int stopBefore = 0;       // the program stops at this question; 0 for never
    int shortWrite = 0;       // the write asked at this question stops short at `room` bytes of the file
    qint64 room = 0;
    bool namesSwap = true;    // false: the file system cannot swap two names

    bool refusesAny() const { return !refused.isEmpty() || syncsRefusedFrom != 0 || stopBefore != 0 || shortWrite != 0; }
};

// Whether the file system itself takes `op`: one that cannot swap two names answers a swap with EINVAL.
bool fileSystemTakes(FileOp op, bool namesSwap)
{
    if (op == FileOp::Exchange && !namesSwap) {
        FileOpSeam::refuseWith(EINVAL);
        return false;
    }
    return true;
}

// While it lives, the hook answers as `fault` says. Once the program has stopped, every question
// is refused, so that nothing a destructor asks changes the disk and nothing throws twice.
class FaultyDisk
{
public:
    explicit FaultyDisk(const Fault& fault)
        : m_fault(fault)
    {
        FileOpSeam::setHook([this](FileOp op) { return answer(op); });
    }
    ~FaultyDisk() { FileOpSeam::setHook({}); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
    bool answer(FileOp op)
    {
        ++m_asked;
        // The limit is there from the question before the write on, as a limit on the size of files
        // is there before a write is prepared, and gone after it.
        const bool nearlyFull = m_fault.shortWrite != 0 && (m_asked == m_fault.shortWrite - 1 || m_asked == m_fault.shortWrite);
        if (!nearlyFull) {
            m_nearlyFull.reset();
        } else if (!m_nearlyFull) {
            m_nearlyFull.emplace(rlim_t(m_fault.room));
        }
        if (m_stopped) {
            return false;
        }
        if (m_asked == m_fault.stopBefore) {
            m_stopped = true;
            throw ProgramStopped();
        }
        const bool failedSync = m_fault.syncsRefusedFrom != 0 && m_asked >= m_fault.syncsRefusedFrom
                                && (op == FileOp::Sync || op == FileOp::FolderSync);
        return !failedSync && !m_fault.refused.contains(m_asked) && fileSystemTakes(op, m_fault.namesSwap);
    }

    Fault m_fault;
    int m_asked = 0;
    bool m_stopped = false;
    std::optional<TestFiles::FileSizeLimit> m_nearlyFull; // around the write that stops short
};

// How a stage of a run ended.
enum class Outcome { Returned, Failed, Uncertain, Stopped };

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Returned: return "returned";
    case Outcome::Failed: return "failed";
    case Outcome::Uncertain: return "said its record may stand";
    case Outcome::Stopped: return "was stopped";
    }
    return "?";
}

// Runs `stage` with the hook answering as `fault` says.
Outcome outcomeOf(const Fault& fault, const std::function<void()>& stage)
{
    const FaultyDisk disk(fault);
    try {
        stage();
        return Outcome::Returned;
    } catch (const ProgramStopped&) {
        return Outcome::Stopped;
    } catch (const UncertainWriteError&) {
        return Outcome::Uncertain;
    } catch (const RecordFileError&) {
        return Outcome::Failed;
    }
}

// A write that the save's fault stops short: the file it goes to, where it begins in that file, and
// the bytes it should take, none where the record layer refuses it before a byte is written.
struct ShortWrite {
    QByteArray file;
    qint64 offset = 0;
    qint64 taken = 0;
};

// A run of the program in the live folder: the save, for some rows a first open of the archive,
// for some of those the same save again once it has settled what the first one left, and the final
// open, which runs as it is.
struct Run {
    Fault save;
    std::optional<Fault> firstOpen;
    std::optional<ShortWrite> shortWrite;
    bool savedAgain = false; // made as it is, after the first open
};

// The saves replayed.
enum class Kind { Update, Fields, Append, FirstAppend, Replace, RenamedOver };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Update: return "card saved in place";
    case Kind::Fields: return "stock rewritten by the import";
    case Kind::Append: return "new card";
    case Kind::FirstAppend: return "first card of a new archive";
    case Kind::Replace: return "file replaced whole";
    case Kind::RenamedOver: return "file replaced whole where names cannot be swapped";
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
        if (!keepsRecords()) {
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
        Record changed(layout, appends() ? patterned(size, 9) : m_earlier.mid(size, size));
        if (kind == Kind::Fields) {
            // Long enough to cross a sector boundary of the file: a record changed inside one sector
            // is never torn.
            changed.setText(note(), QStringLiteral("Pagamento confermato al telefono; il ricambio arriva in officina "
                                                   "il giorno dopo, con la fattura e la ricevuta della rata"));
        } else if (kind == Kind::Update) {
            changed = Record(layout, patterned(size, 20));
        }
        m_changed = changed.bytes();
        m_later = appends() ? m_earlier + m_changed : QByteArray(m_earlier).replace(size, size, m_changed);
    }

    const Folder& before() const { return m_before; }
    bool keepsRecords() const { return m_kind != Kind::Replace && m_kind != Kind::RenamedOver; }
    bool namesSwap() const { return m_kind != Kind::RenamedOver; }
    bool appends() const { return m_kind == Kind::Append || m_kind == Kind::FirstAppend; }
    // Where the record that the save writes begins in the archive.
    qint64 recordOffset() const { return appends() ? m_earlier.size() : Layouts::scadenza().size(); }

    // Whether `read` is the file whole: as before the save or as after it.
    bool whole(const QByteArray& read) const { return read == m_earlier || read == m_later; }

    // Whether `read` is what the save's outcome lets the file read: as after the save once it
    // returned, as before it once it failed; either once it was stopped, or once it said its record
    // may stand, which the next open settles one way or the other.
    bool asReported(Outcome saved, const QByteArray& read) const
    {
        switch (saved) {
        case Outcome::Returned: return read == m_later;
        case Outcome::Failed: return read == m_earlier;
        case Outcome::Uncertain:
        case Outcome::Stopped: return whole(read);
        }
        return false;
    }

    // Whether a state of the disk must read as the program reads the live folder once it has opened
    // it: always, but for a new record that a stopped save wrote and never synced, which the open
    // shows and a power cut may still take, as an open syncs nothing it only reads (every reader
    // would pay a sync) and the card was never said to be stored; and for a replacement that said
    // its new file may stand, which no open settles.
    bool settledBy(Outcome saved) const
    {
        return keepsRecords() ? saved != Outcome::Stopped || !appends() : saved != Outcome::Uncertain;
    }

    // The record that the save writes.
    const QByteArray& changedRecord() const { return m_changed; }

    // Whether `folder` holds the earlier content of the replaced file under another name than its
    // own, as the temporary name holds it after the swap: for the password store, the earlier password.
    bool leavesEarlierCopy(const Folder& folder) const
    {
        return !keepsRecords() && std::any_of(folder.begin(), folder.end(), [this](const auto& file) {
                   return file.first != replacedName && file.second == m_earlier;
               });
    }

    // How `read` stands to the save, for failure messages.
    QString named(const QByteArray& read) const
    {
        return read == m_earlier ? QStringLiteral("as before the save")
               : read == m_later ? QStringLiteral("as after the save")
                                 : QStringLiteral("neither as before the save nor as after it");
    }

    // Makes the save in `folder`; a failure throws. A close that fails after it changes nothing of that.
    void run(const QString& folder) const
    {
        if (!keepsRecords()) {
            const CheckedWriteResult written = writeFileChecked(pathIn(folder), m_later);
            if (written == CheckedWriteResult::NewFileMayStand) {
                throw UncertainWriteError("the new file may stand");
            }
            if (written == CheckedWriteResult::Failed) {
                throw RecordFileError("the replacement failed");
            }
            return;
        }
        const RecordLayout& layout = Layouts::scadenza();
        RecordFile file(pathIn(folder), layout);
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
    }

    // What the program reads in `folder`: every record of the archive, opened through the record
    // layer, or the replaced file. An archive that cannot be opened throws.
    QByteArray open(const QString& folder) const
    {
        if (!keepsRecords()) {
            return TestFiles::read(pathIn(folder));
        }
        return TestFiles::openedRecords(pathIn(folder), Layouts::scadenza());
    }

private:
    static int note() { return Layouts::scadenza().require("Note"); }
    QString pathIn(const QString& folder) const
    {
        return QDir(folder).filePath(QString::fromLatin1(keepsRecords() ? archiveName : replacedName));
    }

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

// The operation and file of every question that `stage` asks the hook, in order, for the row names.
QStringList questionsAsked(const std::function<void()>& stage, bool namesSwap = true)
{
    QList<FileOp> ops;
    std::map<qsizetype, QByteArray> files; // by question, named by the change it made
    FileOpSeam::setHook([&ops, namesSwap](FileOp op) {
        ops.append(op);
        return fileSystemTakes(op, namesSwap);
    });
    FileOpSeam::setRecorder([&](const FileChange& change) {
        if (change.op != FileOp::FolderSync) {
            const QByteArray name = QFileInfo(QString::fromUtf8(change.path.toByteArray())).fileName().toUtf8();
            const bool known = name == archiveName || name == journalName || name == replacedName;
            files[ops.size() - 1] = known ? name : QByteArray("temporary file");
        }
    });
    try {
        stage();
    } catch (const RecordFileError&) {
    }
    FileOpSeam::clear();
    QStringList questions;
    for (qsizetype question = 0; question < ops.size(); ++question) {
        const auto file = files.find(question);
        questions.append(QString::fromLatin1(TestFiles::opName(ops[question]))
                         + (file == files.end() ? QString() : u' ' + QString::fromLatin1(file->second)));
    }
    return questions;
}

// The questions of the save as it runs.
QStringList questionsOfSave(const Save& save)
{
    const QTemporaryDir dir(temporaryTemplate());
    lay(dir, save.before());
    return questionsAsked([&] { save.run(dir.path()); }, save.namesSwap());
}

// The questions of the first open once the save met `fault`.
QStringList questionsOfOpen(const Save& save, const Fault& fault)
{
    const QTemporaryDir dir(temporaryTemplate());
    lay(dir, save.before());
    outcomeOf(fault, [&] { save.run(dir.path()); });
    return questionsAsked([&] { save.open(dir.path()); });
}

// Rows of a save that met `saveFault`, named `saveName`, followed by a first open with each of its
// questions refused, and stopped before each.
void addFaultedOpenRows(Kind kind, const Save& save, const QByteArray& saveName, const Fault& saveFault)
{
    const QStringList openQuestions = questionsOfOpen(save, saveFault);
    for (int openStep = 1; openStep <= int(openQuestions.size()); ++openStep) {
        const QByteArray question = openQuestions[openStep - 1].toUtf8();
        QTest::addRow("%s, open's step %d refused (%s)", saveName.constData(), openStep, question.constData())
            << kind << Run{saveFault, Fault{.refused = {openStep}}};
        QTest::addRow("%s, open stopped before step %d (%s)", saveName.constData(), openStep, question.constData())
            << kind << Run{saveFault, Fault{.stopBefore = openStep}};
    }
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Run)

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FileOpSeam::clear(); }
    void everyCutOfARun_data();
    void everyCutOfARun();
};

void TestPowerCut::everyCutOfARun_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Run>("run");

    for (const Kind kind : {Kind::Update, Kind::Fields, Kind::Append, Kind::FirstAppend, Kind::Replace, Kind::RenamedOver}) {
        const Save save(kind);
        const QStringList questions = questionsOfSave(save);
        QVERIFY(!questions.isEmpty());
        QTest::addRow("%s", kindName(kind)) << kind << Run{};
        for (int step = 1; step <= int(questions.size()); ++step) {
            const QByteArray question = questions[step - 1].toUtf8();
            QTest::addRow("%s, step %d refused (%s)", kindName(kind), step, question.constData())
                << kind << Run{{.refused = {step}}};
            QTest::addRow("%s, step %d (%s) and the next refused", kindName(kind), step, question.constData())
                << kind << Run{{.refused = {step, step + 1}}};
            // A disk that fails its syncs from then on while it still takes writes into its cache.
            if (question.startsWith("sync") || question.startsWith("folder sync")) {
                QTest::addRow("%s, every sync from step %d (%s) on refused", kindName(kind), step, question.constData())
                    << kind << Run{{.syncsRefusedFrom = step}};
            }
        }
        if (!save.keepsRecords()) {
            continue;
        }
        if (kind == Kind::Append) {
            // The record's write or sync refused, and the cut that undoes it too: the append leaves
            // the journal of a refused append, which the next open settles; then the same card is
            // appended again and said stored, and no power cut may take it away.
            for (const QString& refusedStep : {QStringLiteral("write 2026.sca"), QStringLiteral("sync 2026.sca")}) {
                const int step = int(questions.indexOf(refusedStep)) + 1;
                QVERIFY(step > 0);
                QTest::addRow("%s, step %d (%s) and the next (its cut) refused, settled by the next open, appended again",
                              kindName(kind), step, qPrintable(refusedStep))
                    << kind << Run{{.refused = {step, step + 1}}, Fault{}, std::nullopt, true};
            }
        }
        for (int step = 1; step <= int(questions.size()); ++step) {
            const QByteArray stopped =
                QStringLiteral("%1, stopped before step %2 (%3)")
                    .arg(QLatin1String(kindName(kind)))
                    .arg(step)
                    .arg(questions[step - 1])
                    .toUtf8();
            const Fault stop{.stopBefore = step};
            QTest::addRow("%s, opened", stopped.constData()) << kind << Run{stop, Fault{}};
            addFaultedOpenRows(kind, save, stopped, stop);
            // A save refused by a failing disk, whose first open meets the same disk.
            const QString question = questions[step - 1];
            const QByteArray refused =
                QStringLiteral("%1, step %2 refused (%3)").arg(QLatin1String(kindName(kind))).arg(step).arg(question).toUtf8();
            addFaultedOpenRows(kind, save, refused, Fault{.refused = {step}});
            if (question.startsWith(u"sync") || question.startsWith(u"folder sync")) {
                const QByteArray failing = QStringLiteral("%1, every sync from step %2 (%3) on refused")
                                               .arg(QLatin1String(kindName(kind))).arg(step).arg(question).toUtf8();
                addFaultedOpenRows(kind, save, failing, Fault{.syncsRefusedFrom = step});
            }
        }
        // The disk fills up inside a write to a file that grows (the journal of a save in place, the
        // record of a new card): at a sector boundary, as a full disk stops a write at the end of a
        // block, and inside a sector, as a limit on the size of files does. A record written in place
        // never grows its file, and where such a limit would cut it, it is refused before a byte is
        // written: a record cut inside a sector could be told from no copy the user put back.
        struct Written {
            QByteArray file;
            qint64 offset;
            bool grows;
        };
        std::vector<Written> writes;
        if (kind == Kind::Update) {
            writes = {{journalName, 0, true}, {archiveName, save.recordOffset(), false}};
        } else if (kind == Kind::Append) {
            writes = {{archiveName, save.recordOffset(), true}};
        }
        for (const Written& written : writes) {
            const int write = int(questions.indexOf(QStringLiteral("write %1").arg(QString::fromLatin1(written.file)))) + 1;
            QVERIFY(write > 0);
            const qint64 boundary = (written.offset / sectorSize + 1) * sectorSize;
            for (const auto& [where, room] :
                 {std::pair("at a sector boundary", boundary), std::pair("inside a sector", boundary + sectorSize / 2)}) {
                const ShortWrite part{written.file, written.offset, written.grows ? room - written.offset : 0};
                QTest::addRow("%s, step %d (write %s) stops short %s", kindName(kind), write, written.file.constData(), where)
                    << kind << Run{{.shortWrite = write, .room = room}, {}, part};
                QTest::addRow("%s, step %d (write %s) stops short %s and the next refused", kindName(kind), write,
                              written.file.constData(), where)
                    << kind << Run{{.refused = {write + 1}, .shortWrite = write, .room = room}, {}, part};
            }
        }
    }
}

void TestPowerCut::everyCutOfARun()
{
    QFETCH(Kind, kind);
    QFETCH(Run, run);

    const Save save(kind);
    const QTemporaryDir saving(temporaryTemplate());
    const QTemporaryDir scratch(temporaryTemplate());
    QVERIFY(saving.isValid() && scratch.isValid());
    lay(saving, save.before());
    const QString savingFolder = QFileInfo(saving.path()).canonicalFilePath();

    std::vector<Change> changes;
    QStringList elsewhere;
    FileOpSeam::setRecorder([&](const FileChange& change) {
        const QString path = QString::fromUtf8(change.path.toByteArray());
        const QFileInfo file(path);
        const bool here =
            (change.op == FileOp::FolderSync ? QFileInfo(path).canonicalFilePath() : file.absoluteDir().canonicalPath())
            == savingFolder;
        if (!here) {
            elsewhere.append(QStringLiteral("%1 %2").arg(TestFiles::opName(change.op), path));
        }
        changes.push_back({change.op, file.fileName().toUtf8(),
                           QFileInfo(QString::fromUtf8(change.target.toByteArray())).fileName().toUtf8(),
                           change.offset, change.bytes.toByteArray(), -1, false, change.error});
    });
    Fault saveFault = run.save;
    saveFault.namesSwap = save.namesSwap();
    const Outcome saved = outcomeOf(saveFault, [&] { save.run(saving.path()); });
    const std::size_t saveEnd = changes.size();
    // A save as it is returns: where names cannot be swapped, the replacement takes its rename.
    QVERIFY2(run.save.refusesAny() || saved == Outcome::Returned, "the save as it is did not return");
    // The disk may have refused the removal of a replaced file's earlier copy, or the folder sync
    // after it: only a removal followed by a folder sync rules out its coming back.
    const bool earlierCopyMayStay = run.save.refusesAny() && !removalSynced(changes, saveEnd);
    if (run.savedAgain) {
        // The journal of a refused append, which the first open is to settle.
        QVERIFY2(TestFiles::read(saving.filePath(QString::fromLatin1(journalName))).startsWith("MVJRNLCT"),
                 "the save left no journal of a refused append");
    }
    QByteArray firstOpened;
    if (run.firstOpen) {
        outcomeOf(*run.firstOpen, [&] { firstOpened = save.open(saving.path()); });
    }
    const std::size_t firstOpenEnd = changes.size();
    std::optional<Outcome> savedAgain;
    if (run.savedAgain) {
        savedAgain = outcomeOf(Fault{}, [&] { save.run(saving.path()); });
        QVERIFY2(savedAgain == Outcome::Returned, "the save made again did not return");
    }
    const std::size_t saveAgainEnd = changes.size();
    QByteArray live;
    QString finalOpenError;
    try {
        live = save.open(saving.path());
    } catch (const RecordFileError& error) {
        finalOpenError = QString::fromUtf8(error.what());
    }
    FileOpSeam::clear();
    QVERIFY2(finalOpenError.isEmpty(), qPrintable(QStringLiteral("the final open failed: %1").arg(finalOpenError)));
    // The folder synced is the one the files were changed in.
    QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere.join(u'\n')));
    QVERIFY2(save.asReported(saved, live),
             qPrintable(QStringLiteral("the final open reads %1, and the save %2")
                            .arg(save.named(live), QLatin1String(outcomeName(saved)))));
    QVERIFY2(!savedAgain || save.asReported(*savedAgain, live),
             qPrintable(QStringLiteral("the final open reads %1, and the save made again returned").arg(save.named(live))));
    QVERIFY2(!QFileInfo::exists(saving.filePath(QString::fromLatin1(journalName))), "the final open left the journal");
    // A refused append that could write its journal whole is cut away by the next open: the record
    // stands as a card only where the disk refused that journal too.
    const QByteArray& nextOpened = run.savedAgain ? firstOpened : live;
    if (saved == Outcome::Uncertain && save.appends() && !save.asReported(Outcome::Failed, nextOpened)) {
        const qint64 wholeJournal = RecordJournal::sizeFor(Layouts::scadenza().size());
        QVERIFY2(std::none_of(changes.begin(), changes.begin() + qsizetype(saveEnd),
                              [&](const Change& change) {
                                  return change.op == FileOp::Write && change.name == journalName
                                         && change.bytes.size() == wholeJournal;
                              }),
                 "the refused record stands beside the whole journal that should have cut it away");
    }
    if (run.shortWrite) {
        // The part the write took is among the changes; where it must take nothing, no part of the
        // new record was written.
        const ShortWrite& part = *run.shortWrite;
        const qint64 whole =
            part.file == journalName ? RecordJournal::sizeFor(Layouts::scadenza().size()) : Layouts::scadenza().size();
        const auto cut = [&](const Change& change) {
            return change.op == FileOp::Write && change.name == part.file && change.offset == part.offset
                   && change.bytes.size() < whole
                   && (part.taken != 0 || save.changedRecord().startsWith(change.bytes));
        };
        const auto saveChanges = changes.begin() + qsizetype(saveEnd);
        const auto found = std::find_if(changes.begin(), saveChanges, cut);
        QVERIFY2(part.taken == 0 ? found == saveChanges : found != saveChanges && found->bytes.size() == part.taken,
                 "the changes do not hold the part of the write that the full disk took");
    }

    int files = 0;
    const QString unbound = bindFiles(save.before(), changes, files);
    QVERIFY2(unbound.isEmpty(), qPrintable(unbound));
    const auto moment = [&](std::size_t cut) {
        if (cut == changes.size()) {
            return QStringLiteral("once the final open ended");
        }
        const QLatin1String stage(cut < saveEnd        ? "the save"
                                  : cut < firstOpenEnd ? "the first open"
                                  : cut < saveAgainEnd ? "the save made again"
                                                       : "the final open");
        return QStringLiteral("before change %1 of %2, in %3").arg(cut + 1).arg(changes.size()).arg(stage);
    };
    // What is wrong with the state `folder` laid in the scratch folder, the power having failed
    // before change `cut`.
    const auto wrongAt = [&](std::size_t cut, const Folder& folder) -> QString {
        QByteArray opened;
        try {
            opened = save.open(scratch.path());
        } catch (const RecordFileError& error) {
            return QStringLiteral("the open failed: %1").arg(QString::fromUtf8(error.what()));
        }
        if (!save.whole(opened)) {
            return QStringLiteral("it reads %1").arg(save.named(opened));
        }
        if (cut >= saveEnd && !save.asReported(saved, opened)) {
            return QStringLiteral("it reads %1, and the save %2").arg(save.named(opened), QLatin1String(outcomeName(saved)));
        }
        if (savedAgain && cut >= saveAgainEnd && !save.asReported(*savedAgain, opened)) {
            return QStringLiteral("it reads %1, and the save made again returned").arg(save.named(opened));
        }
        if (cut == changes.size() && opened != live && save.settledBy(saved)) {
            return QStringLiteral("it reads %1, and the live folder %2").arg(save.named(opened), save.named(live));
        }
        if (cut >= saveEnd && saved == Outcome::Returned && !earlierCopyMayStay && save.leavesEarlierCopy(folder)) {
            return QStringLiteral("a copy of the earlier file is left beside the new one");
        }
        if (save.keepsRecords() && QFileInfo::exists(scratch.filePath(QString::fromLatin1(journalName)))) {
            return QStringLiteral("its open left the journal");
        }
        return {};
    };
    int states = 0;
    for (std::size_t cut = 0; cut <= changes.size(); ++cut) {
        for (const auto& [folder, story] : statesAt(save.before(), changes, files, cut)) {
            ++states;
            lay(scratch, folder);
            const QString wrong = wrongAt(cut, folder);
            if (!wrong.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("power cut %1 (%2): %3").arg(moment(cut), story, wrong)));
            }
        }
    }
    qInfo("%zu changes, %d states of the disk opened", changes.size(), states);
}

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
