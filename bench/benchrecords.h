#pragma once

// The records the benches fill their archives with: most fields set, keys out of file order so
// that every sort has work to do, and now and then a value that does not convert, as real
// archives have.

#include "common/core/datetext.h"
#include "common/core/record.h"
#include "common/ui/platform.h"

#include <QDate>
#include <QString>

namespace BenchRecords {

inline void fillCustomer(Record& record, int i)
{
    const QString n = QString::number(i);
    record.setText("Cliente", QStringLiteral("Cliente numero ") + n);
    record.setText("DataNasc", QStringLiteral("01/02/1970"));
    record.setText("ComuneNasc", QStringLiteral("Citt\u00e0 di Castello"));
    record.setText("ProvNasc", QStringLiteral("PG"));
    record.setText("Recapito", QStringLiteral("Ufficio"));
    record.setText("IndirizzoRes", QStringLiteral("Via Roma ") + n);
    record.setText("ComuneRes", QStringLiteral("Milano"));
    record.setText("ProvRes", QStringLiteral("MI"));
    record.setText("Estremi", QStringLiteral("Bonifico bancario a 30 giorni"));
    record.setText("TelCasa", QStringLiteral("02 ") + n);
    record.setText("TelCel", QStringLiteral("333") + n);
    record.setText("Email", QStringLiteral("cliente") + n + QStringLiteral("@esempio.it"));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("PartitaIva", QStringLiteral("0%1").arg(i, 10, 10, QLatin1Char('0')));
    record.setText("Occupazione", QStringLiteral("Impiegato"));
    record.setText("Zona", QStringLiteral("Zona ") + QString::number(i % 17));
    record.setText("Questioni", QStringLiteral("Richiamare per il rinnovo & l'offerta <estate>"));
    record.setText("Note", QStringLiteral("Nessuna nota particolare"));
}

// Codes are not in file order, so the sort has work to do. One product in three is at or below
// its minimum, and one in 997 has an empty stock, which the below-minimum list skips.
inline void fillProduct(Record& record, int i, int count)
{
    const QString n = QString::number((i * 7919) % count);
    record.setText("Codice", QStringLiteral("ART ") + n);
    record.setText("Tipologia", QStringLiteral("Elettroutensili"));
    record.setText("Marca", QStringLiteral("Marca ") + QString::number(i % 23));
    record.setText("Modello", QStringLiteral("Modello ") + QString::number(i % 101));
    record.setText("Descrizione", QStringLiteral("Trapano a percussione con valigetta & punte <HSS>"));
    record.setText("Fornitore", QStringLiteral("Ferramenta Rossi"));
    record.setText("Costo", QStringLiteral("12,50"));
    record.setText("Valore", QStringLiteral("87,50"));
    record.setText("Prezzo", QStringLiteral("20,00"));
    record.setText("PercIva", QStringLiteral("22"));
    record.setText("Prezzo_con_Iva", QStringLiteral("24,40"));
    record.setText("Collocazione", QStringLiteral("Corsia ") + QString::number(i % 40));
    record.setText("Giacenza", i % 997 == 0 ? QString() : QString::number(i % 30));
    record.setText("Sottoscorta", QStringLiteral("9"));
    record.setText("Note", QStringLiteral("Nessuna nota particolare"));
}

// Surnames not in file order, so the sort has work to do; expiries spread over two months around
// today with ten days' notice, so about half the contracts are due.
inline void fillPerson(Record& record, int i, int count)
{
    const QString n = QString::number((i * 7919) % count);
    record.setText("Cognome", QStringLiteral("Cognome ") + n);
    record.setText("Nome", QStringLiteral("Nome"));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("DataNasc", QStringLiteral("01/02/1970"));
    record.setText("ComuneNasc", QStringLiteral("Citt\u00e0 di Castello"));
    record.setText("Indirizzo", QStringLiteral("Via Roma ") + n);
    record.setText("ComuneRes", QStringLiteral("Milano"));
    record.setText("Recapito", QStringLiteral("Cellulare"));
    record.setText("TelCel", QStringLiteral("333 ") + n);
    record.setText("Email", QStringLiteral("persona") + n + QStringLiteral("@esempio.it"));
    record.setText("Codice", QStringLiteral("Agente"));
    record.setText("Categoria", QStringLiteral("Esterni"));
    record.setText("Note", QStringLiteral("Nessuna nota & nessun <avviso>"));
    record.setText("Acquisto", QStringLiteral("Tempo determinato"));
    record.setText("Scadenza", Platform::today().addDays(i % 60 - 20).toString(QStringLiteral("dd/MM/yyyy")));
    record.setText("Preavviso", i % 1000 == 0 ? QStringLiteral("x") : QStringLiteral("10"));
    record.setText("Totale", QStringLiteral("12000,00"));
    record.setText("Rata", QStringLiteral("1000,00"));
}

// Every entry lies in the current month, at a day, hour and minute out of file order so that the
// sort has work to do and many keys repeat; with 40 days of notice the entries from today to the
// end of the month are imminent. One in a thousand has a notice that does not convert.
inline void fillEntry(Record& record, int i, int count, QDate today)
{
    const int scattered = int((qint64(i) * 7919) % count);
    const QDate due(today.year(), today.month(), 1 + scattered % today.daysInMonth());
    const QString hour = QStringLiteral("%1").arg(scattered % 24, 2, 10, QLatin1Char('0'));
    const QString minute = QStringLiteral("%1").arg(scattered / 24 % 60, 2, 10, QLatin1Char('0'));
    record.setText("Giorno", due.toString(QStringLiteral("dd")));
    record.setText("Mese", QString::fromUtf8(monthEntry(due.month()).item));
    record.setText("Anno", QString::number(due.year()));
    record.setText("Data", due.toString(QStringLiteral("dd/MM/yyyy")));
    record.setText("OreApp", hour);
    record.setText("MinutiApp", minute);
    record.setText("Ora", hour + u':' + minute);
    record.setText("Avviso", i % 1000 == 0 ? QStringLiteral("x") : QStringLiteral("40"));
    record.setText("Pagatore", QStringLiteral("Cliente ") + QString::number(scattered));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("NumTessera", QStringLiteral("Nord"));
    record.setText("TelCel", QStringLiteral("333 ") + QString::number(i));
    record.setText("Recapito", QStringLiteral("Cellulare"));
    record.setText("Anticipi", QStringLiteral("Neri Ada"));
    record.setText("Complessivo", QStringLiteral("Sede"));
    record.setText("Beneficiario", QStringLiteral("Verdi Luca"));
    record.setText("Dettagli", QStringLiteral("Rinnovo contratto numero ") + QString::number(scattered));
    record.setText("Officina", QStringLiteral("Bonifico"));
    record.setText("Costo", QStringLiteral("150,00"));
    record.setText("Note", QStringLiteral("Chiamare prima & confermare"));
    record.setText("DaConfermare", QStringLiteral("No"));
    record.setText("Effettuata", QStringLiteral("S\u00ec"));
}

} // namespace BenchRecords
