#include "common/core/numbertext.h"
#include "common/core/recordfile.h"
#include "common/ui/cardengine.h"
#include "support/files.h"
#include "support/syntheticcard.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace SyntheticCard;

const CardSpec yearFileCard = {
    .layout = testLayout,
    .fileName = nullptr,
    .filePath = [](const QWidget* card) { return card->findChild<QLabel*>(QStringLiteral("lblFile"))->text().trimmed(); },
    .fields = fields,
    .ring = ring,
    .checks = checks,
    .firstEdit = "txtNome",
    .inserted = {"salvata", Platform::BoxKind::Information},
    .changed = {"modificata", Platform::BoxKind::Information},
    .emptyArchive = {"vuoto", Platform::BoxKind::Information},
    .accessError = {"accesso", Platform::BoxKind::Warning},
};

// The synthetic card with its name as a number field, as the amounts and quantities of the
// archive cards are (an exit rule), and its messages the shared ones.
const CardField numberFields[] = {
    {.field = "Nome", .control = "txtNome", .normalise = QuantityTextNormaliser},
    {.field = "Codice", .control = "txtCodice", .kind = Bind::Combo, .items = codes},
    {.field = "Flag", .control = "chkFlag", .kind = Bind::Check},
    {.field = "Nota", .control = "lblNota", .kind = Bind::Label},
};

const CardSpec numberCard = {.layout = testLayout, .fileName = "Prova.dat", .fields = numberFields};

class TestCard : public QWidget
{
public:
    explicit TestCard(const CardSpec& design = fixedFileCard)
    {
        auto* column = new QVBoxLayout(this);
        txtNome = add<QLineEdit>(column, "txtNome");
        txtCodice = add<QComboBox>(column, "txtCodice");
        chkFlag = add<QCheckBox>(column, "chkFlag");
        lblNota = add<QLabel>(column, "lblNota");
        lblFile = add<QLabel>(column, "lblFile");
        lblPosizione = add<QLabel>(column, "lblPosizione");
        engine = std::make_unique<CardEngine>(this, design);
    }

    template <typename Control>
    Control* add(QVBoxLayout* column, const char* name)
    {
        auto* control = new Control(this);
        control->setObjectName(QString::fromLatin1(name));
        column->addWidget(control);
        return control;
    }

    QLineEdit* txtNome;
    QComboBox* txtCodice;
    QCheckBox* chkFlag;
    QLabel* lblNota;
    QLabel* lblFile;
    QLabel* lblPosizione;
    std::unique_ptr<CardEngine> engine;
};

QByteArray twelveRecords()
{
    QByteArray bytes;
    for (int i = 1; i <= 12; ++i) {
        bytes += record("Nome" + QByteArray::number(i), "BB", i % 2 ? "S\xEC" : "No", "nota " + QByteArray::number(i));
    }
    return bytes;
}

enum class Scenario { Append, Update, First, Previous, Next, Last };

void run(TestCard& card, Scenario scenario)
{
    switch (scenario) {
    case Scenario::Append:
    case Scenario::Update:
        card.engine->SaveCard();
        break;
    case Scenario::First:
        card.engine->RecordNavigator(CardEngine::Step::First);
        break;
    case Scenario::Previous:
        card.engine->RecordNavigator(CardEngine::Step::Previous);
        break;
    case Scenario::Next:
        card.engine->RecordNavigator(CardEngine::Step::Next);
        break;
    case Scenario::Last:
        card.engine->RecordNavigator(CardEngine::Step::Last);
        break;
    }
}

// Record 5 of the twelve shown and edited, or (append) a new card filled in.
void prepare(TestCard& card, Scenario scenario)
{
    if (scenario == Scenario::Append) {
        card.engine->newCard();
    } else {
        card.engine->load(Record(testLayout(), twelveRecords().mid(4 * recordSize, recordSize)), 5);
    }
    card.txtNome->setText(QStringLiteral("Cambiato"));
}

} // namespace

Q_DECLARE_METATYPE(Scenario)

