/*
 * Exercises the list, search, find-next, pick and print behaviour of ListForm and CriteriaSearch,
 * built from specs over the Synthetic layout and the Prova.pro file. Each test writes records with
 * Synthetic::writeFile, opens a form, and drives it with text, clicks or keys. It then checks the
 * shown lines, the message boxes TestPlatform records, and what writePicked left in the file-wide
 * `picked`. init empties `picked` and cleanup clears any FileOpSeam hook, so no test sees
 * another's pick or file hook. The print cases read the produced PDF back as text through
 * pdftotext.
 */
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/ui/criteriasearch.h"
#include "common/ui/resultlist.h"
#include "support/syntheticrecords.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The search, list, find-next, pick and print behaviour that every search and list form shares,
// on a record kind of no archive. The archives' own tests check only their tables and rules.

namespace {

// Each shown line is Nome padded to 10 characters, two spaces, then Nota; so "alfa" and "due" give
// "alfa", six pad spaces, two literal spaces and "due", which is the twelve characters before Nota
// that every expected line in these tests has.
constexpr LinePiece ProvaLine[] = {columnPiece("Nome", 10), literalPiece("  "), freePiece("Nota")};

const ListLineFormat& provaLine()
{
    // Built once on first call and then shared by every form that asks for the line format.
    static const ListLineFormat format(Synthetic::layout(), ProvaLine);
    return format;
}

QString provaPath()
{
    return archivePath(QStringLiteral("Prova.pro"));
}

// Filled only by writePicked; a number of 0 is how the tests tell that no pick wrote anything,
// which is why init resets it before each test.
struct Picked {
    int number = 0;
    QString nome;
    QString citta;
};
Picked picked;

void writePicked(const Record& record, int number)
{
    // The pick test writes Rossi/Como third and expects number 3, so the number here is the
    // record's position in the file counted from 1, not its row in the sorted list.
    picked = {number, record.text("Nome"), record.text("Citta")};
}

// Lists the records whose number is 5 or less; a number that is not a whole number is a damaged
// field.
bool smallNumber(const char* record)
{
    const RecordLayout& layout = Synthetic::layout();
    bool ok = false;
    // toInt fails on an empty field as well as on "x", so a blank Numero is treated as damaged and
    // thrown out just like a letter.
    const int value = FieldCodec::read(record, layout, layout.require("Numero")).toInt(&ok);
    if (!ok) {
        throw FieldConversionError("not a whole number");
    }
    // A readable number above 5, such as Verdi's 9, is simply left out without any error.
    return value <= 5;
}

// The list forms of these tests differ only in their test and their look.
constexpr ListFormSpec provaList(const char* objectName, bool (*accept)(const char*), ResultListLook look = {})
{
    // Positional aggregate: the order must follow ListFormSpec's members, that is name, caption,
    // layout, path, test, line format, print title, pick writer and look. The empty look gives
    // what the look test expects: Courier New at 12 points, 1600-wide lines and the double-click
    // pick line.
    return {objectName, " Prova", &Synthetic::layout, &provaPath, accept, &provaLine, "Riepilogo prova", &writePicked, look};
}

const ListFormSpec ListSpec = provaList("frmProvaLista", &smallNumber);
// A null test keeps every record of the file.
const ListFormSpec EveryRecordSpec = provaList("frmProvaTutte", nullptr);
// In order: an 11-point font, 1400-wide lines, the pick line's own text, and a colour that the
// look test finds as #ffffff in the pick line's style sheet.
const ListFormSpec ImportLookSpec =
    provaList("frmProvaImporta", nullptr, {11, 1400, "Richiamare i dati di una scheda selezionandola con un clic.", 0xffffff});

// The first member is the line edit's object name, which criterion() looks up; the last is the
// record field the criterion is matched against.
constexpr SearchCriterion Criteria[] = {
    {"txtNome", "Nome:", "Nome"},
    {"txtCitta", "Citt\u00e0:", "Citta"},
    {"txtNota", "Nota:", "Nota"},
};

// lblTrovate shows this prefix, then the count, then " schede.", as the criteria test checks for
// every row.
const SearchSpec SearchDesign{
    .objectName = "frmProvaTrova",
    .caption = " Trova prova",
    .layout = &Synthetic::layout,
    .recordPath = &provaPath,
    .criteria = Criteria,
    .line = &provaLine,
    .countPrefix = "Il presente elenco contiene ",
    .printTitle = "Riepilogo prova",
};

// Reads the display text of column 0 in model row order, which is the sorted order the user sees.
QStringList shownLines(const ResultList* results)
{
    QStringList lines;
    const QAbstractItemModel* model = results->lstRecords->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        lines.append(model->index(row, 0).data().toString());
    }
    return lines;
}

