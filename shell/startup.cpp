#include "shell/startup.h"

#include "common/ui/entrydialogs.h"
#include "customers/clienti.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/guida.h"
#include "shell/password.h"
#include "summaries/menustats.h"
#include "summaries/valoretotale.h"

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
constexpr std::array<StartupForm, 5> Forms{{
    {"frmPassword", [] { create(frmPassword); }},
    {"frmAvvio", [] { create(frmAvvio); }},
    {"frmCambiaPassword", [] { create(frmCambiaPassword); }},
    {"frmClienti", [] { create(frmClienti); }},
    {"frmMenuStats", [] { create(frmMenuStats); }},
}};

} // namespace

std::span<const StartupForm> startupForms()
{
    return Forms;
}

void createStartupForms()
{
    installHelpViewer();
    EntryDialogs::install(EntryDialog::CustomerSalesSummary,
                          [](QWidget* owner) -> QDialog* { return new TfrmValoreTotale(owner); });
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