class TestCardEngine : public QObject
{
    Q_OBJECT

private slots:
    void position_data();
    void position();
    void loadSetsEveryControl_data();
    void loadSetsEveryControl();
    void newCardClearsAndKeeps();
    void saveAppendsThenOverwrites();
    void savedBytesKeepRemnantsOfTheBuffer();
    void checksStopTheSaveInOrder();
    void hooksRunAroundTheSave();
    void partialRecordAndDamagedLength();
    void yearFileFromTheCard();
    void duplicate();
    void numberStoredWholeOrRefused_data();
    void numberStoredWholeOrRefused();
    void faultLoop_data();
    void faultLoop();
    void saveThatMayStandSaysSo_data();
    void saveThatMayStandSaysSo();
    void fileInTheWayIsNamed();
    void accessMessageSaysWhy_data();
    void accessMessageSaysWhy();
};

void TestCardEngine::position_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<int>("number");

    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("blanks only") << "  " << true << 0;
    QTest::newRow("number") << "7" << false << 7;
    QTest::newRow("number with blanks") << " 12 " << false << 12;
}

void TestCardEngine::position()
{
    QFETCH(QString, label);
    QFETCH(bool, isNew);
    QFETCH(int, number);
    QLabel lblPosizione(label);
    CardPosition position(&lblPosizione);
    QCOMPARE(position.isNew(), isNew);
    QCOMPARE(position.number(), number);
    position.set(13);
    QCOMPARE(lblPosizione.text(), QStringLiteral("13"));
    position.clear();
    QVERIFY(position.isNew());
}

void TestCardEngine::loadSetsEveryControl_data()
{
    QTest::addColumn<QByteArray>("flag");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");

    QTest::newRow("Sì ticks") << QByteArray("S\xEC") << false << true;
    QTest::newRow("No clears") << QByteArray("No") << true << false;
    QTest::newRow("SI leaves ticked") << QByteArray("SI") << true << true;
    QTest::newRow("SI leaves clear") << QByteArray("SI") << false << false;
    QTest::newRow("empty leaves ticked") << QByteArray() << true << true;
}

void TestCardEngine::loadSetsEveryControl()
{
    QFETCH(QByteArray, flag);
    QFETCH(bool, before);
    QFETCH(bool, after);
    TestPlatform platform;
    TestCard card;
    card.chkFlag->setChecked(before);
    QByteArray bytes = field(10, "  Ab  ") + field(5, "BB") + field(2, flag.left(2)) + field(20, "\tnota ");
    card.engine->load(Record(testLayout(), bytes), 4);
    QCOMPARE(card.txtNome->text(), QStringLiteral("Ab"));
    QCOMPARE(card.txtCodice->currentText(), QStringLiteral("BB"));
    QCOMPARE(card.txtCodice->currentIndex(), 1);
    QCOMPARE(card.chkFlag->isChecked(), after);
    QCOMPARE(card.lblNota->text(), QStringLiteral("nota"));
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("4"));
    QVERIFY(platform.boxes.isEmpty());
}

void TestCardEngine::newCardClearsAndKeeps()
{
    TestPlatform platform;
    TestCard card;
    card.show();
    QApplication::setActiveWindow(&card);
    card.engine->load(Record(testLayout(), record("Rossi", "BB", "S\xEC", "tenuta")), 3);
    bool hookRan = false;
    card.engine->afterNewCard = [&] {
        hookRan = true;
        QCOMPARE(card.lblPosizione->text(), QString());
    };
    card.engine->newCard();
    QCOMPARE(card.txtNome->text(), QString());
    QCOMPARE(card.txtCodice->currentText(), QStringLiteral("AA"));
    QCOMPARE(card.txtCodice->currentIndex(), -1);
    QVERIFY(!card.chkFlag->isChecked());
    QCOMPARE(card.lblNota->text(), QStringLiteral("tenuta")); // no new-card text: kept
    QCOMPARE(card.lblPosizione->text(), QString());
    QCOMPARE(card.focusWidget(), card.txtNome);
    QVERIFY(hookRan);
    QVERIFY(!QFile::exists(platform.dataPath(QStringLiteral("Prova.dat"))));
}

