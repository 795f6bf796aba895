/*
 * Builds the help shown by each archive screen out of static tables of UTF-8 paragraphs kept in an
 * anonymous namespace. Each HelpTexts function passes a title and one or more of these tables to
 * makeHelp, which decodes them into a HelpText, keeping table order and then paragraph order.
 * showHelp joins the paragraphs with joinHelp and hands title and text to the one viewer function
 * stored by setHelpViewer. That function has to be installed before the first showHelp call, or
 * the call throws.
 */
#include "common/ui/helptexts.h"

#include <stdexcept>

namespace {

// The single viewer shared by every showHelp call: null until setHelpViewer stores one, and
// replaced by each later setHelpViewer call.
HelpViewer installedViewer = nullptr;

// The steps shared word for word by the help of every archive export.
constexpr char ExportStep[] =
    "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
    "Questa operazione crea in tempo reale un file in"
    " formato .XLS contenente le schede in archivio, che potr\u00e0 essere aperto immediatamente rispondendo "
    "affermativamente al messaggio di domanda che appare.";
// Each of the four export tables (ExpClienti, ExpIstruttori, ExpMagazzino, ExpRegistro) lists
// ExportStep and then ExportSave as its last two paragraphs, so changing the wording here changes
// all four export helps at once.
constexpr char ExportSave[] =
    "A questo punto \u00e8 sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi.";

constexpr const char* Clienti[] = {
    "L'archivio Anagrafica Clienti raccoglie le schede di tutte le persone con le quali l'azienda ha bisogno "
    "di fissare appuntamenti o di concludere vendite: clienti acquisiti, clienti potenziali e semplici contatti.",
    "Ogni scheda funziona come una rubrica elettronica: oltre a conservare i recapiti, permette di verificare "
    "il codice fiscale, l'IBAN e il numero della carta di credito e di scrivere al cliente un messaggio di posta "
    "elettronica con un solo clic.",
    "In ciascuna scheda si possono annotare cognome e nome, data e luogo di nascita, indirizzo di residenza, "
    "numeri di telefono fisso e cellulare, indirizzo e-mail, recapito preferenziale, modalit\u00e0 di pagamento, "
    "numero e scadenza della carta di credito, IBAN, documento di riconoscimento, professione, stato civile, "
    "titoli, prodotti di interesse e zona di appartenenza.",
    "Per inserire un nuovo cliente si fa clic sul pulsante Nuovo, si compilano i campi e si preme Salva: il nome "
    "e il codice fiscale sono obbligatori. Per modificare una scheda esistente la si richiama con le frecce di "
    "navigazione o con la ricerca, si correggono i dati e si preme di nuovo Salva.",
    "Se durante una telefonata il cliente decide di acquistare, il pulsante \"Nuova vendita\" apre una finestra "
    "gi\u00e0 compilata con i suoi dati: basta indicare l'articolo e l'importo e premere \"Applica e chiudi\" per "
    "registrare la vendita senza lasciare la scheda.",
    "Il pulsante \"Riepilogo vendite\" elenca gli acquisti fatti dal cliente in un anno a scelta: \u00e8 utile per "
    "non proporgli di nuovo un prodotto che possiede gi\u00e0.",
    "Le vendite possono essere registrate anche dall'applicazione Registro vendite, che raccoglie tutte le "
    "vendite dell'anno e, quando l'articolo viene importato dal magazzino, ne aggiorna la giacenza.",
    "Il campo Questioni in sospeso serve ad annotare ci\u00f2 che resta da chiarire con il cliente; spuntando la "
    "casella \"Da ricontattare\" la scheda entra nella lista dei clienti da richiamare, che si apre con "
    "l'apposito pulsante.",
    "A ogni cliente pu\u00f2 essere abbinata una cartella in cui raccogliere documenti, contratti e corrispondenza: "
    "la si apre con il pulsante della cartella, dopo che la scheda \u00e8 stata salvata in archivio.",
    "La funzione Trova cerca i clienti applicando pi\u00f9 filtri contemporaneamente, ad esempio la zona e il "
    "prodotto di interesse, anche con chiavi parziali.",
    "A ogni scheda si possono allegare fino a tre file di qualsiasi tipo, ciascuno con una breve descrizione; "
    "il pulsante \"Apri\" li mostra con il programma predefinito del computer.",
    "I pulsanti di verifica controllano il codice fiscale, il numero della carta, l'IBAN e la partita IVA, di "
    "cui indicano anche l'ufficio che l'ha rilasciata; il pulsante della posta elettronica apre il programma di "
    "posta con l'indirizzo del cliente gi\u00e0 inserito.",
    "Se durante una telefonata si concorda un incontro, il pulsante \"Nuovo appuntamento\" lo registra nello "
    "Scadenzario con i dati del cliente gi\u00e0 compilati.",
    "Ogni scheda pu\u00f2 essere vista in anteprima, stampata o salvata in formato PDF; l'intero archivio pu\u00f2 essere "
    "esportato in un foglio di lavoro leggibile dai pi\u00f9 diffusi programmi per ufficio.",
};

// An export table is one opening paragraph followed by the two shared steps. ExportStep and
// ExportSave decay to pointers to their first character, and because those arrays have static
// storage their addresses are constant expressions, which is what lets this table be constexpr.
constexpr const char* ExpClienti[] = {
    "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i clienti in un foglio di "
    "lavoro di Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in grado di gestire i file in "
    "formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office).",
    ExportStep,
    ExportSave,
};

// The staff export's table: its own opening paragraph, then the same two shared steps, giving
// three paragraphs.
constexpr const char* ExpIstruttori[] = {
    "Il pulsante Esporta archivio consente di esportare i dati di tutti gli operatori e gli agenti in un foglio di "
    "lavoro di Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in grado di gestire i file in "
    "formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office).",
    ExportStep,
    ExportSave,
};

// The warehouse export's table, built like the other export tables: three paragraphs, the last two
// shared.
constexpr const char* ExpMagazzino[] = {
    "Il pulsante Esporta archivio consente di esportare tutte le schede dei prodotti e servizi in magazzino in un "
    "foglio di lavoro di Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in grado di gestire i "
    "file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office).",
    ExportStep,
    ExportSave,
};

// The sales register export's table: its own opening paragraph, then the two shared steps.
constexpr const char* ExpRegistro[] = {
    "Il pulsante Esporta archivio consente di esportare il Registro annuale delle vendite in un foglio di lavoro di "
    "Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in grado di gestire i file in formato .XLS "
    "(ad esempio, Open Office, Libre Office o Microsoft Office).",
    ExportStep,
    ExportSave,
};

// The staff and agents card's help, used only by istruttori(); eight paragraphs in display order.
constexpr const char* Istruttori[] = {
    "L'archivio Operatori e Agenti conserva i dati dei dipendenti e di tutte le persone che collaborano con "
    "l'azienda. Come l'Anagrafica Clienti, offre l'invio di messaggi di posta elettronica e la verifica di codice "
    "fiscale, partita IVA, numero della carta e IBAN; i suoi dati possono inoltre essere importati nello "
    "Scadenzario per indicare l'operatore telefonico e l'agente incaricato.",
    "Ogni scheda riporta mansione, categoria, livello, qualifiche e titoli, residenza, disponibilit\u00e0, numeri "
    "di telefono, indirizzo e-mail, recapito preferenziale, codice fiscale, partita IVA, documento di "
    "riconoscimento, numero e scadenza della carta, IBAN, dotazione, modalit\u00e0 di pagamento e note.",
    "I dati del contratto comprendono la data di assunzione e la prossima scadenza, cos\u00ec da ricordare per "
    "tempo alla persona di firmare il nuovo contratto, il compenso complessivo, la singola rata dello stipendio, "
    "la ripartizione applicata e i giorni di preavviso. L'icona con il segnale di pericolo mostra e stampa "
    "l'elenco dei contratti in scadenza o gi\u00e0 scaduti.",
    "A ogni scheda possono essere allegati tre file di qualsiasi tipo, ciascuno accompagnato da una "
    "descrizione.",
    "Per inserire una nuova scheda si preme Nuovo, si compilano i campi e si preme Salva (alcuni campi sono "
    "obbligatori). Per aggiornare una scheda la si richiama con la ricerca o con le frecce (precedente, "
    "successiva, prima, ultima), si modificano i dati e si salva di nuovo.",
    "I pulsanti di verifica controllano i codici inseriti; il pulsante della posta elettronica apre il "
    "programma di posta con l'indirizzo gi\u00e0 compilato.",
    "La funzione Trova accetta chiavi parziali e pi\u00f9 filtri contemporaneamente: si possono cercare, ad esempio, "
    "le persone con una certa annotazione nelle note oppure quelle disponibili in certi giorni o in certe ore. "
    "L'elenco dei risultati pu\u00f2 essere stampato.",
    "L'intero archivio pu\u00f2 essere esportato in Microsoft Excel e ogni singola scheda pu\u00f2 essere stampata su "
    "carta.",
};

// The products and services card's help, used only by magazzino(); twelve paragraphs.
constexpr const char* Magazzino[] = {
    "L'archivio Magazzino raccoglie le schede dei prodotti in vendita e dei servizi offerti, come gli interventi "
    "di manutenzione, che si descrivono esattamente come i prodotti.",
    "Per inserire una nuova scheda si preme Nuovo, si compilano i campi e si preme Salva; il codice del prodotto "
    "\u00e8 obbligatorio. Per aggiornare una scheda esistente la si richiama con la ricerca o con le frecce, si "
    "modificano i dati e si salva di nuovo.",
    "Il pulsante Duplica crea una nuova scheda con gli stessi dati di quella visualizzata: \u00e8 comodo per "
    "inserire in fretta articoli simili, cambiando soltanto il codice e i pochi dati diversi.",
    "Ogni scheda registra codice, tipologia, marca e modello, descrizione, accessori, collocazione in "
    "magazzino, fornitore e relativi recapiti, data e documento di acquisto.",
    "Il campo Giacenza indica la quantit\u00e0 disponibile, che si aumenta o si diminuisce con i pulsanti pi\u00f9 e "
    "meno; quando una vendita del Registro importa il prodotto dal magazzino, la giacenza pu\u00f2 essere diminuita "
    "automaticamente.",
    "Il pulsante Calcola ricava il prezzo comprensivo di IVA dal prezzo netto e dall'aliquota, Calcola valore "
    "determina il valore della merce in giacenza e Scorpora ricava il prezzo netto da quello comprensivo di IVA.",
    "Nel campo Sottoscorta si indica la quantit\u00e0 minima da tenere in magazzino: la lista Sottoscorta elenca i "
    "prodotti la cui giacenza \u00e8 pari o inferiore a tale soglia, cos\u00ec da sapere che cosa riordinare.",
    "Il campo Note accoglie qualsiasi annotazione utile e pu\u00f2 servire come chiave di ricerca per ritrovare "
    "gruppi di articoli.",
    "La ricerca accetta chiavi parziali su uno o pi\u00f9 campi contemporaneamente; l'elenco dei risultati pu\u00f2 "
    "essere stampato.",
    "Il pulsante di ricerca sul web cerca in Internet la marca e il modello dell'articolo, per consultarne "
    "rapidamente caratteristiche e prezzi.",
    "A ogni scheda si possono allegare fino a tre file, ad esempio fotografie, schede tecniche o manuali, "
    "ciascuno con una descrizione.",
    "Ogni scheda pu\u00f2 essere stampata o salvata in formato PDF e l'intero archivio pu\u00f2 essere esportato in un "
    "foglio di lavoro.",
};

// The deadlines and appointments help, used only by scadenzario(); its last paragraph covers the
// export, so there is no separate table for that.
constexpr const char* Scadenzario[] = {
    "Lo Scadenzario raccoglie le scadenze e gli appuntamenti dei clienti contattati dal call center "
    "dell'azienda e avvisa l'utente quando la data si avvicina.",
    "I dati del cliente si importano dall'Anagrafica Clienti con il pulsante a destra del nome; allo stesso "
    "modo, i pulsanti a destra dei campi dell'operatore e dell'agente ne importano i nomi dall'archivio "
    "Operatori e Agenti.",
    "Per ogni giorno si pu\u00f2 registrare un numero qualsiasi di scadenze, che vengono mostrate in ordine di data "
    "e ora; ciascuna ha i propri giorni di preavviso.",
    "Per inserire una nuova scheda si preme Nuovo, si compilano i dati e si preme Salva. Sono obbligatori la "
    "data e l'ora, i giorni di preavviso, il nome e il codice fiscale del cliente e la causale.",
    "Le scadenze ricorrenti si inseriscono con Duplica, che riporta in una nuova scheda tutti i dati tranne la "
    "data e l'ora.",
    "All'apertura della finestra le scadenze imminenti sono segnalate da un'immagine e da un avviso sonoro; il "
    "pulsante OK ne mostra l'elenco, mentre il calendario richiama le scadenze di un giorno o di un mese.",
    "La casella Appuntamento da confermare segna gli appuntamenti non ancora fissati in via definitiva; il "
    "pulsante Da confermare ne elenca la causale, la data e l'ora, il cliente, l'agente e l'importo.",
    "Quando un pagamento \u00e8 stato saldato si spunta la casella Pagamento effettuato e si preme Salva; la scheda "
    "si ritrova con il pulsante Da effettuare o con Trova, facendo doppio clic sulla riga desiderata.",
    "Le scadenze sono sempre disposte in ordine cronologico, qualunque sia l'ordine di inserimento; il "
    "pulsante Effettuati mostra lo storico dei pagamenti saldati, utile per stampare gli incassi dell'anno.",
    "La ricerca avanzata combina pi\u00f9 criteri contemporaneamente, ad esempio un mese e un cliente.",
    "Il pulsante Esporta archivio trasferisce tutte le scadenze dell'anno in un foglio di lavoro.",
};

// The sales register's own paragraphs.
constexpr const char* RegistroComune[] = {
    "Il Registro vendite tiene traccia delle vendite concluse dall'azienda, per ottenere riepiloghi dei profitti "
    "complessivi e per singolo cliente.",
    "Per registrare una vendita si sceglie l'anno e si preme Apri, poi Nuovo; si indicano la data e l'ora (se "
    "diverse da quelle attuali), il codice dell'articolo, la tipologia, la descrizione, l'importo in euro, le "
    "modalit\u00e0 di consegna e di pagamento, il nome del cliente, il codice fiscale, la zona, il recapito "
    "preferenziale, il cellulare, l'indirizzo e-mail, le note e l'operatore o agente, quindi si preme Salva.",
    "Le icone con la freccia rossa importano i dati del cliente dall'Anagrafica Clienti e quelli dell'articolo "
    "dal Magazzino, con la possibilit\u00e0 di aggiornarne la giacenza.",
    "Il pulsante Duplica crea una nuova vendita con gli stessi dati di quella visualizzata.",
    "La scheda di vendita si stampa in due copie su un unico foglio A4, da far firmare al cliente e "
    "all'operatore o agente; prima di stamparla se ne pu\u00f2 vedere l'anteprima.",
    "Il pulsante E-mail prepara il messaggio che conferma l'acquisto al cliente.",
    "La funzione Trova applica pi\u00f9 filtri contemporaneamente, ad esempio per elencare le vendite di un operatore "
    "in un mese o quelle di una certa tipologia di prodotto.",
};

// The register menu puts this one paragraph between RegistroComune and RiepCosti. It covers the G,
// M and A summaries and the export together, while the sale card's RegistroRiepiloghi gives them
// as two paragraphs.
constexpr const char* MenuRegistroRiepiloghi[] = {
    "I pulsanti G, M e A mostrano i riepiloghi giornaliero, mensile e annuale delle vendite, che possono anche "
    "essere esportate per intero in un foglio di lavoro.",
};

// The sale card's own last two, where the menu has one.
constexpr const char* RegistroRiepiloghi[] = {
    "I pulsanti G, M e A mostrano i riepiloghi giornaliero, mensile e annuale delle vendite.",
    "Il pulsante Esporta archivio trasferisce tutte le vendite dell'anno in un foglio di lavoro leggibile dai "
    "comuni programmi per ufficio.",
};

// The receipts statement's paragraphs.
constexpr const char* RiepCosti[] = {
    "Il Riepilogo profitti fornisce il prospetto degli incassi delle vendite dell'azienda in un periodo "
    "qualsiasi, filtrato per codice fiscale del cliente e/o per codice dell'articolo.",
    "Per ottenerlo si preme \"Apri\" nel riquadro \"Riepilogo profitti\" della finestra di accesso al Registro "
    "vendite, si indicano il codice fiscale e il codice dell'articolo con la data iniziale e quella finale e si "
    "preme \"Visualizza riepilogo\".",
    "Ogni riga riporta la data e l'ora di registrazione, il codice dell'articolo, l'importo incassato, il nome "
    "del cliente, il codice fiscale e il recapito telefonico preferenziale.",
    "Lasciando vuoti i campi di ricerca si ottengono le vendite a tutti i clienti nel periodo indicato; il "
    "prospetto pu\u00f2 essere stampato con l'apposito pulsante.",
};

// The income charts help, used only by statistiche(); four paragraphs.
constexpr const char* Statistiche[] = {
    "Quest'area permette di visualizzare e stampare grafici statistici delle entrate mensili ricavate dalle "
    "vendite registrate nell'anno solare scelto, a torta o a barre tridimensionali; il totale di ogni mese \u00e8 "
    "arrotondato all'euro.",
    "Per prima cosa si indica l'anno solare, poi il pulsante \"Visualizza\" apre una nuova finestra con il "
    "grafico degli incassi.",
    "Il grafico mostra dodici barre tridimensionali, una per mese: pi\u00f9 alta \u00e8 la barra, maggiore \u00e8 l'entrata. "
    "Il pulsante della torta, in basso, presenta gli stessi valori in forma di torta e il pulsante delle barre "
    "riporta all'istogramma.",
    "Il pulsante \"Stampa grafico\" stampa il grafico visualizzato insieme ai valori mensili.",
};

} // namespace

