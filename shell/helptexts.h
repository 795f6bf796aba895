#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The title and paragraphs of one screen's help.
struct HelpText {
    QString title;
    QStringList paragraphs;
};

// Every help text of the program: one function per screen, and one per archive whose text the
// start screen's overview repeats word for word between its own opening and closing paragraphs.
namespace HelpTexts {
HelpText avvio();             // start screen: the OverviewHelpText, 67 paragraphs
HelpText clienti();           // customer card
HelpText expClienti();        // customer export
HelpText magazzino();         // products and services
HelpText menuRegistro();      // sales register and receipts statement
HelpText istruttori();        // staff and agents
HelpText scadenzario();       // deadlines and appointments
HelpText statistiche();       // income charts
// The chapters of the user manual: what this version holds, the overview (which already repeats
// the archives' texts), then the help of the customer export, which the overview does not cover.
QList<HelpText> manual();
}

// The paragraphs joined by CR LF CR LF: two line breaks between paragraphs, none before the
// first or after the last.
QString joinHelp(const QStringList& paragraphs);

// Shows `help` in a fresh help viewer owned by `owner`, modally, and frees it.
void showHelp(QWidget* owner, const HelpText& help);
