// Programs killed in the middle of in-place saves. A child process rewrites records in a loop, as
// the cards and the warehouse import do, and is killed with SIGKILL after a random 2 to 20 ms; the
// archive is then opened again through the record layer, and every record must be whole: exactly
// one of the versions written, and a stock beside the value that belongs to it. The open that
// mends what a killed save left is itself killed at each of its steps.
#include "common/core/fileopseam.h"
#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/core/recordjournal.h"
#include "support/files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Kills per archive, and the time after which an archive stops early, so the test stays well
// inside its time-out on a slow disk.
constexpr int killsPerArchive = 300;
constexpr qint64 timeCapMs = 25000;

// Records 1..versioned are rewritten whole; on the warehouse, the `stocked` records after them
// have their stock and value rewritten by the import.
constexpr int versioned = 4;
constexpr int stocked = 2;

// Version `version` of record `number`: every field filled to its capacity with "number/version ",
// so that bytes of two saves side by side never read as one version.
QByteArray versionBytes(const RecordLayout& layout, int number, int version)
{
    Record record(layout);
    const QString pattern = QStringLiteral("%1/%2 ").arg(number).arg(version);
    for (int field = 0; field < layout.fieldCount(); ++field) {
        record.setText(field,
                       pattern.repeated(layout.capacity(field) / int(pattern.size()) + 1).left(layout.capacity(field)).trimmed());
    }
    return record.bytes();
}

// The version a record claims in its first field wide enough to hold "number/version", or -1.
int versionOf(const Record& record)
{
    int wide = 0;
    while (record.layout().capacity(wide) < 16) {
        ++wide;
    }
    const QString first = record.text(wide);
    const int slash = first.indexOf(u'/');
    const int blank = first.indexOf(u' ');
    bool ok = false;
    const int version = first.mid(slash + 1, blank < 0 ? -1 : blank - slash - 1).toInt(&ok);
    return slash > 0 && ok ? version : -1;
}

// A product at unit cost 2,50: value = stock x 2,50, with two decimals.
QString valueText(int stock)
{
    return QStringLiteral("%1,%2").arg(stock * 5 / 2).arg(stock % 2 == 0 ? QStringLiteral("00") : QStringLiteral("50"));
}

QByteArray productBytes(int number, int stock)
{
    Record record(Layouts::articolo(), versionBytes(Layouts::articolo(), number, 0));
    record.setText("Costo", QStringLiteral("2,50"));
    record.setText("Giacenza", QString::number(stock));
    record.setText("Valore", valueText(stock));
    return record.bytes();
}

// The bytes of a product record outside its stock and value, which the import rewrites leaving
// remnants of longer earlier texts after the new ones.
QByteArray outsideStock(QByteArray bytes)
{
    const RecordLayout& layout = Layouts::articolo();
    for (const char* name : {"Giacenza", "Valore"}) {
        const int field = layout.require(name);
        bytes.replace(layout.offset(field), layout.capacity(field) + 1, QByteArray(layout.capacity(field) + 1, '\0'));
    }
    return bytes;
}

// Forks a child that dies with this test: a test killed by its time-out leaves no saving child
// behind to go on writing. Returns the child's pid in the parent, 0 in the child.
pid_t forkChild()
{
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0 && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)) {
        ::_exit(4);
    }
    return child;
}

// Runs `body` in a forked child and ends the child with it: an exception never runs back into the
// test runner, which would go on with the parent's tests until the time-out.
[[noreturn]] void endChildWith(const std::function<void()>& body)
{
    try {
        body();
    } catch (...) {
        ::_exit(3);
    }
    ::_exit(0);
}

