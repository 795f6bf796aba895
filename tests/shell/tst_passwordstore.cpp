/*
 * Tests PasswordStore, which reads and rewrites the Valore key of the [Accesso] section in a
 * hand-written INI-style file. It also tests the free functions built on the store: holdsPassword,
 * passwordKey, checkNewPassword, storePassword and storedPassword. Each test gets a fresh
 * temporary folder from init, and the store path always points at a file of the same name inside
 * it. Files are written and read back as raw bytes, so line endings, key spelling and untouched
 * lines are compared exactly. Reading must never write or create anything. A failed write must
 * raise PasswordStoreError and leave the earlier bytes in place.
 */
#include "shell/crypt.h"
#include "shell/passwordstore.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// What stands where the store should be: a file of given bytes, nothing, or a folder (which no
// one can read as a file).
enum class StoreFile { Bytes, Missing, Folder };

// Store files are written by hand as bytes; the store must read them and rewrite only the
// Valore line of [Accesso], leaving every other byte as it was.
class TestPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsValue_data();
    void readsValue();
    void missingFileReadsEmptyAndIsNotCreated();
    void readingNeverWrites();
    void unreadableFileRaises();
    void rewriteKeepsEverythingElse_data();
    void rewriteKeepsEverythingElse();
    void writeFailureRaises();
    void fullDiskRaisesAndKeepsTheStore();
    void holdsPassword_data();
    void holdsPassword();
    void passwordKeyUpperCasesAsciiOnly_data();
    void passwordKeyUpperCasesAsciiOnly();
    void checkNewPassword_data();
    void checkNewPassword();
    void storedPasswordRoundTrip();

private:
    // Built on the folder of the current test, so each test sees only its own store.
    QString path() const { return m_dir->filePath(QStringLiteral("unins000.dll")); }
    void writeFile(const QByteArray& bytes) const;
    QByteArray readFile() const;

    // Recreated in init, and QTemporaryDir removes the previous folder when it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPasswordStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPasswordStore::writeFile(const QByteArray& bytes) const
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestPasswordStore::readFile() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPasswordStore::readsValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    // Rows show that blanks around '=' are trimmed and that section and key names ignore case.
    // They also show that only the key inside [Accesso] counts and that ';' starts a comment.
    // Finally, a missing final line ending and an empty file both read correctly, the empty file
    // as "".
    QTest::newRow("installed store") << QByteArray("[Accesso]\r\nValore=2AA0ACA9001440BA73DCB57A008B\r\n")
                                     << "2AA0ACA9001440BA73DCB57A008B";
    QTest::newRow("blanks around the equals sign") << QByteArray("[Accesso]\nValore = 3D \n") << "3D";
    QTest::newRow("names ignore case") << QByteArray("[ACCESSO]\nvalore=3D\n") << "3D";
    QTest::newRow("same key in another section") << QByteArray("[Altro]\nValore=11\n[Accesso]\nValore=22\n") << "22";
    QTest::newRow("key only in another section") << QByteArray("[Accesso]\nAltro=1\n[Dopo]\nValore=11\n") << "";
    QTest::newRow("commented-out key") << QByteArray("[Accesso]\n;Valore=11\n") << "";
    QTest::newRow("no last line ending") << QByteArray("[Accesso]\nValore=3D") << "3D";
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestPasswordStore::readsValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    writeFile(file);
    QCOMPARE(PasswordStore(path()).value(), value);
}

void TestPasswordStore::missingFileReadsEmptyAndIsNotCreated()
{
    // Both value() and storedPassword read a missing file as empty instead of raising.
    QCOMPARE(PasswordStore(path()).value(), QString());
    QCOMPARE(storedPassword(PasswordStore(path())), QString());
    QVERIFY(!QFile::exists(path()));
}

void TestPasswordStore::readingNeverWrites()
{
    const QByteArray bytes("; nota\r\n[Accesso]\r\nValore=3D\r\n");
    writeFile(bytes);
    const QDateTime before = QFileInfo(path()).lastModified();
    // The wait lets a rewrite during reading move the modification time, so an unchanged time
    // shows that nothing was written.
    QTest::qWait(20);
    PasswordStore(path()).value();
    QCOMPARE(readFile(), bytes);
    QCOMPARE(QFileInfo(path()).lastModified(), before);
    // No other file, such as a copy or a lock, is left in the folder either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("unins000.dll")});
}

