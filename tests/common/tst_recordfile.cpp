#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/core/recordjournal.h"
#include "support/asuser.h"
#include "support/files.h"
#include "support/lockholder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


namespace {

constexpr int customerSize = 3372;

using TestFiles::handRecord;
using TestFiles::handRecords;

// The operations of a card that saves a new record, corrects it and shows it again; `appended` is
// set once the new record is stored.
void saveCorrectShow(const QString& path, bool* appended = nullptr)
{
    RecordFile file(path, Layouts::cliente());
    file.append(Record(Layouts::cliente(), handRecord(customerSize, 10)));
    if (appended) {
        *appended = true;
    }
    file.update(4, Record(Layouts::cliente(), handRecord(customerSize, 11)));
    file.read(4);
    file.close();
}


using TestFiles::LockHolder;
using TestFiles::UnprivilegedFiles;

// Every sync takes 40 ms more, as on a slow disk or a network share: a program that saves one
// record after another then holds the lock nearly all the time. Set before a fork, it slows the
// child too.
void slowSyncs()
{
    FileOpSeam::setHook([](FileOp op) {
        if (op == FileOp::Sync) {
            ::usleep(40 * 1000);
        }
        return true;
    });
}

// Until the observer is replaced, the milliseconds of each wait for the lock are added to `waits`.
void timeLockWaits(QList<qint64>& waits)
{
    LockWait::setObserver([&waits, waiting = std::make_shared<QElapsedTimer>()](bool begins) {
        if (begins) {
            waiting->start();
        } else {
            waits.append(waiting->elapsed());
        }
    });
}

// Another copy of the program: `work` runs in a child process, which ends at once.
pid_t otherProgram(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        bool ok = false;
        try {
            ok = work();
        } catch (const RecordFileError&) {
        }
        ::_exit(ok ? 0 : 1);
    }
    return child;
}

// Waits for the child; whether its work returned true without throwing.
bool succeeded(pid_t child)
{
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The stock of a product record as the warehouse import keeps it: a whole number in Giacenza.
int stockOf(const Record& record)
{
    return record.text("Giacenza").toInt();
}

// Decreases the stock of record `number` by `quantity` as the import does: the stored stock is
// read under the lock, and a quantity above it writes nothing.
bool decreaseStock(RecordFile& file, int number, int quantity)
{
    const int fields[] = {Layouts::articolo().require("Giacenza"), Layouts::articolo().require("Valore")};
    return file.updateFields(number, fields, [quantity](Record& record) {
        const int stock = stockOf(record);
        if (quantity > stock) {
            return false;
        }
        record.setText("Giacenza", QString::number(stock - quantity));
        record.setText("Valore", QString::number((stock - quantity) * 2) + QStringLiteral(",00"));
        return true;
    });
}

// A product record written by hand: every byte patterned, Giacenza holding `stock` as text.
QByteArray productBytes(int seed, int stock)
{
    // Giacenza follows Codice (30), six fields of 250, Recapiti and Data (50), Costo and Valore (15),
    // Documento and Ordine (250), Prezzo (15), PercIva (2), Prezzo_con_Iva (15) and Collocazione
    // (250), each with its length byte.
    constexpr int giacenzaOffset = 31 + 6 * 251 + 2 * 51 + 2 * 16 + 2 * 251 + 16 + 3 + 16 + 251;
    QByteArray bytes = handRecord(4874, seed);
    const QByteArray text = QByteArray::number(stock);
    bytes[giacenzaOffset] = char(text.size());
    bytes.replace(giacenzaOffset + 1, text.size(), text);
    return bytes;
}

// A journal as earlier versions of the record layer left it beside a file, built by hand:
// "MVJRNL01", then record number, record size, file length, device and inode (little-endian), the
// record before and after the save, and the SHA-256 of all of it. Today's journals hold zeros where
// the device and inode were, and neither is read, so these journals are read as today's.
struct HandJournal {
    quint32 number = 0;
    quint32 size = 0;
    quint64 length = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray before;
    QByteArray after;

    QByteArray bytes() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("MVJRNL01", 8);
        out << number << size << length << device << inode;
        out.writeRawData(before.constData(), int(before.size()));
        out.writeRawData(after.constData(), int(after.size()));
        return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }
};

// The schedule file of the journal tests: three records, the second of which a save was changing
// from `oldSecond` to `newSecond`.
constexpr int scheduleSize = 1368;
const QByteArray oldSecond = handRecord(scheduleSize, 2);
const QByteArray newSecond = handRecord(scheduleSize, 20);
// Stopped by a power cut while the disk wrote it: new up to the sector that starts at byte 2,048 of
// the file (680 of the record), old from there on.
const QByteArray tornSecond = newSecond.left(680) + oldSecond.mid(680);

QByteArray scheduleFile(const QByteArray& second)
{
    return handRecord(scheduleSize, 1) + second + handRecord(scheduleSize, 3);
}

// The journal of that save for the file at `path` as it is now.
HandJournal journalFor(const QString& path)
{
    struct stat file {};
    ::stat(QFile::encodeName(path).constData(), &file);
    return {2, quint32(scheduleSize), quint64(3 * scheduleSize), quint64(file.st_dev), quint64(file.st_ino), oldSecond,
            newSecond};
}

// The schedule file holding `second` as its second record, in a fresh folder that every user may
// write in (sticky where asked), with `mode` and, where given, another owner and group (root only).
struct SharedArchive {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("2026.sca"));
    QString journalPath = path + QStringLiteral(".journal");
    QByteArray journalName = QFile::encodeName(journalPath);
    bool ready = false;
    bool withoutAcls = false; // an `acl` was asked for on a file system without ACLs

    SharedArchive(const QByteArray& second, mode_t mode, mode_t folderMode = 0777, uid_t owner = uid_t(-1),
                  gid_t group = gid_t(-1), const QByteArray& acl = {})
    {
        const QByteArray name = QFile::encodeName(path);
        TestFiles::write(path, scheduleFile(second));
        ready = dir.isValid() && ::chmod(QFile::encodeName(dir.path()).constData(), folderMode) == 0
                && ::chown(name.constData(), owner, group) == 0 && ::chmod(name.constData(), mode) == 0;
        const int aclError = acl.isEmpty() ? 0 : TestFiles::setAccessAcl(path, acl);
        withoutAcls = aclError == ENOTSUP || aclError == EOPNOTSUPP;
        ready = ready && aclError == 0;
    }
};

using TestFiles::Account;
using TestFiles::become;

// Whether `account`, opening the schedule file at `path` in another copy of the program, reads
// `second` as its second record.
bool readsAs(const Account& account, const QString& path, const QByteArray& second)
{
    return succeeded(otherProgram([&] {
        if (!become(account)) {
            return false;
        }
        RecordFile file(path, Layouts::scadenza());
        return file.read(2).bytes() == second;
    }));
}

// `account`, in another copy of the program, saves `newSecond` as record 2 of the schedule file at
// `path`, and the save stops after its journal: the record write is refused, and so is its put-back,
// so that the journal stays as a crash leaves it.
bool saveStoppedAs(const Account& account, const QString& path)
{
    return succeeded(otherProgram([&] {
        if (!become(account)) {
            return false;
        }
        RecordFile file(path, Layouts::scadenza());
        int writes = 0;
        FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes < 2; });
        try {
            file.update(2, Record(Layouts::scadenza(), newSecond));
        } catch (const RecordFileError&) {
            return true;
        }
        return false;
    }));
}

// What another user (65534) meets who opens the schedule file at `path`, reads its second record,
// appends `appended` where given and saves `saved` in place as record `number`.
struct OtherUsersVisit {
    bool otherUser = false; // the files were really opened as another user
    QByteArray read;        // record 2, or the error that closed the archive
    int appended = 0;
    bool saved = false;
    QString inTheWay;       // the file that the save in place was refused for
    bool kept = false;      // ...as one that may hold a card, which the user must not remove
};

OtherUsersVisit visitAsAnotherUser(const QString& path, int number, const QByteArray& saved, const QByteArray& appended = {})
{
    OtherUsersVisit visit;
    const UnprivilegedFiles guard;
    visit.otherUser = guard.otherUser();
    try {
        RecordFile file(path, Layouts::scadenza());
        visit.read = file.read(2).bytes();
        if (!appended.isEmpty()) {
            visit.appended = file.append(Record(Layouts::scadenza(), appended));
        }
        try {
            file.update(number, Record(Layouts::scadenza(), saved));
            visit.saved = true;
        } catch (const FileInTheWayError& error) {
            visit.inTheWay = error.fileName();
        } catch (const JournalKeptError& error) {
            visit.inTheWay = error.fileName();
            visit.kept = true;
        }
        file.close();
    } catch (const RecordFileError& error) {
        visit.read = error.what();
    }
    return visit;
}

// A pipe that a test put under a name, and the test's own ends of it, which keep what it holds. The
// pipe loses the name with it, so that no later test opens it and waits there for a reader.
struct PlacedPipe {
    QByteArray path;
    int reader = -1;
    int writer = -1;
    bool filled = false; // the writer put all it was given into the pipe

    PlacedPipe() = default;
    ~PlacedPipe()
    {
        for (const int end : {reader, writer}) {
            if (end >= 0) {
                ::close(end);
            }
        }
        struct stat named {};
        if (!path.isEmpty() && ::lstat(path.constData(), &named) == 0 && S_ISFIFO(named.st_mode)) {
            ::unlink(path.constData());
        }
    }
    PlacedPipe(const PlacedPipe&) = delete;
    PlacedPipe& operator=(const PlacedPipe&) = delete;
};

} // namespace

Q_DECLARE_METATYPE(Account)

class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        FileOpSeam::clear();
        LockWait::setLimit(LockWait::defaultLimit);
        LockWait::setObserver(nullptr);
    }

    void defaultDataFolder();
    void dataFolderAndArchivePath();
    void openCreatesMissingFileEmpty();
    void newArchiveIsReadableByAll();
    void strangerUnderAnArchivesName_data();
    void strangerUnderAnArchivesName();
    void archiveThroughALinkedFolder();
    void openFailsInMissingFolder();
    void existingFileThatCannotBeOpenedIsKept();
    void partialTailIsIgnoredAndOverwritten();
    void appendNumbersAfterTheLast();
    void updateInPlaceLeavesNeighbours();
    void recordsOutsideTheFileFail();
    void scan_data();
    void scan();
    void closedFile();
    void appendWaitsForAnotherWriter();
    void everyFailingOperation_data();
    void everyFailingOperation();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void failedAppendIsCutBack_data();
    void failedAppendIsCutBack();
    void refusedAppendCutLater_data();
    void refusedAppendCutLater();
    void lostCreateRaceOpensTheOthersFile();
    void waitingSaveGetsTheLock();
    void openNeverWaitsForTheLock_data();
    void openNeverWaitsForTheLock();
    void copiesSavingAtOnceWaitWithinTheLimit();
    void twoHandlesInOneProgramExcludeEachOther();
    void updateFieldsReadsUnderTheLock();
    void updateFieldsThatChangesNothing_data();
    void updateFieldsThatChangesNothing();
    void updateFieldsFailingHalfwayPutsBack();
    void updateFieldsOfEveryLength_data();
    void updateFieldsOfEveryLength();
    void twoProgramsDecreasingLoseNoUpdate_data();
    void twoProgramsDecreasingLoseNoUpdate();
    void journalLeftBehind_data();
    void journalLeftBehind();
    void journalCutAtEveryLength();
    void strangerUnderAJournalsName_data();
    void strangerUnderAJournalsName();
    void journalThatDoesNotApplyIsEmptiedFirst();
    void journalOfWhoMayNotWriteTheArchive_data();
    void journalOfWhoMayNotWriteTheArchive();
    void stoppedSaveOfAnotherWriter_data();
    void stoppedSaveOfAnotherWriter();
    void journalOfAReaderTheAclNamesNot();
    void emptyJournalNobodyElseMayOpen_data();
    void emptyJournalNobodyElseMayOpen();
    void journalInReadOnlyFolder_data();
    void journalInReadOnlyFolder();
    void failingSaveStep_data();
    void failingSaveStep();
    void journalReadableByOtherUsers_data();
    void journalReadableByOtherUsers();
    void openThatMends_data();
    void openThatMends();
    void firstRecordOfANewArchive_data();
    void firstRecordOfANewArchive();
    void journalNeverWiderThanTheArchive_data();
    void journalNeverWiderThanTheArchive();
    void journalWithoutTheArchivesGroup();
    void journalOfRootTakesTheArchivesOwner();
    void openClosesItsFileOnAnyException();
    void plantedFileNeverClosesTheArchive_data();
    void plantedFileNeverClosesTheArchive();
    void emptiedJournalThatStaysIsReused();
    void fileSwappedInBeforeTheJournalsOpen();
    void journalOfAMemberBySessionIsKept();
    void journalWiderThanANarrowedArchive_data();
    void journalWiderThanANarrowedArchive();
    void ownJournalOfAnOpenArchiveNarrowedSince();
    void saveRefusedBySizeLimitLeavesNothing();

private:
    QTemporaryDir m_dir;
    QString freshPath(const QString& name);
};

QString TestRecordFile::freshPath(const QString& name)
{
    // A journal that an earlier test kept goes too.
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    QFile::remove(RecordJournal::pathOf(path));
    return path;
}

void TestRecordFile::defaultDataFolder()
{
    setDataFolder(QString());
    QCOMPARE(dataFolder(), QCoreApplication::applicationDirPath() + u'/');
}

void TestRecordFile::dataFolderAndArchivePath()
{
    setDataFolder(QStringLiteral("/dati/morvane"));
    QCOMPARE(dataFolder(), u"/dati/morvane/");
    QCOMPARE(archivePath(QStringLiteral("Clienti.pro")), u"/dati/morvane/Clienti.pro");
    setDataFolder(QStringLiteral("/dati/"));
    QCOMPARE(archivePath(QStringLiteral("2016.ven")), u"/dati/2016.ven");
    setDataFolder(QString());
    QCOMPARE(archivePath(QStringLiteral("Clienti.pro")), QCoreApplication::applicationDirPath() + QStringLiteral("/Clienti.pro"));
}

void TestRecordFile::openCreatesMissingFileEmpty()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    RecordFile file(path, Layouts::cliente());
    QCOMPARE(file.count(), 0);
    file.close();
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

// A new archive is made as any new file of the user: readable by all under the usual umask.
void TestRecordFile::newArchiveIsReadableByAll()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const mode_t umask = ::umask(022);
    RecordFile(path, Layouts::cliente()).close();
    ::umask(umask);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0644));
}