// Runs `body` in a forked child killed just before the file operation `step` that it asks of the
// seam; whether SIGKILL ended it there.
bool killedBefore(int step, const std::function<void()>& body)
{
    const pid_t child = forkChild();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        int asked = 0;
        FileOpSeam::setHook([&asked, step](FileOp) {
            if (++asked == step) {
                ::raise(SIGKILL);
            }
            return true;
        });
        endChildWith(body);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// `body` run in this process, with the file operations it asked of the seam and what it threw, if
// anything: the row fails with that message, where the exception out of the test function would
// end the whole test runner.
struct CountedRun {
    QList<FileOp> operations;
    QString error;
};

CountedRun countedRun(const std::function<void()>& body)
{
    CountedRun run;
    TestFiles::listOperations(run.operations);
    try {
        body();
    } catch (const std::exception& error) {
        run.error = QString::fromLocal8Bit(error.what());
    }
    FileOpSeam::clear();
    return run;
}

// The archive and its journal, if any, as a killed save left them, so that each of several opens
// meets the same.
struct Leftovers {
    QByteArray archive;
    std::optional<QByteArray> journal;
};

Leftovers leftoversOf(const QString& path)
{
    const QString journalPath = RecordJournal::pathOf(path);
    return {TestFiles::read(path), QFileInfo::exists(journalPath) ? std::optional(TestFiles::read(journalPath)) : std::nullopt};
}

void putLeftoversBack(const QString& path, const Leftovers& left)
{
    TestFiles::write(path, left.archive);
    if (left.journal) {
        TestFiles::write(RecordJournal::pathOf(path), *left.journal);
    }
}

// The child: saves in a loop, opening the archive for each save as the program's handlers do, until
// it is killed.
[[noreturn]] void saveForever(const QString& path, const RecordLayout& layout, bool warehouse, int firstVersion)
{
    const int fields[] = {Layouts::articolo().require("Giacenza"), Layouts::articolo().require("Valore")};
    endChildWith([&] {
        for (int version = firstVersion;; ++version) {
            for (int number = 1; number <= versioned; ++number) {
                RecordFile file(path, layout);
                file.update(number, Record(layout, versionBytes(layout, number, version)));
                file.close();
            }
            for (int number = versioned + 1; warehouse && number <= versioned + stocked; ++number) {
                RecordFile file(path, layout);
                file.updateFields(number, fields, [](Record& record) {
                    const int stock = record.text("Giacenza").toInt();
                    const int next = stock == 0 ? 1000 : stock - 1;
                    record.setText("Giacenza", QString::number(next));
                    record.setText("Valore", valueText(next));
                    return true;
                });
                file.close();
            }
        }
    });
}

struct Findings {
    int torn = 0;
    int disagreeing = 0;
    int journalsLeft = 0;
    QStringList firstFaults;

    void note(const QString& fault)
    {
        if (firstFaults.size() < 5) {
            firstFaults.append(fault);
        }
    }
};

// Opens the archive through the record layer, as the next program would, and checks every record.
void check(const QString& path, const RecordLayout& layout, bool warehouse, int kill, Findings& findings)
{
    const int total = versioned + (warehouse ? stocked : 0);
    RecordFile file(path, layout);
    QCOMPARE(file.count(), total);
    QCOMPARE(QFileInfo(path).size(), qint64(total) * layout.size());
    for (int number = 1; number <= versioned; ++number) {
        const Record record = file.read(number);
        const int version = versionOf(record);
        if (version < 0 || record.bytes() != versionBytes(layout, number, version)) {
            ++findings.torn;
            findings.note(QStringLiteral("kill %1: record %2 torn").arg(kill).arg(number));
        }
    }
    for (int number = versioned + 1; warehouse && number <= total; ++number) {
        const Record record = file.read(number);
        const int stock = record.text("Giacenza").toInt();
        if (record.text("Valore") != valueText(stock)
            || outsideStock(record.bytes()) != outsideStock(productBytes(number, stock))) {
            ++findings.disagreeing;
            findings.note(QStringLiteral("kill %1: record %2 holds stock %3 beside value %4")
                              .arg(kill)
                              .arg(number)
                              .arg(record.text("Giacenza"), record.text("Valore")));
        }
    }
    file.close();
}

} // namespace

class TestRecordCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedSaves_data();
    void killedSaves();
    void killedAtEveryStep_data();
    void killedAtEveryStep();
    void backupPutBackAfterACrash_data();
    void backupPutBackAfterACrash();
};

void TestRecordCrash::killedSaves_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("warehouse");

    QTest::newRow("warehouse: card saves and the import's stock and value") << QStringLiteral("Magazzino.pro") << true;
    QTest::newRow("customers: card saves") << QStringLiteral("Clienti.pro") << false;
}

