#include "shell/startup.h"

#include "common/ui/entrydialogs.h"
#include "common/ui/pickers.h"
#include "common/ui/platform.h"
#include "customers/clienti.h"
#include "customers/codfisc.h"
#include "customers/trovaclienti.h"
#include "sales/inseriscireg.h"
#include "sales/menuregistro.h"
#include "sales/registro.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/guida.h"
#include "shell/password.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>

namespace {

template <typename Form>
void create(Form*& global)
{
    global = new Form;
}

// The long-lived forms of this version, in the order of the full start-up sequence.
constexpr std::array<StartupForm, 6> Forms{{
    {"frmPassword", [] { create(frmPassword); }},
    {"frmAvvio", [] { create(frmAvvio); }},
    {"frmCambiaPassword", [] { create(frmCambiaPassword); }},
    {"frmClienti", [] { create(frmClienti); }},
    {"frmMenuRegistro", [] { create(frmMenuRegistro); }},
    {"frmRegistro", [] { create(frmRegistro); }},
}};

// The dialogs that one archive opens in another: each is installed by the program, which knows
// every archive, so that no archive includes another.
void installCrossArchiveDialogs()
{
    EntryDialogs::install(EntryDialog::NewSale, [](QWidget* owner) -> QDialog* { return new TfrmInserisciReg(owner); });
    Pickers::install(Picker::CustomerSearch, [](QWidget* owner, const QString& tag) {
        FreshDialog<TfrmTrovaClienti>(owner, [&tag](TfrmTrovaClienti& dialog) { dialog.lblMemory->setText(tag); });
    });
    Pickers::install(InputCheck::FiscalCode, openFiscalCodeCheck);
}

} // namespace

std::span<const StartupForm> startupForms()
{
    return Forms;
}

void createStartupForms()
{
    installHelpViewer();
    installCrossArchiveDialogs();
    for (const StartupForm& form : Forms) {
        form.create();
    }
}

void startProgram()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // The standard boxes and dialogs (buttons of the message boxes, print, preview and file
    // dialogs) speak Italian like the rest of the program.
    static QTranslator standardTexts;
    if (standardTexts.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&standardTexts);
    }
    createStartupForms();
    frmPassword->show();
}

void applyProcessSettings()
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}