void TestRecordFile::strangerUnderAnArchivesName_data()
{
    QTest::addColumn<QString>("stranger");
    QTest::newRow("a link to a file of the user") << QStringLiteral("link");
    QTest::newRow("a link to nothing yet") << QStringLiteral("dangling link");
    QTest::newRow("a link to a device") << QStringLiteral("device link");
    QTest::newRow("a pipe") << QStringLiteral("pipe");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

// Someone leaves something under the name of a year not yet opened. The program opens only a file
// of its own there: anything else fails the open, naming it, and nothing is written anywhere, least
// of all into the file that a link names.
void TestRecordFile::strangerUnderAnArchivesName()
{
    QFETCH(QString, stranger);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2027.sca"));
    const QString usersFile = dir.filePath(QStringLiteral("lettera.txt"));
    const QByteArray letter("Gentile cliente, ...\n");
    TestFiles::write(usersFile, letter);
    const QByteArray name = QFile::encodeName(path);
    if (stranger == u"link") {
        QVERIFY(QFile::link(usersFile, path));
    } else if (stranger == u"dangling link") {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nuovo.txt")), path));
    } else if (stranger == u"device link") {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (stranger == u"pipe") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkdir(path));
    }
    const int descriptors = TestFiles::openDescriptors();

    try {
        RecordFile file(path, Layouts::scadenza());
        file.append(Record(Layouts::scadenza(), handRecord(scheduleSize, 1)));
        QFAIL("the open went on");
    } catch (const FileInTheWayError& error) {
        QCOMPARE(error.fileName(), QStringLiteral("2027.sca"));
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    QCOMPARE(TestFiles::openDescriptors(), descriptors);
    QCOMPARE(TestFiles::read(usersFile), letter);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nuovo.txt"))));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".journal")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoSymLinks).size(), 1);
}

// Only the archive's own name must be a file: a data folder reached through a link is used as any other.
void TestRecordFile::archiveThroughALinkedFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("dati"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("dati")), dir.filePath(QStringLiteral("collegamento"))));
    const QString path = dir.filePath(QStringLiteral("collegamento/2027.sca"));
    {
        RecordFile file(path, Layouts::scadenza());
        QCOMPARE(file.append(Record(Layouts::scadenza(), handRecord(scheduleSize, 1))), 1);
        file.update(1, Record(Layouts::scadenza(), handRecord(scheduleSize, 2)));
        file.close();
    }
    QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("dati/2027.sca"))), handRecord(scheduleSize, 2));
}

void TestRecordFile::openFailsInMissingFolder()
{
    const QString path = m_dir.filePath(QStringLiteral("nessuna/Clienti.pro"));
    const int before = TestFiles::openDescriptors();
    QVERIFY_THROWS_EXCEPTION(RecordFileError, RecordFile(path, Layouts::cliente()));
    QCOMPARE(TestFiles::openDescriptors(), before);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("nessuna"))));
}

void TestRecordFile::existingFileThatCannotBeOpenedIsKept()
{
    const QString path = freshPath(QStringLiteral("Kept.pro"));
    const QByteArray original = handRecords(customerSize, 2);
    TestFiles::write(path, original);
    QList<FileOp> asked;
    FileOpSeam::setHook([&asked](FileOp op) {
        asked.append(op);
        return op != FileOp::Open;
    });

    QVERIFY_THROWS_EXCEPTION(RecordFileError, RecordFile(path, Layouts::cliente()));
    QCOMPARE(asked, QList<FileOp>{FileOp::Open});
    QCOMPARE(TestFiles::read(path), original);
}

void TestRecordFile::partialTailIsIgnoredAndOverwritten()
{
    const QString path = freshPath(QStringLiteral("Tail.pro"));
    const QByteArray whole = handRecords(customerSize, 2);
    TestFiles::write(path, whole + QByteArray(100, 'Z'));
    const QByteArray added = handRecord(customerSize, 3);

    RecordFile file(path, Layouts::cliente());
    QCOMPARE(file.count(), 2);
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.read(3));
    QCOMPARE(file.append(Record(Layouts::cliente(), added)), 3);
    QCOMPARE(file.count(), 3);
    file.close();
    QCOMPARE(TestFiles::read(path), whole + added);
}

void TestRecordFile::appendNumbersAfterTheLast()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray seven = handRecords(customerSize, 7);
    TestFiles::write(path, seven);
    const QByteArray added = handRecord(customerSize, 8);

    RecordFile file(path, Layouts::cliente());
    QCOMPARE(file.append(Record(Layouts::cliente(), added)), 8);
    QCOMPARE(file.read(8).bytes(), added);
    file.close();
    QCOMPARE(QFileInfo(path).size(), 26976);
    QCOMPARE(TestFiles::read(path), seven + added);
}

void TestRecordFile::updateInPlaceLeavesNeighbours()
{
    const QString path = freshPath(QStringLiteral("Update.pro"));
    const int size = Layouts::scadenza().size();
    TestFiles::write(path, handRecords(size, 3));
    const QByteArray changed = handRecord(size, 42);

    RecordFile file(path, Layouts::scadenza());
    file.update(2, Record(Layouts::scadenza(), changed));
    QCOMPARE(file.read(2).bytes(), changed);
    file.close();
    QCOMPARE(TestFiles::read(path), handRecord(size, 1) + changed + handRecord(size, 3));
}

void TestRecordFile::recordsOutsideTheFileFail()
{
    const QString path = freshPath(QStringLiteral("Outside.pro"));
    const QByteArray original = handRecords(customerSize, 2);
    TestFiles::write(path, original);
    const Record record(Layouts::cliente(), handRecord(customerSize, 9));

    RecordFile file(path, Layouts::cliente());
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.read(0));
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.read(3));
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.update(0, record));
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.update(3, record));
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.append(Record(Layouts::vendita())));
    file.close();
    QCOMPARE(TestFiles::read(path), original);
}

void TestRecordFile::scan_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("stopAfter"); // visits before the visitor says stop; 0 = never
    QTest::addColumn<int>("expectedFirst");
    QTest::addColumn<int>("expectedVisits");

    // About 310 customer records fill a block, so 700 records take three blocks.
    QTest::newRow("empty file") << 0 << 1 << 0 << 0 << 0;
    QTest::newRow("several blocks") << 700 << 1 << 0 << 1 << 700;
    QTest::newRow("from a record in the third block") << 700 << 650 << 0 << 650 << 51;
    QTest::newRow("first past the end") << 700 << 701 << 0 << 0 << 0;
    QTest::newRow("first 0 is the first record") << 3 << 0 << 0 << 1 << 3;
    QTest::newRow("stopped early") << 700 << 1 << 5 << 1 << 5;
}

void TestRecordFile::scan()
{
    QFETCH(int, records);
    QFETCH(int, first);
    QFETCH(int, stopAfter);
    QFETCH(int, expectedFirst);
    QFETCH(int, expectedVisits);

    const QString path = freshPath(QStringLiteral("Scan.pro"));
    TestFiles::write(path, handRecords(customerSize, records));
    QList<int> numbers;
    bool sameBytes = true;

    RecordFile file(path, Layouts::cliente());
    file.scan(
        [&](int number, const char* bytes) {
            numbers.append(number);
            sameBytes = sameBytes && QByteArrayView(bytes, customerSize) == handRecord(customerSize, number);
            return stopAfter == 0 || numbers.size() < stopAfter;
        },
        first);
    file.close();

    QCOMPARE(numbers.size(), expectedVisits);
    for (int i = 0; i < numbers.size(); ++i) {
        QCOMPARE(numbers[i], expectedFirst + i);
    }
    QVERIFY(sameBytes);
}

void TestRecordFile::closedFile()
{
    const QString path = freshPath(QStringLiteral("Closed.pro"));
    RecordFile file(path, Layouts::cliente());
    file.close();
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.count());
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.append(Record(Layouts::cliente())));
    QVERIFY_THROWS_EXCEPTION(RecordFileError, file.scan([](int, const char*) { return true; }));
    file.close();
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestRecordFile::appendWaitsForAnotherWriter()
{
    // Another copy of the program holds the lock and appends record 1 slowly; our append must
    // wait and then take the end position, becoming record 2, instead of writing over record 1.
    const QString path = freshPath(QStringLiteral("Shared.pro"));
    TestFiles::write(path, QByteArray());
    const QByteArray theirs = handRecord(customerSize, 1);
    const QByteArray ours = handRecord(customerSize, 2);
    const QByteArray name = QFile::encodeName(path);

    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(ready[0]);
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool locked = fd >= 0 && ::fcntl(fd, F_SETLKW, &lock) == 0;
        const char state = locked ? 'L' : 'E';
        (void)!::write(ready[1], &state, 1);
        ::usleep(300 * 1000);
        const bool written = locked && ::pwrite(fd, theirs.constData(), std::size_t(theirs.size()), 0) == theirs.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(ready[1]);
    char state = 0;
    const bool signalled = ::read(ready[0], &state, 1) == 1;
    ::close(ready[0]);

    int number = 0;
    if (signalled && state == 'L') {
        RecordFile file(path, Layouts::cliente());
        number = file.append(Record(Layouts::cliente(), ours));
        file.close();
    }
    int status = -1;
    ::waitpid(child, &status, 0);

    QVERIFY(signalled);
    QCOMPARE(state, 'L');
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(number, 2);
    QCOMPARE(TestFiles::read(path), theirs + ours);
}

void TestRecordFile::everyFailingOperation_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("fromThenOn");
    QTest::addColumn<bool>("stands"); // the refused step comes after the save was made

    // Count the operations of the sequence once, then fail each of them in turn.
    const QString path = freshPath(QStringLiteral("Count.pro"));
    TestFiles::write(path, handRecords(customerSize, 3));
    QList<FileOp> ops;
    TestFiles::listOperations(ops);
    saveCorrectShow(path);
    FileOpSeam::clear();
    QVERIFY(ops.contains(FileOp::Lock) && ops.contains(FileOp::Write) && ops.contains(FileOp::Close));

    for (int n = 0; n < ops.size(); ++n) {
        const QByteArray name = QByteArray::number(n + 1) + " " + TestFiles::opName(ops[n]);
        // The removal of the emptied journal is the one step a save survives: it is made by then.
        QTest::addRow("%s once", name.constData()) << n << false << (ops[n] == FileOp::Remove);
        QTest::addRow("%s from then on", name.constData()) << n << true << false;
    }
}

void TestRecordFile::everyFailingOperation()
{
    QFETCH(int, failing);
    QFETCH(bool, fromThenOn);
    QFETCH(bool, stands);

    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray earlier = handRecords(customerSize, 3);
    TestFiles::write(path, earlier);
    int calls = 0;
    FileOpSeam::setHook([&calls, failing, fromThenOn](FileOp) {
        const int call = calls++;
        return fromThenOn ? call < failing : call != failing;
    });
    const int before = TestFiles::openDescriptors();

    bool thrown = false;
    bool uncertain = false;
    bool appended = false;
    try {
        saveCorrectShow(path, &appended);
    } catch (const RecordFileError& error) {
        thrown = true;
        uncertain = dynamic_cast<const UncertainWriteError*>(&error) != nullptr;
    }
    FileOpSeam::clear();

    QCOMPARE(thrown, !stands);
    QCOMPARE(TestFiles::openDescriptors(), before);
    // The file as a restart would find it: a refused append leaves its record only when the error
    // said it may.
    const QByteArray raw = TestFiles::read(path);
    QCOMPARE(raw.left(earlier.size()), earlier);
    const QByteArray tail = raw.mid(earlier.size());
    QVERIFY(tail.isEmpty() || (appended && (tail == handRecord(customerSize, 10) || tail == handRecord(customerSize, 11)))
            || (!appended && uncertain && tail == handRecord(customerSize, 10)));
    const QByteArray after = TestFiles::openedRecords(path, Layouts::cliente());
    QCOMPARE(after.left(earlier.size()), earlier);
    const QByteArray fourth = after.mid(earlier.size());
    QVERIFY(fourth.isEmpty() || fourth == handRecord(customerSize, 10) || fourth == handRecord(customerSize, 11));
    if (stands) {
        QCOMPARE(fourth, handRecord(customerSize, 11));
    }
}

void TestRecordFile::readOnlyFolder_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("folderMode");

    QTest::newRow("existing file, read-only folder") << true << 0555;
    QTest::newRow("missing file, read-only folder") << false << 0555;
    QTest::newRow("read-only file, writable folder") << true << 0777;
}

void TestRecordFile::readOnlyFolder()
{
    QFETCH(bool, existing);
    QFETCH(int, folderMode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Clienti.pro"));
    const QByteArray original = handRecords(customerSize, 2);
    if (existing) {
        TestFiles::write(path, original);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    const QByteArray folder = QFile::encodeName(dir.path());
    QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);

    bool unprivileged = false;
    bool reachable = false;
    bool thrown = false;
    int descriptorsBefore = 0;
    int descriptorsAfter = 0;
    {
        const UnprivilegedFiles guard;
        unprivileged = ::geteuid() != 0 || UnprivilegedFiles::active();
        // The folder itself must be reachable, or the open would fail for another reason.
        const int probe = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
        reachable = probe >= 0;
        if (reachable) {
            ::close(probe);
        }
        descriptorsBefore = TestFiles::openDescriptors();
        try {
            RecordFile file(path, Layouts::cliente());
            file.append(Record(Layouts::cliente(), handRecord(customerSize, 3)));
            file.close();
        } catch (const RecordFileError&) {
            thrown = true;
        }
        descriptorsAfter = TestFiles::openDescriptors();
    }
    QCOMPARE(::chmod(folder.constData(), 0700), 0);

    if (!unprivileged) {
        QSKIP("cannot drop the file-system user id");
    }
    QVERIFY(reachable);
    QVERIFY(thrown);
    QCOMPARE(descriptorsAfter, descriptorsBefore);
    QCOMPARE(QFileInfo::exists(path), existing);
    if (existing) {
        QCOMPARE(TestFiles::read(path), original);
    }
}

void TestRecordFile::failedAppendIsCutBack_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("tail");   // bytes of a partial record after the whole ones
    QTest::addColumn<int>("room");   // bytes of the new record that still fit on the disk

    QTest::newRow("empty file, nothing fits") << 0 << 0 << 0;
    QTest::newRow("three records, part of the fourth fits") << 3 << 0 << 1448;
    QTest::newRow("three records, all but one byte fits") << 3 << 0 << customerSize - 1;
    QTest::newRow("partial tail kept at its length") << 2 << 100 << 2172;
}

