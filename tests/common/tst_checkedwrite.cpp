#include "common/core/checkedwrite.h"
#include "common/core/fileopseam.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <sys/stat.h>

// The whole-file replacement: on success the target holds the new bytes; on every kind of failure
// it holds its old bytes (or stays missing), nothing is left beside it and the result is false.
namespace {

const QByteArray Earlier("[Accesso]\r\nValore=2AA0ACA9001440BA73DCB57A008B\r\n");

// Bytes that differ from block to block, larger than one read-back block.
QByteArray bigContent()
{
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char((i * 131 + i / 4096) & 0xFF);
    }
    return bytes;
}

} // namespace

class TestCheckedWrite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { FileOpSeam::clear(); }

    void replacesOrCreates_data();
    void replacesOrCreates();
    void keepsPermissions();
    void neverWiderThanTheTarget();
    void followsALink();
    void everyFailingStep_data();
    void everyFailingStep();
    void damageFoundOnReadBack_data();
    void damageFoundOnReadBack();
    void fullDisk_data();
    void fullDisk();
    void ignoredWriteErrorStillFails();
    void producerExceptionPassesOn();
    void folderThatIsMissing();

private:
    QString target() const { return m_dir->filePath(QStringLiteral("unins000.dll")); }
    // The names in the folder, so that a temporary file left behind shows.
    QStringList folder() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCheckedWrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCheckedWrite::replacesOrCreates_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("new file") << false << QByteArray("[Accesso]\r\nValore=41\r\n");
    QTest::newRow("replaced by a shorter one") << true << QByteArray("x");
    QTest::newRow("replaced by nothing") << true << QByteArray();
    QTest::newRow("replaced by several megabytes") << true << bigContent();
}