// Viewport coordinates of the row's centre; the mouse tests send their clicks to the viewport, so
// the position has to be in its coordinate system.
QPoint lineCentre(const ResultList* results, int row)
{
    return results->lstRecords->visualRect(results->lstRecords->model()->index(row, 0)).center();
}

// A list form of `design`, shown and active as its opener leaves it.
std::unique_ptr<ListForm> openList(const ListFormSpec& design)
{
    // setActiveWindow alone may not have taken effect yet, so the tests that click also wait with
    // qWaitForWindowActive.
    auto form = std::make_unique<ListForm>(nullptr, design);
    form->show();
    QApplication::setActiveWindow(form.get());
    return form;
}

QString pdfText(const QString& pdf)
{
    QProcess poppler;
    // "-layout" keeps each printed line on a single text line, and "-" sends the text to standard
    // output rather than to a file.
    poppler.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    poppler.waitForFinished();
    // If the tool fails, the text comes back empty, and the in-order line search below then fails
    // on its first line.
    return QString::fromUtf8(poppler.readAllStandardOutput());
}

} // namespace

class TestResultList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void damagedRecordIsSkippedAndTheListGoesOn();
    void fileFailureShowsWhatWasReadAndSaysNothing();
    void criteriaListTheRecordsHitByAllFilledCriteria_data();
    void criteriaListTheRecordsHitByAllFilledCriteria();
    void findNextWrapsAndRestartsWithANewKey();
    void findOnAnEmptyListShowsTheNotice();
    void pickTakesTheLastOfEqualLines();
    void pickWithoutSelectionWritesNothing();
    void lookSetsFontItemWidthAndPickLine();
    void singleClickSignalsTheClickedLine();
    void extraControlsAndAReturnChainEndingOnAButton();
    void printHook_data();
    void printHook();
};

void TestResultList::init()
{
    picked = {};
}

void TestResultList::cleanup()
{
    FileOpSeam::clear();
}

void TestResultList::damagedRecordIsSkippedAndTheListGoesOn()
{
    TestPlatform platform;
    // Only Rossi 1, alfa 2 and Zeta 3 pass smallNumber. Bianchi ("x") and Neri (blank) throw, and
    // Verdi (9) is refused.
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Rossi", "", "uno", "1"),
        Synthetic::record("Bianchi", "", "danneggiato", "x"),
        Synthetic::record("Verdi", "", "troppo", "9"),
        Synthetic::record("Neri", "", "vuoto", ""),
        Synthetic::record("alfa", "", "due", "2"),
        Synthetic::record("Zeta", "", "tre", "3"),
    }));
    const auto form = openList(ListSpec);
    // Sorted by the whole line with ASCII letters folded: "alfa" before "Rossi".
    QCOMPARE(shownLines(form->results()),
             (QStringList{"alfa        due", "Rossi       uno", "Zeta        tre"}));
    // A damaged record is skipped silently, with no message box.
    QVERIFY(platform.boxes.isEmpty());
}

void TestResultList::fileFailureShowsWhatWasReadAndSaysNothing()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Rossi", "", "uno", "1")}));
    // The hook returns false only for FileOp::Read, and the test expects the form to show nothing
    // it could not read.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    const auto form = openList(ListSpec);
    QVERIFY(shownLines(form->results()).isEmpty());
    QVERIFY(platform.boxes.isEmpty());
    // The form stays open even though the read failed.
    QVERIFY(form->isVisible());
}