// A full disk during an append: the error is thrown and the file is cut back to the bytes it had,
// so no part of the refused record is left at its end.
void TestRecordFile::failedAppendIsCutBack()
{
    QFETCH(int, records);
    QFETCH(int, tail);
    QFETCH(int, room);

    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray earlier = handRecords(customerSize, records) + QByteArray(tail, 'Z');
    TestFiles::write(path, earlier);
    const qint64 limit = qint64(records) * customerSize + room;

    bool thrown = false;
    {
        RecordFile file(path, Layouts::cliente());
        const TestFiles::FileSizeLimit full{rlim_t(limit)};
        try {
            file.append(Record(Layouts::cliente(), handRecord(customerSize, 9)));
        } catch (const RecordFileError&) {
            thrown = true;
        }
    }
    QVERIFY(thrown);
    QCOMPARE(QFileInfo(path).size(), earlier.size());
    QCOMPARE(TestFiles::read(path).left(records * customerSize), earlier.left(records * customerSize));
}

void TestRecordFile::refusedAppendCutLater_data()
{
    QTest::addColumn<bool>("cutRefused");   // else the cut is made but its sync refused
    QTest::addColumn<int>("tail");          // bytes of a partial record before the refused one
    QTest::addColumn<QString>("firstOpen"); // what goes wrong at this program's next open, if anything
    QTest::addColumn<QString>("since");     // what another copy of the program did after it, or the copy put
                                            // over the archive, if anything
    QTest::addColumn<int>("records");       // the records that the archive then keeps
    QTest::addColumn<int>("othersSave");    // the record number the other copy was told, 0 for a failure

    const QString none;
    const QString appendedSame = QStringLiteral("appended the same card");
    const QString appendedOther = QStringLiteral("appended another card");
    const QString savedInPlace = QStringLiteral("saved the card in place unchanged");
    QTest::newRow("cut refused") << true << 0 << none << none << 3 << 0;
    QTest::newRow("cut made, its sync refused") << false << 0 << none << none << 3 << 0;
    QTest::newRow("cut refused, a partial record before it") << true << 100 << none << none << 3 << 0;
    QTest::newRow("cut made, its sync refused, a partial record before it") << false << 100 << none << none << 3 << 0;
    QTest::newRow("cut refused, another program appended since") << true << 0 << none << appendedOther << 4 << 4;
    QTest::newRow("cut refused, another program appended the same card") << true << 0 << none << appendedSame << 4 << 4;
    QTest::newRow("cut refused, another program saved that card in place") << true << 0 << none << savedInPlace << 3 << 0;
    QTest::newRow("cut made, its sync refused, another program appended the same card")
        << false << 0 << none << appendedSame << 4 << 4;
    QTest::newRow("cut made, its sync refused, another program appended another card")
        << false << 0 << none << appendedOther << 4 << 4;
    QTest::newRow("cut refused, the lock held by another program at the next open") << true << 0 << QStringLiteral("lock held")
                                                                                     << none << 3 << 0;
    QTest::newRow("cut refused, refused again at the next open") << true << 0 << QStringLiteral("cut refused") << none << 3 << 0;
    QTest::newRow("cut refused, the journal's sync refused at the next open") << true << 0 << QStringLiteral("sync refused")
                                                                              << none << 3 << 0;
    QTest::newRow("cut made, the journal's sync refused again at the next open") << false << 0 << QStringLiteral("sync refused")
                                                                                 << none << 3 << 0;
    QTest::newRow("cut refused, cut at the next open but its sync refused, then another program appended the same card")
        << true << 0 << QStringLiteral("cut's sync refused") << appendedSame << 4 << 4;
    QTest::newRow("cut refused, a partial record before it, the next open stopped between its cut and the put-back")
        << true << 100 << QStringLiteral("stopped after its cut") << none << 3 << 0;
    QTest::newRow("cut refused, the next open in another program after a restart")
        << true << 0 << QStringLiteral("in another program") << none << 3 << 0;
    // A backup put back over the archive before anyone opened it again: the journal no longer
    // applies, and every card of the copy stays.
    QTest::newRow("cut refused, replaced by a copy of the same length whose last card differs")
        << true << 0 << none << QStringLiteral("copy with another last card") << 4 << 0;
    QTest::newRow("cut refused, replaced by a copy one card longer that holds the refused card")
        << true << 0 << none << QStringLiteral("copy one card longer") << 5 << 0;
}

// The sync of an appended record fails and the cut that undoes it, or the sync of the cut, fails
// too, so the refused record may stay at the end of the file, or come back there after a power
// cut: the append says so with an UncertainWriteError and leaves a journal of the refused append.
// Whoever next takes the lock, this program or another copy of it, cuts the record away (or only
// syncs a cut made before) before anything is read or written, and saving the card again stores it
// once; an open that cannot do that fails and leaves the journal for the next one. Nothing another
// copy was told is stored is ever cut, even a card with the refused record's bytes, nor any card of a
// copy put over the archive that no longer ends as the refused append left it.
void TestRecordFile::refusedAppendCutLater()
{
    QFETCH(bool, cutRefused);
    QFETCH(int, tail);
    QFETCH(QString, firstOpen);
    QFETCH(QString, since);
    QFETCH(int, records);
    QFETCH(int, othersSave);

    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray earlier = handRecords(customerSize, 3) + QByteArray(tail, 'Z');
    const QByteArray kept = earlier.left(3 * customerSize);
    const QByteArray refused = handRecord(customerSize, 9);
    const QByteArray theirs = handRecord(customerSize, 8);
    TestFiles::write(path, earlier);
    {
        RecordFile file(path, Layouts::cliente());
        // Every sync of the archive refused, and its cut too where the row says: the journal is
        // written all the same, unsynced, as a failing disk takes it into its cache.
        FileOpSeam::setHook([cutRefused](FileOp op) { return op != FileOp::Sync && (op != FileOp::Truncate || !cutRefused); });
        QVERIFY_THROWS_EXCEPTION(UncertainWriteError, file.append(Record(Layouts::cliente(), refused)));
        FileOpSeam::clear();
    }
    QCOMPARE(TestFiles::read(path), cutRefused ? kept + refused : earlier);
    QVERIFY(QFileInfo::exists(RecordJournal::pathOf(path)));
    const QByteArray left = TestFiles::read(path);

    if (firstOpen == u"in another program") {
        QVERIFY(succeeded(otherProgram([&path] { return RecordFile(path, Layouts::cliente()).count() == 3; })));
    } else if (firstOpen == u"stopped after its cut") {
        // Killed once the refused record is cut away, before the partial record is written back: the
        // refused card's first bytes stand where the partial record was, and the next open finishes.
        QVERIFY(!succeeded(otherProgram([&path] {
            bool cut = false;
            FileOpSeam::setHook([&cut](FileOp op) {
                if (op == FileOp::Write && cut) {
                    ::_exit(9);
                }
                cut = cut || op == FileOp::Truncate;
                return true;
            });
            return RecordFile(path, Layouts::cliente()).count() == 3;
        })));
        QCOMPARE(TestFiles::read(path), kept + refused.left(tail));
    } else if (firstOpen == u"lock held") {
        // The open never waits: the copy that holds the lock is saving or settling, and the next open
        // settles what is left. It reads what the file holds.
        const LockHolder holder(path, 5000);
        QVERIFY(holder.locked());
        bool waited = false;
        LockWait::setObserver([&waited](bool) { waited = true; });
        try {
            RecordFile(path, Layouts::cliente()).close();
        } catch (const RecordFileError& error) {
            LockWait::setObserver(nullptr);
            QFAIL(error.what());
        }
        LockWait::setObserver(nullptr);
        QVERIFY(!waited);
        QCOMPARE(TestFiles::read(path), left);
        QVERIFY(QFileInfo::exists(RecordJournal::pathOf(path)));
    } else if (!firstOpen.isEmpty()) {
        // The open writes the journal again and syncs it (first sync), then cuts the archive and
        // syncs it (second sync).
        int syncs = 0;
        FileOpSeam::setHook([&firstOpen, &syncs](FileOp op) {
            if (op == FileOp::Sync) {
                ++syncs;
            }
            return firstOpen == u"cut refused" ? op != FileOp::Truncate
                : firstOpen == u"sync refused" ? op != FileOp::Sync
                                               : op != FileOp::Sync || syncs != 2;
        });
        QVERIFY_THROWS_EXCEPTION(RecordFileError, RecordFile(path, Layouts::cliente()));
        FileOpSeam::clear();
        // Nothing is cut before the journal is safe again.
        QCOMPARE(TestFiles::read(path), firstOpen == u"cut's sync refused" ? earlier : left);
        QVERIFY(QFileInfo::exists(RecordJournal::pathOf(path)));
    }

    const bool copyPutBack = since.startsWith(u"copy");
    if (copyPutBack) {
        const QByteArray copy = since == u"copy one card longer" ? kept + refused + theirs : kept + theirs;
        const QString copyPath = path + QStringLiteral(".copia");
        TestFiles::write(copyPath, copy);
        QCOMPARE(::rename(QFile::encodeName(copyPath).constData(), QFile::encodeName(path).constData()), 0);
    } else if (!since.isEmpty()) {
        // Told stored as record `othersSave`, or told the save failed.
        const pid_t other = otherProgram([&path, &since, &refused, &theirs, othersSave] {
            RecordFile file(path, Layouts::cliente());
            if (since == u"saved the card in place unchanged") {
                file.update(4, Record(Layouts::cliente(), refused));
                file.close();
                return othersSave == 4;
            }
            const int number = file.append(Record(Layouts::cliente(), since == u"appended the same card" ? refused : theirs));
            file.close();
            return number == othersSave;
        });
        QCOMPARE(succeeded(other), othersSave != 0);
    }
    const QByteArray stored = TestFiles::read(path);

    QList<FileOp> ops;
    TestFiles::listOperations(ops);
    RecordFile file(path, Layouts::cliente());
    const int opened = file.count();
    FileOpSeam::clear();
    QCOMPARE(opened, records);
    if (records == 3) {
        // The partial record goes back as it was.
        QCOMPARE(TestFiles::read(path), earlier);
    } else {
        QCOMPARE(TestFiles::read(path), stored);
        QCOMPARE(TestFiles::read(path).left(3 * customerSize), kept);
    }
    // Settled once, by whoever took the lock first.
    QVERIFY(!QFileInfo::exists(RecordJournal::pathOf(path)));
    QCOMPARE(ops.contains(FileOp::Lock), (since.isEmpty() || copyPutBack) && firstOpen != u"in another program");

    QCOMPARE(file.append(Record(Layouts::cliente(), refused)), opened + 1);
    file.close();
    QCOMPARE(TestFiles::read(path), (records == 3 ? kept : stored) + refused);
}

// Two programs open a missing archive at once: the other one creates it between our open and our
// create. We open the file it created instead of failing.
void TestRecordFile::lostCreateRaceOpensTheOthersFile()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray theirs = handRecord(customerSize, 1);
    FileOpSeam::setHook([&path, &theirs](FileOp op) {
        if (op == FileOp::Create && !QFile::exists(path)) {
            TestFiles::write(path, theirs);
        }
        return true;
    });
    int count = -1;
    {
        RecordFile file(path, Layouts::cliente());
        count = file.count();
        file.append(Record(Layouts::cliente(), handRecord(customerSize, 2)));
        file.close();
    }
    FileOpSeam::clear();
    QCOMPARE(count, 1);
    QCOMPARE(TestFiles::read(path), theirs + handRecord(customerSize, 2));
}

// One program saves a record again and again while another saves once, every sync slowed: the
// first releases the lock only for microseconds between its saves, yet the single save gets it at
// one of those releases instead of failing after the whole wait.
void TestRecordFile::waitingSaveGetsTheLock()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    TestFiles::write(path, handRecords(customerSize, 2));
    const QByteArray ours = handRecord(customerSize, 50);
    slowSyncs();

    int started[2];
    int stop[2];
    QCOMPARE(::pipe(started), 0);
    QCOMPARE(::pipe(stop), 0);
    // Saves record 1 until we have saved, 100 times at most, each time as a card's Salva does.
    const pid_t first = otherProgram([&] {
        ::close(started[0]);
        ::close(stop[1]);
        struct pollfd stopped {stop[0], POLLIN, 0};
        for (int round = 0; round < 100 && ::poll(&stopped, 1, 0) == 0; ++round) {
            RecordFile file(path, Layouts::cliente());
            file.update(1, Record(Layouts::cliente(), handRecord(customerSize, 100 + round)));
            file.close();
            if (round == 0) {
                ::close(started[1]);
            }
        }
        return true;
    });
    ::close(started[1]);
    ::close(stop[0]);
    char nothing = 0;
    const bool firstSaving = first > 0 && ::read(started[0], &nothing, 1) == 0;
    ::close(started[0]);

    bool stored = false;
    try {
        RecordFile file(path, Layouts::cliente());
        file.update(2, Record(Layouts::cliente(), ours));
        file.close();
        stored = true;
    } catch (const RecordFileError&) {
    }
    ::close(stop[1]);
    QVERIFY(succeeded(first));
    QVERIFY(firstSaving);
    QVERIFY(stored);
    QCOMPARE(TestFiles::read(path).mid(customerSize), ours);
}

void TestRecordFile::openNeverWaitsForTheLock_data()
{
    QTest::addColumn<short>("held");     // F_WRLCK: another copy saving; F_RDLCK: a reader's lock
    QTest::addColumn<QString>("beside"); // what lies under the journal's name
    QTest::newRow("another copy saves, a stopped save's journal") << short(F_WRLCK) << QStringLiteral("journal");
    QTest::newRow("another copy saves, an empty journal") << short(F_WRLCK) << QStringLiteral("empty");
    QTest::newRow("a reader's lock, a stopped save's journal") << short(F_RDLCK) << QStringLiteral("journal");
    QTest::newRow("a reader's lock, a folder") << short(F_RDLCK) << QStringLiteral("folder");
}

// Whatever lies under the journal's name, an open never waits for the lock: where another holds it,
// a living copy is saving or settling (or a reader holds it), and the open reads the archive as it
// is and leaves the journal to the next open or save. A save then has the whole limit to itself.
void TestRecordFile::openNeverWaitsForTheLock()
{
    QFETCH(short, held);
    QFETCH(QString, beside);
    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = RecordJournal::pathOf(path);
    TestFiles::write(path, scheduleFile(tornSecond));
    if (beside == u"folder") {
        QVERIFY(QDir().mkdir(journalPath));
    } else {
        TestFiles::write(journalPath, beside == u"journal" ? journalFor(path).bytes() : QByteArray());
    }
    constexpr int limitMs = 400;
    LockWait::setLimit(std::chrono::milliseconds(limitMs));
    QList<qint64> waits;
    timeLockWaits(waits);

    // Held far longer than the waits, but let go within the test's time-out should a wait not end.
    LockHolder other(path, 15000, held);
    QVERIFY(other.locked());
    QByteArray read;
    try {
        RecordFile file(path, Layouts::scadenza());
        read = file.read(2).bytes();
        QVERIFY(waits.isEmpty());
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.update(3, Record(Layouts::scadenza(), handRecord(scheduleSize, 30))));
        file.close();
    } catch (const RecordFileError& error) {
        QFAIL(error.what());
    }
    other.release();
    LockWait::setObserver(nullptr);

    QCOMPARE(read, tornSecond);
    QCOMPARE(waits.size(), 1);
    QVERIFY2(waits[0] >= limitMs - 10, qPrintable(QString::number(waits[0])));
    QCOMPARE(TestFiles::read(path), scheduleFile(tornSecond));
    QVERIFY(QFileInfo::exists(journalPath));
    // The next open that gets the lock settles a journal; a folder stays, as no file call removes it.
    QCOMPARE(TestFiles::openedRecords(path, Layouts::scadenza()), scheduleFile(beside == u"journal" ? oldSecond : tornSecond));
    QCOMPARE(QFileInfo::exists(journalPath), beside == u"folder");
    QDir(journalPath).removeRecursively();
}