void TestPasswordStore::unreadableFileRaises()
{
    // A folder where the file should be cannot be read, even by a privileged user.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("unins000.dll")));
    QVERIFY_THROWS_EXCEPTION(PasswordStoreError, PasswordStore(path()).value());
}

void TestPasswordStore::rewriteKeepsEverythingElse_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // A new file is written with CR LF endings. Existing files keep their own endings, the
    // spelling of the key and the blank before '='. A missing key goes after the last entry of its
    // section, before any blank line. A missing section is appended after a newline is added to
    // the unterminated last line. A commented key is left as it is.
    QTest::newRow("missing file is created")
        << false << QByteArray() << QByteArray("[Accesso]\r\nValore=3D77\r\n");
    QTest::newRow("only the value changes, CR LF kept")
        << true
        << QByteArray("[Generale]\r\nLingua = IT\r\n\r\n[Accesso]\r\nValore=11\r\nAltro=x\r\n[Fine]\r\nK=v")
        << QByteArray("[Generale]\r\nLingua = IT\r\n\r\n[Accesso]\r\nValore=3D77\r\nAltro=x\r\n[Fine]\r\nK=v");
    QTest::newRow("line feeds kept, key spelling kept")
        << true << QByteArray("[accesso]\nVALORE =11\n; fine\n")
        << QByteArray("[accesso]\nVALORE =3D77\n; fine\n");
    QTest::newRow("key added after the last entry of its section")
        << true << QByteArray("[Accesso]\nAltro=1\n\n[B]\nK=2\n")
        << QByteArray("[Accesso]\nAltro=1\nValore=3D77\n\n[B]\nK=2\n");
    QTest::newRow("section added at the end")
        << true << QByteArray("[B]\nK=2") << QByteArray("[B]\nK=2\n[Accesso]\nValore=3D77\n");
    QTest::newRow("commented key left alone")
        << true << QByteArray("[Accesso]\n;Valore=11\nValore=22\n")
        << QByteArray("[Accesso]\n;Valore=11\nValore=3D77\n");
}

void TestPasswordStore::rewriteKeepsEverythingElse()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    if (exists) {
        writeFile(before);
    }
    PasswordStore store(path());
    store.setValue(QStringLiteral("3D77"));
    QCOMPARE(readFile(), after);
    // After setValue, the same store object reads back the new value.
    QCOMPARE(store.value(), QStringLiteral("3D77"));
}

void TestPasswordStore::writeFailureRaises()
{
    // The parent folder does not exist and is not created, so the write fails.
    PasswordStore store(m_dir->filePath(QStringLiteral("cartella mancante/unins000.dll")));
    QVERIFY_THROWS_EXCEPTION(PasswordStoreError, store.setValue(QStringLiteral("3D")));
}

void TestPasswordStore::fullDiskRaisesAndKeepsTheStore()
{
    const QByteArray before("[Generale]\r\nLingua=IT\r\n[Accesso]\r\nValore=11\r\n");
    writeFile(before);
    PasswordStore store(path());
    {
        // The 45-byte file gets a size limit of 45 / 2 = 22 bytes, for the setValue call only.
        const TestFiles::FileSizeLimit full{rlim_t(before.size() / 2)};
        QVERIFY_THROWS_EXCEPTION(PasswordStoreError, store.setValue(QStringLiteral("3D77")));
    }
    // After the failure the store keeps its old bytes, and no other file is left in the folder.
    QCOMPARE(readFile(), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("unins000.dll")});
}

