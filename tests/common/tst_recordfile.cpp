#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


namespace {

constexpr int customerSize = 3372;

// Record bytes built without the code under test: a pattern that differs per record and per byte.
QByteArray handRecord(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + seed * 31 + 1) & 0xFF);
    }
    return bytes;
}

QByteArray handRecords(int size, int count)
{
    QByteArray bytes;
    for (int seed = 1; seed <= count; ++seed) {
        bytes += handRecord(size, seed);
    }
    return bytes;
}

const char* opName(FileOp op)
{
    switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Create: return "create";
    case FileOp::Seek: return "seek";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Lock: return "lock";
    case FileOp::Close: return "close";
    }
    return "?";
}

// The operations of a card that saves a new record, corrects it and shows it again.
void saveCorrectShow(const QString& path)
{
    RecordFile file(path, Layouts::cliente());
    file.append(Record(Layouts::cliente(), handRecord(customerSize, 10)));
    file.update(4, Record(Layouts::cliente(), handRecord(customerSize, 11)));
    file.read(4);
    file.close();
}


using TestFiles::UnprivilegedFiles;

} // namespace

class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FileOpSeam::clearHook(); }

    void defaultDataFolder();
    void dataFolderAndArchivePath();
    void openCreatesMissingFileEmpty();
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

private:
    QTemporaryDir m_dir;
    QString freshPath(const QString& name);
};

QString TestRecordFile::freshPath(const QString& name)
{
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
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

    // Count the operations of the sequence once, then fail each of them in turn.
    const QString path = freshPath(QStringLiteral("Count.pro"));
    TestFiles::write(path, handRecords(customerSize, 3));
    QList<FileOp> ops;
    FileOpSeam::setHook([&ops](FileOp op) {
        ops.append(op);
        return true;
    });
    saveCorrectShow(path);
    FileOpSeam::clearHook();
    QVERIFY(ops.contains(FileOp::Lock) && ops.contains(FileOp::Write) && ops.contains(FileOp::Close));

    for (int n = 0; n < ops.size(); ++n) {
        const QByteArray name = QByteArray::number(n + 1) + " " + opName(ops[n]);
        QTest::addRow("%s once", name.constData()) << n << false;
        QTest::addRow("%s from then on", name.constData()) << n << true;
    }
}

void TestRecordFile::everyFailingOperation()
{
    QFETCH(int, failing);
    QFETCH(bool, fromThenOn);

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
    try {
        saveCorrectShow(path);
    } catch (const RecordFileError&) {
        thrown = true;
    }
    FileOpSeam::clearHook();

    QVERIFY(thrown);
    QCOMPARE(TestFiles::openDescriptors(), before);
    const QByteArray after = TestFiles::read(path);
    QCOMPARE(after.left(earlier.size()), earlier);
    const QByteArray fourth = after.mid(earlier.size());
    QVERIFY(fourth.isEmpty() || fourth == handRecord(customerSize, 10) || fourth == handRecord(customerSize, 11));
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

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
