/*
 * Widget tests for four CheckDialog subclasses that check a fiscal code, a VAT number, a credit
 * card number and an IBAN. The Forms table gives each class name its edit, caption and prompt.
 * makeDialog builds the matching class, and showCheck shows it with its edit found by name. Tests
 * type keys or call setText, click btnControlla or btnChiudi, then inspect TestPlatform's recorded
 * boxes, the dialog's visibility and its focus. The routing test goes through openFiscalCodeCheck,
 * which picks the dialog from the code a card holds.
 */
#include "customers/carta.h"
#include "customers/checkdialog.h"
#include "customers/codfisc.h"
#include "customers/iban.h"
#include "customers/partitaiva.h"
#include "support/testplatform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Platform::BoxKind;
// Q_DECLARE_METATYPE lets BoxKind serve as a QTest data column.
Q_DECLARE_METATYPE(Platform::BoxKind)

namespace {

// The expected texts must match the dialogs exactly, including the carriage-return line-feed
// pairs. fromUtf8 decodes the accented letters from the source text.
const QString CodFiscLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
const QString CodFiscValid = QString::fromUtf8("Il codice fiscale digitato è VALIDO.");
const QString CodFiscWrong = QString::fromUtf8("Attenzione: il codice fiscale digitato è ERRATO.");
const QString PivaLength =
    QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
// PivaValid stops mid-sentence. The rows append the office name and a full stop, or just the stop
// when no office is known.
const QString PivaValid = QStringLiteral(
    "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio IVA del Comune di ");
const QString PivaWrong = QString::fromUtf8(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon è quindi possibile fornire "
    "informazioni relative all'Ufficio IVA che lo ha rilasciato.");
const QString CartaEmpty = QStringLiteral(
    "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");
const QString CartaWrong = QString::fromUtf8(
    "Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon è quindi possibile fornire informazioni "
    "relative al tipo di carta di credito.");
const QString IbanLength = QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");
const QString IbanValid = QString::fromUtf8("L'IBAN digitato è VALIDO.");
const QString IbanWrong = QString::fromUtf8("Attenzione: l'IBAN digitato è ERRATO!");

// Builds the card success text, which echoes the number and ends with the type name and a full
// stop.
QString cardValid(const QString& number, const QString& type)
{
    return QStringLiteral("Il numero di carta di credito ") + number
        + QString::fromUtf8(" risulta valido.\r\n\r\nLa carta di credito è del tipo ") + type + QLatin1Char('.');
}

struct Form {
    const char* className;
    const char* edit;
    const char* caption;
    const char* prompt;
};

// Captions begin with a blank, and design compares them exactly. The row order also fixes the
// order of the rows addForms creates.
const Form Forms[] = {
    {"TfrmCodFisc", "txtCodFisc", " Controllo codice fiscale",
     "Immettere il codice fiscale e premere il pulsante di controllo."},
    {"TfrmPartitaIva", "txtPartitaIva", " Controllo partita IVA",
     "Immettere il numero di partita IVA e premere il pulsante di controllo."},
    {"TfrmCarta", "txtNumero", " Controllo carta di credito",
     "Immettere il numero di carta di credito e premere il pulsante di controllo."},
    {"TfrmIban", "txtIban", " Controllo IBAN", "Immettere l'IBAN e premere il pulsante di controllo."},
};

// An unknown class name aborts the run through qFatal instead of returning.
const Form& formNamed(const QString& className)
{
    for (const Form& form : Forms) {
        if (className == QLatin1String(form.className)) {
            return form;
        }
    }
    qFatal("unknown form %s", qPrintable(className));
}

// Any name other than the first three gives the IBAN dialog, so callers pass names taken from
// Forms.
std::unique_ptr<CheckDialog> makeDialog(const QString& className)
{
    if (className == QLatin1String("TfrmCodFisc")) {
        return std::make_unique<TfrmCodFisc>(nullptr);
    }
    if (className == QLatin1String("TfrmPartitaIva")) {
        return std::make_unique<TfrmPartitaIva>(nullptr);
    }
    if (className == QLatin1String("TfrmCarta")) {
        return std::make_unique<TfrmCarta>(nullptr);
    }
    return std::make_unique<TfrmIban>(nullptr);
}

QLineEdit* editOf(QDialog* dialog, const QString& className)
{
    // The edit is found by its object name; findChild returns null when it is missing.
    return dialog->findChild<QLineEdit*>(QLatin1String(formNamed(className).edit));
}

// A check dialog shown, as a fresh dialog would be, with its edit found by name.
struct ShownCheck {
    std::unique_ptr<CheckDialog> dialog;
    // Owned by the dialog, so the pointer is valid only while the unique_ptr holds it.
    QLineEdit* edit;
};

ShownCheck showCheck(const QString& className)
{
    ShownCheck shown{makeDialog(className), nullptr};
    shown.edit = editOf(shown.dialog.get(), className);
    shown.dialog->show();
    return shown;
}

// Types each character as a key press and release (QTest::keyClicks takes ASCII only).
void type(QWidget* edit, const QString& keys)
{
    for (const QChar c : keys) {
        // ASCII goes through keyClick. Any other character is sent as a press and release carrying
        // it as text, with Key_unknown as the key.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void addForms()
{
    QTest::addColumn<QString>("form");
    for (const Form& form : Forms) {
        // One data row per form, named after its class.
        QTest::newRow(form.className) << QString::fromLatin1(form.className);
    }
}

} // namespace

class TestCheckForms : public QObject
{
    Q_OBJECT

private slots:
    void design_data();
    void design();
    void verdict_data();
    void verdict();
    void typing_data();
    void typing();
    void returnMovesToControllaOnly_data();
    void returnMovesToControllaOnly();
    void chiudiCloses_data();
    void chiudiCloses();
    void fiscalCodeRouting_data();
    void fiscalCodeRouting();
};

void TestCheckForms::design_data()
{
    addForms();
}

void TestCheckForms::design()
{
    QFETCH(QString, form);
    TestPlatform platform;
    const ShownCheck shown = showCheck(form);
    const Form& expected = formNamed(form);
    // Comparing the meta-object's class name confirms that makeDialog built the class the row
    // names.
    QCOMPARE(QString::fromLatin1(shown.dialog->metaObject()->className()), form);
    QCOMPARE(shown.dialog->windowTitle(), QString::fromLatin1(expected.caption));
    QCOMPARE(shown.dialog->findChild<QLabel*>("lblTitolo")->text(), QString::fromLatin1(expected.prompt));
    QCOMPARE(shown.dialog->findChild<QPushButton*>("btnControlla")->text(), QStringLiteral("Controlla"));
    QCOMPARE(shown.dialog->findChild<QPushButton*>("btnChiudi")->text(), QStringLiteral("Chiudi"));
    QVERIFY(shown.edit);
    // Focus must start in the edit as soon as the dialog is shown.
    QCOMPARE(shown.dialog->focusWidget(), shown.edit);
}

void TestCheckForms::verdict_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<BoxKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("staysOpen");

    const QString cf = QStringLiteral("TfrmCodFisc");
    // A verdict, valid or wrong, closes the dialog after its box. A length error keeps it open
    // with focus back in the edit.
    QTest::newRow("fiscal code valid") << cf << "RSSMRA85T10A562S" << 1 << BoxKind::Information << CodFiscValid << false;
    QTest::newRow("fiscal code valid in lower case")
        << cf << "rssmra85t10a562s" << 1 << BoxKind::Information << CodFiscValid << false;
    // Letters in digit positions are expected to pass as valid.
    QTest::newRow("fiscal code with letters for digits")
        << cf << "MRNLCU1LA01H5L1E" << 1 << BoxKind::Information << CodFiscValid << false;
    QTest::newRow("fiscal code wrong check letter")
        << cf << "RSSMRA85T10A562T" << 1 << BoxKind::Warning << CodFiscWrong << false;
    QTest::newRow("fiscal code blank inside")
        << cf << "RSSMRA85 10A562S" << 1 << BoxKind::Warning << CodFiscWrong << false;
    // Only a to z are upper-cased: a dotless i does not become I.
    QTest::newRow("fiscal code ending in dotless i")
        << cf << QString::fromUtf8("BNCLRA90A41F205ı") << 1 << BoxKind::Warning << CodFiscWrong << false;
    QTest::newRow("fiscal code of 15 characters")
        << cf << "RSSMRA85T10A562" << 1 << BoxKind::Warning << CodFiscLength << true;
    QTest::newRow("fiscal code empty") << cf << "" << 1 << BoxKind::Warning << CodFiscLength << true;
    // setText bypasses the edit's typing limit, so the check itself must reject the 40 characters
    // by length.
    QTest::newRow("fiscal code of 40 characters set by code is not cut")
        << cf << QString(40, u'A') << 1 << BoxKind::Warning << CodFiscLength << true;

    const QString piva = QStringLiteral("TfrmPartitaIva");
    // The rows expect the office to follow from the three digits before the last. 001, 015 and 120
    // name an office, while 110 and 000 name none.
    QTest::newRow("VAT valid, Torino")
        << piva << "12345670017" << 1 << BoxKind::Information << PivaValid + "Torino." << false;
    QTest::newRow("VAT valid, Milano")
        << piva << "00743110157" << 1 << BoxKind::Information << PivaValid + "Milano 1." << false;
    QTest::newRow("VAT valid, 120 like 101")
        << piva << "12345671205" << 1 << BoxKind::Information << PivaValid + "Bologna 2." << false;
    QTest::newRow("VAT valid, unknown office 110")
        << piva << "12345671106" << 1 << BoxKind::Information << PivaValid + "." << false;
    QTest::newRow("VAT valid, unknown office 000")
        << piva << "12345670009" << 1 << BoxKind::Information << PivaValid + "." << false;
    QTest::newRow("VAT wrong last digit") << piva << "12345670018" << 1 << BoxKind::Warning << PivaWrong << false;
    // setText lets a letter reach the check that the keyboard would have refused.
    QTest::newRow("VAT with a letter handed over")
        << piva << "0074311A157" << 1 << BoxKind::Warning << PivaWrong << false;
    QTest::newRow("VAT of ten digits") << piva << "1234567001" << 1 << BoxKind::Warning << PivaLength << true;
    QTest::newRow("VAT of 16 digits handed over")
        << piva << "1234567890123456" << 1 << BoxKind::Warning << PivaLength << true;
    // The trailing blank counts toward the length, so 12 characters fail the length test.
    QTest::newRow("VAT with a blank after it is not trimmed")
        << piva << "12345670017 " << 1 << BoxKind::Warning << PivaLength << true;

    const QString carta = QStringLiteral("TfrmCarta");
    // Each card row expects the type name to follow from the number's leading digits.
    QTest::newRow("card Visa") << carta << "4111111111111111" << 1 << BoxKind::Information
                               << cardValid("4111111111111111", "Visa") << false;
    QTest::newRow("card MasterCard") << carta << "5555555555554444" << 1 << BoxKind::Information
                                     << cardValid("5555555555554444", "MasterCard") << false;
    QTest::newRow("card American Express") << carta << "378282246310005" << 1 << BoxKind::Information
                                           << cardValid("378282246310005", "American Express") << false;
    QTest::newRow("card Diners") << carta << "30569309025904" << 1 << BoxKind::Information
                                 << cardValid("30569309025904", "Diner's Club / Carte Blanche") << false;
    QTest::newRow("card JCB") << carta << "3530111333300000" << 1 << BoxKind::Information
                              << cardValid("3530111333300000", "JCB") << false;
    QTest::newRow("card Discover") << carta << "6011111111111117" << 1 << BoxKind::Information
                                   << cardValid("6011111111111117", "Discover") << false;
    QTest::newRow("card Visa with last digit changed")
        << carta << "4111111111111112" << 1 << BoxKind::Warning << CartaWrong << false;
    // Both numbers pass the Luhn check. The one starting with 9 gets the wrong verdict, and the
    // one starting with 32 closes the dialog with no box at all.
    QTest::newRow("card passing Luhn from 9") << carta << "9900000000000002" << 1 << BoxKind::Warning << CartaWrong
                                              << false;
    QTest::newRow("card passing Luhn from 32 closes silently")
        << carta << "3200000000000002" << 0 << BoxKind::Plain << "" << false;
    QTest::newRow("card empty") << carta << "" << 1 << BoxKind::Warning << CartaEmpty << true;
    // A number of blanks alone gets the empty message, the same as an empty field.
    QTest::newRow("card of blanks") << carta << "   " << 1 << BoxKind::Warning << CartaEmpty << true;

    const QString iban = QStringLiteral("TfrmIban");
    QTest::newRow("IBAN Italian") << iban << "IT60X0542811101000000123456" << 1 << BoxKind::Information << IbanValid
                                  << false;
    QTest::newRow("IBAN Italian in lower case")
        << iban << "it60x0542811101000000123456" << 1 << BoxKind::Information << IbanValid << false;
    // Only the length of 27 is required, so a 27-character IBAN from another country passes.
    QTest::newRow("IBAN French, also 27 long")
        << iban << "FR1420041010050500013M02606" << 1 << BoxKind::Information << IbanValid << false;
    QTest::newRow("IBAN one digit changed")
        << iban << "IT60X0542811101000000123457" << 1 << BoxKind::Warning << IbanWrong << false;
    // A hyphen keeps the length at 27 but fails the check itself.
    QTest::newRow("IBAN with a hyphen") << iban << "IT60X0542811101000000-23456" << 1 << BoxKind::Warning
                                        << IbanWrong << false;
    // Grouping blanks push the length past 27, so the length message appears instead of a verdict.
    QTest::newRow("IBAN in groups of four") << iban << "IT60 X054 2811 1010 0000 0123 456" << 1 << BoxKind::Warning
                                            << IbanLength << true;
    QTest::newRow("IBAN German, correct but 22 long")
        << iban << "DE89370400440532013000" << 1 << BoxKind::Warning << IbanLength << true;
}

void TestCheckForms::verdict()
{
    QFETCH(QString, form);
    QFETCH(QString, input);
    QFETCH(int, boxes);
    QFETCH(BoxKind, kind);
    QFETCH(QString, text);
    QFETCH(bool, staysOpen);

    TestPlatform platform;
    const auto [dialog, edit] = showCheck(form);
    // setText skips the typing filters. The comparison confirms that the edit holds the input
    // unchanged.
    edit->setText(input);
    QCOMPARE(edit->text(), input);
    // Focus goes to btnControlla as a real click would give it, so the later focus check shows
    // that the dialog itself moved focus back to the edit.
    dialog->btnControlla->setFocus();
    QTest::mouseClick(dialog->btnControlla, Qt::LeftButton);

    QCOMPARE(platform.boxes.size(), boxes);
    if (boxes > 0) {
        QCOMPARE(platform.lastBox().kind, kind);
        QCOMPARE(platform.lastBox().text, text);
    }
    QCOMPARE(dialog->isVisible(), staysOpen);
    if (staysOpen) {
        QCOMPARE(dialog->focusWidget(), edit);
    }
    // No check opens anything on the desktop.
    QVERIFY(platform.opened.isEmpty());
}

void TestCheckForms::typing_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    // Typing upper-cases ASCII a to z only and stops at 16 characters.
    QTest::newRow("fiscal code upper-cased as typed") << "TfrmCodFisc" << "rssmra" << "RSSMRA";
    // Each key lands at the end of the text, so a blank is dropped as it is typed, even one that
    // falls mid-input.
    QTest::newRow("fiscal code, blank typed at the end vanishes") << "TfrmCodFisc" << "abc " << "ABC";
    QTest::newRow("fiscal code, only a to z change") << "TfrmCodFisc" << QString::fromUtf8("aıè") << QString::fromUtf8("Aıè");
    QTest::newRow("fiscal code, 17th character refused")
        << "TfrmCodFisc" << "RSSMRA85T10A562SX" << "RSSMRA85T10A562S";
    // The VAT edit keeps digits only, up to 11; the card edit keeps digits only, up to 30.
    QTest::newRow("VAT, only digits") << "TfrmPartitaIva" << "1a2 b-3" << "123";
    QTest::newRow("VAT, 12th digit refused") << "TfrmPartitaIva" << "123456789012" << "12345678901";
    QTest::newRow("card, only digits") << "TfrmCarta" << "a1b2" << "12";
    QTest::newRow("card, 31st digit refused") << "TfrmCarta" << QString(31, u'4') << QString(30, u'4');
    // The IBAN edit upper-cases, drops blanks and stops at 27 characters.
    QTest::newRow("IBAN upper-cased, a blank typed at the end vanishes") << "TfrmIban" << "it60 x054" << "IT60X054";
    QTest::newRow("IBAN, 28th character refused")
        << "TfrmIban" << "IT60X05428111010000001234567" << "IT60X0542811101000000123456";
}

