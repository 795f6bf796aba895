/*
 * Assembles the start screen's overview help and the list of manual chapters from the per-screen
 * help functions. The overview is its opening paragraphs, then the paragraphs of six archive helps
 * in a fixed order, then its closing paragraphs. A change to any of those archive helps therefore
 * appears in the overview as well.
 */
#include "shell/overviewhelp.h"

namespace {

// Paragraphs placed before the archives' texts.
constexpr const char* AvvioApertura[] = {
    "Morvane serve ad archiviare e controllare ogni vendita conclusa con i clienti dell'azienda, a gestire gli "
    "appuntamenti fra i clienti e gli agenti di zona e a tenere un registro delle vendite corredato di "
    "riepiloghi e di grafici statistici.",
    "Il programma \u00e8 uno strumento per tenere sotto controllo l'attivit\u00e0 aziendale ed \u00e8 composto da pi\u00f9 "
    "applicazioni che collaborano fra loro: l'anagrafica dei clienti con i loro acquisti e appuntamenti, il "
    "magazzino dei prodotti e dei servizi, gli incassi per periodo o in grafici a torta e a barre "
    "tridimensionali e l'archivio del personale.",
};

// Paragraphs placed after the archives' texts, covering password access, sharing, portable use and
// a closing summary.
constexpr const char* AvvioChiusura[] = {
    "L'accesso al programma \u00e8 protetto da una password che l'utente autorizzato pu\u00f2 cambiare ogni volta che "
    "lo desidera. Al primo accesso e dopo ogni installazione si usa la password \"verdolinapesca\".",
    "Gli archivi possono essere condivisi fra pi\u00f9 postazioni di lavoro collegate a una rete locale.",
    "Il programma funziona anche da una chiavetta USB: basta copiarvi la sua cartella. Copiare la cartella \u00e8 "
    "anche il modo pi\u00f9 rapido per fare una copia di sicurezza di tutti gli archivi.",
    "In conclusione, Morvane permette a un'azienda di seguire le proprie vendite e di sapere in ogni momento "
    "quale cliente ha acquistato che cosa e quali articoli si vendono di pi\u00f9, senza richiedere quasi alcun "
    "tempo di apprendimento.",
};

} // namespace

namespace HelpTexts {

HelpText avvio()
{
    HelpText help = makeHelp("Uno sguardo ad Morvane.", {AvvioApertura});
    // This list sets the order inside the overview: customers, staff, warehouse, deadlines,
    // register, statistics.
    for (const HelpText& archive : {clienti(), istruttori(), magazzino(), scadenzario(), menuRegistro(), statistiche()}) {
        help.paragraphs += archive.paragraphs;
    }
    // makeHelp is reused for the closing paragraphs with an empty title; only its paragraphs are
    // kept.
    help.paragraphs += makeHelp("", {AvvioChiusura}).paragraphs;
    return help;
}

QList<HelpText> manual()
{
    // The overview comes first, so the archives it already repeats get no chapter of their own.
    return {avvio(),         registro(),       riepVendite(),    riepCosti(),     expClienti(),
            expMagazzino(),  expRegistro(),    expIstruttori(),  expScadenzario(), expImminenti(),
            expScadenze()};
}

}