// Eight programs save their own record again and again at once, each as a card does (open, save,
// close), every sync slowed: the lock is nearly always held and a journal nearly always there. No
// open waits for the lock, no save waits longer than the limit in all, and none fails.
void TestRecordFile::copiesSavingAtOnceWaitWithinTheLimit()
{
    constexpr int copies = 8;
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    TestFiles::write(path, handRecords(customerSize, copies));
    constexpr qint64 limitMs = LockWait::defaultLimit.count();
    slowSyncs();

    // What each program reports: its saves, the saves that failed, the opens that waited for the
    // lock, and the longest time one save waited in all, in milliseconds.
    struct Report {
        int saves = 0;
        int failed = 0;
        int openWaits = 0;
        qint64 longestMs = 0;
    };
    int reports[2];
    QCOMPARE(::pipe(reports), 0);
    QList<pid_t> programs;
    for (int copy = 1; copy <= copies; ++copy) {
        programs.append(otherProgram([&, copy] {
            ::close(reports[0]);
            Report report;
            QElapsedTimer running;
            running.start();
            while (running.elapsed() < 2500) {
                QList<qint64> waits;
                timeLockWaits(waits);
                int atOpen = 0;
                try {
                    RecordFile file(path, Layouts::cliente());
                    atOpen = int(waits.size());
                    file.update(copy, Record(Layouts::cliente(), handRecord(customerSize, 100 * copy + report.saves)));
                    file.close();
                } catch (const RecordFileError&) {
                    ++report.failed;
                }
                ++report.saves;
                report.openWaits += atOpen;
                report.longestMs = std::max(report.longestMs, std::accumulate(waits.begin(), waits.end(), qint64(0)));
            }
            return ::write(reports[1], &report, sizeof report) == sizeof report;
        }));
    }
    ::close(reports[1]);
    Report all;
    Report one;
    while (::read(reports[0], &one, sizeof one) == sizeof one) {
        all.saves += one.saves;
        all.failed += one.failed;
        all.openWaits += one.openWaits;
        all.longestMs = std::max(all.longestMs, one.longestMs);
    }
    ::close(reports[0]);
    const bool allReported = std::all_of(programs.begin(), programs.end(), succeeded);

    QVERIFY(allReported);
    QCOMPARE(all.failed, 0);
    QCOMPARE(all.openWaits, 0);
    QVERIFY2(all.longestMs < limitMs + 600, qPrintable(QString::number(all.longestMs)));
}

// Two handles on one archive in one program, as two windows open on it: while the first writes,
// the second's save waits for it and fails as with another program, and closing the second leaves
// the first's lock in place, so that another program still cannot take it.
void TestRecordFile::twoHandlesInOneProgramExcludeEachOther()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    TestFiles::write(path, handRecords(customerSize, 2));
    const QByteArray firsts = handRecord(customerSize, 20);
    LockWait::setLimit(std::chrono::milliseconds(100));

    RecordFile first(path, Layouts::cliente());
    RecordFile second(path, Layouts::cliente());
    bool acted = false;
    bool secondSaved = false;
    bool heldAfterClose = false;
    // Once, while the first holds the lock for its write.
    FileOpSeam::setHook([&](FileOp op) {
        if (op == FileOp::Sync && !acted) {
            acted = true;
            try {
                second.append(Record(Layouts::cliente(), handRecord(customerSize, 30)));
                secondSaved = true;
            } catch (const RecordFileError&) {
            }
            second.close();
            heldAfterClose = !LockHolder(path, 0).locked();
        }
        return true;
    });
    first.update(1, Record(Layouts::cliente(), firsts));
    FileOpSeam::clear();
    first.close();

    QVERIFY(acted);
    QVERIFY(!secondSaved);
    QVERIFY(heldAfterClose);
    QCOMPARE(TestFiles::read(path), firsts + handRecord(customerSize, 2));
}

// Two handles on the same product: the first shows stock 10, the second decreases it by 3, then the
// first decreases by 2. The first's change starts from the stored 7, not from the 10 it showed, and
// the fields it does not rewrite keep what the second wrote meanwhile.
void TestRecordFile::updateFieldsReadsUnderTheLock()
{
    const QString path = freshPath(QStringLiteral("Magazzino.pro"));
    TestFiles::write(path, productBytes(1, 4) + productBytes(2, 10) + productBytes(3, 6));
    const RecordLayout& layout = Layouts::articolo();

    RecordFile first(path, layout);
    RecordFile second(path, layout);
    QCOMPARE(stockOf(first.read(2)), 10);
    QVERIFY(decreaseStock(second, 2, 3));
    Record renamed = second.read(2);
    renamed.setText("Descrizione", QStringLiteral("Descrizione nuova"));
    second.update(2, renamed);
    QVERIFY(decreaseStock(first, 2, 2));
    first.close();
    second.close();

    const QByteArray after = TestFiles::read(path);
    QCOMPARE(after.size(), 3 * layout.size());
    const Record stored(layout, after.mid(layout.size(), layout.size()));
    QCOMPARE(stockOf(stored), 5);
    QCOMPARE(stored.text("Valore"), QStringLiteral("10,00"));
    QCOMPARE(stored.text("Descrizione"), QStringLiteral("Descrizione nuova"));
    // Outside Giacenza and Valore every byte is as the whole-record update left it.
    QByteArray expected = renamed.bytes();
    for (const char* name : {"Giacenza", "Valore"}) {
        const int field = layout.require(name);
        expected.replace(layout.offset(field), layout.capacity(field) + 1,
                         stored.bytes().mid(layout.offset(field), layout.capacity(field) + 1));
    }
    QCOMPARE(stored.bytes(), expected);
    QCOMPARE(after.left(layout.size()), productBytes(1, 4));
    QCOMPARE(after.mid(2 * layout.size()), productBytes(3, 6));
}

void TestRecordFile::updateFieldsThatChangesNothing_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("quantity above the stock") << false;
    QTest::newRow("change that throws (a stock that is no number)") << true;
}

void TestRecordFile::updateFieldsThatChangesNothing()
{
    QFETCH(bool, throws);
    const QString path = freshPath(QStringLiteral("Magazzino.pro"));
    const QByteArray earlier = productBytes(1, 10);
    TestFiles::write(path, earlier);
    const int fields[] = {Layouts::articolo().require("Giacenza")};

    RecordFile file(path, Layouts::articolo());
    bool wrote = true;
    bool thrown = false;
    try {
        wrote = throws ? file.updateFields(1, fields, [](Record&) -> bool { throw std::invalid_argument("no number"); })
                       : decreaseStock(file, 1, 11);
    } catch (const std::invalid_argument&) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    QVERIFY(!wrote || thrown);
    QCOMPARE(TestFiles::read(path), earlier);
    // The handle goes on working after a change that wrote nothing.
    QVERIFY(decreaseStock(file, 1, 10));
    file.close();
    QCOMPARE(stockOf(Record(Layouts::articolo(), TestFiles::read(path))), 0);
}

void TestRecordFile::updateFieldsFailingHalfwayPutsBack()
{
    const QString path = freshPath(QStringLiteral("Magazzino.pro"));
    const QByteArray earlier = productBytes(1, 10);
    TestFiles::write(path, earlier);
    int writes = 0;
    FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes != 2; });
    RecordFile file(path, Layouts::articolo());
    QVERIFY_THROWS_EXCEPTION(RecordFileError, decreaseStock(file, 1, 4));
    FileOpSeam::clear();
    file.close();
    // The journal, the record refused, and the record's old bytes put back.
    QCOMPARE(writes, 3);
    QCOMPARE(TestFiles::read(path), earlier);
}

void TestRecordFile::updateFieldsOfEveryLength_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("shorter") << QStringLiteral("1000") << QStringLiteral("5");
    QTest::newRow("longer") << QStringLiteral("5") << QStringLiteral("1000");
    QTest::newRow("the whole field, over the whole field")
        << QStringLiteral("111111111111111") << QStringLiteral("222222222222222");
    QTest::newRow("the whole field, over one character") << QStringLiteral("7") << QStringLiteral("999999999999999");
    QTest::newRow("all but the last character") << QStringLiteral("111111111111111") << QStringLiteral("99999999999999");
}

// The stock rewritten by the import reaches the file whole at every length, to the field's last
// byte, and the record's other bytes and its neighbour stay as they were.
void TestRecordFile::updateFieldsOfEveryLength()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    const RecordLayout& layout = Layouts::articolo();
    const int giacenza = layout.require("Giacenza");
    QCOMPARE(layout.capacity(giacenza), 15);
    const QString path = freshPath(QStringLiteral("Magazzino.pro"));
    Record stored(layout, productBytes(2, 0));
    stored.setText(giacenza, before);
    TestFiles::write(path, productBytes(1, 4) + stored.bytes());

    const int fields[] = {giacenza};
    RecordFile file(path, layout);
    QVERIFY(file.updateFields(2, fields, [&](Record& record) {
        record.setText(giacenza, after);
        return true;
    }));
    file.close();

    const QByteArray bytes = TestFiles::read(path);
    QCOMPARE(bytes.left(layout.size()), productBytes(1, 4));
    const Record written(layout, bytes.mid(layout.size()));
    QCOMPARE(written.text(giacenza), after);
    QCOMPARE(QByteArray(bytes.mid(layout.size())).remove(layout.offset(giacenza), 16),
             QByteArray(stored.bytes()).remove(layout.offset(giacenza), 16));
}

void TestRecordFile::twoProgramsDecreasingLoseNoUpdate_data()
{
    QTest::addColumn<bool>("slow");
    QTest::addColumn<int>("rounds");
    QTest::newRow("syncs at the disk's pace") << false << 100;
    // Each program holds the lock nearly all the time, and each decrease waits for the other's.
    QTest::newRow("every sync slowed to 40 ms") << true << 50;
}

// Two programs each take 1 from the same stock several times at once: every decrease counts.
void TestRecordFile::twoProgramsDecreasingLoseNoUpdate()
{
    QFETCH(bool, slow);
    QFETCH(int, rounds);
    const QString path = freshPath(QStringLiteral("Magazzino.pro"));
    TestFiles::write(path, productBytes(1, 500));
    if (slow) {
        slowSyncs();
    }
    const auto decreases = [&path, rounds] {
        bool ok = true;
        for (int i = 0; i < rounds; ++i) {
            RecordFile file(path, Layouts::articolo());
            ok = decreaseStock(file, 1, 1) && ok;
            file.close();
        }
        return ok;
    };
    const pid_t other = otherProgram(decreases);
    QVERIFY(other > 0);
    bool ok = false;
    try {
        ok = decreases();
    } catch (const RecordFileError&) {
    }
    QVERIFY(succeeded(other));
    QVERIFY(ok);
    QCOMPARE(stockOf(Record(Layouts::articolo(), TestFiles::read(path))), 500 - 2 * rounds);
}

void TestRecordFile::journalLeftBehind_data()
{
    QTest::addColumn<QByteArray>("held");     // the record in the file when it is opened again
    QTest::addColumn<QString>("fault");       // what is wrong with the journal, if anything
    QTest::addColumn<QByteArray>("expected"); // the record read back

    QTest::newRow("killed while writing the record") << tornSecond << QString() << oldSecond;
    QTest::newRow("killed before removing the journal") << newSecond << QString() << oldSecond;
    QTest::newRow("killed before writing the record") << oldSecond << QString() << oldSecond;
    QTest::newRow("a record the save never wrote: a backup put back")
        << handRecord(scheduleSize, 44) << QString() << handRecord(scheduleSize, 44);
    QTest::newRow("wrong checksum") << tornSecond << QStringLiteral("checksum") << tornSecond;
    QTest::newRow("a byte of the old record changed") << tornSecond << QStringLiteral("body") << tornSecond;
    QTest::newRow("longer than a journal") << tornSecond << QStringLiteral("longer") << tornSecond;
    QTest::newRow("empty") << tornSecond << QStringLiteral("empty") << tornSecond;
    QTest::newRow("records of another size") << tornSecond << QStringLiteral("size") << tornSecond;
    QTest::newRow("record past the end") << tornSecond << QStringLiteral("number") << tornSecond;
    QTest::newRow("file shorter since") << tornSecond << QStringLiteral("length") << tornSecond;
    // The record changed in place is not touched by the cards stored after it.
    QTest::newRow("cards appended since") << tornSecond << QStringLiteral("appended") << oldSecond;
    QTest::newRow("file since replaced")
        << handRecord(scheduleSize, 44) << QStringLiteral("inode") << handRecord(scheduleSize, 44);
    QTest::newRow("file since replaced, record as it was") << oldSecond << QStringLiteral("inode") << oldSecond;
    QTest::newRow("folder copied in the middle of the save") << tornSecond << QStringLiteral("inode") << oldSecond;
    QTest::newRow("a link to a whole journal") << tornSecond << QStringLiteral("link") << tornSecond;
    QTest::newRow("a pipe") << tornSecond << QStringLiteral("pipe") << tornSecond;
}

// A journal found when the file is opened again: a whole one for this file puts the old record back
// before anything is read; any other is ignored. Either way it is removed, and no other record moves.
void TestRecordFile::journalLeftBehind()
{
    QFETCH(QByteArray, held);
    QFETCH(QString, fault);
    QFETCH(QByteArray, expected);

    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(held));
    HandJournal journal = journalFor(path);
    journal.size += fault == u"size" ? 1 : 0;
    journal.number += fault == u"number" ? 2 : 0;
    journal.length += fault == u"length" ? scheduleSize : 0;
    journal.length -= fault == u"appended" ? scheduleSize : 0;
    journal.inode += fault == u"inode" ? 1 : 0;
    QByteArray bytes = fault == u"empty" ? QByteArray() : journal.bytes();
    if (fault == u"checksum") {
        bytes[bytes.size() - 1] = char(bytes.back() ^ 1);
    } else if (fault == u"body") {
        bytes[100] = char(bytes[100] ^ 1);
    } else if (fault == u"longer") {
        bytes += '\0';
    }
    // Neither a link nor a pipe under the journal's name is a journal: the one is not followed (the
    // file it names is left alone), the other not waited on.
    const QString linked = path + QStringLiteral(".elsewhere");
    if (fault == u"link") {
        TestFiles::write(linked, bytes);
        QVERIFY(QFile::link(linked, journalPath));
    } else if (fault == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(journalPath).constData(), 0600), 0);
    } else {
        TestFiles::write(journalPath, bytes);
    }

    try {
        RecordFile file(path, Layouts::scadenza());
        QCOMPARE(file.read(2).bytes(), expected);
        QCOMPARE(file.count(), 3);
        file.close();
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    QVERIFY(!QFileInfo::exists(journalPath) && !QFileInfo(journalPath).isSymLink());
    QCOMPARE(TestFiles::read(path), scheduleFile(expected));
    if (fault == u"link") {
        QCOMPARE(TestFiles::read(linked), bytes);
    }
}