void TestCardEngine::saveAppendsThenOverwrites()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, twelveRecords());
    TestCard card;
    card.engine->newCard();
    card.txtNome->setText(QStringLiteral("  Verdi  "));
    card.chkFlag->setChecked(true);
    card.engine->SaveCard();
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("13"));
    QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("inserita")});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(card.txtNome->text(), QStringLiteral("  Verdi  ")); // the screen keeps what was typed
    QCOMPARE(TestFiles::read(path), twelveRecords() + record("Verdi", "AA", "S\xEC"));

    card.txtNome->setText(QStringLiteral("Bianchi"));
    card.chkFlag->setChecked(false);
    card.engine->SaveCard();
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("13"));
    QCOMPARE(platform.lastBox().text, QStringLiteral("modificata"));
    QCOMPARE(TestFiles::read(path).size(), 13 * recordSize);
    QCOMPARE(TestFiles::read(path).mid(12 * recordSize, 14), field(10, "Bianchi") + QByteArray("\x02" "AA", 3));
    QCOMPARE(TestFiles::read(path).mid(12 * recordSize + 17, 3), QByteArray("\x02No"));
}

void TestCardEngine::savedBytesKeepRemnantsOfTheBuffer()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    const QByteArray first = field(10, "ABCDEFGHIJ") + field(5, "BB", 'x') + field(2, "No") + field(20, "lunga nota qui", 'z');
    TestFiles::write(path, first);
    TestCard card;
    card.engine->RecordNavigator(CardEngine::Step::First);
    card.txtNome->setText(QStringLiteral("Xy"));
    card.lblNota->setText(QStringLiteral("corta"));
    card.engine->SaveCard();
    const QByteArray rewritten = QByteArray("\x02XyCDEFGHIJ") + field(5, "BB", 'x') + field(2, "No")
        + QByteArray("\x05" "corta nota qui") + QByteArray(6, 'z');
    QCOMPARE(TestFiles::read(path), rewritten);

    // A new card is built in the same buffer: the last record written shows through.
    card.engine->newCard();
    card.txtNome->setText(QStringLiteral("Q"));
    card.engine->SaveCard();
    QCOMPARE(TestFiles::read(path).mid(recordSize),
             QByteArray("\x01QyCDEFGHIJ") + QByteArray("\x02" "AAxxx", 6) + field(2, "No")
                 + QByteArray("\x05" "corta nota qui") + QByteArray(6, 'z'));
}

void TestCardEngine::checksStopTheSaveInOrder()
{
    TestPlatform platform;
    TestCard card;
    card.show();
    QApplication::setActiveWindow(&card);
    card.txtNome->setText(QStringLiteral("   "));
    card.txtCodice->setEditText(QString());
    card.txtCodice->setFocus();
    card.engine->SaveCard();
    QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("Manca il nome.")});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Warning);
    QCOMPARE(card.focusWidget(), card.txtNome);

    card.txtNome->setText(QStringLiteral("Rossi"));
    card.txtCodice->setEditText(QStringLiteral(" A "));
    card.engine->SaveCard();
    QCOMPARE(platform.lastBox().text, QStringLiteral("Il codice vuole due caratteri."));
    QCOMPARE(card.focusWidget(), card.txtCodice);
    QVERIFY(!QFile::exists(platform.dataPath(QStringLiteral("Prova.dat"))));
    QCOMPARE(card.lblPosizione->text(), QString());
}

void TestCardEngine::hooksRunAroundTheSave()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestCard card;
    card.txtNome->setText(QStringLiteral("Rossi"));
    card.txtCodice->setEditText(QString());
    QStringList order;
    bool goOn = false;
    card.engine->beforeChecks = [&] {
        order << QStringLiteral("before");
        card.txtCodice->setEditText(QStringLiteral("BB"));
        return goOn;
    };
    bool allow = false;
    card.engine->afterChecks = [&] {
        order << QStringLiteral("after");
        return allow;
    };
    card.engine->completeRecord = [&](Record& built) {
        order << QStringLiteral("complete");
        built.setText("Nota", QStringLiteral("Rossi/BB"));
    };
    card.txtNome->clear();
    QVERIFY(!card.engine->SaveCard());
    QCOMPARE(order, QStringList{QStringLiteral("before")}); // stopped before the table's checks
    QVERIFY(platform.boxes.isEmpty());

    order.clear();
    goOn = true;
    card.txtNome->setText(QStringLiteral("Rossi"));
    QVERIFY(!card.engine->SaveCard());
    QCOMPARE(order, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    QVERIFY(!QFile::exists(path));
    QVERIFY(platform.boxes.isEmpty());

    allow = true;
    QVERIFY(card.engine->SaveCard());
    QCOMPARE(TestFiles::read(path), record("Rossi", "BB", "No", "Rossi/BB"));
    QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("inserita")});
}

