#include "shell/startup.h"

#include "common/ui/archivedialogs.h"
#include "common/ui/entrydialogs.h"
#include "common/ui/platform.h"
#include "customers/allegacartella.h"
#include "customers/carta.h"
#include "customers/clienti.h"
#include "customers/codfisc.h"
#include "customers/iban.h"
#include "customers/partitaiva.h"
#include "customers/trovaclienti.h"
#include "sales/inseriscireg.h"
#include "sales/menuregistro.h"
#include "sales/registro.h"
#include "scheduler/inseriscisca.h"
#include "scheduler/scadenzario.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/guida.h"
#include "shell/password.h"
#include "staff/istruttori.h"
#include "staff/trovaistruttori.h"
#include "summaries/menuriepcosti.h"
#include "summaries/menustats.h"
#include "summaries/riepvenditereg.h"
#include "summaries/valoretotale.h"
#include "warehouse/magazzino.h"
#include "warehouse/trovamagazzino.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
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
    {"frmScadenzario", [] { create(frmScadenzario); }},
    {"frmIstruttori", [] { create(frmIstruttori); }},
    {"frmMenuRegistro", [] { create(frmMenuRegistro); }},
    {"frmRegistro", [] { create(frmRegistro); }},
    {"frmMenuRiepCosti", [] { create(frmMenuRiepCosti); }},
    {"frmMenuStats", [] { create(frmMenuStats); }},
};

template <typename Search>
void openSearch(QWidget* owner, const QString& tag)
{
    FreshDialog<Search>(owner, [&tag](Search& dialog) { dialog.lblMemory->setText(tag); });
}

void openPicker(QWidget* owner, ArchiveDialogs::Picker picker, const QString& tag)
{
    using Picker = ArchiveDialogs::Picker;
    switch (picker) {
    case Picker::Customers:
        openSearch<TfrmTrovaClienti>(owner, tag);
        break;
    case Picker::Staff:
        openStaffSearch(owner, tag);
        break;
    case Picker::Products:
        openSearch<TfrmTrovaMagazzino>(owner, tag);
        break;
    }
}

void openCheck(QWidget* owner, ArchiveDialogs::Check check, const QString& text)
{
    using Check = ArchiveDialogs::Check;
    switch (check) {
    case Check::FiscalCode:
        openFiscalCodeCheck(owner, text);
        break;
    case Check::VatNumber:
        FreshDialog<TfrmPartitaIva>(owner, [&](TfrmPartitaIva& dialog) { dialog.txtPartitaIva->setText(text); });
        break;
    case Check::CardNumber:
        FreshDialog<TfrmCarta>(owner, [&](TfrmCarta& dialog) { dialog.txtNumero->setText(text); });
        break;
    case Check::Iban:
        FreshDialog<TfrmIban>(owner, [&](TfrmIban& dialog) { dialog.txtIban->setText(text); });
        break;
    }
}

void openAttachments(QWidget* owner, const QString& tag, const AttachmentSlots& attached)
{
    FreshDialog<TfrmAllegaCartella>(owner, [&](TfrmAllegaCartella& dialog) { dialog.setCaller(tag, attached); });
}

template <typename Dialog>
QDialog* make(QWidget* owner)
{
    return new Dialog(owner);
}

// The standard boxes and dialogs (buttons of the message boxes, print, preview and file dialogs)
// speak Italian like the rest of the program.
void installStandardTexts()
{
    static QTranslator standardTexts;
    if (standardTexts.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&standardTexts);
    }
}

// Quits its loop once the window it watches has been painted, after the paint reached the screen.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QEventLoop* loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, m_loop, &QEventLoop::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* m_loop;
};

// Shows `window` and runs the events, the user's input held back, until its first paint has been
// flushed to the screen; a window the platform never paints is waited for one second at most.
void showAndWaitUntilPainted(QWidget* window)
{
    QEventLoop loop;
    FirstPaint watch(&loop);
    window->installEventFilter(&watch);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    window->show();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    window->removeEventFilter(&watch);
}

} // namespace

void installArchiveDialogs()
{
    ArchiveDialogs::install({&openCheck, &openAttachments, &openPicker});
    EntryDialogs::install(EntryDialog::NewSale, &make<TfrmInserisciReg>);
    EntryDialogs::install(EntryDialog::NewAppointment, &make<TfrmInserisciSca>);
    EntryDialogs::install(EntryDialog::CustomerSalesSummary, &make<TfrmValoreTotale>);
    EntryDialogs::install(EntryDialog::DailySales, &make<TfrmRiepGiornalieroReg>);
    EntryDialogs::install(EntryDialog::MonthlySales, &make<TfrmRiepMensileReg>);
    EntryDialogs::install(EntryDialog::YearlySales, &make<TfrmRiepAnnualeReg>);
    TfrmMenuRegistro::installStatementFilter([]() -> QWidget* { return frmMenuRiepCosti; });
}

std::span<const StartupForm> startupForms()
{
    return Forms;
}

void createStartupForms()
{
    installHelpViewer();
    installArchiveDialogs();
    for (const StartupForm& form : Forms) {
        form.create();
    }
}

void startProgram()
{
    QApplication::setQuitOnLastWindowClosed(false);
    installHelpViewer();
    installArchiveDialogs();
    // The login window needs nothing of the other forms: it goes on screen first, and they are
    // created, in their order, while the user reads it.
    const std::span<const StartupForm> forms = Forms;
    forms.front().create();
    showAndWaitUntilPainted(frmPassword);
    installStandardTexts();
    for (const StartupForm& form : forms.subspan(1)) {
        form.create();
    }
}

void applyProcessSettings()
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}