void TestResultList::criteriaListTheRecordsHitByAllFilledCriteria_data()
{
    QTest::addColumn<QStringList>("criteria");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QStringList>("listed");

    // k is the text of lblConta: the number of criteria that are filled, so 0 here, 1 or 2 below,
    // and 0 again for a criterion that holds only blanks.
    QTest::newRow("all blank lists every record, sorted")
        << QStringList{"", "", ""} << "0"
        << QStringList{"Bianchi     b", "Rossi       a", "ROSSI       c", "Verdi       d"};
    // Rossi and ROSSI sort as equal names, so their Nota values a and c decide the order.
    QTest::newRow("one criterion, any ASCII case")
        << QStringList{"rOSSI", "", ""} << "1" << QStringList{"Rossi       a", "ROSSI       c"};
    // ROSSI lives in Roma and Bianchi does not match the name, so only Rossi/Milano meets both
    // criteria.
    QTest::newRow("two of three: both must hit")
        << QStringList{"rossi", "MILANO", ""} << "2" << QStringList{"Rossi       a"};
    QTest::newRow("blanks only count for no criterion")
        << QStringList{"  ", "", ""} << "0"
        << QStringList{"Bianchi     b", "Rossi       a", "ROSSI       c", "Verdi       d"};
    // One criterion is filled, so the count is 1 even though no record matches it; the count label
    // then reads "contiene 0 schede."
    QTest::newRow("nothing hit") << QStringList{"", "", "zzz"} << "1" << QStringList{};
}

void TestResultList::criteriaListTheRecordsHitByAllFilledCriteria()
{
    QFETCH(QStringList, criteria);
    QFETCH(QString, k);
    QFETCH(QStringList, listed);

    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Rossi", "Milano", "a"),
        Synthetic::record("Bianchi", "Milano", "b"),
        Synthetic::record("ROSSI", "Roma", "c"),
        Synthetic::record("Verdi", "Roma", "d"),
    }));
    CriteriaSearch form(nullptr, SearchDesign);
    form.show();
    form.criterion("txtNome")->setText(criteria[0]);
    form.criterion("txtCitta")->setText(criteria[1]);
    form.criterion("txtNota")->setText(criteria[2]);
    form.btnCerca->click();

    QCOMPARE(form.lblConta->text(), k);
    QCOMPARE(shownLines(form.results()), listed);
    QCOMPARE(form.results()->lblTrovate->text(),
             QStringLiteral("Il presente elenco contiene %1 schede.").arg(listed.size()));
    QVERIFY(form.results()->isVisible());
    // A search swaps the start panel for the result list.
    QVERIFY(!form.panAvvio->isVisible());
}

void TestResultList::findNextWrapsAndRestartsWithANewKey()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Alfa", "", "chiave"),
        Synthetic::record("Beta", "", "altro"),
        Synthetic::record("Gamma", "", "CHIAVE"),
        Synthetic::record("Delta", "", "chiave bis"),
    }));
    const auto form = openList(EveryRecordSpec);
    ResultList* results = form->results();
    QCOMPARE(shownLines(results).first(), QStringLiteral("Alfa        chiave"));
    // Shown: Alfa, Beta, Delta, Gamma. The show selected line 0.
    const auto find = [&](const QString& key) {
        results->txtTrova->setText(key);
        results->btnTrova->click();
        // Returns the row that is selected after each press, which is what find-next moves.
        return results->selectedIndex();
    };
    QCOMPARE(find(QStringLiteral("Chiave")), 0);   // a new key tests line 0 first
    QCOMPARE(find(QStringLiteral("Chiave")), 2);   // the same key goes on after the selection
    // Gamma's "CHIAVE" is found, so matching ignores ASCII case. Delta's "chiave bis" was found at
    // row 2, so the key need not be the whole note.
    QCOMPARE(find(QStringLiteral("Chiave")), 3);
    QCOMPARE(find(QStringLiteral("Chiave")), 0);   // and wraps
    QCOMPARE(find(QStringLiteral("altro")), 1);    // a changed key starts again from the top
    QCOMPARE(find(QStringLiteral("nessuna")), 1);  // no hit keeps the selection
    QVERIFY(platform.boxes.isEmpty());
}