void TestCardEngine::partialRecordAndDamagedLength()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    QByteArray damaged = record("x") + record("Secondo");
    damaged[0] = char(200); // length byte beyond the capacity of 10
    damaged.replace(1, 10, "ABCDEFGHIJ");
    TestFiles::write(path, damaged + QByteArray(20, 'p'));
    TestCard card;
    card.engine->RecordNavigator(CardEngine::Step::Last);
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(card.txtNome->text(), QStringLiteral("Secondo"));
    card.engine->RecordNavigator(CardEngine::Step::First);
    QCOMPARE(card.txtNome->text(), QStringLiteral("ABCDEFGHIJ"));
    card.engine->RecordNavigator(CardEngine::Step::Previous);
    card.engine->RecordNavigator(CardEngine::Step::Next);
    card.engine->RecordNavigator(CardEngine::Step::Next);
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("2")); // the partial record is never shown
    QVERIFY(platform.boxes.isEmpty());

    // An append writes over the partial record.
    card.engine->newCard();
    card.txtNome->setText(QStringLiteral("Terzo"));
    card.engine->SaveCard();
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("3"));
    QCOMPARE(TestFiles::read(path).size(), 3 * recordSize);
}

void TestCardEngine::yearFileFromTheCard()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("2016.ven"));
    TestCard card(yearFileCard);
    card.lblFile->setText(QLatin1Char(' ') + path + QLatin1Char(' '));
    QCOMPARE(card.engine->filePath(), path);
    card.engine->RecordNavigator(CardEngine::Step::Next);
    QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("vuoto")});
    QCOMPARE(TestFiles::read(path).size(), 0);
    QVERIFY(QFile::exists(path));
    card.txtNome->setText(QStringLiteral("Vendita"));
    card.txtCodice->setEditText(QStringLiteral("BB"));
    card.engine->SaveCard();
    QCOMPARE(platform.lastBox().text, QStringLiteral("salvata"));
    QCOMPARE(TestFiles::read(path), record("Vendita", "BB"));

    // This card shows its access message as a warning.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Write; });
    card.engine->SaveCard();
    FileOpSeam::clear();
    QCOMPARE(platform.lastBox().text, QStringLiteral("accesso"));
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Warning);
}

void TestCardEngine::duplicate()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, twelveRecords());
    TestCard card;
    card.show();
    QApplication::setActiveWindow(&card);

    QVERIFY(!card.engine->duplicate());
    QCOMPARE(platform.boxTexts(), QStringList{QString::fromUtf8(CardTexts::duplicateRefused)});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Warning);

    card.engine->RecordNavigator(CardEngine::Step::Last);
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Open; });
    QVERIFY(!card.engine->duplicate());
    FileOpSeam::clear();
    QCOMPARE(platform.lastBox().text, QStringLiteral("accesso"));
    QCOMPARE(card.lblPosizione->text(), QString());

    card.engine->RecordNavigator(CardEngine::Step::Last);
    QVERIFY(card.chkFlag->isChecked() == false); // record 12 is "No"
    card.chkFlag->setChecked(true);
    card.txtCodice->setCurrentIndex(0);
    card.txtNome->setFocus();
    platform.boxes.clear();
    QVERIFY(card.engine->duplicate());
    QCOMPARE(platform.boxTexts(), QStringList{QString::fromUtf8(CardTexts::duplicateReady)});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Information);
    // The table's resets: the note emptied, the code back to its reset text without a selected item,
    // the flag cleared; everything else kept, and the focus on the table's edit.
    QCOMPARE(card.lblNota->text(), QString());
    QCOMPARE(card.txtCodice->currentText(), QStringLiteral("BB"));
    QCOMPARE(card.txtCodice->currentIndex(), -1);
    QVERIFY(!card.chkFlag->isChecked());
    QCOMPARE(card.txtNome->text(), QStringLiteral("Nome12"));
    QCOMPARE(card.focusWidget(), card.txtCodice);
    QCOMPARE(card.lblPosizione->text(), QString());
    QVERIFY(card.engine->SaveCard());
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("13"));
    // The copy is built in the buffer of record 12: the emptied note leaves its old bytes behind.
    QByteArray emptiedNote = field(20, "nota 12");
    emptiedNote[0] = '\0';
    QCOMPARE(TestFiles::read(path).mid(12 * recordSize), field(10, "Nome12") + field(5, "BB") + field(2, "No") + emptiedNote);
}

