/*
 * Builds the fixed-size password-change form and runs the change. OK is enabled only while all
 * three masked edits are non-blank. On OK, the stored password is read and compared with the old
 * entry. The new entry is then checked against its confirmation and by checkNewPassword, and
 * stored if it passes. Each refusal shows a message, empties the fields concerned and focuses the
 * first of them. Closing the form, by any route, clears the login entry and swaps back to the
 * login form.
 */
#include "shell/cambiapassword.h"

#include "common/core/record.h"
#include "common/ui/editconventions.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"
#include "shell/password.h"
#include "shell/passwordstore.h"
#include "shell/windowstyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

TfrmCambiaPassword* frmCambiaPassword = nullptr;

namespace {

const QString OldWrong = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non \u00e8 stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
// The 255 in this text is the value of TCrypt::MaxLength.
const QString TooLong = QStringLiteral(
    "Attenzione: la nuova password non pu\u00f2 superare i 255 caratteri. "
    "E' necessario reinserire entrambi i valori.");
const QString BadCharacter = QStringLiteral(
    "Attenzione: la nuova password contiene caratteri non ammessi (sono ammessi soltanto lettere, cifre "
    "e simboli dell'alfabeto latino). E' necessario reinserire entrambi i valori.");
const QString Done = QStringLiteral("Modifica della password completata con successo.");
// Shown for any exception out of change(). MayBeStored is appended only for
// PasswordMayBeStoredError.
const QString ChangeError = QStringLiteral(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
// Added to the error when the new password may be in force all the same: the user must not count on
// the old one.
const QString MayBeStored = QStringLiteral(
    "\n\r\n\rLa nuova password potrebbe comunque essere stata registrata: al prossimo accesso, se la password "
    "precedente non viene accettata, usare quella nuova.");

// The three masked edits and their captions, in the order of the Return ring.
struct PasswordField {
    const char* edit;
    const char* caption;
    const char* captionText;
};
// This order sets the layout from top to bottom and the Return ring: old, new, confirmation.
constexpr std::array<PasswordField, 3> Fields{{
    {"txtPasswordOld", "lblPasswordOld", "Vecchia PW:"},
    {"txtPasswordNew", "lblPasswordNew", "Nuova PW:"},
    {"txtConferma", "lblConferma", "Conferma nuova PW:"},
}};

} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    makeFixedWindow(this, QStringLiteral(" Modifica Password"), QSize(420, 290));

    lblRigo01 = new QLabel(QStringLiteral("Per cambiare la password, compilare i campi"), this);
    lblRigo01->setObjectName(QStringLiteral("lblRigo01"));
    lblRigo01->setGeometry(24, 18, 372, 22);
    lblRigo02 = new QLabel(QStringLiteral("sottostanti e premere il pulsante OK."), this);
    lblRigo02->setObjectName(QStringLiteral("lblRigo02"));
    lblRigo02->setGeometry(24, 40, 372, 22);