void TestRecordCrash::killedSaves()
{
    QFETCH(QString, fileName);
    QFETCH(bool, warehouse);
    const RecordLayout& layout = warehouse ? Layouts::articolo() : Layouts::cliente();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    {
        QFile seed(path);
        QVERIFY(seed.open(QIODevice::WriteOnly));
        for (int number = 1; number <= versioned; ++number) {
            seed.write(versionBytes(layout, number, 0));
        }
        for (int number = versioned + 1; warehouse && number <= versioned + stocked; ++number) {
            seed.write(productBytes(number, 1000));
        }
    }

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    Findings findings;
    QElapsedTimer elapsed;
    elapsed.start();
    int kills = 0;
    for (; kills < killsPerArchive && elapsed.elapsed() < timeCapMs; ++kills) {
        const pid_t child = forkChild();
        QVERIFY(child >= 0);
        if (child == 0) {
            saveForever(path, layout, warehouse, (kills + 1) * 100000);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(2000, 20001)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(WIFSIGNALED(status), "the saving child stopped by itself");
        if (QFileInfo::exists(path + QStringLiteral(".journal"))) {
            ++findings.journalsLeft;
        }
        check(path, layout, warehouse, kills, findings);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    qInfo("%d kills (seed %u): %d torn records, %d stock/value pairs that disagree, %d journals left by a kill",
          kills, seed, findings.torn, findings.disagreeing, findings.journalsLeft);
    QVERIFY2(findings.torn == 0 && findings.disagreeing == 0, qPrintable(findings.firstFaults.join(u'\n')));
    QVERIFY(kills >= 50);
}

void TestRecordCrash::killedAtEveryStep_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("card save") << false;
    QTest::newRow("stock decrease of the import") << true;
}

// The same, deterministically: a save killed just before each of its file operations in turn. The
// open that mends what each kill left (it writes and syncs the journal again and syncs its folder,
// writes and syncs the old record, then removes the journal) is killed in turn just before each of
// its own, and opened once more. Every open that ends finds each record whole, as before or as
// after the save, and leaves no journal; after a killed open, the records are those that the open
// not killed found.
void TestRecordCrash::killedAtEveryStep()
{
    QFETCH(bool, import);
    const RecordLayout& layout = Layouts::articolo();
    const int fields[] = {layout.require("Giacenza"), layout.require("Valore")};
    const auto decrease = [](Record& record) {
        record.setText("Giacenza", QStringLiteral("9"));
        record.setText("Valore", valueText(9));
        return true;
    };
    const QByteArray before = versionBytes(layout, 1, 0) + productBytes(2, 10);
    Record decreased(layout, productBytes(2, 10));
    decrease(decreased);
    const QByteArray after =
        import ? versionBytes(layout, 1, 0) + decreased.bytes() : versionBytes(layout, 1, 1) + productBytes(2, 10);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Magazzino.pro"));
    const auto save = [&] {
        RecordFile file(path, layout);
        if (import) {
            file.updateFields(2, fields, decrease);
        } else {
            file.update(1, Record(layout, versionBytes(layout, 1, 1)));
        }
        file.close();
    };
    QByteArray opened;
    const auto open = [&] { opened = TestFiles::openedRecords(path, layout); };
    const auto checkOpened = [&](const CountedRun& run, const QString& killed) {
        QVERIFY2(run.error.isEmpty(), qPrintable(killed + QStringLiteral(": the open failed: ") + run.error));
        QVERIFY2(opened == before || opened == after,
                 qPrintable(killed + QStringLiteral(": the records are neither as before nor as after the save")));
        QVERIFY2(!QFileInfo::exists(RecordJournal::pathOf(path)), qPrintable(killed + QStringLiteral(": the journal is left")));
    };
    const auto seed = [&] {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(before), before.size());
    };

    seed();
    const CountedRun saveRun = countedRun(save);
    QVERIFY2(saveRun.error.isEmpty(), qPrintable(QStringLiteral("the save failed: ") + saveRun.error));
    QCOMPARE(QFile(path).size(), before.size());

    int mendingOpens = 0;
    for (int saveStep = 1; saveStep <= saveRun.operations.size(); ++saveStep) {
        seed();
        const QString saveKilled = QStringLiteral("save killed before its operation %1").arg(saveStep);
        QVERIFY2(killedBefore(saveStep, save), qPrintable(saveKilled + QStringLiteral(": not killed")));
        const Leftovers left = leftoversOf(path);

        // The open that is not killed counts the steps for the ones that are.
        const CountedRun openRun = countedRun(open);
        checkOpened(openRun, saveKilled);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QByteArray openedUnkilled = opened;
        // Only an open that mends writes.
        if (openRun.operations.contains(FileOp::Write)) {
            ++mendingOpens;
        }
        for (int openStep = 1; openStep <= openRun.operations.size(); ++openStep) {
            putLeftoversBack(path, left);
            if (QTest::currentTestFailed()) {
                return;
            }
            const QString killed = saveKilled + QStringLiteral(", open killed before its operation %1").arg(openStep);
            QVERIFY2(killedBefore(openStep, open), qPrintable(killed + QStringLiteral(": not killed")));
            checkOpened(countedRun(open), killed);
            if (QTest::currentTestFailed()) {
                return;
            }
            // A kill between two file operations tears no record, as each write is made whole or
            // not at all; other records than the open not killed found show a journal gone before
            // its record was back, which a power cut there would leave torn.
            QVERIFY2(opened == openedUnkilled,
                     qPrintable(killed + QStringLiteral(": the records differ from those of an open not killed")));
        }
    }
    // Else no kill above stopped a mend, which this test is for.
    QVERIFY(mendingOpens > 0);
}