void TestCardEngine::numberStoredWholeOrRefused_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<bool>("saved");

    QTest::newRow("number of 10 bytes in a field of 10") << "1234567890" << "nota" << true;
    QTest::newRow("number of 11 bytes") << "12345678901" << "nota" << false;
    QTest::newRow("number in exponent form, 11 bytes") << "1,23456E+15" << "nota" << false;
    QTest::newRow("blanks around a number do not count") << "  1234567890 " << "nota" << true;
    QTest::newRow("an ordinary text is still cut") << "7" << "una nota di venticinque c" << true;
}

// A number field that cannot hold its text whole stops the save before the file is opened: the
// shared warning, the focus on the field, the record and the position as they were.
void TestCardEngine::numberStoredWholeOrRefused()
{
    QFETCH(QString, nome);
    QFETCH(QString, nota);
    QFETCH(bool, saved);

    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, twelveRecords());
    TestCard card(numberCard);
    card.show();
    QApplication::setActiveWindow(&card);
    card.txtCodice->setFocus();
    card.engine->load(Record(testLayout(), twelveRecords().mid(4 * recordSize, recordSize)), 5);
    card.txtNome->setText(nome);
    card.lblNota->setText(nota);

    QCOMPARE(card.engine->SaveCard(), saved);
    QCOMPARE(card.lblPosizione->text(), QStringLiteral("5"));
    QCOMPARE(card.txtNome->text(), nome);
    const QByteArray file = TestFiles::read(path);
    if (!saved) {
        QCOMPARE(platform.boxTexts(), QStringList{QString::fromUtf8(CardTexts::amountRefused)});
        QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Warning);
        QCOMPARE(card.focusWidget(), card.txtNome);
        QCOMPARE(file, twelveRecords());
        return;
    }
    QCOMPARE(platform.boxTexts(), QStringList{QString::fromUtf8(CardTexts::changed)});
    const QByteArray stored = file.mid(4 * recordSize, recordSize);
    const QByteArray trimmed = nome.trimmed().toLatin1();
    QCOMPARE(stored.left(1 + trimmed.size()), char(trimmed.size()) + trimmed);
    const QByteArray cut = nota.left(20).toLatin1();
    QCOMPARE(stored.mid(20, 1 + cut.size()), char(cut.size()) + cut);
}

void TestCardEngine::faultLoop_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::newRow("save of a new card") << Scenario::Append;
    QTest::newRow("save of record 5") << Scenario::Update;
    QTest::newRow("first") << Scenario::First;
    QTest::newRow("previous") << Scenario::Previous;
    QTest::newRow("next") << Scenario::Next;
    QTest::newRow("last") << Scenario::Last;
}