void TestCheckForms::typing()
{
    QFETCH(QString, form);
    QFETCH(QString, keys);
    QFETCH(QString, shown);

    TestPlatform platform;
    const auto [dialog, edit] = showCheck(form);
    edit->setFocus();
    type(edit, keys);
    QCOMPARE(edit->text(), shown);
    // Typing alone never shows a box.
    QVERIFY(platform.boxes.isEmpty());
}

void TestCheckForms::returnMovesToControllaOnly_data()
{
    addForms();
}

void TestCheckForms::returnMovesToControllaOnly()
{
    QFETCH(QString, form);
    TestPlatform platform;
    const auto [dialog, edit] = showCheck(form);
    // The same digits are used for every form. Return must only move focus to btnControlla and
    // never run the check.
    edit->setText(QStringLiteral("4111111111111111"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog->focusWidget(), dialog->btnControlla);
    QVERIFY(platform.boxes.isEmpty());
    QVERIFY(dialog->isVisible());
}

void TestCheckForms::chiudiCloses_data()
{
    addForms();
}

void TestCheckForms::chiudiCloses()
{
    QFETCH(QString, form);
    TestPlatform platform;
    const auto [dialog, edit] = showCheck(form);
    edit->setText(QStringLiteral("4111111111111111"));
    // Closing shows no box, even with text in the edit.
    QTest::mouseClick(dialog->btnChiudi, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(platform.boxes.isEmpty());
}

void TestCheckForms::fiscalCodeRouting_data()
{
    QTest::addColumn<QString>("cardCode");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("handedOver");
    QTest::addColumn<QString>("verdict");

    // Routing trims the card's code. An all-digit code opens the VAT dialog; any other code,
    // including an empty one or digits with a blank, opens the fiscal code dialog.
    QTest::newRow("personal code, trimmed") << "  RSSMRA85T10A562S " << "TfrmCodFisc" << "RSSMRA85T10A562S"
                                            << CodFiscValid;
    QTest::newRow("empty code") << "" << "TfrmCodFisc" << "" << CodFiscLength;
    QTest::newRow("blanks only") << "   " << "TfrmCodFisc" << "" << CodFiscLength;
    QTest::newRow("digits with a blank inside") << "123 45" << "TfrmCodFisc" << "123 45" << CodFiscLength;
    QTest::newRow("digits of a firm") << "00743110157" << "TfrmPartitaIva" << "00743110157"
                                      << PivaValid + "Milano 1.";
    // The VAT edit takes 11 characters from the keyboard, but a code handed over stays whole.
    QTest::newRow("16 digits") << "1234567890123456" << "TfrmPartitaIva" << "1234567890123456" << PivaLength;
}

void TestCheckForms::fiscalCodeRouting()
{
    QFETCH(QString, cardCode);
    QFETCH(QString, form);
    QFETCH(QString, handedOver);
    QFETCH(QString, verdict);

    TestPlatform platform;
    QWidget card;
    QString seen;
    // TestPlatform passes each dialog it runs to this driver. The driver checks that the card is
    // the parent, records the handed-over text and clicks btnControlla, so the verdict box appears
    // during the run.
    platform.dialogDriver = [&](QDialog* dialog) {
        QCOMPARE(dialog->parentWidget(), &card);
        seen = editOf(dialog, form)->text();
        qobject_cast<CheckDialog*>(dialog)->btnControlla->click();
    };
    openFiscalCodeCheck(&card, cardCode);
    // Exactly one dialog of the expected class must have run, and exactly one box with the
    // expected text must have appeared.
    QCOMPARE(platform.dialogClasses, QStringList{form});
    QCOMPARE(seen, handedOver);
    QCOMPARE(platform.boxTexts(), QStringList{verdict});
}

QTEST_MAIN(TestCheckForms)
#include "tst_checkforms.moc"
