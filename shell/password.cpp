/*
 * Builds the fixed-size login form, the step before the start screen. OK, or Return in a non-blank
 * entry, converts the entry with passwordKey and refuses keys longer than TCrypt::MaxLength. It
 * then reads the stored password and, on a match, swaps to the start screen; otherwise it warns
 * and empties the entry. The change button swaps to the password-change form, which clears this
 * entry and swaps back when it closes. Closing this form quits the application.
 */
#include "shell/password.h"

#include "common/core/record.h"
#include "common/ui/editconventions.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"
#include "shell/artwork.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/crypt.h"
#include "shell/passwordstore.h"
#include "shell/windowstyle.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <array>

TfrmPassword* frmPassword = nullptr;

namespace {

const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
const QString TooLong = QStringLiteral(
    "Attenzione: la password immessa supera la lunghezza massima di 255 caratteri.");
// Shown when reading the stored password throws. The entry is kept, unlike after a refusal.
const QString ReadError = QStringLiteral(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");

// One rule for the only edit. It is applied without a Return ring.
const std::array<EditRule, 1> Rules{{{"txtPassword", 0}}};

// Places a label sized to its text at a fixed point. Notice lines get a crimson text colour
// through the palette.
QLabel* line(QWidget* form, const char* name, const QString& text, QPoint at, bool notice = false)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    if (notice) {
        QPalette crimson = label->palette();
        crimson.setColor(QPalette::WindowText, QColor(QStringLiteral("crimson")));
        label->setPalette(crimson);
    }
    return label;
}

// All three buttons share the row at y = 250 and the 132 by 34 size; only x varies (24, 169 and
// 314).
QPushButton* button(QWidget* form, const char* name, const QString& text, int x)
{
    auto* b = new QPushButton(text, form);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 250, 132, 34);
    return b;
}

} // namespace

TfrmPassword::TfrmPassword(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    // The title shows DefaultPassword with its first letter upper-cased. Indexing [0] requires the
    // constant to be non-empty.
    QString capitalised = QString::fromLatin1(DefaultPassword);
    capitalised[0] = capitalised[0].toUpper();
    makeFixedWindow(this, QStringLiteral(" Morvane - ") + capitalised, QSize(470, 306));

    auto* imgLucchetto = new QLabel(this);
    imgLucchetto->setObjectName(QStringLiteral("imgLucchetto"));
    imgLucchetto->setPixmap(Artwork::icon(Artwork::Icon::Lock, 56));
    imgLucchetto->setGeometry(24, 18, 56, 56);

    lblRigo01 = line(this, "lblRigo01", QStringLiteral("E' possibile proteggere l'accesso al programma"), {98, 24});
    lblRigo02 = line(this, "lblRigo02", QStringLiteral("con una password di propria scelta."), {98, 46});
    lblRigo03 = line(this, "lblRigo03",
                     QStringLiteral("Per il primo accesso dopo ogni installazione del software,"), {24, 96}, true);
    lblRigo04 = line(this, "lblRigo04",
                     QStringLiteral("usare la password \"") + QLatin1String(DefaultPassword)
                         + QStringLiteral("\" (senza le virgolette)."),
                     {24, 118}, true);
    lblRigo05 = line(this, "lblRigo05", QStringLiteral("Immettere la password e premere OK."), {24, 158});

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(24, 184, 422, 36);
    QFont entryFont(QStringLiteral("Verdana"));
    entryFont.setPointSize(14);
    entryFont.setBold(true);
    txtPassword->setFont(entryFont);
    lblRigo05->setBuddy(txtPassword);

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), 24);
    // txtPasswordChange enables it once the entry holds more than blanks.
    cmdOK->setEnabled(false);
    btnCambiaPassword = button(this, "btnCambiaPassword", QStringLiteral("Cambia Password"), 169);
    cmdEsci = button(this, "cmdEsci", QStringLiteral("Esci"), 314);

    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    // The highlight only: Return here acts as OK instead of moving along a ring.
    EditConventions::apply(this, Rules, {});

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    // Return triggers OK only when the entry is non-blank, the same condition that enables the
    // button.
    connect(txtPassword, &QLineEdit::returnPressed, this, &TfrmPassword::txtPasswordReturn);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

// Called by the change form as it closes, so the login form comes back empty and the hidden copy
// of the stored password is dropped.
void TfrmPassword::clearEntry()
{
    txtPassword->clear();
    lblMemory->clear();
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The entry takes focus on every show, including the return from the change form.
    txtPassword->setFocus();
}

void TfrmPassword::closeEvent(QCloseEvent* event)
{
    // The login form has no close box: it closes only through "Esci", which ends the program.
    event->accept();
    QCoreApplication::quit();
}

void TfrmPassword::txtPasswordChange()
{
    cmdOK->setEnabled(!trimField(txtPassword->text()).isEmpty());
}

void TfrmPassword::txtPasswordReturn()
{
    if (!trimField(txtPassword->text()).isEmpty()) {
        cmdOKClick();
    }
}

void TfrmPassword::cmdOKClick()
{
    // The length check applies to the converted key, not to the typed text.
    const QString key = passwordKey(txtPassword->text());
    if (key.size() > TCrypt::MaxLength) {
        refuse(TooLong);
        return;
    }
    try {
        // The store is read on every attempt, so a password just changed takes effect at once.
        lblMemory->setText(storedPassword(PasswordStore::installed()));
    } catch (const std::exception&) {
        Platform::plain(this, ReadError);
        return;
    }
    // Exact, case-sensitive comparison of the stored text with the converted entry.
    if (lblMemory->text() == key) {
        // A match hands the screen to the start screen, whose first show draws its pictures.
        swapForms(this, frmAvvio);
    } else {
        refuse(WrongPassword);
    }
}

void TfrmPassword::refuse(const QString& message)
{
    // Uses a warning box, unlike the plain boxes of the change form. Clearing the entry fires
    // textChanged, which disables OK again.
    Platform::warning(this, message);
    txtPassword->clear();
    txtPassword->setFocus();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    swapForms(this, frmCambiaPassword);
}