// Every file operation of the action fails in turn, once or from then on: the user always sees the
// access message and nothing else, no descriptor stays open, the card keeps what it showed and
// the archive, as the program reads it next, keeps every record it had. The one exception is the removal of the journal that a
// save in place has emptied: the save is made by then, and says so.
void TestCardEngine::faultLoop()
{
    QFETCH(Scenario, scenario);
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    const QByteArray fixture = twelveRecords();

    QList<FileOp> ops;
    {
        TestFiles::write(path, fixture);
        TestCard card;
        prepare(card, scenario);
        TestFiles::listOperations(ops);
        run(card, scenario);
        FileOpSeam::clear();
        QVERIFY(!platform.boxTexts().contains(QStringLiteral("accesso")));
    }
    const int operations = int(ops.size());
    QVERIFY(operations >= 3);

    for (int failing = 1; failing <= operations; ++failing) {
        for (const bool onwards : {false, true}) {
            const QByteArray runName = QByteArray::number(failing) + (onwards ? " onwards" : " once");
            TestFiles::write(path, fixture);
            platform.boxes.clear();
            TestCard card;
            prepare(card, scenario);
            const QString positionBefore = card.lblPosizione->text();
            const QString nameBefore = card.txtNome->text();
            const QByteArray built = card.engine->buildRecord().bytes();
            const int descriptors = TestFiles::openDescriptors();
            int count = 0;
            FileOpSeam::setHook([&count, failing, onwards](FileOp) {
                ++count;
                return onwards ? count < failing : count != failing;
            });
            run(card, scenario);
            FileOpSeam::clear();

            QVERIFY2(platform.boxes.size() == 1, runName);
            QVERIFY2(TestFiles::openDescriptors() == descriptors, runName);
            QVERIFY2(card.txtNome->text() == nameBefore, runName);
            // The file as a restart would find it, before this program settles anything: past the
            // twelve records, nothing but a record the card took, or one the user was told may be
            // stored; record 5 changed only once the save was made (the journal's removal or the
            // close failing after it), behind a journal that puts it back, or as told.
            const bool uncertain =
                platform.lastBox().text == QStringLiteral("accesso") + QString::fromUtf8(CardTexts::mayBeSaved);
            const QByteArray raw = TestFiles::read(path);
            const QByteArray changedInPlace = QByteArray(fixture).replace(4 * recordSize, recordSize, built);
            const bool made = ops[failing - 1] == FileOp::Remove || ops[failing - 1] == FileOp::Close;
            const bool journalLeft = QFileInfo::exists(path + QStringLiteral(".journal"));
            QVERIFY2(raw == fixture
                         || (scenario == Scenario::Append && raw == fixture + built
                             && (uncertain || card.lblPosizione->text() == u"13"))
                         || (scenario == Scenario::Update && raw == changedInPlace && (uncertain || journalLeft || made)),
                     runName);
            const QByteArray after = TestFiles::openedRecords(path, testLayout());
            if (ops[failing - 1] == FileOp::Remove && !onwards) {
                QCOMPARE(scenario, Scenario::Update);
                QCOMPARE(platform.lastBox().text, QStringLiteral("modificata"));
                QCOMPARE(after, changedInPlace);
                continue;
            }
            QVERIFY2(platform.lastBox().text == QStringLiteral("accesso") || uncertain, runName);
            QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);

            if (scenario == Scenario::Append) {
                // A record that reached the file before the failure is the card's from then on, so
                // a second save cannot append it twice; only where the disk refused even the journal
                // that would have it cut away may it stand apart from the card, and the user is told.
                QVERIFY2(after == fixture || after == fixture + built, runName);
                const QString expected = after == fixture || uncertain ? positionBefore : QStringLiteral("13");
                QVERIFY2(card.lblPosizione->text() == expected, runName);
            } else if (scenario == Scenario::Update) {
                QVERIFY2(after == fixture || after == changedInPlace, runName);
                QVERIFY2(card.lblPosizione->text() == positionBefore, runName);
            } else {
                QVERIFY2(after == fixture, runName);
                QVERIFY2(card.lblPosizione->text() == positionBefore, runName);
            }
        }
    }
}

void TestCardEngine::saveThatMayStandSaysSo_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<FileOp>("refused"); // refused besides the record's sync, or the journal's emptying
    QTest::newRow("new card: its cut refused") << Scenario::Append << FileOp::Truncate;
    QTest::newRow("new card: the sync of its cut refused") << Scenario::Append << FileOp::Sync;
    QTest::newRow("card in place: its journal not written again") << Scenario::Update << FileOp::Write;
}