// A journal cut short, as a crash while writing it leaves it: never applied, whatever its length.
void TestRecordFile::journalCutAtEveryLength()
{
    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(tornSecond));
    const QByteArray whole = journalFor(path).bytes();
    // An ignored journal leaves the file as it is, so it is written once for every cut.
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        TestFiles::write(journalPath, whole.left(cut));
        RecordFile file(path, Layouts::scadenza());
        const QByteArray read = file.read(2).bytes();
        file.close();
        const QByteArray expected = cut == whole.size() ? oldSecond : tornSecond;
        QVERIFY2(read == expected, qPrintable(QStringLiteral("journal cut at %1 bytes").arg(cut)));
        QVERIFY2(!QFileInfo::exists(journalPath), qPrintable(QStringLiteral("journal cut at %1 bytes").arg(cut)));
    }
}

void TestRecordFile::strangerUnderAJournalsName_data()
{
    QTest::addColumn<QString>("stranger");
    QTest::addColumn<bool>("removable"); // this user may take its name away
    QTest::newRow("a second name of another archive") << QStringLiteral("hard link") << true;
    QTest::newRow("a second name of another archive, not removable") << QStringLiteral("hard link") << false;
    QTest::newRow("a second name of a whole journal") << QStringLiteral("hard link to a journal") << true;
    QTest::newRow("a folder") << QStringLiteral("folder") << false;
    QTest::newRow("a link put in place between the look and the open") << QStringLiteral("swapped link") << true;
    QTest::newRow("a pipe put in place between the look and the open") << QStringLiteral("swapped pipe") << true;
    QTest::newRow("a pipe put in place between the look and the open, not removable") << QStringLiteral("swapped pipe")
                                                                                      << false;
}

// Something that is no journal of this archive stands under its journal's name: a second name of
// the warehouse, a folder, or a link or a pipe put there just after the open looked. Nothing is read
// or written through it, whatever it decodes as (the pipe holds a whole journal of this archive, and
// keeps it), nothing waits on it; it loses its name where it can, and while it stands there the
// archive is still read, but a save in place fails and names it.
void TestRecordFile::strangerUnderAJournalsName()
{
    QFETCH(QString, stranger);
    QFETCH(bool, removable);

    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    const QByteArray journalName = QFile::encodeName(journalPath);
    TestFiles::write(path, scheduleFile(tornSecond));
    const QString warehouse = freshPath(QStringLiteral("Magazzino.pro"));
    const QByteArray products = productBytes(1, 500) + productBytes(2, 7);
    TestFiles::write(warehouse, products);
    // A whole journal of this archive, elsewhere: through a link it would mend the torn record.
    const QString elsewhere = freshPath(QStringLiteral("copia.journal"));
    const QByteArray whole = journalFor(path).bytes();
    TestFiles::write(elsewhere, whole);
    QFile::remove(journalPath);
    QDir(journalPath).removeRecursively();
    if (stranger.startsWith(u"hard link")) {
        const QString target = stranger == u"hard link" ? warehouse : elsewhere;
        QCOMPARE(::link(QFile::encodeName(target).constData(), journalName.constData()), 0);
    } else if (stranger == u"folder") {
        QVERIFY(QDir().mkdir(journalPath));
    } else {
        TestFiles::write(journalPath, whole);
    }
    int opens = 0;
    PlacedPipe pipe;
    FileOpSeam::setHook([&](FileOp op) {
        // The journal's own open is the second; the swap comes just before it.
        if (op != FileOp::Open || ++opens != 2 || !stranger.startsWith(u"swapped")) {
            return op != FileOp::Remove || removable;
        }
        QFile::remove(journalPath);
        if (stranger == u"swapped link") {
            QFile::link(elsewhere, journalPath);
        } else if (::mkfifo(journalName.constData(), 0600) == 0) {
            pipe.path = journalName;
            pipe.reader = ::open(journalName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            pipe.writer = ::open(journalName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            pipe.filled = pipe.writer >= 0 && ::write(pipe.writer, whole.constData(), std::size_t(whole.size())) == whole.size();
        }
        return true;
    });

    QByteArray read;
    bool saved = false;
    QString named;
    try {
        RecordFile file(path, Layouts::scadenza());
        read = file.read(2).bytes();
        try {
            file.update(3, Record(Layouts::scadenza(), handRecord(scheduleSize, 30)));
            saved = true;
        } catch (const FileInTheWayError& error) {
            named = error.fileName();
        }
        file.close();
    } catch (const std::exception& error) {
        FileOpSeam::clear();
        QFAIL(error.what());
    }
    FileOpSeam::clear();

    QCOMPARE(read, tornSecond);
    QCOMPARE(TestFiles::read(warehouse), products);
    QCOMPARE(TestFiles::read(elsewhere), whole);
    QCOMPARE(saved, removable);
    QCOMPARE(named, removable ? QString() : QStringLiteral("2026.sca.journal"));
    QCOMPARE(TestFiles::read(path).left(2 * scheduleSize), scheduleFile(tornSecond).left(2 * scheduleSize));
    QCOMPARE(TestFiles::read(path).mid(2 * scheduleSize), removable ? handRecord(scheduleSize, 30) : handRecord(scheduleSize, 3));
    struct stat left {};
    QCOMPARE(::lstat(journalName.constData(), &left) == 0, !removable);
    if (stranger == u"swapped pipe") {
        QVERIFY(pipe.filled);
        QByteArray held(whole.size() + 1, '\0');
        const ssize_t got = ::read(pipe.reader, held.data(), std::size_t(held.size()));
        QCOMPARE(held.first(std::max<ssize_t>(got, 0)), whole);
    }
}

// A journal that does not apply is emptied and synced before it goes, so that a removal refused (or
// lost in a power cut) leaves it empty, never whole, to undo a later save. The archive is synced
// before it is emptied: the archive may match it no longer only in the page cache (a cut whose sync
// failed), and a power cut after the emptying would bring back an archive that nothing then mends.
void TestRecordFile::journalThatDoesNotApplyIsEmptiedFirst()
{
    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(handRecord(scheduleSize, 44)));
    TestFiles::write(journalPath, journalFor(path).bytes());
    QList<FileOp> asked;
    FileOpSeam::setHook([&asked](FileOp op) {
        asked.append(op);
        return op != FileOp::Remove;
    });
    // The changes made, each with the name of its file.
    QStringList changes;
    FileOpSeam::setRecorder([&changes](const FileChange& change) {
        changes.append(QStringLiteral("%1 %2").arg(QLatin1String(TestFiles::opName(change.op)),
                                                   QFileInfo(QString::fromUtf8(change.path.toByteArray())).fileName()));
    });
    RecordFile(path, Layouts::scadenza()).close();
    FileOpSeam::clear();
    QCOMPARE(TestFiles::read(path), scheduleFile(handRecord(scheduleSize, 44)));
    QVERIFY(QFileInfo::exists(journalPath));
    QCOMPARE(QFileInfo(journalPath).size(), 0);
    const qsizetype truncated = asked.indexOf(FileOp::Truncate);
    QVERIFY(truncated >= 0 && asked.indexOf(FileOp::Sync, truncated) > truncated);
    const qsizetype archiveSynced = changes.indexOf(QStringLiteral("sync 2026.sca"));
    const qsizetype emptied = changes.indexOf(QStringLiteral("truncate 2026.sca.journal"));
    const qsizetype emptiedSynced = changes.indexOf(QStringLiteral("sync 2026.sca.journal"), emptied);
    QVERIFY2(archiveSynced >= 0 && emptied > archiveSynced && emptiedSynced > emptied,
             qPrintable(changes.join(QStringLiteral(", "))));
}

void TestRecordFile::journalOfWhoMayNotWriteTheArchive_data()
{
    QTest::addColumn<int>("archiveMode");
    QTest::addColumn<int>("archiveGroup");
    QTest::addColumn<int>("journalOwner");
    QTest::addColumn<int>("journalGroup");
    QTest::addColumn<int>("journalMode");
    QTest::addColumn<bool>("applied");

    // The archive's owner is 4242, a user with no entry; 65534 (nobody) is a member of 65534
    // (nogroup), its own group, and of no other here. Each journal has the permissions a save gives
    // it, unless the row says otherwise.
    QTest::newRow("the archive's owner") << 0644 << 4242 << 4242 << 4242 << 0644 << true;
    QTest::newRow("the archive's owner, whose class may not write") << 0464 << 65534 << 4242 << 65534 << 0464 << true;
    QTest::newRow("root") << 0644 << 4242 << 0 << 0 << 0644 << true;
    QTest::newRow("another user, archive readable by all") << 0644 << 4242 << 65534 << 65534 << 0644 << false;
    QTest::newRow("another user, archive writable by all") << 0666 << 4242 << 65534 << 65534 << 0666 << true;
    QTest::newRow("a member of the archive's group, which may write it") << 0664 << 65534 << 65534 << 65534 << 0664 << true;
    QTest::newRow("a member of the archive's group, which may only read it") << 0644 << 65534 << 65534 << 65534 << 0644
                                                                             << false;
    // The system lets a member write by its membership, whatever group its files have: a member of a
    // group named in the archive's ACL could not give its journal that group.
    QTest::newRow("a member of the group, journal of another group that may only read") << 0664 << 65534 << 65534 << 4242
                                                                                        << 0644 << true;
    QTest::newRow("a member of the group, which may not write where all others may") << 0646 << 65534 << 65534 << 65534
                                                                                      << 0646 << false;
    QTest::newRow("no member of the group, journal of that group") << 0664 << 4242 << 65534 << 4242 << 0664 << false;
    // Whoever may write a journal may put bytes of their choosing into the archive.
    QTest::newRow("the archive's owner, journal that all may write") << 0664 << 65534 << 4242 << 65534 << 0666 << false;
    QTest::newRow("a member of the group, journal that another group may write") << 0664 << 65534 << 65534 << 4242 << 0664
                                                                                 << false;
}

// The journal's checksum has no key: anyone who may write a journal could put back the bytes of
// their choosing. Only a journal whose owner could have written the archive, and that nobody else
// may write whom the archive does not let write, is applied; any other is kept whole for the user
// who left it, never removed, and the record stays as it is.
void TestRecordFile::journalOfWhoMayNotWriteTheArchive()
{
    QFETCH(int, archiveMode);
    QFETCH(int, archiveGroup);
    QFETCH(int, journalOwner);
    QFETCH(int, journalGroup);
    QFETCH(int, journalMode);
    QFETCH(bool, applied);
    if (::geteuid() != 0) {
        QSKIP("needs root, to give the archive and the journal owners of their own");
    }

    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(tornSecond));
    const QByteArray journal = journalFor(path).bytes();
    TestFiles::write(journalPath, journal);
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 4242, gid_t(archiveGroup)), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(archiveMode)), 0);
    QCOMPARE(::chown(QFile::encodeName(journalPath).constData(), uid_t(journalOwner), gid_t(journalGroup)), 0);
    QCOMPARE(::chmod(QFile::encodeName(journalPath).constData(), mode_t(journalMode)), 0);

    RecordFile file(path, Layouts::scadenza());
    QCOMPARE(file.read(2).bytes(), applied ? oldSecond : tornSecond);
    file.close();
    QCOMPARE(TestFiles::read(path), scheduleFile(applied ? oldSecond : tornSecond));
    QCOMPARE(QFileInfo::exists(journalPath), !applied);
    if (!applied) {
        QCOMPARE(TestFiles::read(journalPath), journal);
    }
}

void TestRecordFile::stoppedSaveOfAnotherWriter_data()
{
    QTest::addColumn<int>("archiveMode");
    QTest::addColumn<QByteArray>("acl");
    QTest::addColumn<Account>("saver");
    QTest::addColumn<Account>("opener");

    // The archive is 4242's, of the group 65534 (nogroup), whose member by the user database 65534
    // (nobody) is; 4343, 4545 and 4646 have no entry there.
    const Account owner{4242, 4242, {}};
    const Account named{4343, 4343, {}};
    const Account member{65534, 65534, {65534}};
    const Account memberBySession{4343, 4343, {65534}};
    const QByteArray namedMayWrite = "u::rw-,u:4343:rw-,g::---,m::rw-,o::---";
    QTest::newRow("a user the ACL lets write saves, the owner opens") << 0600 << namedMayWrite << named << owner;
    QTest::newRow("a user the ACL lets write saves and opens") << 0600 << namedMayWrite << named << named;
    QTest::newRow("all may write, another user of the saver's group opens")
        << 0666 << QByteArray() << Account{4545, 4400, {}} << Account{4646, 4400, {}};
    QTest::newRow("no owner bits, a member of the group saves and opens") << 0066 << QByteArray() << member << member;
    QTest::newRow("no owner bits, a member by its session alone saves and opens")
        << 0066 << QByteArray() << memberBySession << memberBySession;
    QTest::newRow("a member by its session alone saves and opens") << 0660 << QByteArray() << memberBySession
                                                                   << memberBySession;
    // The archive's owner may give itself the right to write at will: root's journal, which is the
    // owner's, is one of a writer's.
    QTest::newRow("root saves where the owner's class may not write, a member opens")
        << 0460 << QByteArray() << Account{0, 0, {}} << member;
    // The system does not read an ACL whose mask is empty: the user it names writes as one of all
    // others.
    QTest::newRow("a user named under an empty mask saves, another user opens")
        << 0606 << QByteArray("u::rw-,u:4343:rw-,g::r--,m::---,o::rw-") << named << Account{4545, 4545, {}};
}