void TestCheckedWrite::replacesOrCreates()
{
    QFETCH(bool, existing);
    QFETCH(QByteArray, content);
    if (existing) {
        TestFiles::write(target(), Earlier);
    }
    QVERIFY(writeFileChecked(target(), content));
    QCOMPARE(TestFiles::read(target()), content);
    QCOMPARE(QFileInfo(target()).size(), content.size());
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::keepsPermissions()
{
    TestFiles::write(target(), Earlier);
    const QByteArray name = QFile::encodeName(target());
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    QVERIFY(writeFileChecked(target(), "nuovo"));
    struct stat info {};
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

// Under the usual umask 022, the new file of a target readable by its owner alone is created so,
// not readable by all until its permissions are given: its content is never more open than the
// target's.
void TestCheckedWrite::neverWiderThanTheTarget()
{
    TestFiles::write(target(), Earlier);
    QCOMPARE(::chmod(QFile::encodeName(target()).constData(), 0600), 0);
    const mode_t umask = ::umask(022);
    QList<int> modes; // of the temporary file when its permissions are asked for
    FileOpSeam::setHook([&](FileOp op) {
        for (const QString& name : folder()) {
            struct stat info {};
            if (op == FileOp::Permissions && name != u"unins000.dll" && ::stat(QFile::encodeName(m_dir->filePath(name)).constData(), &info) == 0) {
                modes.append(int(info.st_mode & 07777));
            }
        }
        return true;
    });
    const bool written = writeFileChecked(target(), "nuovo");
    FileOpSeam::clear();
    ::umask(umask);
    QVERIFY(written);
    QCOMPARE(modes, QList<int>{0600});
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(target()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
}

void TestCheckedWrite::followsALink()
{
    const QString real = m_dir->filePath(QStringLiteral("vero.dll"));
    TestFiles::write(real, Earlier);
    QVERIFY(QFile::link(real, target()));
    QVERIFY(writeFileChecked(target(), "nuovo"));
    QVERIFY(QFileInfo(target()).isSymLink());
    QCOMPARE(TestFiles::read(real), QByteArray("nuovo"));
}

void TestCheckedWrite::everyFailingStep_data()
{
    QTest::addColumn<FileOp>("failing");
    QTest::addColumn<bool>("existing");
    struct Step {
        const char* name;
        FileOp op;
        bool existing; // a step of the replacement of an existing file
        bool fresh;    // a step of the writing of a new one
    };
    const Step steps[] = {
        {"create of the temporary file", FileOp::Create, true, true},
        {"permissions of the replaced file", FileOp::Permissions, true, false},
        {"write", FileOp::Write, true, true},
        {"sync to disk", FileOp::Sync, true, true},
        {"read back", FileOp::Read, true, true},
        {"close", FileOp::Close, true, true},
        {"swap with the target", FileOp::Exchange, true, false},
        {"rename to the target", FileOp::Rename, false, true},
        {"sync of the folder", FileOp::FolderSync, true, true},
    };
    for (const Step& step : steps) {
        if (step.existing) {
            QTest::addRow("%s, existing file", step.name) << step.op << true;
        }
        if (step.fresh) {
            QTest::addRow("%s, no file yet", step.name) << step.op << false;
        }
    }
}

void TestCheckedWrite::everyFailingStep()
{
    QFETCH(FileOp, failing);
    QFETCH(bool, existing);
    if (existing) {
        TestFiles::write(target(), Earlier);
    }
    FileOpSeam::setHook([failing](FileOp op) { return op != failing; });
    QVERIFY(!writeFileChecked(target(), bigContent()));
    FileOpSeam::clear();
    QCOMPARE(QFileInfo::exists(target()), existing);
    QCOMPARE(TestFiles::read(target()), existing ? Earlier : QByteArray());
    QCOMPARE(folder(), existing ? QStringList{QStringLiteral("unins000.dll")} : QStringList());
}

void TestCheckedWrite::damageFoundOnReadBack_data()
{
    QTest::addColumn<qint64>("changed");   // the byte changed on disk; -1 none
    QTest::addColumn<qint64>("length");    // the length the file is given; -1 as written
    const qint64 size = bigContent().size();
    QTest::newRow("a byte of the first megabyte") << qint64(5) << qint64(-1);
    QTest::newRow("a byte in the middle") << qint64(size / 2) << qint64(-1);
    QTest::newRow("the last byte") << size - 1 << qint64(-1);
    QTest::newRow("cut short") << qint64(-1) << size - 1;
    QTest::newRow("grown by one byte") << qint64(-1) << size + 1;
}

void TestCheckedWrite::damageFoundOnReadBack()
{
    QFETCH(qint64, changed);
    QFETCH(qint64, length);
    TestFiles::write(target(), Earlier);
    // The disk gives back other bytes than it was given: the temporary file is damaged just
    // before it is read back.
    FileOpSeam::setHook([this, changed, length](FileOp op) {
        if (op != FileOp::Read) {
            return true;
        }
        for (const QString& name : folder()) {
            QFile file(m_dir->filePath(name));
            if (name == QLatin1String("unins000.dll") || !file.open(QIODevice::ReadWrite)) {
                continue;
            }
            if (changed >= 0) {
                file.seek(changed);
                const char byte = file.peek(1).at(0);
                file.write(QByteArray(1, char(byte ^ 0x01)));
            }
            if (length >= 0) {
                file.resize(length);
            }
        }
        return true;
    });
    QVERIFY(!writeFileChecked(target(), bigContent()));
    FileOpSeam::clear();
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::fullDisk_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no room at all, one write") << 0 << QByteArray("[Accesso]\r\nValore=41\r\n");
    QTest::newRow("room for part of one write") << 10 << QByteArray("[Accesso]\r\nValore=41\r\n");
    QTest::newRow("room for the first megabyte of a large file") << (1 << 20) << bigContent();
}

// The disk fills while the new content is written: the write stops short, as with "no space left
// on device", and the earlier file stays byte for byte.
void TestCheckedWrite::fullDisk()
{
    QFETCH(int, room);
    QFETCH(QByteArray, content);
    TestFiles::write(target(), Earlier);
    bool written = true;
    {
        const TestFiles::FileSizeLimit limit{rlim_t(room)};
        written = writeFileChecked(target(), content);
    }
    QVERIFY(!written);
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

// A producer that does not look at what each write returns still gets failure as the result.
void TestCheckedWrite::ignoredWriteErrorStillFails()
{
    TestFiles::write(target(), Earlier);
    int writes = 0;
    FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes != 2; });
    const bool written = writeFileChecked(target(), [](QIODevice& out) {
        out.write("primo ");
        out.write("secondo ");
        out.write("terzo");
    });
    FileOpSeam::clear();
    QVERIFY(!written);
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::producerExceptionPassesOn()
{
    TestFiles::write(target(), Earlier);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, writeFileChecked(target(), [](QIODevice& out) {
        out.write("parte del documento");
        throw std::runtime_error("refused");
    }));
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::folderThatIsMissing()
{
    QVERIFY(!writeFileChecked(m_dir->filePath(QStringLiteral("mancante/Clienti.xls")), "x"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("mancante"))));
}

QTEST_GUILESS_MAIN(TestCheckedWrite)
#include "tst_checkedwrite.moc"
