#include "scheduler/deadlinegrids.h"

#include "common/core/datetext.h"
#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/win1252.h"
#include "common/core/yearfiles.h"
#include "common/ui/helptexts.h"
#include "common/ui/platform.h"
#include "scheduler/scadenzario.h"

#include <array>

namespace {

using enum Editing;

// "Codice univoco": the month of Data, then the day, hour and minutes fields, two digits each for
// an entry saved by the card. It holds no year: each grid reads one year's file.
QString sortKey(const char* record, const RecordLayout& layout)
{
    static const int data = layout.require("Data");
    static const int giorno = layout.require("Giorno");
    static const int oreApp = layout.require("OreApp");
    static const int minutiApp = layout.require("MinutiApp");
    // Built from the stored bytes in one piece: a field decodes one character per byte, so the
    // month is characters 4 and 5 of Data as well as bytes 4 and 5.
    const auto field = [&](int index) { return FieldCodec::trimmedBytes(record, layout, index); };
    const QByteArrayView date = field(data);
    const QByteArrayView pieces[] = {date.size() > 3 ? date.sliced(3, std::min<qsizetype>(2, date.size() - 3))
                                                     : QByteArrayView(),
                                     field(giorno), field(oreApp), field(minutiApp)};
    qsizetype length = 0;
    for (const QByteArrayView piece : pieces) {
        length += piece.size();
    }
    QString key(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(key.data());
    for (const QByteArrayView piece : pieces) {
        out = Win1252::decodeTo(piece, out);
    }
    return key;
}

// Grid column, on-screen header and width, editing, cell value, then the header cell and width
// written to the file. The payment columns and the key take the user's edits before an export.
constexpr ExportColumn Columns[] = {
    {"colData", "Data scadenza", 150, ReadOnly, {"Data"}, "Data scadenza", 150},
    {"colOra", "Ora appuntamento", 150, ReadOnly, {"Ora"}, "Ora appuntamento", 150},
    {"colPagatore", "Cognome e nome cliente", 250, ReadOnly, {"Pagatore"}, "Cognome e nome cliente", 250},
    {"colCodFisc", "Codice fiscale", 180, ReadOnly, {"CodFisc"}, "Codice fiscale", 200},
    {"colNumTessera", "Zona di appartenenza", 250, ReadOnly, {"NumTessera"}, "Zona di appartenenza", 250},
    {"colCarica", "Questioni in sospeso", 250, ReadOnly, {"Carica"}, "Questioni in sospeso", 250},
    {"colTelCel", "Tel. cellulare", 200, ReadOnly, {"TelCel"}, "Tel. cellulare", 200},
    {"colRecapito", "Recapito preferenziale", 200, ReadOnly, {"Recapito"}, "Recapito preferenziale", 200},
    {"colAnticipi", "Operatore telefonico", 250, ReadOnly, {"Anticipi"}, "Operatore telefonico", 250},
    {"colComplessivo", "Luogo appuntamento", 250, ReadOnly, {"Complessivo"}, "Luogo appuntamento", 250},
    {"colRateazione", "Durata prevista", 200, ReadOnly, {"Rateazione"}, "Durata prevista", 200},
    {"colBeneficiario", "Agente incaricato", 250, ReadOnly, {"Beneficiario"}, "Agente incaricato", 250},
    {"colDettagli", "Causale scadenza", 300, ReadOnly, {"Dettagli"}, "Causale scadenza", 300},
    {"colOfficina", "Modalit\u00e0 di pagamento", 300, Editable, {"Officina"}, "Modalit\u00e0 di pagamento", 300},
    {"colCosto", "Importo in euro", 200, Editable, {"Costo"}, "Importo in euro", 200},
    {"colContatto", "Estremi ricevuta", 250, Editable, {"Contatto"}, "Estremi ricevuta", 250},
    {"colDaConfermare", "Appuntamento da confermare", 200, Editable, {"DaConfermare"}, "Appuntamento da confermare", 250},
    {"colEffettuata", "Pagamento effettuato", 200, Editable, {"Effettuata"}, "Pagamento effettuato", 250},
    {"colNote", "Note", 300, ReadOnly, {"Note"}, "Note", 300},
    {"colCodice", "Codice univoco", 150, Editable, {&sortKey}, "Codice univoco", 150},
};
constexpr int KeyColumn = 20;
constexpr int TelCelColumn = 7;

// The monthly grid shows the mobile phone 180 wide; its sheet keeps 200.
constexpr auto MonthlyColumns = [] {
    auto columns = std::to_array(Columns);
    columns[TelCelColumn - 1].width = 180;
    return columns;
}();

QString currentYearFile()
{
    return ScheduleYearFile(CalendarYear::of(Platform::today()));
}

QString calendarYearFile()
{
    return ScheduleYearFile(CalendarYear::of(frmScadenzario->calendarDate()));
}

RecordTest imminentToday(std::span<const int>)
{
    return [today = Platform::today()](const char* record) { return imminentRecord(record, today); };
}

RecordTest dueOnCalendarDay(std::span<const int>)
{
    static const int data = Layouts::scadenza().require("Data");
    // Dates, month names and years are ASCII: the stored bytes are compared as they are.
    const QByteArray day = frmScadenzario->calendarDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    return [day](const char* record) { return FieldCodec::trimmedBytes(record, Layouts::scadenza(), data) == day; };
}

RecordTest dueInCalendarMonth(std::span<const int>)
{
    static const int mese = Layouts::scadenza().require("Mese");
    static const int anno = Layouts::scadenza().require("Anno");
    const QDate chosen = frmScadenzario->calendarDate();
    const QByteArray month(monthEntry(chosen.month()).name);
    const QByteArray year = CalendarYear::of(chosen).text().toLatin1();
    return [month, year](const char* record) {
        // Only A to Z among the code page's letters lower-case to ASCII, so an ASCII case-free
        // comparison of the bytes finds what a lower-cased text would.
        const RecordLayout& layout = Layouts::scadenza();
        return FieldCodec::trimmedBytes(record, layout, anno) == year
            && FieldCodec::trimmedBytes(record, layout, mese).compare(month, Qt::CaseInsensitive) == 0;
    };
}

const ExportScreen Imminenti{
    "frmExpImminenti", " Scadenze imminenti", Columns, &Layouts::scadenza, &currentYearFile, &imminentToday,
    "Scadenze_Imminenti.xls", "Scadenze imminenti", &HelpTexts::expImminenti, nullptr, KeyColumn,
};

const ExportScreen Giornaliere{
    "frmExpGiornaliere", " Scadenze del giorno", Columns, &Layouts::scadenza, &calendarYearFile, &dueOnCalendarDay,
    "Scadenze_Giornaliere.xls", "Scadenze del giorno", &HelpTexts::expScadenze, nullptr, KeyColumn,
};

const ExportScreen Mensili{
    "frmExpMensili", " Scadenze del mese", MonthlyColumns, &Layouts::scadenza, &calendarYearFile, &dueInCalendarMonth,
    "Scadenze_Mensili.xls", "Scadenze del mese", &HelpTexts::expScadenze, nullptr, KeyColumn,
};

} // namespace

TfrmExpImminenti::TfrmExpImminenti(QWidget* owner) : ExportForm(owner, Imminenti)
{
}

TfrmExpGiornaliere::TfrmExpGiornaliere(QWidget* owner) : ExportForm(owner, Giornaliere)
{
}

TfrmExpMensili::TfrmExpMensili(QWidget* owner) : ExportForm(owner, Mensili)
{
}

void openImminentDeadlines(QWidget* owner)
{
    FreshDialog<TfrmExpImminenti>(owner);
}

void openDailyDeadlines(QWidget* owner)
{
    FreshDialog<TfrmExpGiornaliere>(owner);
}

void openMonthlyDeadlines(QWidget* owner)
{
    FreshDialog<TfrmExpMensili>(owner);
}

std::span<const ExportColumn> scheduleEntryColumns()
{
    return Columns;
}