// A save in place by one of the archive's writers stops after its record write (a crash), and a
// power cut tore the record. The next open by a user who may open the archive puts the record back:
// the journal lets that user open it, and its owner is one the archive lets write.
void TestRecordFile::stoppedSaveOfAnotherWriter()
{
    QFETCH(int, archiveMode);
    QFETCH(QByteArray, acl);
    QFETCH(Account, saver);
    QFETCH(Account, opener);
    if (::geteuid() != 0) {
        QSKIP("needs root, to save and open as other users");
    }
    const SharedArchive shared(oldSecond, mode_t(archiveMode), 0777, 4242, 65534, acl);
    if (shared.withoutAcls) {
        QSKIP("the file system has no ACLs");
    }
    QVERIFY(shared.ready);
    const QString& path = shared.path;

    QVERIFY(saveStoppedAs(saver, path));
    QVERIFY(QFileInfo::exists(shared.journalPath));
    TestFiles::write(path, scheduleFile(tornSecond));

    QVERIFY(readsAs(opener, path, oldSecond));
    QCOMPARE(TestFiles::read(path), scheduleFile(oldSecond));
    QVERIFY(!QFileInfo::exists(shared.journalPath));
}

// The archive's ACL lets its group only read, under a mask that lets write (the group bits show
// rw). A member of the group leaves a journal of its own beside the archive after the owner saved a
// record: the owner's next open does not apply it, and the record stays as the owner saved it. The
// file is kept, as one that the rules misjudge could hold a card.
void TestRecordFile::journalOfAReaderTheAclNamesNot()
{
    if (::geteuid() != 0) {
        QSKIP("needs root, to save as the archive's owner and leave a journal as another user");
    }
    const SharedArchive shared(oldSecond, 0640, 0777, 4242, 65534, "u::rw-,u:4343:rw-,g::r--,m::rw-,o::---");
    if (shared.withoutAcls) {
        QSKIP("the file system has no ACLs");
    }
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    // The owner is a member of the group too, and so may open the member's journal.
    const Account owner{4242, 4242, {65534}};
    QVERIFY(succeeded(otherProgram([&] {
        if (!become(owner)) {
            return false;
        }
        RecordFile file(path, Layouts::scadenza());
        file.update(2, Record(Layouts::scadenza(), newSecond));
        return true;
    })));
    // 65534 is a member of the archive's group 65534 by the user database.
    TestFiles::write(shared.journalPath, journalFor(path).bytes());
    QCOMPARE(::chown(shared.journalName.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(shared.journalName.constData(), 0660), 0);

    QVERIFY(readsAs(owner, path, newSecond));
    QCOMPARE(TestFiles::read(path), scheduleFile(newSecond));
    QCOMPARE(TestFiles::read(shared.journalPath), journalFor(path).bytes());
}

void TestRecordFile::emptyJournalNobodyElseMayOpen_data()
{
    QTest::addColumn<bool>("sticky"); // a shared folder where only a file's owner may remove it
    QTest::newRow("shared folder") << false;
    QTest::newRow("sticky shared folder") << true;
}

// A save stopped between the creation of its journal, readable by its user alone, and the moment
// it is given the archive's permissions leaves an empty journal that the other users cannot open.
// It holds nothing to put back: their opens pass it by and read the archive. Where they may not
// remove it either, their saves in place fail and name it until its user opens the archive again.
void TestRecordFile::emptyJournalNobodyElseMayOpen()
{
    QFETCH(bool, sticky);
    const SharedArchive shared(oldSecond, 0666, sticky ? 01777 : 0777);
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    const QString& journalPath = shared.journalPath;
    TestFiles::write(journalPath, {});
    QCOMPARE(::chmod(QFile::encodeName(journalPath).constData(), 0600), 0);

    const OtherUsersVisit visit = visitAsAnotherUser(path, 2, newSecond);
    if (!visit.otherUser) {
        QSKIP("needs root, to open the files as another user");
    }
    QCOMPARE(visit.read, oldSecond);
    QCOMPARE(visit.saved, !sticky);
    QCOMPARE(QFileInfo::exists(journalPath), sticky);
    QCOMPARE(visit.inTheWay, sticky ? QStringLiteral("2026.sca.journal") : QString());
    QCOMPARE(TestFiles::read(path), scheduleFile(sticky ? oldSecond : newSecond));
}

void TestRecordFile::journalInReadOnlyFolder_data()
{
    QTest::addColumn<bool>("journalLeft");
    QTest::newRow("journal of a stopped save") << true;
    QTest::newRow("no journal") << false;
}

// A folder that became read-only: reading keeps working (a stopped save's record is put back even
// though its journal cannot be removed, and the journal is emptied). A save, which cannot create its
// journal there, fails as an access error and leaves the record as it was; where the emptied journal
// of the stopped save stays, the save writes through it as through one it made.
void TestRecordFile::journalInReadOnlyFolder()
{
    QFETCH(bool, journalLeft);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(journalLeft ? tornSecond : oldSecond));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    if (journalLeft) {
        TestFiles::write(journalPath, journalFor(path).bytes());
        QCOMPARE(::chmod(QFile::encodeName(journalPath).constData(), 0666), 0);
    }
    const QByteArray folder = QFile::encodeName(dir.path());
    QCOMPARE(::chmod(folder.constData(), 0555), 0);

    bool unprivileged = false;
    QList<QByteArray> reads;
    int scanned = 0;
    bool saveThrown = false;
    {
        const UnprivilegedFiles guard;
        unprivileged = ::geteuid() != 0 || UnprivilegedFiles::active();
        try {
            for (int open = 0; open < 2; ++open) {
                RecordFile file(path, Layouts::scadenza());
                reads.append(file.read(2).bytes());
                file.scan([&scanned](int, const char*) { return ++scanned > 0; });
                file.close();
            }
            RecordFile file(path, Layouts::scadenza());
            try {
                file.update(2, Record(Layouts::scadenza(), newSecond));
            } catch (const RecordFileError&) {
                saveThrown = true;
            }
            reads.append(file.read(2).bytes());
            file.close();
        } catch (const RecordFileError&) {
        }
    }
    QCOMPARE(::chmod(folder.constData(), 0700), 0);

    if (!unprivileged) {
        QSKIP("cannot drop the file-system user id");
    }
    const QByteArray saved = journalLeft ? newSecond : oldSecond;
    QCOMPARE(reads, (QList<QByteArray>{oldSecond, oldSecond, saved}));
    QCOMPARE(scanned, 6);
    QCOMPARE(saveThrown, !journalLeft);
    QCOMPARE(TestFiles::read(path), scheduleFile(saved));
    QCOMPARE(QFileInfo::exists(journalPath), journalLeft);
    QCOMPARE(TestFiles::read(journalPath), QByteArray());
    // Once the folder is writable again, the next open removes the journal and saves work.
    RecordFile file(path, Layouts::scadenza());
    file.update(2, Record(Layouts::scadenza(), newSecond));
    file.close();
    QVERIFY(!QFileInfo::exists(journalPath));
    QCOMPARE(TestFiles::read(path), scheduleFile(newSecond));
}

void TestRecordFile::failingSaveStep_data()
{
    QTest::addColumn<FileOp>("refused"); // the operation the seam refuses...
    QTest::addColumn<int>("nth");        // ...the nth time it is asked in the save,
    QTest::addColumn<int>("room");       // unless the disk allows files of this size only
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("journalLeft");
    QTest::addColumn<bool>("stands"); // the step fails once the save is made

    // The journal of a schedule record takes 2,808 bytes; record 3 lies at 2,736 to 4,104.
    QTest::newRow("full disk: no room for the journal") << FileOp::Write << 0 << 0 << 2 << false << false;
    QTest::newRow("full disk: room for part of the journal") << FileOp::Write << 0 << 2000 << 2 << false << false;
    QTest::newRow("file-size limit within the record") << FileOp::Write << 0 << 3000 << 3 << false << false;
    QTest::newRow("journal not created") << FileOp::Create << 1 << -1 << 2 << false << false;
    QTest::newRow("journal not given the archive's permissions") << FileOp::Permissions << 1 << -1 << 2 << false << false;
    QTest::newRow("journal's folder not synced") << FileOp::FolderSync << 1 << -1 << 2 << false << false;
    QTest::newRow("journal write fails") << FileOp::Write << 1 << -1 << 2 << false << false;
    QTest::newRow("journal sync fails") << FileOp::Sync << 1 << -1 << 2 << false << false;
    QTest::newRow("record write fails") << FileOp::Write << 2 << -1 << 2 << false << false;
    QTest::newRow("record sync fails") << FileOp::Sync << 2 << -1 << 2 << false << false;
    QTest::newRow("journal not emptied") << FileOp::Truncate << 1 << -1 << 2 << false << false;
    QTest::newRow("emptied journal not synced") << FileOp::Sync << 3 << -1 << 2 << false << false;
    QTest::newRow("emptied journal not removed") << FileOp::Remove << 1 << -1 << 2 << true << true;
}

// Each step of an in-place save failing, through update and through updateFields: until the
// emptied journal is synced, the save throws the access error and the record keeps its earlier
// bytes; a journal is left only when the record could not be put back at once, and the next open
// puts it back. After it, the save is made and says so, and the empty journal left is removed by
// the next open. No descriptor stays open either way.
void TestRecordFile::failingSaveStep()
{
    QFETCH(FileOp, refused);
    QFETCH(int, nth);
    QFETCH(int, room);
    QFETCH(int, number);
    QFETCH(bool, journalLeft);
    QFETCH(bool, stands);

    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    const QByteArray original = handRecords(scheduleSize, 3);
    const QByteArray changed = handRecord(scheduleSize, 30);
    const int note = Layouts::scadenza().require("Note");
    const int fields[] = {note};
    const auto withNote = [note](Record& record) {
        record.setText(note, QStringLiteral("Nota cambiata"));
        return true;
    };
    Record noted(Layouts::scadenza(), original.mid((number - 1) * scheduleSize, scheduleSize));
    withNote(noted);
    const std::pair<std::function<void(RecordFile&)>, QByteArray> saves[] = {
        {[&](RecordFile& file) { file.update(number, Record(Layouts::scadenza(), changed)); }, changed},
        {[&](RecordFile& file) { file.updateFields(number, fields, withNote); }, noted.bytes()},
    };
    for (const auto& [save, saved] : saves) {
        TestFiles::write(path, original);
        const int descriptors = TestFiles::openDescriptors();
        bool thrown = false;
        {
            RecordFile file(path, Layouts::scadenza());
            std::optional<TestFiles::FileSizeLimit> full;
            int asked = 0;
            if (room >= 0) {
                full.emplace(rlim_t(room));
            } else {
                FileOpSeam::setHook([&asked, refused, nth](FileOp op) { return op != refused || ++asked != nth; });
            }
            try {
                save(file);
            } catch (const RecordFileError&) {
                thrown = true;
            }
            FileOpSeam::clear();
        }
        QCOMPARE(thrown, !stands);
        QCOMPARE(TestFiles::openDescriptors(), descriptors);
        QCOMPARE(QFileInfo::exists(journalPath), journalLeft);

        const QByteArray expected = stands ? saved : original.mid((number - 1) * scheduleSize, scheduleSize);
        RecordFile file(path, Layouts::scadenza());
        QCOMPARE(file.read(number).bytes(), expected);
        file.close();
        QCOMPARE(TestFiles::read(path), QByteArray(original).replace((number - 1) * scheduleSize, scheduleSize, expected));
        QVERIFY(!QFileInfo::exists(journalPath));
    }
}

void TestRecordFile::journalReadableByOtherUsers_data()
{
    QTest::addColumn<int>("archiveMode");
    QTest::addColumn<bool>("journalHidden"); // its permissions taken away after the crash

    QTest::newRow("archive open to all") << 0666 << false;
    QTest::newRow("archive open to all, journal not readable by the other user") << 0666 << true;
}

// A user whose umask is 077 leaves the journal of a stopped save in a folder shared with another
// user. The journal has the archive's permissions, so the other user's open puts the record back
// and goes on. A journal the other user cannot read keeps the archive closed to them, untouched,
// with an error that names it: the record it may have to put back is unknown.
void TestRecordFile::journalReadableByOtherUsers()
{
    QFETCH(int, archiveMode);
    QFETCH(bool, journalHidden);

    const SharedArchive shared(oldSecond, mode_t(archiveMode));
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    const QString& journalPath = shared.journalPath;

    // The save stops after its journal: its record write is refused, and so is the put-back.
    const mode_t umask = ::umask(077);
    {
        RecordFile file(path, Layouts::scadenza());
        int writes = 0;
        FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes < 2; });
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.update(2, Record(Layouts::scadenza(), newSecond)));
        FileOpSeam::clear();
    }
    ::umask(umask);
    struct stat journal {};
    QCOMPARE(::stat(QFile::encodeName(journalPath).constData(), &journal), 0);
    QCOMPARE(journal.st_mode & 0777, mode_t(archiveMode));
    // As a power cut during the record write leaves it: new up to the sector at byte 2,048.
    TestFiles::write(path, scheduleFile(tornSecond));
    if (journalHidden) {
        QCOMPARE(::chmod(QFile::encodeName(journalPath).constData(), 0600), 0);
    }

    bool otherUser = false;
    bool opened = false;
    QByteArray read;
    QString named;
    {
        const UnprivilegedFiles guard;
        otherUser = guard.otherUser();
        try {
            RecordFile file(path, Layouts::scadenza());
            read = file.read(2).bytes();
            file.close();
            opened = true;
        } catch (const JournalOfAnotherUserError& error) {
            named = error.fileName();
        } catch (const RecordFileError&) {
        }
    }
    // Run by an ordinary user, the journal is that user's own and readable whatever its bits: only a
    // run that really opens the files as another user shows anything.
    if (!otherUser) {
        QSKIP("needs root, to open the files as another user");
    }
    QCOMPARE(opened, !journalHidden);
    QCOMPARE(named, journalHidden ? QStringLiteral("2026.sca.journal") : QString());
    QCOMPARE(TestFiles::read(path), scheduleFile(journalHidden ? tornSecond : oldSecond));
    QCOMPARE(QFileInfo::exists(journalPath), journalHidden);
    if (opened) {
        QCOMPARE(read, oldSecond);
    }
}

void TestRecordFile::openThatMends_data()
{
    QTest::addColumn<FileOp>("refused"); // the step of the open refused...
    QTest::addColumn<int>("nth");        // ...the nth time it is asked in the open
    QTest::addColumn<QByteArray>("held"); // the record the stopped save left
    QTest::addColumn<bool>("opens");     // the open goes on all the same

    const std::pair<QByteArray, const char*> records[] = {{tornSecond, "torn record"}, {oldSecond, "record as before"}};
    for (const auto& [held, name] : records) {
        QTest::addRow("%s, journal not opened", name) << FileOp::Open << 2 << held << false;
        QTest::addRow("%s, journal not read", name) << FileOp::Read << 1 << held << false;
        QTest::addRow("%s, journal not written again", name) << FileOp::Write << 1 << held << false;
        QTest::addRow("%s, journal not synced", name) << FileOp::Sync << 1 << held << false;
        QTest::addRow("%s, journal's folder not synced", name) << FileOp::FolderSync << 1 << held << false;
        QTest::addRow("%s, record not written", name) << FileOp::Write << 2 << held << false;
        QTest::addRow("%s, record not synced", name) << FileOp::Sync << 2 << held << false;
        QTest::addRow("%s, journal not emptied", name) << FileOp::Truncate << 1 << held << false;
        QTest::addRow("%s, journal's emptying not synced", name) << FileOp::Sync << 3 << held << false;
        QTest::addRow("%s, journal not removed", name) << FileOp::Remove << 1 << held << true;
    }
}