void TestResultList::findOnAnEmptyListShowsTheNotice()
{
    TestPlatform platform;
    // No file is written here; the test relies on the list being empty when the search runs.
    const auto form = openList(EveryRecordSpec);
    form->results()->txtTrova->setText(QStringLiteral("x"));
    form->results()->btnTrova->click();
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Plain);
    QCOMPARE(platform.lastBox().text, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

void TestResultList::pickTakesTheLastOfEqualLines()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Rossi", "Roma", "uguale"),
        Synthetic::record("Bianchi", "Bari", "altro"),
        Synthetic::record("Rossi", "Como", "uguale"),
        Synthetic::record("Verdi", "Lodi", "uguale"),
    }));
    const auto form = openList(EveryRecordSpec);
    // Mouse events reach the list only once the window is really active.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ResultList* results = form->results();
    // The shown lines are Bianchi, Rossi, Rossi, Verdi. Rows 1 and 2 read the same, because Città
    // is not part of the line.
    QCOMPARE(shownLines(results).at(1), QStringLiteral("Rossi       uguale"));
    QTest::mouseClick(results->lstRecords->viewport(), Qt::LeftButton, {}, lineCentre(results, 1));
    QTest::mouseDClick(results->lstRecords->viewport(), Qt::LeftButton, {}, lineCentre(results, 1));
    // The clicked line matches both Rossi records; the pick takes the one later in the file, Como
    // (record 3), not Roma (record 1).
    QCOMPARE(picked.number, 3);
    QCOMPARE(picked.citta, QStringLiteral("Como"));
    QVERIFY(!form->isVisible());
    // A pick closes the form and empties its lines.
    QVERIFY(results->lines().isEmpty());
}

void TestResultList::pickWithoutSelectionWritesNothing()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Rossi", "Roma", "uno")}));
    const auto form = openList(EveryRecordSpec);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ResultList* results = form->results();
    results->lstRecords->clearSelection();
    // Near the bottom-left corner of the viewport, well below the only line, so the double click
    // lands on no row while nothing is selected.
    QTest::mouseDClick(results->lstRecords->viewport(), Qt::LeftButton, {},
                       QPoint(5, results->lstRecords->viewport()->height() - 5));
    QCOMPARE(picked.number, 0);
    // The form still closes even though nothing was written.
    QVERIFY(!form->isVisible());
}

void TestResultList::lookSetsFontItemWidthAndPickLine()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Rossi", "Roma", "uno")}));
    const auto usual = openList(EveryRecordSpec);
    // Both forms read the same file at the same time, so only their looks differ.
    const auto import = openList(ImportLookSpec);

    const QModelIndex usualLine = usual->results()->lstRecords->model()->index(0, 0);
    QCOMPARE(usualLine.data(Qt::FontRole).value<QFont>().family(), QStringLiteral("Courier New"));
    QCOMPARE(usualLine.data(Qt::FontRole).value<QFont>().pointSize(), 12);
    QCOMPARE(usualLine.data(Qt::SizeHintRole).toSize().width(), 1600);
    QCOMPARE(usual->findChild<QLabel*>(QStringLiteral("lblDoppioClic"))->text(),
             QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."));

    const QModelIndex importLine = import->results()->lstRecords->model()->index(0, 0);
    QCOMPARE(importLine.data(Qt::FontRole).value<QFont>().pointSize(), 11);
    QCOMPARE(importLine.data(Qt::SizeHintRole).toSize().width(), 1400);
    // Besides the font and width, the import look also gives the lines a black foreground.
    QCOMPARE(importLine.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    auto* pickLine = import->findChild<QLabel*>(QStringLiteral("lblDoppioClic"));
    QCOMPARE(pickLine->text(), QStringLiteral("Richiamare i dati di una scheda selezionandola con un clic."));
    QVERIFY(pickLine->styleSheet().contains(QStringLiteral("#ffffff")));
}

void TestResultList::singleClickSignalsTheClickedLine()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Alfa"), Synthetic::record("Beta")}));
    const auto form = openList(ImportLookSpec);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ResultList* results = form->results();
    // lineClicked carries the clicked row as its first argument.
    QSignalSpy clicks(results, &ResultList::lineClicked);
    QTest::mouseClick(results->lstRecords->viewport(), Qt::LeftButton, {}, lineCentre(results, 1));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().first().toInt(), 1);
    QCOMPARE(results->selectedIndex(), 1);
    QVERIFY(form->isVisible());
    // A single click selects and signals the row, but neither picks nor closes the form.
    QCOMPARE(picked.number, 0);
}

