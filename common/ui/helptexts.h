#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <span>

class QWidget;

// The title and paragraphs of one screen's help.
struct HelpText {
    QString title;
    QStringList paragraphs;
};

// The help of every archive screen: one function per screen. The start screen's overview
// (shell/overviewhelp.h) repeats the archives' texts word for word.
namespace HelpTexts {
HelpText clienti();           // customer card
HelpText expClienti();        // customer export
HelpText magazzino();         // products and services
HelpText expMagazzino();      // warehouse export
HelpText menuRegistro();      // sales register and receipts statement
HelpText riepCosti();         // receipts statement
HelpText registro();          // sale card
HelpText expRegistro();       // sales export
HelpText istruttori();        // staff and agents
HelpText expIstruttori();     // staff export
HelpText scadenzario();       // deadlines and appointments
HelpText statistiche();       // income charts
}

// A help text from a title and tables of paragraphs (UTF-8), the tables one after the other.
using HelpParagraphs = std::span<const char* const>;
HelpText makeHelp(const char* title, std::initializer_list<HelpParagraphs> parts);

// The paragraphs joined by CR LF CR LF: two line breaks between paragraphs, none before the
// first or after the last.
QString joinHelp(const QStringList& paragraphs);

// The help viewer: shows `title` and `text` in a fresh modal viewer owned by `owner` and frees it.
// The viewer form belongs to the shell, which installs it before it creates the forms.
using HelpViewer = void (*)(QWidget* owner, const QString& title, const QString& text);
void setHelpViewer(HelpViewer viewer);

// Shows `help` in the help viewer. Without an installed viewer it throws std::logic_error: every
// screen's help would otherwise be a button that silently does nothing.
void showHelp(QWidget* owner, const HelpText& help);