namespace HelpTexts {

// Each function builds a new HelpText on every call. The braces form an initializer_list of
// HelpParagraphs, and each array converts to a span whose length comes from the array's type, so
// adding a paragraph to a table needs no count to be changed anywhere.
HelpText clienti() { return makeHelp("Applicazione Anagrafica Clienti.", {Clienti}); }
// One table, so the customer export help has the table's three paragraphs, the last two shared
// with every other export.
HelpText expClienti() { return makeHelp("Esportazione archivio clienti in Microsoft Excel.", {ExpClienti}); }
HelpText expMagazzino()
{
    return makeHelp("Esportazione archivio prodotti e servizi in Microsoft Excel.", {ExpMagazzino});
}
HelpText magazzino() { return makeHelp("Applicazione Magazzino Prodotti e Servizi.", {Magazzino}); }
// Three tables in order: 7 paragraphs of RegistroComune, 1 of MenuRegistroRiepiloghi and 4 of
// RiepCosti, giving 12 paragraphs in that order.
HelpText menuRegistro()
{
    return makeHelp("Applicazioni Registro vendite e Riepilogo profitti.",
                    {RegistroComune, MenuRegistroRiepiloghi, RiepCosti});
}
// Uses only RiepCosti, the same four paragraphs that close menuRegistro's help.
HelpText riepCosti() { return makeHelp("Applicazione Riepilogo profitti.", {RiepCosti}); }
// 7 paragraphs of RegistroComune plus the 2 of RegistroRiepiloghi: 9 paragraphs, the summaries and
// the export given separately instead of as the menu's single paragraph.
HelpText registro() { return makeHelp("Applicazione Registro vendite.", {RegistroComune, RegistroRiepiloghi}); }
HelpText expRegistro()
{
    return makeHelp("Esportazione Registro vendite in Microsoft Excel.", {ExpRegistro});
}
// Only the staff table; the staff export help is the separate expIstruttori.
HelpText istruttori() { return makeHelp("Applicazione Operatori e Agenti.", {Istruttori}); }
HelpText expIstruttori()
{
    return makeHelp("Esportazione archivio operatori e agenti in Microsoft Excel.", {ExpIstruttori});
}
// A single table, whose last paragraph mentions the export itself.
HelpText scadenzario() { return makeHelp("Applicazione Scadenzario e Appuntamenti.", {Scadenzario}); }
HelpText statistiche() { return makeHelp("Grafici statistici entrate mensili.", {Statistiche}); }

}

