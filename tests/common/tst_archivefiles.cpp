/*
 * Tests where archive and year files are placed and how a year field is judged. Each test gets a
 * fresh temporary data folder from init, and cleanup unsets it so no later code points at a
 * removed folder. The year rows check that only four ASCII digits are accepted, by both forms that
 * ask for a year. Each form has its own warning, and an accepted year can only name files directly
 * inside the data folder.
 */
#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/core/yearfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestArchiveFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { setDataFolder(QString()); }

    void archivesInTheDataFolder();
    void yearFilesInTheDataFolder();
    void yearOfADate();
    void yearField_data();
    void yearField();
    void warningsPerForm();

private:
    // Optional so that each init's emplace destroys the previous QTemporaryDir, which removes its
    // folder, before making a new one.
    std::optional<QTemporaryDir> m_folder;
};

void TestArchiveFiles::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    setDataFolder(m_folder->path());
}

void TestArchiveFiles::archivesInTheDataFolder()
{
    const QString folder = m_folder->path() + u'/';
    QCOMPARE(ArchiveFiles::clientiPath(), folder + "Clienti.pro");
    QCOMPARE(ArchiveFiles::magazzinoPath(), folder + "Magazzino.pro");
    QCOMPARE(ArchiveFiles::dipendentiPath(), folder + "Dipendenti.pro");
}

void TestArchiveFiles::yearFilesInTheDataFolder()
{
    const std::optional<CalendarYear> year = CalendarYear::fromText(u"2016");
    QVERIFY(year);
    QCOMPARE(SalesYearFile(*year), m_folder->path() + "/2016.ven");
    QCOMPARE(ScheduleYearFile(*year), m_folder->path() + "/2016.sca");
}

void TestArchiveFiles::yearOfADate()
{
    QCOMPARE(CalendarYear::of(QDate(2024, 5, 1)).text(), "2024");
    // Years below 1000 are padded to four digits: 999 gives "0999".
    QCOMPARE(CalendarYear::of(QDate(999, 12, 31)).text(), "0999");
}

void TestArchiveFiles::yearField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("four digits") << "2016" << true;
    // Only the form counts, not the value: four zeros pass.
    QTest::newRow("four zeros") << "0000" << true;
    QTest::newRow("three digits") << "201" << false;
    QTest::newRow("five digits") << "20161" << false;
    QTest::newRow("empty") << "" << false;
    // Blanks are not trimmed away before the check, so a pasted year with a blank fails.
    QTest::newRow("pasted with a blank in front") << " 201" << false;
    QTest::newRow("pasted with a blank after") << "201 " << false;
    // Rows that would put a folder step or separator into the file name; the loop in yearField
    // confirms that accepted years stay inside the folder.
    QTest::newRow("pasted parent folder") << "../1" << false;
    QTest::newRow("pasted separator") << "20/6" << false;
    QTest::newRow("letter") << "20a6" << false;
    QTest::newRow("sign") << "-201" << false;
    // Digits outside ASCII are refused even though they are numeric characters.
    QTest::newRow("full-width digits") << QString::fromUtf8("\uff12\uff10\uff11\uff16") << false;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0662\u0660\u0661\u0666") << false;
    // The explicit length 4 keeps the NUL, where a plain C string would end at it.
    QTest::newRow("NUL inside") << QString::fromUtf8("20\0" "6", 4) << false;
}

// A refused year names no file; an accepted one names a file directly inside the data folder.
void TestArchiveFiles::yearField()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    // Both forms must accept and refuse the same texts; only their warnings differ.
    for (const YearField field : {YearField::OpensYear, YearField::SavesEntry}) {
        const YearFieldCheck check = checkYearField(text, field);
        QCOMPARE(check.year.has_value(), accepted);
        QCOMPARE(check.warning.isEmpty(), accepted);
        if (accepted) {
            // An accepted year keeps the typed text exactly as its own text.
            QCOMPARE(check.year->text(), text);
            for (const QString& path : {SalesYearFile(*check.year), ScheduleYearFile(*check.year)}) {
                QCOMPARE(QFileInfo(path).absolutePath(), QDir(m_folder->path()).absolutePath());
            }
        }
    }
}

void TestArchiveFiles::warningsPerForm()
{
    // Each form's warning text, compared in full, for the same three-digit input.
    QCOMPARE(checkYearField(u"201", YearField::OpensYear).warning,
             "Attenzione: indicare l'anno solare utilizzando quattro cifre.");
    QCOMPARE(checkYearField(u"201", YearField::SavesEntry).warning,
             QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare l'anno solare "
                               "utilizzando quattro cifre."));
}

QTEST_GUILESS_MAIN(TestArchiveFiles)
#include "tst_archivefiles.moc"
