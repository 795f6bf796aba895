/*
 * Implements the warehouse product card. Tables describe its fields, sections, commands and save
 * rules for the shared CardForm, and the methods add the card's own calculators and dialogs. The
 * calculations live in ProductCalculators: blank fields read as zero, and text that is not a
 * number or a result that is not finite gives nothing. The buttons show their results, and
 * afterChecks runs them all again before a save, changing controls only when every one succeeds.
 * The stock and extra-values dialogs are filled from the card's controls and give results back
 * through setStock and the hidden labels.
 */
#include "warehouse/magazzino.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/callertags.h"
#include "common/ui/helptexts.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"
#include "warehouse/datipneumatici.h"
#include "warehouse/expmagazzino.h"
#include "warehouse/giacenza.h"
#include "warehouse/magazzinoreport.h"
#include "warehouse/sottoscorta.h"
#include "warehouse/trovamagazzino.h"

#include <QUrl>

#include <cmath>
#include <stdexcept>

// The stock dialog writes its total through this pointer, so it has to point at the open card
// before that dialog applies; it starts null.
TfrmMagazzino* frmMagazzino = nullptr;

namespace {

// Texts a new card shows in empty money and quantity fields; newCardText also uses them to refill
// blank or reset edits.
constexpr char Money[] = "0,00";
constexpr char Quantity[] = "0";

// The controls of the card, in the order of the product record. Nothing is upper-cased; the
// amounts take money text and the quantities whole numbers when the user leaves them.
const CardField fields[] = {
    {.field = "Codice", .control = "txtCodice", .caption = "Codice articolo:"},
    {.field = "Tipologia", .control = "txtTipologia", .caption = "Tipologia:"},
    {.field = "Marca", .control = "txtMarca", .caption = "Marca:"},
    {.field = "Modello", .control = "txtModello", .caption = "Modello:"},
    {.field = "Accessori", .control = "txtAccessori", .caption = "Accessori:"},
    {.field = "Descrizione", .control = "txtDescrizione", .caption = "Descrizione:"},
    {.field = "Fornitore", .control = "txtFornitore", .caption = "Fornitore:"},
    {.field = "Recapiti", .control = "txtRecapiti", .caption = "Recapito preferenziale:"},
    {.field = "Data", .control = "txtData", .caption = "Data di acquisto:"},
    {.field = "Costo", .control = "txtCosto", .caption = "Costo:", .filter = KeyFilter::Money,
     .newCardText = Money, .normalise = moneyFieldText},
    {.field = "Valore", .control = "txtValore", .caption = "Valore (costo x giacenza):", .filter = KeyFilter::Money,
     .newCardText = Money, .normalise = moneyFieldText},
    {.field = "Documento", .control = "txtDocumento", .caption = "Estremi documento di acquisto:"},
    {.field = "Ordine", .control = "txtOrdine", .caption = "Modalità di ordine merce:"},
    {.field = "Prezzo", .control = "txtPrezzo", .caption = "Prezzo:", .filter = KeyFilter::Money,
     .newCardText = Money, .normalise = moneyFieldText},
    {.field = "PercIva", .control = "txtPercIva", .caption = "Perc. IVA:", .filter = KeyFilter::Digits,
     .newCardText = Quantity, .normalise = QuantityTextNormaliser},
    {.field = "Prezzo_con_Iva", .control = "txtPrezzo_con_Iva", .caption = "Prezzo con IVA:",
     .filter = KeyFilter::Money, .newCardText = Money, .normalise = moneyFieldText},
    {.field = "Collocazione", .control = "txtCollocazione", .caption = "Collocazione in magazzino:"},
    {.field = "Giacenza", .control = "txtGiacenza", .caption = "Giacenza:", .filter = KeyFilter::Digits,
     .newCardText = Quantity, .normalise = QuantityTextNormaliser},
    {.field = "Sottoscorta", .control = "txtSottoscorta", .caption = "Avviso sottoscorta n.",
     .filter = KeyFilter::Digits, .newCardText = Quantity, .normalise = QuantityTextNormaliser},
    {.field = "Consumo", .control = "memConsumo", .kind = Bind::Label},
    {.field = "Aderenza", .control = "memAderenza", .kind = Bind::Label},
    {.field = "Rumore", .control = "memRumore", .kind = Bind::Label},
    {.field = "Onde", .control = "memOnde", .kind = Bind::Label},
    {.field = "Note", .control = "txtNote", .caption = "Note:"},
    {.field = "File01", .control = "lblFile01", .kind = Bind::Label},
    {.field = "File02", .control = "lblFile02", .kind = Bind::Label},
    {.field = "File03", .control = "lblFile03", .kind = Bind::Label},
    {.field = "Desc01", .control = "lblDesc01", .kind = Bind::Label},
    {.field = "Desc02", .control = "lblDesc02", .kind = Bind::Label},
    {.field = "Desc03", .control = "lblDesc03", .kind = Bind::Label},
    {.field = "Cartella", .control = "lblCartella", .kind = Bind::Label},
    {.field = "CartellaDesc", .control = "lblCartellaDesc", .kind = Bind::Label},
};

// The card's ring, by control name: unlike fields, it puts Descrizione before Accessori and the
// stock quantities before the amounts, and it holds only line edits, none of the hidden labels.
const char* const ring[] = {
    "txtCodice", "txtTipologia", "txtMarca", "txtModello", "txtDescrizione", "txtAccessori", "txtFornitore",
    "txtRecapiti", "txtData", "txtDocumento", "txtOrdine", "txtGiacenza", "txtSottoscorta", "txtCosto",
    "txtValore", "txtPrezzo", "txtPercIva", "txtPrezzo_con_Iva", "txtCollocazione", "txtNote",
};

// The single check listed for the card names the code edit, with the warning that a code is
// needed.
const SaveCheck mandatory[] = {
    {"txtCodice", "Attenzione: per salvare la scheda è necessario indicare il codice articolo."},
};

// A copy keeps every edit, the code and the extra values included, but none of the original's
// files, its folder or its place in the archive.
const CopyReset copyResets[] = {
    {"lblFile01"}, {"lblFile02"}, {"lblFile03"}, {"lblDesc01"},   {"lblDesc02"},
    {"lblDesc03"}, {"lblCartella"}, {"lblCartellaDesc"},
};

// Duplication has its own refusal and notice texts, resets the labels in copyResets and puts the
// focus on the code.
const DuplicateSpec copyRules = {
    .refusal = CardTexts::duplicateRefused,
    .notice = CardTexts::duplicateReady,
    .proof = ArchiveProof::AfterClearing,
    .resets = copyResets,
    .focus = "txtCodice",
};

// Binds the product layout and file name to the fields, ring and checks above; txtCodice is the
// first edit, and access failures show as a warning.
const CardSpec card = {
    .layout = Layouts::articolo,
    .fileName = ArchiveFiles::magazzino,
    .fields = fields,
    .ring = ring,
    .checks = mandatory,
    .firstEdit = "txtCodice",
    .accessError = {CardTexts::accessError, Platform::BoxKind::Warning},
    .duplicate = &copyRules,
};

// The four sections, top to bottom: identification, supplier, stock and prices, place and notes.
const CardSection sections[] = {
    {"grpArticolo", "txtCodice txtTipologia btnPneumatici | txtMarca txtModello | txtDescrizione txtAccessori",
     "icoArticolo", "A"},
    {"grpFornitore", "txtFornitore txtRecapiti | txtData txtDocumento | txtOrdine", "icoFornitore", "F"},
    {"grpGiacenza",
     "txtGiacenza btnAggiungi btnSottrai txtSottoscorta lblPezzi | txtCosto txtValore btnValore "
     "| txtPrezzo txtPercIva lblPercento txtPrezzo_con_Iva btnCalcola btnScorpora",
     "icoGiacenza", "€"},
    {"grpCollocazione", "txtCollocazione | txtNote", "icoCollocazione", "N"},
};

// CalcolaWarning is also the save's warning when the price with VAT cannot be worked out or a
// price field does not fit.
const char* const CalcolaWarning = "Attenzione: valori non validi.\r\n\r\nInserire correttamente il prezzo e "
                                   "l'aliquota IVA prima di premere il pulsante Calcola.";
const char* const ScorporaWarning = "Attenzione: valori non validi.\r\n\r\nInserire correttamente il prezzo IVA "
                                    "inclusa e l'aliquota IVA prima di premere il pulsante Scorpora.";
// A save whose stock value cannot be worked out stops here instead of storing zeros.
const char* const StockWarning = "Attenzione: valori non validi.\r\n\r\nInserire correttamente il costo, la "
                                 "giacenza e la quantità di sottoscorta prima di salvare la scheda.";
// cmdWebClick shows this when the brand edit is empty and puts the focus there.
const char* const BrandWarning = "Attenzione: per poter effettuare una ricerca sul Web è necessario compilare il "
                                 "campo relativo alla marca dell'articolo.";
const char* const WebWarning = "Attenzione: il sistema non permette di collegarsi al motore di ricerca di Google."
                               "\n\r\n\rAccertarsi che la propria connessione a Internet funzioni correttamente.";

// Converted once from UTF-8, so both buttons hand the dialog the very texts StockModes defines.
const QString AddMode = QString::fromUtf8(StockModes::add);
const QString SubtractMode = QString::fromUtf8(StockModes::subtract);

// A number of a calculator's field: a blank text counts as its default, zero.
std::optional<double> readField(const QString& text)
{
    // A text that StrToFloat cannot read gives nothing, which every calculator passes on as a
    // failure.
    if (trimField(text).isEmpty()) {
        return 0.0;
    }
    return StrToFloat(text);
}

// What a new card shows in the control: the default of an empty number field.
QString newCardText(const QString& control)
{
    // A linear search by objectName over fields. An unknown name trips the assertion in debug
    // builds and otherwise yields an empty text. Every caller passes edits whose fields entry sets
    // newCardText.
    for (const CardField& field : fields) {
        if (control == QLatin1String(field.control)) {
            return QString::fromUtf8(field.newCardText);
        }
    }
    Q_ASSERT_X(false, "newCardText", qPrintable(control));
    return QString();
}

// A number the save stores in `field` of the product record, or nothing when the field cannot
// hold it whole: cut at its capacity it would be another number.
std::optional<QString> storable(const char* field, const std::optional<QString>& text)
{
    // A failed calculation arrives as nothing and stays nothing; otherwise fitsFieldWhole checks
    // the text against the capacity the product layout gives the field.
    const RecordLayout& layout = Layouts::articolo();
    if (!text || !fitsFieldWhole(*text, layout.capacity(layout.require(field)))) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> computed(double amount)
{
    // A division by zero or an overflow gives an infinite or NaN result, which is refused here
    // rather than formatted: netPrice with a rate of -100 divides by zero.
    if (!std::isfinite(amount)) {
        return std::nullopt;
    }
    return computedMoneyText(amount);
}

} // namespace

namespace ProductCalculators {

std::optional<QString> priceWithVat(const QString& prezzo, const QString& percIva, const QString& prezzoConIva)
{
    // The price with VAT is only checked for being a number; its value plays no part. A price of
    // 100 at 22 percent gives a tax of 22 and a result of 122.
    const std::optional<double> price = readField(prezzo);
    const std::optional<double> rate = readField(percIva);
    if (!price || !rate || !readField(prezzoConIva)) {
        return std::nullopt;
    }
    const double tax = *price * *rate / 100;
    return computed(*price + tax);
}

std::optional<NetPrice> netPrice(const QString& percIva, const QString& prezzoConIva)
{
    // Takes the VAT back out of a gross price: 122 at 22 percent gives 122 × 100 / 122 = 100. The
    // rate comes back through FloatToStr, so the card shows it in that function's form.
    const std::optional<double> rate = readField(percIva);
    const std::optional<double> gross = readField(prezzoConIva);
    if (!rate || !gross) {
        return std::nullopt;
    }
    const std::optional<QString> price = computed(*gross * 100 / (100 + *rate));
    if (!price) {
        return std::nullopt;
    }
    return NetPrice{*price, FloatToStr(*rate)};
}

std::optional<QString> stockValue(const QString& costo, const QString& giacenza)
{
    // A cost of 5 on 4 pieces gives 20; both texts blank give 0.
    const std::optional<double> cost = readField(costo);
    const std::optional<double> stock = readField(giacenza);
    if (!cost || !stock) {
        return std::nullopt;
    }
    return computed(*cost * *stock);
}

std::optional<QString> wholeQuantity(const QString& text)
{
    // Rounder to zero places makes the stored quantity whole; a blank text gives the text of 0.
    const std::optional<double> value = readField(text);
    if (!value) {
        return std::nullopt;
    }
    return FloatToStr(Rounder(*value, 0));
}

}

const CardFormDesign& TfrmMagazzino::tables()
{
    using G = CommandButton::Glyph;
    using Place = CardCommand::Place;
    using Action = CardAction;
    // The four navigation commands come first, then the column of card commands, then the row
    // buttons named in the sections. Entries with Action::None do their work through the
    // cardHandler they name.
    static const CardCommand commands[] = {
        CardNavigation::first,
        CardNavigation::previous,
        CardNavigation::next,
        CardNavigation::last,
        {"cmdNuovo", "Nuovo", G::None, Place::Column,
         "Prepara la schermata per la registrazione di una nuova scheda.", Action::New},
        {"cmdDuplica", "Duplica", G::None, Place::Column,
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.",
         Action::Duplicate},
        {"cmdFile", "Allega file", G::None, Place::Column, "Allega file alla scheda corrente.", Action::None,
         cardHandler(&TfrmMagazzino::cmdFileClick)},
        {"cmdSalva", "Salva", G::None, Place::Column, "Salva la scheda corrente in archivio.", Action::Save},
        {"cmdTrova", "Trova", G::None, Place::Column, "Trova una scheda in archivio.", Action::None,
         cardHandler(&TfrmMagazzino::cmdTrovaClick)},
        {"cmdStampa", "Stampa", G::None, Place::Column, "Stampa la scheda corrente.", Action::None,
         cardHandler(&TfrmMagazzino::cmdStampaClick)},
        {"cmdPDF", "Crea PDF", G::None, Place::Column, "Esporta la scheda in formato PDF.", Action::None,
         cardHandler(&TfrmMagazzino::cmdPDFClick)},
        {"cmdWeb", "Cerca sul Web", G::None, Place::Column,
         "Cerca sul Web, tramite Google, informazioni relative all'articolo corrente.", Action::None,
         cardHandler(&TfrmMagazzino::cmdWebClick)},
        {"cmdSottoscorta", "Sottoscorta", G::None, Place::Column, "Visualizza l'elenco dei materiali in esaurimento.",
         Action::None, cardHandler(&TfrmMagazzino::cmdSottoscortaClick)},
        {"cmdEsporta", "Esporta archivio", G::None, Place::Column,
         "Esporta le schede in archivio in un file di Microsoft Excel.", Action::None,
         cardHandler(&TfrmMagazzino::cmdEsportaClick)},
        {"cmdGuida", "Guida", G::None, Place::Column, "Visualizza la pagina della guida sensibile al contesto.",
         Action::None, cardHandler(&TfrmMagazzino::cmdGuidaClick)},
        {"cmdEsci", "Esci", G::None, Place::Column, "Esci da questa schermata di lavoro.", Action::Exit},
        {"btnAggiungi", "+", G::None, Place::Row, "Aggiorna la giacenza aggiungendo una certa quantità.",
         Action::None, cardHandler(&TfrmMagazzino::btnAggiungiClick)},
        {"btnSottrai", "-", G::None, Place::Row, "Aggiorna la giacenza sottraendo una certa quantità.", Action::None,
         cardHandler(&TfrmMagazzino::btnSottraiClick)},
        {"btnValore", "Calcola valore", G::None, Place::Row,
         "Calcola il valore totale della merce in magazzino moltiplicando il costo per la giacenza.", Action::None,
         cardHandler(&TfrmMagazzino::btnValoreClick)},
        {"btnCalcola", "Calcola", G::None, Place::Row,
         "Calcola il prezzo IVA inclusa dell'articolo corrente in base all'aliquota indicata.", Action::None,
         cardHandler(&TfrmMagazzino::btnCalcolaClick)},
        {"btnScorpora", "Scorpora", G::None, Place::Row,
         "Scorpora il prezzo lordo dell'articolo corrente calcolando l'imponibile in base all'aliquota IVA "
         "indicata.",
         Action::None, cardHandler(&TfrmMagazzino::btnScorporaClick)},
        {"btnPneumatici", "Altre informazioni", G::None, Place::Row,
         "Registra ulteriori informazioni sul prodotto corrente.", Action::None,
         cardHandler(&TfrmMagazzino::btnPneumaticiClick)},
    };
    // Like commands, built on the first call and shared by every card.
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Morvane - Magazzino Prodotti e Servizi",
        .hintText = "Pronto per archiviare una nuova scheda...",
    };
    return design;
}