// QStringList::join places the separator only between elements. Three paragraphs A, B, C give
// "A\r\n\r\nB\r\n\r\nC", one paragraph comes back unchanged, and an empty list gives an empty
// string.
QString joinHelp(const QStringList& paragraphs)
{
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// Concatenates the tables in the order given and each table in its own order. An empty list of
// parts, or only empty tables, leaves the title and no paragraphs.
HelpText makeHelp(const char* title, std::initializer_list<HelpParagraphs> parts)
{
    // The title is decoded once here. The paragraph list starts empty and only grows, so its order
    // is exactly the order of the loops below.
    HelpText help{QString::fromUtf8(title), {}};
    // Each HelpParagraphs is taken by value, which copies only the span's pointer and length, not
    // the strings.
    for (HelpParagraphs part : parts) {
        for (const char* paragraph : part) {
            // Each paragraph is decoded separately, so a bad UTF-8 sequence in one paragraph does
            // not spread into the next.
            help.paragraphs.append(QString::fromUtf8(paragraph));
        }
    }
    return help;
}

// Stores the pointer without checking it. Passing null uninstalls the viewer, and later showHelp
// calls then throw again.
void setHelpViewer(HelpViewer viewer)
{
    installedViewer = viewer;
}

// The title is passed through unchanged, and the paragraphs go to the viewer as one string built
// by joinHelp.
void showHelp(QWidget* owner, const HelpText& help)
{
    // The check comes before the call, so a missing viewer shows up as an exception at the first
    // help request instead of a call through a null function pointer.
    if (!installedViewer) {
        throw std::logic_error("showHelp: no help viewer is installed");
    }
    // The owner widget is forwarded as it is; showHelp adds nothing to the text beyond the CR LF
    // CR LF separators that joinHelp puts between paragraphs.
    installedViewer(owner, help.title, joinHelp(help.paragraphs));
}