namespace {

// An appointment of the schedule, as the crash test's save changes it. The record is the second of
// the file, at bytes 1,368 to 2,736: the payer lies in its first sector, the partial one from byte
// 1,024 of the file; the workshop in the first half of the sector from byte 2,048 and the start of
// the note in its second half; the two answers in the sector from byte 2,560.
struct Appointment {
    QString payer = QStringLiteral("Bianchi Luca");
    QString workshop = QStringLiteral("Officina Bianchi");
    QString note = QStringLiteral("Richiamare dopo le 15");
    QString toConfirm = QStringLiteral("Sì");
    QString done = QStringLiteral("No");

    QByteArray bytes() const
    {
        Record record(Layouts::scadenza(), versionBytes(Layouts::scadenza(), 2, 0));
        record.setText("Pagatore", payer);
        record.setText("Officina", workshop);
        record.setText("Note", note);
        record.setText("DaConfermare", toConfirm);
        record.setText("Effettuata", done);
        return record.bytes();
    }
};

QByteArray scheduleWith(const QByteArray& second)
{
    const RecordLayout& layout = Layouts::scadenza();
    return versionBytes(layout, 1, 0) + second + versionBytes(layout, 3, 0);
}

// Where in the file field `name` of the second record keeps a text of `length` characters: from
// its length byte to its last character.
std::pair<qint64, qint64> bytesOf(const char* name, qsizetype length)
{
    const RecordLayout& layout = Layouts::scadenza();
    const qint64 at = layout.size() + layout.offset(layout.require(name));
    return {at, at + 1 + length};
}

quint64 inodeOf(const QString& path)
{
    struct stat file {};
    return ::stat(QFile::encodeName(path).constData(), &file) == 0 ? quint64(file.st_ino) : 0;
}

} // namespace

void TestRecordCrash::backupPutBackAfterACrash_data()
{
    QTest::addColumn<QString>("killed");  // where in its record write the save was killed
    QTest::addColumn<QString>("restore"); // how the user put the backup back, if at all
    QTest::addColumn<QString>("backup");  // what the backup holds in the record the save changed

    const QStringList kills{QStringLiteral("before"), QStringLiteral("during"), QStringLiteral("after")};
    for (const QString& killed : kills) {
        QTest::addRow("killed %s its record write, nothing restored", qPrintable(killed)) << killed << QString() << QString();
        for (const QString restore : {QStringLiteral("copied over the archive"), QStringLiteral("removed, then copied back"),
                                      QStringLiteral("copied aside, then renamed")}) {
            for (const QString backup : {QStringLiteral("an older note"), QStringLiteral("one field old, one new"),
                                         QStringLiteral("a payer of its own in the record's first, partial, sector"),
                                         QStringLiteral("old and new halves of one sector")}) {
                QTest::addRow("killed %s its record write, backup with %s %s", qPrintable(killed), qPrintable(backup),
                              qPrintable(restore))
                    << killed << restore << backup;
            }
        }
    }
}