// The open that finds a whole journal mends the record as safely as a save writes it: the journal,
// which may be whole only in the page cache, is written again and synced with its folder, and the
// old record written and synced, even one that already reads as its old bytes; only then is the
// journal emptied and synced, and removed. Each of those steps refused keeps the archive closed and
// the journal in place, and the next open mends it; a removal refused leaves the journal empty.
void TestRecordFile::openThatMends()
{
    QFETCH(FileOp, refused);
    QFETCH(int, nth);
    QFETCH(QByteArray, held);
    QFETCH(bool, opens);

    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(held));
    const QByteArray journal = journalFor(path).bytes();
    TestFiles::write(journalPath, journal);

    QList<FileOp> asked;
    int count = 0;
    FileOpSeam::setHook([&](FileOp op) {
        asked.append(op);
        return op != refused || ++count != nth;
    });
    bool opened = true;
    try {
        RecordFile file(path, Layouts::scadenza());
        file.close();
    } catch (const RecordFileError&) {
        opened = false;
    }
    FileOpSeam::clear();
    QCOMPARE(opened, opens);
    if (opens) {
        QCOMPARE(TestFiles::read(path), scheduleFile(oldSecond));
        QVERIFY(QFileInfo::exists(journalPath));
        QCOMPARE(TestFiles::read(journalPath), QByteArray());
        // Asked of the hook in order: the journal written again and synced, its folder synced, the
        // record written and synced, the journal emptied and synced.
        const QList<FileOp> mend{FileOp::Write, FileOp::Sync, FileOp::FolderSync, FileOp::Write, FileOp::Sync,
                                 FileOp::Truncate, FileOp::Sync};
        QList<FileOp> changes;
        for (const FileOp op : asked) {
            if (mend.contains(op)) {
                changes.append(op);
            }
        }
        QCOMPARE(changes, mend);
    } else {
        // Emptied, its sync refused: on the disk it may still be whole, and the archive stays closed
        // until an open has synced it empty.
        const bool emptied = refused == FileOp::Sync && nth == 3;
        QCOMPARE(TestFiles::read(journalPath), emptied ? QByteArray() : journal);
        const QByteArray left = TestFiles::read(path);
        QVERIFY(left == scheduleFile(held) || left == scheduleFile(oldSecond));
    }

    RecordFile file(path, Layouts::scadenza());
    QCOMPARE(file.read(2).bytes(), oldSecond);
    file.close();
    QCOMPARE(TestFiles::read(path), scheduleFile(oldSecond));
    QVERIFY(!QFileInfo::exists(journalPath));
}

void TestRecordFile::firstRecordOfANewArchive_data()
{
    QTest::addColumn<bool>("existing"); // an empty file already there, else a missing one
    QTest::newRow("missing archive") << false;
    QTest::newRow("empty archive") << true;
}

// The first record of an archive brings the archive's name to the disk: a folder that cannot be
// synced fails the save, and the record is taken back, before the card is told it is stored.
void TestRecordFile::firstRecordOfANewArchive()
{
    QFETCH(bool, existing);
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    if (existing) {
        TestFiles::write(path, {});
    }
    {
        RecordFile file(path, Layouts::cliente());
        FileOpSeam::setHook([](FileOp op) { return op != FileOp::FolderSync; });
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.append(Record(Layouts::cliente(), handRecord(customerSize, 1))));
        FileOpSeam::clear();
        file.close();
    }
    QCOMPARE(TestFiles::read(path), QByteArray());

    QList<FileOp> ops;
    TestFiles::listOperations(ops);
    RecordFile file(path, Layouts::cliente());
    QCOMPARE(file.append(Record(Layouts::cliente(), handRecord(customerSize, 1))), 1);
    QCOMPARE(file.append(Record(Layouts::cliente(), handRecord(customerSize, 2))), 2);
    file.close();
    FileOpSeam::clear();
    QCOMPARE(ops.count(FileOp::FolderSync), 1);
    QCOMPARE(TestFiles::read(path), handRecords(customerSize, 2));
}

void TestRecordFile::journalNeverWiderThanTheArchive_data()
{
    QTest::addColumn<int>("archiveMode");
    QTest::addColumn<QByteArray>("archiveAcl");
    QTest::addColumn<QByteArray>("folderAcl"); // the folder's default ACL, which new files take

    const QByteArray none;
    // 65534 is one of all others to the archive; 4545 a member of its group 4343.
    const QByteArray namesAnother = "u::rwx,u:65534:rw-,g::rwx,m::rwx,o::---";
    const QByteArray groupReadsOnly = "u::rwx,g::r-x,m::rwx,o::---";
    for (const auto& [folder, folderName] : {std::pair{none, "a folder"}, std::pair{namesAnother, "a folder whose default ACL "
                                                                                                   "names another user"},
                                             std::pair{groupReadsOnly, "a folder whose default ACL lets the group only read"}}) {
        QTest::addRow("%s, archive for its owner alone", folderName) << 0600 << none << folder;
        QTest::addRow("%s, archive readable by all", folderName) << 0644 << none << folder;
        QTest::addRow("%s, archive writable by its group", folderName) << 0660 << none << folder;
        QTest::addRow("%s, archive readable by its group", folderName) << 0640 << none << folder;
        QTest::addRow("%s, archive that keeps one user out", folderName)
            << 0666 << QByteArray("u::rw-,u:65534:---,g::---,m::rw-,o::rw-") << folder;
    }
}

// The journal is created readable by its user alone and only then given the archive's access, the
// whole of it: whatever the umask, and whatever entries the folder's default ACL gave the new file,
// nobody may do more with it than with the archive, and every member who may write the archive may
// write the journal, as the system answers each of them.
void TestRecordFile::journalNeverWiderThanTheArchive()
{
    QFETCH(int, archiveMode);
    QFETCH(QByteArray, archiveAcl);
    QFETCH(QByteArray, folderAcl);
    const bool root = ::geteuid() == 0;
    if (!folderAcl.isEmpty() && !root) {
        QSKIP("needs root, to ask other users what the folder's default ACL gives them");
    }

    // The archive made before the folder had its default ACL, or copied in: it has only its own.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    QCOMPARE(::chmod(folder.constData(), 01777), 0);
    const QString path = dir.filePath(QStringLiteral("2026.sca"));
    const QByteArray archiveName = QFile::encodeName(path);
    const QByteArray journalName = QFile::encodeName(RecordJournal::pathOf(path));
    TestFiles::write(path, scheduleFile(oldSecond));
    const Account owner{4242, 4242, {}};
    if (root) {
        QCOMPARE(::chown(archiveName.constData(), owner.uid, 4343), 0);
    }
    QCOMPARE(::chmod(archiveName.constData(), mode_t(archiveMode)), 0);
    for (const auto& [acl, type, name] :
         {std::tuple{archiveAcl, ACL_TYPE_ACCESS, archiveName}, std::tuple{folderAcl, ACL_TYPE_DEFAULT, folder}}) {
        if (acl.isEmpty()) {
            continue;
        }
        const acl_t entries = ::acl_from_text(acl.constData());
        const int error = entries != nullptr && ::acl_set_file(name.constData(), type, entries) == 0 ? 0 : errno;
        ::acl_free(entries);
        if (error == ENOTSUP || error == EOPNOTSUPP) {
            QSKIP("the file system has no ACLs");
        }
        QCOMPARE(error, 0);
    }

    const Account people[] = {{4545, 4545, {4343}}, {65534, 65534, {}}, {4646, 4646, {}}};
    const mode_t umask = ::umask(022);
    QList<int> modes; // the journal's bits when its permissions are asked for, and at its first write
    QStringList wider;
    QStringList lockedOut;
    FileOpSeam::setHook([&](FileOp op) {
        struct stat journal {};
        if ((op == FileOp::Permissions || (op == FileOp::Write && modes.size() == 1))
            && ::stat(journalName.constData(), &journal) == 0) {
            modes.append(int(journal.st_mode & 07777));
            for (const Account& person : root && op == FileOp::Write ? people : std::span<const Account>{}) {
                const int onArchive = TestFiles::opensAs(person, archiveName);
                const int onJournal = TestFiles::opensAs(person, journalName);
                const QString who = QString::number(person.uid);
                if (onArchive < 0 || onJournal < 0 || (onJournal & ~onArchive) != 0) {
                    wider.append(who);
                }
                if (onArchive == 3 && onJournal != 3) {
                    lockedOut.append(who);
                }
            }
        }
        return true;
    });
    {
        RecordFile file(path, Layouts::scadenza());
        file.update(2, Record(Layouts::scadenza(), newSecond));
        file.close();
    }
    FileOpSeam::clear();
    ::umask(umask);
    QCOMPARE(modes.size(), 2);
    QCOMPARE(modes[0], 0600);
    if (archiveAcl.isEmpty()) {
        QCOMPARE(modes[1], archiveMode | 0600);
    }
    QVERIFY2(wider.isEmpty(), qPrintable(QStringLiteral("may do more with the journal: ") + wider.join(u',')));
    QVERIFY2(lockedOut.isEmpty(), qPrintable(QStringLiteral("may write the archive, not the journal: ") + lockedOut.join(u',')));
    QCOMPARE(TestFiles::read(path), scheduleFile(newSecond));
}

// A user who may not give the journal the archive's group (no member of it) leaves the journal in
// the user's own group with what the archive gives all others, here nothing: the members of that
// group cannot read there the record that the archive keeps from them. An ACL entry gives the
// archive's group what it had. Only root can make an archive of a group its user is no member of
// and save as that user.
void TestRecordFile::journalWithoutTheArchivesGroup()
{
    if (::geteuid() != 0) {
        QSKIP("needs root, to give the archive a group its user is no member of");
    }
    const gid_t foreignGroup = 54321;
    const SharedArchive shared(oldSecond, 0660, 0777, 65534, foreignGroup);
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    const QByteArray& journalName = shared.journalName;

    bool otherUser = false;
    struct stat journal {};
    int found = -1;
    QByteArray journalAcl;
    {
        const UnprivilegedFiles guard;
        otherUser = guard.otherUser();
        FileOpSeam::setHook([&](FileOp op) {
            if (op == FileOp::Write && found != 0) {
                found = ::stat(journalName.constData(), &journal);
                journalAcl = TestFiles::accessAcl(QFile::decodeName(journalName));
            }
            return true;
        });
        try {
            RecordFile file(path, Layouts::scadenza());
            file.update(2, Record(Layouts::scadenza(), newSecond));
            file.close();
        } catch (const RecordFileError&) {
        }
        FileOpSeam::clear();
    }
    if (!otherUser) {
        QSKIP("cannot drop the file-system user id");
    }
    QCOMPARE(found, 0);
    QVERIFY(journal.st_gid != foreignGroup);
    QCOMPARE(journalAcl, QByteArray("u::rw-,g::---,g:54321:rw-,m::rw-,o::---"));
    QCOMPARE(TestFiles::read(path), scheduleFile(newSecond));
}

// Root saves another user's archive, readable by its owner alone, and the save stops after its
// journal. The journal is the archive's owner's, as the archive is: the owner's next open puts the
// record back instead of failing on a journal that only root could read.
void TestRecordFile::journalOfRootTakesTheArchivesOwner()
{
    if (::geteuid() != 0) {
        QSKIP("needs root, to save an archive of another user");
    }
    const SharedArchive shared(oldSecond, 0600, 0777, 65534, 65534);
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    const QByteArray& journalName = shared.journalName;
    {
        // The record write is refused, and so is its put-back: the journal stays.
        RecordFile file(path, Layouts::scadenza());
        int writes = 0;
        FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes < 2; });
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.update(2, Record(Layouts::scadenza(), newSecond)));
        FileOpSeam::clear();
    }
    struct stat journal {};
    QCOMPARE(::stat(journalName.constData(), &journal), 0);
    QCOMPARE(journal.st_uid, uid_t(65534));
    QCOMPARE(journal.st_gid, gid_t(65534));
    QCOMPARE(journal.st_mode & 07777, mode_t(0600));
    TestFiles::write(path, scheduleFile(tornSecond));

    bool otherUser = false;
    QByteArray read;
    {
        const UnprivilegedFiles guard;
        otherUser = guard.otherUser();
        try {
            RecordFile file(path, Layouts::scadenza());
            read = file.read(2).bytes();
            file.close();
        } catch (const RecordFileError& error) {
            read = error.what();
        }
    }
    if (!otherUser) {
        QSKIP("cannot drop the file-system user id");
    }
    QCOMPARE(read, oldSecond);
    QVERIFY(!QFileInfo::exists(QFile::decodeName(journalName)));
}

// An open that settles a journal and meets an exception of any kind, not only a failed file
// operation, closes its file before the exception passes on.
void TestRecordFile::openClosesItsFileOnAnyException()
{
    const QString path = freshPath(QStringLiteral("2026.sca"));
    TestFiles::write(path, scheduleFile(tornSecond));
    TestFiles::write(path + QStringLiteral(".journal"), journalFor(path).bytes());
    const int descriptors = TestFiles::openDescriptors();
    FileOpSeam::setHook([](FileOp op) {
        if (op == FileOp::Read) {
            throw std::runtime_error("stopped");
        }
        return true;
    });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RecordFile(path, Layouts::scadenza()));
    FileOpSeam::clear();
    QCOMPARE(TestFiles::openDescriptors(), descriptors);
}

void TestRecordFile::plantedFileNeverClosesTheArchive_data()
{
    QTest::addColumn<bool>("sticky"); // a folder where only a file's owner may remove it
    QTest::addColumn<QByteArray>("planted");
    QTest::addColumn<int>("plantedMode");

    const QByteArray whole = HandJournal{2, quint32(scheduleSize), quint64(3 * scheduleSize), 0, 0, oldSecond, newSecond}.bytes();
    for (const bool sticky : {false, true}) {
        const char* folder = sticky ? "sticky folder" : "shared folder";
        QTest::addRow("%s, an empty file that all may write", folder) << sticky << QByteArray() << 0666;
        QTest::addRow("%s, a line under umask 077", folder) << sticky << QByteArray("x\n") << 0600;
        QTest::addRow("%s, a line readable by all", folder) << sticky << QByteArray("x\n") << 0644;
        QTest::addRow("%s, a whole journal for itself alone", folder) << sticky << whole << 0600;
        QTest::addRow("%s, a whole journal readable by all", folder) << sticky << whole << 0666;
    }
}