TfrmMagazzino::TfrmMagazzino(QWidget* parent) : CardForm(tables(), Setting::Window, parent)
{
    // Runs after the CardForm base, so lblPezzi and lblPercento exist to take their texts.
    lblPezzi->setText(QStringLiteral("pezzi rimasti."));
    lblPercento->setText(QStringLiteral("%"));
    // A pick from the product search or the below-minimum list is the whole record with its
    // position, the hidden labels included.
    CallerTags::accept(this, CallerDialog::ProductPicker, "magazzino",
                       [this](const Record& record, int number) { loadRecord(record, number); });
    // Attachments chosen under the "magazzino" tag come back here; cmdFileClick opens the
    // attachments dialog with the same tag.
    CallerTags::acceptAttachments(this, "magazzino",
                                  [this](const AttachmentSlots& attached) { setAttachments(attached); });
}

void TfrmMagazzino::setStock(const QString& stock)
{
    // Writes the text as given; the field's quantity rule applies when afterChecks rounds it at
    // the next save.
    txtGiacenza->setText(stock);
}

void TfrmMagazzino::setExtraValues(const QString& altezza, const QString& larghezza, const QString& lunghezza,
                                   const QString& scadenza)
{
    // Only the labels change: nothing reaches the file before the card's next save, and
    // afterChecks does not look at these four.
    memConsumo->setText(altezza);
    memAderenza->setText(larghezza);
    memRumore->setText(lunghezza);
    memOnde->setText(scadenza);
}