// A save of an appointment (its workshop and note changed, and to be confirmed "Sì", done "No"
// become "No", "Sì") is killed before, during or after its record write and leaves its journal.
// Opened as it is, the archive gets the record of before the save back, torn or not. But when the
// user first puts a backup of the archive in its place, the journal must leave the backup as it
// is: a record holding an older note; one whose every byte is the old or the new one's while the
// record as a whole is neither (to be confirmed "No", done "No"); one that differs from both only
// in the record's first sector, which starts inside a sector of the file; one whose sector from
// byte 2,048 is new for its first 256 bytes and old for the rest. Each is the user's, not the
// stopped save's.
void TestRecordCrash::backupPutBackAfterACrash()
{
    QFETCH(QString, killed);
    QFETCH(QString, restore);
    QFETCH(QString, backup);

    const RecordLayout& layout = Layouts::scadenza();
    const Appointment earlier;
    Appointment confirmed = earlier;
    confirmed.workshop = QStringLiteral("Officina Verdi");
    confirmed.note = QStringLiteral("Confermato al telefono");
    confirmed.toConfirm = QStringLiteral("No");
    confirmed.done = QStringLiteral("Sì");

    // The sectors of the file that the rows rely on, against the record layout.
    const auto within = [](std::pair<qint64, qint64> bytes, qint64 from, qint64 to) {
        return bytes.first >= from && bytes.second <= to;
    };
    QVERIFY(layout.size() % RecordJournal::sectorSize != 0);
    QVERIFY(within(bytesOf("Pagatore", 12), layout.size(),
                   (layout.size() / RecordJournal::sectorSize + 1) * RecordJournal::sectorSize));
    QVERIFY(within(bytesOf("Officina", 16), 2048, 2304));
    QVERIFY(within(bytesOf("Note", 22), 2304, 2560));
    QVERIFY(within(bytesOf("DaConfermare", 2), 2560, 3072) && within(bytesOf("Effettuata", 2), 2560, 3072));

    const QByteArray before = scheduleWith(earlier.bytes());
    const Record saved(layout, confirmed.bytes());
    QByteArray backupBytes;
    if (backup == u"an older note") {
        Appointment older = earlier;
        older.note = QStringLiteral("Primo contatto");
        backupBytes = scheduleWith(older.bytes());
    } else if (backup == u"one field old, one new") {
        Appointment neither = earlier;
        neither.toConfirm = QStringLiteral("No");
        backupBytes = scheduleWith(neither.bytes());
    } else if (backup.startsWith(u"a payer")) {
        Appointment otherPayer = confirmed;
        otherPayer.payer = QStringLiteral("Rossi Mario");
        backupBytes = scheduleWith(otherPayer.bytes());
    } else {
        backupBytes = QByteArray(before).replace(2048, 256, scheduleWith(saved.bytes()).mid(2048, 256));
    }
    QVERIFY(backupBytes != before && backupBytes != scheduleWith(saved.bytes()));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2026.sca"));
    const QString journalPath = path + QStringLiteral(".journal");
    {
        QFile seed(path);
        QVERIFY(seed.open(QIODevice::WriteOnly));
        QCOMPARE(seed.write(before), before.size());
    }

    const pid_t child = forkChild();
    QVERIFY(child >= 0);
    if (child == 0) {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray newBytes = saved.bytes();
        int writes = 0;
        FileOpSeam::setHook([&](FileOp op) {
            // The journal is the first write, the record the second; the commit truncates.
            const bool recordWrite = op == FileOp::Write && ++writes == 2;
            if (recordWrite && killed == u"during") {
                // The disk took the record's sectors up to byte 2,560 of the file: the new
                // workshop and note beside the old answers.
                const int fd = ::open(name.constData(), O_WRONLY);
                const qint64 offset = layout.size();
                ::pwrite(fd, newBytes.constData(), std::size_t(2560 - offset), off_t(offset));
                ::fsync(fd);
            }
            if ((recordWrite && killed != u"after") || (op == FileOp::Truncate && killed == u"after")) {
                ::raise(SIGKILL);
            }
            return true;
        });
        endChildWith([&] {
            RecordFile file(path, layout);
            file.update(2, saved);
        });
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY2(WIFSIGNALED(status), "the save was not killed");
    QVERIFY(QFileInfo::exists(journalPath));
    const QByteArray crashed = TestFiles::read(path);
    QCOMPARE(crashed == before, killed == u"before");
    QCOMPARE(crashed == scheduleWith(saved.bytes()), killed == u"after");

    const quint64 inode = inodeOf(path);
    if (restore == u"copied over the archive") {
        TestFiles::write(path, backupBytes);
        QCOMPARE(inodeOf(path), inode);
    } else if (restore == u"removed, then copied back") {
        QVERIFY(QFile::remove(path));
        TestFiles::write(path, backupBytes);
        if (inodeOf(path) != inode) {
            qInfo("the file system gave the copy another inode number");
        }
    } else if (restore == u"copied aside, then renamed") {
        const QString aside = dir.filePath(QStringLiteral("2026.sca.copia"));
        TestFiles::write(aside, backupBytes);
        QCOMPARE(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
    }

    RecordFile file(path, layout);
    QCOMPARE(file.count(), 3);
    file.close();
    QCOMPARE(TestFiles::read(path), restore.isEmpty() ? before : backupBytes);
    QVERIFY(!QFileInfo::exists(journalPath));
}

QTEST_GUILESS_MAIN(TestRecordCrash)
#include "tst_recordcrash.moc"