// A user who may only read the archive leaves a file under its journal's name. It is judged before
// it is opened: never read, never applied, and, as a file with some bytes that could be a misjudged
// writer's journal, never removed. The archive is still read and new cards still stored; only a save
// in place fails, naming it as a file that may hold a card. An empty one holds nothing: it is removed
// where the user may, and never written through where it stays.
void TestRecordFile::plantedFileNeverClosesTheArchive()
{
    QFETCH(bool, sticky);
    QFETCH(QByteArray, planted);
    QFETCH(int, plantedMode);
    if (::geteuid() != 0) {
        QSKIP("needs root, to leave a file of another user beside the archive");
    }
    const SharedArchive shared(tornSecond, 0644, sticky ? 01777 : 0777, 65534, 65534);
    QVERIFY(shared.ready);
    TestFiles::write(shared.journalPath, planted);
    QCOMPARE(::chown(shared.journalName.constData(), 4242, 4242), 0);
    QCOMPARE(::chmod(shared.journalName.constData(), mode_t(plantedMode)), 0);

    const OtherUsersVisit visit = visitAsAnotherUser(shared.path, 3, handRecord(scheduleSize, 30), handRecord(scheduleSize, 4));
    if (!visit.otherUser) {
        QSKIP("cannot drop the file-system user id");
    }
    const bool removed = planted.isEmpty() && !sticky;
    QCOMPARE(visit.read, tornSecond);
    QCOMPARE(visit.appended, 4);
    QCOMPARE(visit.saved, removed);
    QCOMPARE(visit.inTheWay, removed ? QString() : QStringLiteral("2026.sca.journal"));
    QCOMPARE(visit.kept, !planted.isEmpty());
    const QByteArray third = removed ? handRecord(scheduleSize, 30) : handRecord(scheduleSize, 3);
    QCOMPARE(TestFiles::read(shared.path), handRecord(scheduleSize, 1) + tornSecond + third + handRecord(scheduleSize, 4));
    QCOMPARE(QFileInfo::exists(shared.journalPath), !removed);
    QCOMPARE(TestFiles::read(shared.journalPath), planted);
}

// In a folder where only a file's owner may remove it, the journal of another writer's stopped save
// is applied but stays. It is emptied and synced all the same, so that it is not applied again at
// every open, and a save in place then uses it as it is instead of failing on a name that is taken.
void TestRecordFile::emptiedJournalThatStaysIsReused()
{
    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(tornSecond));
    TestFiles::write(journalPath, journalFor(path).bytes());
    QList<FileOp> asked;
    FileOpSeam::setHook([&asked](FileOp op) {
        asked.append(op);
        return op != FileOp::Remove;
    });
    try {
        RecordFile file(path, Layouts::scadenza());
        QCOMPARE(file.read(2).bytes(), oldSecond);
        QCOMPARE(TestFiles::read(journalPath), QByteArray());
        file.update(2, Record(Layouts::scadenza(), newSecond));
        file.close();
        asked.clear();
        RecordFile again(path, Layouts::scadenza());
        QCOMPARE(again.read(2).bytes(), newSecond);
        again.close();
    } catch (const RecordFileError& error) {
        FileOpSeam::clear();
        QFAIL(error.what());
    }
    FileOpSeam::clear();
    QCOMPARE(TestFiles::read(path), scheduleFile(newSecond));
    QCOMPARE(TestFiles::read(journalPath), QByteArray());
    // The emptied journal is not applied again: nothing is written to the archive.
    QCOMPARE(asked.count(FileOp::Write), 0);
}

// Between the look that judged this user's journal and its open, another user puts a file of their
// own under the name: a whole journal that would put bytes of their choosing into the torn record.
// The open finds another file than the one judged and applies nothing; the file, which for all the
// program can tell may hold a card, is kept.
void TestRecordFile::fileSwappedInBeforeTheJournalsOpen()
{
    if (::geteuid() != 0) {
        QSKIP("needs root, to put a file of another user under the journal's name");
    }
    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = RecordJournal::pathOf(path);
    TestFiles::write(path, scheduleFile(tornSecond));
    TestFiles::write(journalPath, QByteArray());
    const QByteArray chosen = handRecord(scheduleSize, 77);
    const QByteArray planted = HandJournal{2, quint32(scheduleSize), quint64(3 * scheduleSize), 0, 0, chosen, tornSecond}.bytes();
    int opens = 0;
    FileOpSeam::setHook([&](FileOp op) {
        // The journal's own open is the second.
        if (op == FileOp::Open && ++opens == 2) {
            QFile::remove(journalPath);
            TestFiles::write(journalPath, planted);
            ::chown(QFile::encodeName(journalPath).constData(), 4242, 4242);
            ::chmod(QFile::encodeName(journalPath).constData(), 0666);
        }
        return true;
    });
    QByteArray read;
    try {
        RecordFile file(path, Layouts::scadenza());
        read = file.read(2).bytes();
        file.close();
    } catch (const RecordFileError& error) {
        FileOpSeam::clear();
        QFAIL(error.what());
    }
    FileOpSeam::clear();
    QCOMPARE(opens, 2);
    QCOMPARE(read, tornSecond);
    QCOMPARE(TestFiles::read(path), scheduleFile(tornSecond));
    QCOMPARE(TestFiles::read(journalPath), planted);
}

// In the group's shared folder (set-group-ID), a member of the archive's group by its session alone
// (a group given at login, newgrp) saves, and its save stops with the record torn. Another member
// cannot show from the user database that the saver may write the archive: its open neither applies
// the journal nor removes it. It reads, stores a new card, and its save in place fails, naming the
// journal as one that may hold a card. The saver's next open puts the record back, after the card
// stored since.
void TestRecordFile::journalOfAMemberBySessionIsKept()
{
    if (::geteuid() != 0) {
        QSKIP("needs root, to save and open as other users");
    }
    const SharedArchive shared(oldSecond, 0660, 02770, 4242, 65534);
    QVERIFY(shared.ready);
    QCOMPARE(::chown(QFile::encodeName(shared.dir.path()).constData(), 0, 65534), 0);
    const QString& path = shared.path;
    // 65534 is a member of 65534 by the user database; 4343 has no entry there.
    const Account bySession{4343, 4343, {65534}};
    const Account member{65534, 65534, {65534}};

    // A power cut tears the record that the stopped save was writing.
    QVERIFY(saveStoppedAs(bySession, path));
    TestFiles::write(path, scheduleFile(tornSecond));
    const QByteArray journal = TestFiles::read(shared.journalPath);
    QVERIFY(!journal.isEmpty());

    const QByteArray fourth = handRecord(scheduleSize, 4);
    QVERIFY(succeeded(otherProgram([&] {
        if (!become(member)) {
            return false;
        }
        RecordFile file(path, Layouts::scadenza());
        const bool read = file.read(2).bytes() == tornSecond;
        const bool appended = file.append(Record(Layouts::scadenza(), fourth)) == 4;
        try {
            file.update(1, Record(Layouts::scadenza(), handRecord(scheduleSize, 10)));
        } catch (const JournalKeptError& error) {
            return read && appended && error.fileName() == u"2026.sca.journal";
        }
        return false;
    })));
    QCOMPARE(TestFiles::read(shared.journalPath), journal);
    QCOMPARE(TestFiles::read(path), scheduleFile(tornSecond) + fourth);

    QVERIFY(readsAs(bySession, path, oldSecond));
    QCOMPARE(TestFiles::read(path), scheduleFile(oldSecond) + fourth);
    QVERIFY(!QFileInfo::exists(shared.journalPath));
}

void TestRecordFile::journalWiderThanANarrowedArchive_data()
{
    QTest::addColumn<int>("journalMode"); // as the archive had it
    QTest::addColumn<int>("narrowedTo");
    QTest::addColumn<bool>("written");    // one the archive no longer lets write wrote into it
    QTest::newRow("others may no longer write, the emptied journal as it was left") << 0666 << 0664 << false;
    QTest::newRow("others may no longer write, a journal written into it by one of them") << 0666 << 0664 << true;
    QTest::newRow("others may no longer read, the emptied journal as it was left") << 0664 << 0660 << false;
}

// In a folder where only a file's owner may remove it, the emptied journal of a member of the
// archive's group (65534) stays beside the archive, with the access the archive had. Then the archive
// is narrowed: 4646, one of all others, may no longer write it (or read it), but still may the
// journal. The owner's open applies nothing that 4646 may have written there, and keeps a journal
// with bytes; the owner's save in place neither writes a card's bytes through a journal that others
// may write or read, nor removes it.
void TestRecordFile::journalWiderThanANarrowedArchive()
{
    QFETCH(int, journalMode);
    QFETCH(int, narrowedTo);
    QFETCH(bool, written);
    if (::geteuid() != 0) {
        QSKIP("needs root, to save and open as other users");
    }
    const SharedArchive shared(tornSecond, mode_t(journalMode), 01777, 4242, 65534);
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    TestFiles::write(shared.journalPath, QByteArray());
    QCOMPARE(::chown(shared.journalName.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(shared.journalName.constData(), mode_t(journalMode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(narrowedTo)), 0);
    const QByteArray planted = journalFor(path).bytes();
    if (written) {
        QVERIFY(succeeded(otherProgram([&] {
            QFile journal(shared.journalPath);
            return become(Account{4646, 4646, {}}) && journal.open(QIODevice::WriteOnly)
                   && journal.write(planted) == planted.size();
        })));
    }

    // Another member of the group, which may open the journal for reading and writing.
    const Account member{4545, 4545, {65534}};
    const pid_t visit = otherProgram([&] {
        if (!become(member)) {
            return false;
        }
        RecordFile file(path, Layouts::scadenza());
        if (file.read(2).bytes() != tornSecond) {
            return false;
        }
        try {
            file.update(3, Record(Layouts::scadenza(), handRecord(scheduleSize, 30)));
        } catch (const JournalKeptError&) {
            return written;
        } catch (const FileInTheWayError&) {
            return !written;
        }
        return false;
    });
    QVERIFY(succeeded(visit));
    QCOMPARE(TestFiles::read(path), scheduleFile(tornSecond));
    QCOMPARE(TestFiles::read(shared.journalPath), written ? planted : QByteArray());
}

// A user whom an ACL entry lets write the archive has it open and saves; the save stops with the
// record torn. Then the entry is taken away. The same open's next save settles the journal that its
// own program left, as the system let it write the archive when it opened it, and puts the record
// back.
void TestRecordFile::ownJournalOfAnOpenArchiveNarrowedSince()
{
    if (::geteuid() != 0) {
        QSKIP("needs root, to save as another user and narrow the archive meanwhile");
    }
    const SharedArchive shared(oldSecond, 0644, 0777, 4242, 4242, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::r--");
    if (shared.withoutAcls) {
        QSKIP("the file system has no ACLs");
    }
    QVERIFY(shared.ready);
    const QString& path = shared.path;
    int stopped[2];
    int narrowed[2];
    QCOMPARE(::pipe(stopped), 0);
    QCOMPARE(::pipe(narrowed), 0);
    const pid_t saver = otherProgram([&] {
        ::close(stopped[0]);
        ::close(narrowed[1]);
        if (!become(Account{65534, 65534, {}})) {
            return false;
        }
        RecordFile file(path, Layouts::scadenza());
        int writes = 0;
        FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes < 2; });
        try {
            file.update(2, Record(Layouts::scadenza(), newSecond));
            return false;
        } catch (const RecordFileError&) {
        }
        FileOpSeam::clear();
        char done = 0;
        ::close(stopped[1]);
        if (::read(narrowed[0], &done, 1) != 0) {
            return false;
        }
        file.update(1, Record(Layouts::scadenza(), handRecord(scheduleSize, 10)));
        return file.read(2).bytes() == oldSecond;
    });
    ::close(stopped[1]);
    ::close(narrowed[0]);
    char nothing = 0;
    QCOMPARE(::read(stopped[0], &nothing, 1), ssize_t(0));
    ::close(stopped[0]);
    QVERIFY(QFileInfo::exists(shared.journalPath));
    TestFiles::write(path, scheduleFile(tornSecond));
    QCOMPARE(TestFiles::setAccessAcl(path, "u::rw-,g::r--,o::r--"), 0);
    ::close(narrowed[1]);
    QVERIFY(succeeded(saver));
    QCOMPARE(TestFiles::read(path), handRecord(scheduleSize, 10) + oldSecond + handRecord(scheduleSize, 3));
    QVERIFY(!QFileInfo::exists(shared.journalPath));
}

// Under a limit on the size of files below the end of the archive, a save in place of a record past
// the limit is refused before its journal is made, so that no journal is left that the same limit
// would keep from being settled: the archive stays open to every later open and save within the
// limit. The refusal says the file is too large, not that the user lacks permissions.
void TestRecordFile::saveRefusedBySizeLimitLeavesNothing()
{
    const QString path = freshPath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    TestFiles::write(path, scheduleFile(oldSecond));
    bool tooLarge = false;
    {
        const TestFiles::FileSizeLimit limit(2 * scheduleSize + 100);
        try {
            RecordFile file(path, Layouts::scadenza());
            try {
                file.update(3, Record(Layouts::scadenza(), handRecord(scheduleSize, 30)));
            } catch (const FileTooLargeError&) {
                tooLarge = true;
            }
            QVERIFY(!QFileInfo::exists(journalPath));
            file.update(1, Record(Layouts::scadenza(), handRecord(scheduleSize, 10)));
            file.close();
            RecordFile again(path, Layouts::scadenza());
            QCOMPARE(again.count(), 3);
            again.close();
        } catch (const RecordFileError& error) {
            QFAIL(error.what());
        }
    }
    QVERIFY(tooLarge);
    QVERIFY(!QFileInfo::exists(journalPath));
    QCOMPARE(TestFiles::read(path), handRecord(scheduleSize, 10) + oldSecond + handRecord(scheduleSize, 3));

    // A journal left for the record past the limit, by a save that had no limit, cannot be settled
    // under it: the open fails and says the file is too large, and the journal stays for an open
    // without the limit.
    HandJournal third{3, quint32(scheduleSize), quint64(3 * scheduleSize), 0, 0, handRecord(scheduleSize, 3),
                      handRecord(scheduleSize, 31)};
    TestFiles::write(journalPath, third.bytes());
    {
        const TestFiles::FileSizeLimit limit(2 * scheduleSize + 100);
        QVERIFY_THROWS_EXCEPTION(FileTooLargeError, RecordFile(path, Layouts::scadenza()));
    }
    QCOMPARE(TestFiles::read(journalPath), third.bytes());
    QCOMPARE(TestFiles::openedRecords(path, Layouts::scadenza()), TestFiles::read(path));
    QVERIFY(!QFileInfo::exists(journalPath));
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