void TestResultList::extraControlsAndAReturnChainEndingOnAButton()
{
    TestPlatform platform;
    auto form = std::make_unique<ListForm>(nullptr, EveryRecordSpec);
    ResultList* results = form->results();
    // panExtra stays hidden until controls are put into extraPanel(); after that, txtQuant shows.
    QVERIFY(!results->findChild<QWidget*>(QStringLiteral("panExtra"))->isVisibleTo(form.get()));

    QWidget* extra = results->extraPanel();
    auto* txtQuant = new QLineEdit(extra);
    txtQuant->setObjectName(QStringLiteral("txtQuant"));
    auto* btnAggiorna = new QPushButton(QStringLiteral("Importa articolo e aggiorna giacenza"), extra);
    btnAggiorna->setObjectName(QStringLiteral("btnAggiorna"));
    auto* layout = new QVBoxLayout(extra);
    layout->addWidget(txtQuant);
    layout->addWidget(btnAggiorna);
    constexpr const char* Chain[] = {"txtQuant", "btnAggiorna"};
    // The chain is given by object names. Return in txtQuant only moves focus to btnAggiorna;
    // Return on the last link, a button, presses it.
    ReturnChain(form.get(), Chain);
    QSignalSpy pressed(btnAggiorna, &QPushButton::clicked);

    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QVERIFY(txtQuant->isVisible());
    // The extra controls live inside the result list widget, not beside it.
    QVERIFY(results->isAncestorOf(btnAggiorna));
    txtQuant->setFocus();
    QTest::keyClick(txtQuant, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), btnAggiorna);
    QCOMPARE(pressed.size(), 0);
    QTest::keyClick(btnAggiorna, Qt::Key_Return);
    QCOMPARE(pressed.size(), 1);
}

void TestResultList::printHook_data()
{
    QTest::addColumn<bool>("withRecords");
    QTest::addColumn<bool>("hooked");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("printed");   // empty: nothing printed

    const QString warning = QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.");
    const QString question = QStringLiteral("Si vuole stampare il presente riepilogo?");
    // With a hook: an empty list gets the hook's warning and no PDF. A "No" to the question prints
    // nothing. A "Yes" prints the computed title, the sorted lines and the closing lines.
    QTest::newRow("empty list warns and prints nothing")
        << false << true << true << QStringList{warning} << QStringList{};
    QTest::newRow("No to the question prints nothing")
        << true << true << false << QStringList{question} << QStringList{};
    QTest::newRow("computed title, lines, closing lines")
        << true << true << true << QStringList{question}
        << QStringList{"Titolo calcolato: 2 righe", "Alfa        uno", "Beta        due", "- - - -", "TOTALE: 12,00"};
    // Without a hook nothing is asked, and even an empty list prints the spec's print title.
    QTest::newRow("without a hook an empty list prints its title")
        << false << false << true << QStringList{} << QStringList{"Riepilogo prova"};
}

void TestResultList::printHook()
{
    QFETCH(bool, withRecords);
    QFETCH(bool, hooked);
    QFETCH(bool, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, printed);

    TestPlatform platform;
    // The first question box takes this answer.
    platform.answers = {answer};
    if (withRecords) {
        // Beta is written before Alfa so that the printout shows the sorted order.
        QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Beta", "", "due"), Synthetic::record("Alfa", "", "uno")}));
    }
    const auto form = openList(EveryRecordSpec);
    ResultList* results = form->results();
    if (hooked) {
        // In order: the empty-list warning, the question, the title function and the closing-lines
        // function. The title reads lines() at print time, giving 2 here.
        results->setPrintHook({
            "Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.",
            "Si vuole stampare il presente riepilogo?",
            [results] { return QStringLiteral("Titolo calcolato: %1 righe").arg(results->lines().size()); },
            [] { return QStringList{QStringLiteral("- - - -"), QStringLiteral("TOTALE: 12,00")}; },
        });
    }
    results->btnStampa->click();

    QCOMPARE(platform.boxTexts(), boxes);
    const QString pdf = platform.dataPath(QStringLiteral("printed-1.pdf"));
    // A PDF must exist exactly when something is expected to be printed.
    QCOMPARE(QFile::exists(pdf), !printed.isEmpty());
    if (printed.isEmpty()) {
        return;
    }
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    const QString text = pdfText(pdf);
    qsizetype at = 0;
    for (const QString& line : printed) {
        // Each search starts where the previous line was found, so the lines must appear in the
        // given order.
        at = text.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line));
    }
}

QTEST_MAIN(TestResultList)
#include "tst_resultlist.moc"
