/*
 * Declares the field tables of the five record kinds and checks each at compile time, so that a
 * change to any name or capacity that would alter the stored format stops the build. Each Layouts
 * function wraps its table in one RecordLayout made on first call and returns that same object
 * ever after. The ArchiveFiles functions turn the fixed archive file names into full paths through
 * archivePath.
 */
#include "common/core/layouts.h"

#include "common/core/recordfile.h"

#include <array>

namespace {

// Field order and capacities are the on-disk format: every field is a length byte followed by
// its capacity in bytes, packed without padding.

// A table with fewer entries than its declared count would end in unnamed empty fields.
template <std::size_t N>
constexpr bool wellFormed(const std::array<FieldSpec, N>& fields)
{
    for (const FieldSpec& field : fields) {
        // Every field needs a name and a capacity from 1 to 250. Any entry left unset has an empty
        // name, so it fails this test.
        if (field.name.empty() || field.capacity < 1 || field.capacity > 250) {
            return false;
        }
    }
    return true;
}

// Order matters as much as size. Swapping two fields of equal capacity keeps the total, passes the
// check below, and still reads old files wrongly.
constexpr std::array<FieldSpec, 36> clienteFields{{
    {"Cliente", 50},      {"DataNasc", 30},     {"ComuneNasc", 50},  {"ProvNasc", 2},
    {"Sesso", 1},         {"Recapito", 50},     {"IndirizzoRes", 50}, {"ProvRes", 2},
    {"ComuneRes", 50},    {"CapRes", 5},        {"Estremi", 250},    {"TelCasa", 30},
    {"TelUff", 30},       {"TelCel", 30},       {"Fax", 30},         {"Email", 50},
    {"CodFisc", 16},      {"Carta", 30},        {"ScadeCarta", 30},  {"PartitaIva", 11},
    {"Iban", 27},         {"Documento", 120},   {"Occupazione", 50}, {"Civile", 50},
    {"Titoli", 120},      {"Prodotti", 120},    {"Zona", 50},        {"Questioni", 250},
    {"Note", 250},        {"Ricontatta", 2},    {"File01", 250},     {"File02", 250},
    {"File03", 250},      {"Desc01", 250},      {"Desc02", 250},     {"Desc03", 250},
}};
// Worked size: the 36 capacities add up to 3336, and one length byte per field brings the total to
// 3372. Any added, dropped or resized field changes that sum and the build fails.
static_assert(wellFormed(clienteFields) && recordSizeOf(clienteFields) == 3372);

constexpr std::array<FieldSpec, 32> articoloFields{{
    {"Codice", 30},       {"Tipologia", 250},   {"Marca", 250},      {"Modello", 250},
    {"Accessori", 250},   {"Descrizione", 250}, {"Fornitore", 250},  {"Recapiti", 50},
    {"Data", 50},         {"Costo", 15},        {"Valore", 15},      {"Documento", 250},
    {"Ordine", 250},      {"Prezzo", 15},       {"PercIva", 2},      {"Prezzo_con_Iva", 15},
    {"Collocazione", 250}, {"Giacenza", 15},    {"Sottoscorta", 15}, {"Consumo", 30},
    {"Aderenza", 30},     {"Rumore", 30},       {"Onde", 30},        {"Note", 250},
    {"File01", 250},      {"File02", 250},      {"File03", 250},     {"Desc01", 250},
    {"Desc02", 250},      {"Desc03", 250},      {"Cartella", 250},   {"CartellaDesc", 250},
}};
// 32 fields, so the capacities must sum to 4842 for the total of 4874.
static_assert(wellFormed(articoloFields) && recordSizeOf(articoloFields) == 4874);

constexpr std::array<FieldSpec, 21> venditaFields{{
    {"GiornoRit", 2},     {"MeseRit", 10},      {"AnnoRit", 4},      {"DataRit", 10},
    {"OreRit", 2},        {"MinutiRit", 2},     {"OraRit", 5},       {"Codice", 30},
    {"Tipologia", 50},    {"Descrizione", 250}, {"Importo", 15},     {"Consegna", 250},
    {"Pagamento", 250},   {"Cliente", 50},      {"CodFisc", 16},     {"Zona", 50},
    {"Recapito", 50},     {"TelCel", 30},       {"Email", 50},       {"Note", 250},
    {"Operatore", 120},
}};
// The 21 capacities sum to 1496, and with 21 length bytes that gives 1517.
static_assert(wellFormed(venditaFields) && recordSizeOf(venditaFields) == 1517);

constexpr std::array<FieldSpec, 51> dipendenteFields{{
    {"Cognome", 50},      {"Nome", 50},         {"CodFisc", 16},     {"Sesso", 1},
    {"DataNasc", 10},     {"ComuneNasc", 50},   {"ProvNasc", 2},     {"Iva", 11},
    {"Indirizzo", 50},    {"Cap", 5},           {"ComuneRes", 50},   {"ProvRes", 2},
    {"Stato", 50},        {"Familiari", 250},   {"Recapito", 50},    {"TelCasa", 50},
    {"TelCel", 50},       {"TelUff", 50},       {"Fax", 50},         {"Email", 50},
    {"Qualifiche", 250},  {"Professione", 50},  {"Iban", 27},        {"Intestatario", 50},
    {"Banca", 50},        {"Carta", 50},        {"ScadeCarta", 10},  {"Prodotti", 250},
    {"Pagamento", 120},   {"Note", 250},        {"TipoDoc", 50},     {"NumDoc", 50},
    {"EnteRil", 50},      {"DataRil", 10},      {"DataSca", 10},     {"Codice", 30},
    {"Categoria", 50},    {"Zona", 50},         {"Acquisto", 50},    {"Decorrenza", 10},
    {"Scadenza", 10},     {"Preavviso", 3},     {"Totale", 15},      {"Frazionamento", 50},
    {"Rata", 50},         {"File01", 250},      {"File02", 250},     {"File03", 250},
    {"Desc01", 250},      {"Desc02", 250},      {"Desc03", 250},
}};
// 51 fields, so the capacities must sum to 3992 for the total of 4043.
static_assert(wellFormed(dipendenteFields) && recordSizeOf(dipendenteFields) == 4043);

constexpr std::array<FieldSpec, 25> scadenzaFields{{
    {"Giorno", 2},        {"Mese", 10},         {"Anno", 4},         {"Data", 10},
    {"OreApp", 2},        {"MinutiApp", 2},     {"Ora", 5},          {"Avviso", 3},
    {"Pagatore", 50},     {"CodFisc", 16},      {"NumTessera", 50},  {"Carica", 50},
    {"TelCel", 30},       {"Recapito", 50},     {"Anticipi", 120},   {"Complessivo", 50},
    {"Rateazione", 120},  {"Beneficiario", 50}, {"Dettagli", 250},   {"Officina", 150},
    {"Costo", 15},        {"Contatto", 50},     {"Note", 250},       {"DaConfermare", 2},
    {"Effettuata", 2},
}};
// 25 fields, so the capacities must sum to 1343 for the total of 1368.
static_assert(wellFormed(scadenzaFields) && recordSizeOf(scadenzaFields) == 1368);

// One layout object per table, built on first use.
template <const auto& fields>
const RecordLayout& layoutOf(std::string_view recordName)
{
    // Each table gives a separate template instance, so each gets its own static. Its construction
    // is thread-safe. recordName is used only on the first call, and later calls return the first
    // layout whatever name they pass.
    static const RecordLayout layout(recordName, fields);
    // The reference lives until the program ends, so callers may keep it.
    return layout;
}

} // namespace

namespace Layouts {

const RecordLayout& cliente()
{
    // The record name passed with each table is the one listed for it in layouts.h.
    return layoutOf<clienteFields>("TSchedaCliente");
}

const RecordLayout& articolo()
{
    return layoutOf<articoloFields>("TSchedaArticolo");
}

const RecordLayout& vendita()
{
    return layoutOf<venditaFields>("TSchedaVendita");
}

const RecordLayout& dipendente()
{
    return layoutOf<dipendenteFields>("TSchedaDipendente");
}

const RecordLayout& scadenza()
{
    return layoutOf<scadenzaFields>("TSchedaScadenza");
}

} // namespace Layouts

QString ArchiveFiles::clientiPath()
{
    // The file names are plain ASCII, so fromLatin1 keeps them exactly. Where the folder lies is
    // decided by archivePath alone.
    return archivePath(QString::fromLatin1(clienti));
}

QString ArchiveFiles::magazzinoPath()
{
    return archivePath(QString::fromLatin1(magazzino));
}

QString ArchiveFiles::dipendentiPath()
{
    return archivePath(QString::fromLatin1(dipendenti));
}