    // edits, rules and ring are filled field by field in the loop. rules and ring then go together
    // to EditConventions::apply.
    std::array<QLineEdit*, Fields.size()> edits{};
    std::array<EditRule, Fields.size()> rules{};
    std::array<const char*, Fields.size()> ring{};
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        rules[i] = {Fields[i].edit, 0};
        ring[i] = Fields[i].edit;
        // Rows are 44 pixels apart starting at y = 82, giving 82, 126 and 170. The buttons sit
        // below at y = 228.
        const int y = 82 + int(i) * 44;
        auto* caption = new QLabel(QString::fromUtf8(Fields[i].captionText), this);
        caption->setObjectName(QLatin1String(Fields[i].caption));
        caption->setGeometry(24, y, 150, 30);
        edits[i] = new QLineEdit(this);
        edits[i]->setObjectName(QLatin1String(Fields[i].edit));
        edits[i]->setEchoMode(QLineEdit::Password);
        edits[i]->setGeometry(176, y, 220, 30);
        caption->setBuddy(edits[i]);
        // Each edit in any of the three fields re-evaluates whether OK is enabled.
        connect(edits[i], &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtChange);
    }
    txtPasswordOld = edits[0];
    txtPasswordNew = edits[1];
    txtConferma = edits[2];

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(176, 228, 106, 34);
    // Starts disabled because the edits start empty; txtChange enables it later.
    cmdOK->setEnabled(false);
    cmdEsci = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(290, 228, 106, 34);

    // Hidden label that holds the stored password during change(). Every show clears it.
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    // Called once the edits exist, because the rules and the ring refer to them by object name.
    EditConventions::apply(this, rules, ring);

    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    // close() triggers closeEvent, which returns to the login form.
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmCambiaPassword::showEvent(QShowEvent* event)
{
    // Every show starts blank. Clearing the edits fires textChanged, so txtChange disables OK
    // again, and focus goes to the old password.
    QWidget::showEvent(event);
    for (QLineEdit* edit : {txtPasswordOld, txtPasswordNew, txtConferma}) {
        edit->clear();
    }
    lblMemory->clear();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* event)
{
    // Runs both for Chiudi and for the close() after a successful change, so the login form always
    // comes back with an empty entry.
    frmPassword->clearEntry();
    swapForms(this, frmPassword);
    QWidget::closeEvent(event);
}

void TfrmCambiaPassword::txtChange()
{
    bool allFilled = true;
    for (const QLineEdit* edit : {txtPasswordOld, txtPasswordNew, txtConferma}) {
        // A field counts as filled only if trimField leaves it non-empty; a field of blanks alone
        // keeps OK disabled.
        allFilled = allFilled && !trimField(edit->text()).isEmpty();
    }
    cmdOK->setEnabled(allFilled);
}

void TfrmCambiaPassword::cmdOKClick()
{
    // PasswordMayBeStoredError is caught first. If it derives from std::exception, the second
    // clause would otherwise take it and the MayBeStored note would be lost.
    try {
        change();
    } catch (const PasswordMayBeStoredError&) {
        Platform::plain(this, ChangeError + MayBeStored);
    } catch (const std::exception&) {
        Platform::plain(this, ChangeError);
    }
}

void TfrmCambiaPassword::change()
{
    // Read before any comparison. An exception from here or from storePassword propagates to
    // cmdOKClick.
    PasswordStore store = PasswordStore::installed();
    lblMemory->setText(storedPassword(store));
    // passwordKey turns the old entry into the same form as the stored value before the two are
    // compared.
    if (lblMemory->text() != passwordKey(txtPasswordOld->text())) {
        refuse(OldWrong, {txtPasswordOld});
        return;
    }
    // Case-sensitive on purpose: a confirmation differing only in case is a typing slip.
    if (trimField(txtPasswordNew->text()) != trimField(txtConferma->text())) {
        refuse(NotConfirmed, {txtPasswordNew, txtConferma});
        return;
    }
    switch (checkNewPassword(txtPasswordNew->text())) {
    case NewPasswordProblem::TooLong:
        refuse(TooLong, {txtPasswordNew, txtConferma});
        return;
    case NewPasswordProblem::BadCharacter:
        refuse(BadCharacter, {txtPasswordNew, txtConferma});
        return;
    case NewPasswordProblem::None:
        break;
    }
    // Reached only when all three checks pass. After the Done message, close() returns to the
    // login form.
    storePassword(store, txtPasswordNew->text());
    Platform::plain(this, Done);
    close();
}

// emptied must hold at least one edit, because its first element is dereferenced for focus. Every
// caller passes one or two.
void TfrmCambiaPassword::refuse(const QString& message, std::initializer_list<QLineEdit*> emptied)
{
    Platform::plain(this, message);
    for (QLineEdit* edit : emptied) {
        edit->clear();
    }
    (*emptied.begin())->setFocus();
}