void TestPasswordStore::holdsPassword_data()
{
    QTest::addColumn<StoreFile>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("holds");
    // Only a present, non-empty, hexadecimal value under [Accesso] counts as holding a password. A
    // folder at the path yields false, whereas value() raises on the same folder.
    QTest::newRow("installed store")
        << StoreFile::Bytes << QByteArray("[Accesso]\r\nValore=2AA0ACA9001440BA73DCB57A008B\r\n") << true;
    QTest::newRow("changed password among other sections")
        << StoreFile::Bytes << QByteArray("[B]\nK=1\n[Accesso]\nValore=2F6755EE8B6C8D\n") << true;
    QTest::newRow("empty file (a failed write)") << StoreFile::Bytes << QByteArray() << false;
    QTest::newRow("empty value") << StoreFile::Bytes << QByteArray("[Accesso]\r\nValore=\r\n") << false;
    QTest::newRow("value not hexadecimal") << StoreFile::Bytes << QByteArray("[Accesso]\r\nValore=2AA0ZZ\r\n") << false;
    QTest::newRow("no section") << StoreFile::Bytes << QByteArray("[Altro]\r\nValore=2AA0ACA9\r\n") << false;
    QTest::newRow("no file") << StoreFile::Missing << QByteArray() << false;
    QTest::newRow("unreadable") << StoreFile::Folder << QByteArray() << false;
}

void TestPasswordStore::holdsPassword()
{
    QFETCH(StoreFile, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, holds);
    if (kind == StoreFile::Bytes) {
        writeFile(bytes);
    } else if (kind == StoreFile::Folder) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("unins000.dll")));
    }
    QCOMPARE(::holdsPassword(PasswordStore(path())), holds);
}

void TestPasswordStore::passwordKeyUpperCasesAsciiOnly_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("key");
    // Leading and trailing characters up to the blank, including controls such as \x01 and \x1f,
    // are trimmed, while inner blanks stay. Only ASCII letters are upper-cased, so è keeps its
    // case. The no-break space is neither trimmed nor changed.
    QTest::newRow("lower case") << "verdolinapesca" << "VERDOLINAPESCA";
    QTest::newRow("blanks around") << "  VerdolinaPesca \t" << "VERDOLINAPESCA";
    QTest::newRow("inner blank kept") << " due parole " << "DUE PAROLE";
    QTest::newRow("accented letter unchanged") << "caff\u00e8" << "CAFF\u00e8";
    QTest::newRow("control characters trimmed like blanks") << "\x01verdolina\x1f" << "VERDOLINA";
    QTest::newRow("no-break space is not a blank") << "\u00a0x\u00a0" << "\u00a0X\u00a0";
}

void TestPasswordStore::passwordKeyUpperCasesAsciiOnly()
{
    QFETCH(QString, entry);
    QFETCH(QString, key);
    QCOMPARE(passwordKey(entry), key);
}

void TestPasswordStore::checkNewPassword_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<NewPasswordProblem>("problem");
    // The limit is 255 characters counted after trimming, so 255 letters between blanks pass and
    // 256 fail. A Latin-1 letter passes, but the euro sign is refused.
    QTest::newRow("one character") << "x" << NewPasswordProblem::None;
    QTest::newRow("255 characters") << QString(255, QLatin1Char('a')) << NewPasswordProblem::None;
    QTest::newRow("255 characters and blanks") << "  " + QString(255, QLatin1Char('a')) + "  "
                                               << NewPasswordProblem::None;
    QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << NewPasswordProblem::TooLong;
    QTest::newRow("Latin-1 letter") << "perch\u00e9" << NewPasswordProblem::None;
    QTest::newRow("euro sign") << "100\u20ac" << NewPasswordProblem::BadCharacter;
}

void TestPasswordStore::checkNewPassword()
{
    QFETCH(QString, entry);
    QFETCH(NewPasswordProblem, problem);
    QCOMPARE(::checkNewPassword(entry), problem);
}

void TestPasswordStore::storedPasswordRoundTrip()
{
    PasswordStore store(path());
    // Storing into a missing file creates it with CR LF endings. These are the same bytes the form
    // test expects after the change to "  Segreta ".
    storePassword(store, QStringLiteral("  Segreta "));
    QCOMPARE(readFile(), QByteArray("[Accesso]\r\nValore=2F6755EE8B6C8D\r\n"));
    // Reads back the stored password trimmed and in capitals.
    QCOMPARE(storedPassword(store), QStringLiteral("SEGRETA"));
}

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
