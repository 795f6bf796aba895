#include "shell/startup.h"

#include "common/ui/archivepickers.h"
#include "common/ui/entrydialogs.h"
#include "customers/clienti.h"
#include "customers/codfisc.h"
#include "customers/trovaclienti.h"
#include "scheduler/inseriscisca.h"
#include "scheduler/scadenzario.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/guida.h"
#include "shell/password.h"
#include "staff/trovaistruttori.h"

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
    {"frmScadenzario", [] { create(frmScadenzario); }},
}};

// The scheduler opens the customer search, the staff search and the fiscal-code check of other
// archives, and the customer card opens the scheduler's new-appointment dialog.
void installSchedulerOpeners()
{
    ArchivePickers::install(ArchivePicker::CustomerSearch, [](QWidget* owner, const QString& tag) {
        FreshDialog<TfrmTrovaClienti>(owner, [&tag](TfrmTrovaClienti& dialog) { dialog.lblMemory->setText(tag); });
    });
    ArchivePickers::install(ArchivePicker::StaffSearch, openStaffSearch);
    ArchivePickers::install(ArchivePicker::FiscalCodeCheck, openFiscalCodeCheck);
    EntryDialogs::install(EntryDialog::NewAppointment,
                          [](QWidget* owner) -> QDialog* { return new TfrmInserisciSca(owner); });
}

} // namespace

std::span<const StartupForm> startupForms()
{
    return Forms;
}

void createStartupForms()
{
    installHelpViewer();
    installSchedulerOpeners();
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