QString TfrmMagazzino::webSearchTarget(const QString& marca, const QString& modello)
{
    // Percent-encoded, so that "&", "#", "+", "%" and accented letters reach the engine as typed.
    const QByteArray query = QUrl::toPercentEncoding(marca + u' ' + modello);
    // The URL is returned between double quotes for TMisc::Open. Brand "A&B" with model "X" gives
    // q=A%26B%20X, since the space is encoded as %20 too.
    return QStringLiteral("\"https://www.google.com/search?q=") + QString::fromLatin1(query) + u'"';
}

bool TfrmMagazzino::afterChecks()
{
    // Every stored amount follows from the others. All of them are worked out before any control
    // changes: a value that is not a number, or one too long for its field, stops the save with
    // the calculation's warning, the card keeps what the user typed and nothing is written.
    const std::optional<QString> stock = storable("Giacenza", ProductCalculators::wholeQuantity(txtGiacenza->text()));
    const std::optional<QString> minimum =
        storable("Sottoscorta", ProductCalculators::wholeQuantity(txtSottoscorta->text()));
    if (!stock || !minimum) {
        Platform::warning(this, QString::fromUtf8(StockWarning));
        (stock ? txtSottoscorta : txtGiacenza)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const std::optional<QString> withVat = storable(
        "Prezzo_con_Iva",
        ProductCalculators::priceWithVat(txtPrezzo->text(), txtPercIva->text(), txtPrezzo_con_Iva->text()));
    // Prezzo and PercIva are stored as typed, so besides reading as numbers they must fit their
    // own fields.
    if (!withVat || !storable("Prezzo", txtPrezzo->text()) || !storable("PercIva", txtPercIva->text())) {
        Platform::warning(this, QString::fromUtf8(CalcolaWarning));
        txtPrezzo_con_Iva->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The value is worked out from the rounded stock, not the typed one, so it agrees with what is
    // stored.
    const std::optional<QString> value =
        storable("Valore", ProductCalculators::stockValue(txtCosto->text(), *stock));
    if (!value || !storable("Costo", txtCosto->text())) {
        Platform::warning(this, QString::fromUtf8(StockWarning));
        txtCosto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Blank cost, price and rate get their new-card texts here; the other four amounts are
    // replaced by their computed texts.
    fillDefaults({txtCosto, txtPrezzo, txtPercIva});
    txtGiacenza->setText(*stock);
    txtSottoscorta->setText(*minimum);
    txtPrezzo_con_Iva->setText(*withVat);
    txtValore->setText(*value);
    return true;
}

void TfrmMagazzino::fillDefaults(std::initializer_list<QLineEdit*> edits)
{
    // Only blank edits, after trimming, take their new-card text; the rest keep what was typed.
    for (QLineEdit* edit : edits) {
        if (trimField(edit->text()).isEmpty()) {
            edit->setText(newCardText(edit->objectName()));
        }
    }
}

void TfrmMagazzino::startAgain(std::initializer_list<QLineEdit*> edits)
{
    // Unlike fillDefaults, it overwrites every edit given, typed text or not.
    for (QLineEdit* edit : edits) {
        edit->setText(newCardText(edit->objectName()));
    }
}

void TfrmMagazzino::priceFailed(const char* warning)
{
    // All three price edits start again even after a failed Scorpora, and the focus goes to the
    // price with VAT, the field both buttons read.
    Platform::warning(this, QString::fromUtf8(warning));
    startAgain({txtPrezzo, txtPercIva, txtPrezzo_con_Iva});
    txtPrezzo_con_Iva->setFocus(Qt::OtherFocusReason);
}

void TfrmMagazzino::btnCalcolaClick()
{
    // Filling the blanks first shows the zeros the calculation assumes; a text StrToFloat cannot
    // read still fails and resets all three.
    fillDefaults({txtPrezzo, txtPercIva, txtPrezzo_con_Iva});
    const std::optional<QString> withVat =
        ProductCalculators::priceWithVat(txtPrezzo->text(), txtPercIva->text(), txtPrezzo_con_Iva->text());
    if (!withVat) {
        priceFailed(CalcolaWarning);
        return;
    }
    txtPrezzo_con_Iva->setText(*withVat);
}

void TfrmMagazzino::btnScorporaClick()
{
    // The net price is not read here, so it is neither filled nor checked; on success it is simply
    // overwritten.
    fillDefaults({txtPercIva, txtPrezzo_con_Iva});
    const std::optional<ProductCalculators::NetPrice> net =
        ProductCalculators::netPrice(txtPercIva->text(), txtPrezzo_con_Iva->text());
    if (!net) {
        priceFailed(ScorporaWarning);
        return;
    }
    txtPrezzo->setText(net->prezzo);
    txtPercIva->setText(net->percIva);
}

void TfrmMagazzino::btnValoreClick()
{
    // Reads the stock as typed, unrounded; afterChecks rounds it before working out the stored
    // value.
    fillDefaults({txtCosto, txtGiacenza, txtValore});
    const std::optional<QString> value = ProductCalculators::stockValue(txtCosto->text(), txtGiacenza->text());
    if (!value) {
        // The button on its own says nothing and starts the three fields again.
        startAgain({txtCosto, txtGiacenza, txtValore});
        return;
    }
    txtValore->setText(*value);
}

void TfrmMagazzino::openStockDialog(const QString& mode)
{
    // A blank stock reaches the dialog as "0".
    fillDefaults({txtGiacenza});
    const QString stock = controlText(QStringLiteral("txtGiacenza"));
    // The total starts equal to the stock and the quantity at 0, so applying at once writes back
    // the stock plus 0.
    FreshDialog<TfrmGiacenza>(this, [&](TfrmGiacenza& dialog) {
        dialog.lblAggiunta->setText(mode);
        dialog.txtGiacenza->setText(stock);
        dialog.txtTotale->setText(stock);
        dialog.txtAggiunta->setText(QStringLiteral("0"));
    });
}

void TfrmMagazzino::btnAggiungiClick()
{
    openStockDialog(AddMode);
}

void TfrmMagazzino::btnSottraiClick()
{
    openStockDialog(SubtractMode);
}

void TfrmMagazzino::btnPneumaticiClick()
{
    // Each dialog edit starts from the hidden label it edits.
    FreshDialog<TfrmDatiPneumatici>(this, [this](TfrmDatiPneumatici& dialog) {
        dialog.txtConsumo->setText(controlText(QStringLiteral("memConsumo")));
        dialog.txtAderenza->setText(controlText(QStringLiteral("memAderenza")));
        dialog.txtRumore->setText(controlText(QStringLiteral("memRumore")));
        dialog.txtOnde->setText(controlText(QStringLiteral("memOnde")));
    });
}

void TfrmMagazzino::cmdFileClick()
{
    // Passes the current attachments; the chosen ones come back through the constructor's
    // acceptAttachments callback.
    ArchiveDialogs::openAttachments(this, QStringLiteral("magazzino"), attachments());
}

void TfrmMagazzino::cmdTrovaClick()
{
    // lblMemory carries the "magazzino" tag that the constructor's CallerTags::accept listens for
    // with a picked record.
    FreshDialog<TfrmTrovaMagazzino>(this, [](TfrmTrovaMagazzino& dialog) {
        dialog.lblMemory->setText(QStringLiteral("magazzino"));
    });
}

void TfrmMagazzino::cmdSottoscortaClick()
{
    // The below-minimum list; a pick from it also loads through the constructor's callback.
    FreshDialog<TfrmSottoscorta>(this);
}

void TfrmMagazzino::cmdEsportaClick()
{
    FreshDialog<TfrmExpMagazzino>(this);
}

void TfrmMagazzino::cmdStampaClick()
{
    // Print and PDF share printProductCard and differ only in the output.
    printProductCard(*this, ReportOutput::Print);
}

void TfrmMagazzino::cmdPDFClick()
{
    printProductCard(*this, ReportOutput::Pdf);
}

void TfrmMagazzino::cmdWebClick()
{
    const QString marca = controlText(QStringLiteral("txtMarca"));
    // An empty brand stops the search; the model may be empty, and then only the brand is
    // searched.
    if (marca.isEmpty()) {
        Platform::warning(this, QString::fromUtf8(BrandWarning));
        txtMarca->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        TMisc::Open(webSearchTarget(marca, controlText(QStringLiteral("txtModello"))));
    } catch (const std::exception&) {
        Platform::warning(this, QString::fromUtf8(WebWarning));
    }
}

void TfrmMagazzino::cmdGuidaClick()
{
    showHelp(this, HelpTexts::magazzino());
}
