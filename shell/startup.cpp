#include "shell/startup.h"

#include "customers/clienti.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/password.h"

#include <QApplication>
#include <QLocale>

#include <array>

namespace {

template <typename Form>
void create(Form*& global)
{
    global = new Form;
}

// The long-lived forms of this version, in the order of the full start-up sequence.
constexpr std::array<StartupForm, 4> Forms{{
    {"frmPassword", [] { create(frmPassword); }},
    {"frmAvvio", [] { create(frmAvvio); }},
    {"frmCambiaPassword", [] { create(frmCambiaPassword); }},
    {"frmClienti", [] { create(frmClienti); }},
}};

} // namespace

std::span<const StartupForm> startupForms()
{
    return Forms;
}

void createStartupForms()
{
    for (const StartupForm& form : Forms) {
        form.create();
    }
}

void startProgram()
{
    QApplication::setQuitOnLastWindowClosed(false);
    createStartupForms();
    frmPassword->show();
}

void applyProcessSettings()
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}
