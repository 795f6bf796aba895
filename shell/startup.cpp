#include "shell/startup.h"

#include "common/ui/archivedialogs.h"
#include "common/ui/pickers.h"
#include "common/ui/platform.h"
#include "customers/allegacartella.h"
#include "customers/clienti.h"
#include "customers/trovaclienti.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/guida.h"
#include "shell/password.h"
#include "summaries/menuriepcosti.h"
#include "warehouse/magazzino.h"
#include "warehouse/trovamagazzino.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

template <typename Form>
void create(Form*& global)
{
    global = new Form;
}

// The long-lived forms of this version, in the order of the full start-up sequence.
constexpr StartupForm Forms[] = {
    {"frmPassword", [] { create(frmPassword); }},
    {"frmAvvio", [] { create(frmAvvio); }},
    {"frmCambiaPassword", [] { create(frmCambiaPassword); }},
    {"frmMagazzino", [] { create(frmMagazzino); }},
    {"frmClienti", [] { create(frmClienti); }},
    {"frmMenuRiepCosti", [] { create(frmMenuRiepCosti); }},
};

// The pickers that one archive's form opens in another.
void installPickers()
{
    Pickers::install(Picker::Customers, [](QWidget* owner) -> CriteriaSearch* { return new TfrmTrovaClienti(owner); });
    Pickers::install(Picker::Products, [](QWidget* owner) -> CriteriaSearch* { return new TfrmTrovaMagazzino(owner); });
}

void openAttachments(QWidget* owner, const QString& tag, const AttachmentSlots& attached)
{
    FreshDialog<TfrmAllegaCartella>(owner, [&](TfrmAllegaCartella& dialog) { dialog.setCaller(tag, attached); });
}

} // namespace

void installArchiveDialogs()
{
    ArchiveDialogs::install({&openAttachments});
}

std::span<const StartupForm> startupForms()
{
    return Forms;
}

void createStartupForms()
{
    installHelpViewer();
    installPickers();
    installArchiveDialogs();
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