// A failed save whose record may stand all the same (a new record that could not be taken back, a
// change in place whose journal could not be written again) adds to the access message that the
// card may have been saved: saving again in this program then stores it once, as the next open
// settles the file first.
void TestCardEngine::saveThatMayStandSaysSo()
{
    QFETCH(Scenario, scenario);
    QFETCH(FileOp, refused);
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    const QByteArray fixture = twelveRecords();
    TestFiles::write(path, fixture);
    TestCard card;
    prepare(card, scenario);
    const QString positionBefore = card.lblPosizione->text();
    const QByteArray built = card.engine->buildRecord().bytes();
    int syncs = 0;
    int writes = 0;
    FileOpSeam::setHook([&](FileOp op) {
        if (scenario == Scenario::Append) {
            // The record's sync is the first, the cut's the second.
            return op == FileOp::Sync ? ++syncs > 1 && refused != FileOp::Sync : op != refused;
        }
        // The journal is the first write, the record the second, the journal written again the third.
        return op != FileOp::Truncate && (op != FileOp::Write || ++writes < 3);
    });
    run(card, scenario);
    FileOpSeam::clear();
    QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("accesso") + QString::fromUtf8(CardTexts::mayBeSaved)});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QCOMPARE(card.lblPosizione->text(), positionBefore);

    platform.boxes.clear();
    run(card, scenario);
    QCOMPARE(platform.boxTexts(), QStringList{QString::fromLatin1(scenario == Scenario::Append ? "inserita" : "modificata")});
    QCOMPARE(TestFiles::read(path),
             scenario == Scenario::Append ? fixture + built : QByteArray(fixture).replace(4 * recordSize, recordSize, built));
}

// A folder left under the name of the archive's journal stops a save in place: the access message
// names it, so that the user knows what to take away, and the record keeps its bytes.
void TestCardEngine::fileInTheWayIsNamed()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, twelveRecords());
    QVERIFY(QDir().mkpath(path + QStringLiteral(".journal")));
    TestCard card;
    prepare(card, Scenario::Update);
    run(card, Scenario::Update);
    QCOMPARE(platform.boxTexts(),
             QStringList{QStringLiteral("accesso") + QString::fromUtf8(CardTexts::inTheWay).arg(u"Prova.dat.journal")});
    QCOMPARE(TestFiles::read(path), twelveRecords());
}

void TestCardEngine::accessMessageSaysWhy_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("a whole journal of another user, closed to this one")
        << QStringLiteral("journal")
        << QStringLiteral("accesso") + QString::fromUtf8(CardTexts::journalOfAnotherUser).arg(u"Prova.dat.journal");
    QTest::newRow("a file that may hold a card, which the program may not apply")
        << QStringLiteral("kept")
        << QStringLiteral("accesso") + QString::fromUtf8(CardTexts::journalKept).arg(u"Prova.dat.journal");
    QTest::newRow("a record past the limit on the size of files")
        << QStringLiteral("size limit")
        << QString::fromUtf8(CardTexts::accessRefused) + QString::fromUtf8(CardTexts::fileTooLarge);
}

// A save refused for a cause the user can act on says which: the journal that another user of the
// archive must settle first, or a file that may hold a card that the user who left it must settle
// (neither to be removed), or the limit on the size of files, where the words on privileges would
// send the user the wrong way.
void TestCardEngine::accessMessageSaysWhy()
{
    QFETCH(QString, cause);
    QFETCH(QString, message);
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, twelveRecords());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const QByteArray journal = "a journal that this user may not read";
    std::optional<TestFiles::UnprivilegedFiles> otherUser;
    std::optional<TestFiles::FileSizeLimit> limit;
    if (cause == u"journal" || cause == u"kept") {
        if (::geteuid() != 0) {
            QSKIP("needs root, to leave a journal of another user beside the archive");
        }
        const QByteArray journalName = QFile::encodeName(path + QStringLiteral(".journal"));
        TestFiles::write(QFile::decodeName(journalName), journal);
        // Kept: a file of 4242 that its group may write, where the archive lets its own group only read
        // and all others write: a member of both groups could write the file, not the archive.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), cause == u"kept" ? 0646 : 0666), 0);
        if (cause == u"kept") {
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, 4343), 0);
            QCOMPARE(::chown(journalName.constData(), 4242, 4242), 0);
            QCOMPARE(::chmod(journalName.constData(), 0666), 0);
        }
        QCOMPARE(::chmod(folder.constData(), 0777), 0);
        otherUser.emplace();
    } else {
        limit.emplace(rlim_t(4 * recordSize + 10));
    }
    TestCard card;
    prepare(card, Scenario::Update);
    run(card, Scenario::Update);
    otherUser.reset();
    limit.reset();
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    QCOMPARE(platform.boxTexts(), QStringList{message});
    QCOMPARE(TestFiles::read(path), twelveRecords());
    if (cause != u"size limit") {
        QCOMPARE(TestFiles::read(path + QStringLiteral(".journal")), journal);
    }
}

QTEST_MAIN(TestCardEngine)
#include "tst_cardengine.moc"
