#pragma once

#include "common/ui/cardform.h"

#include <QString>

#include <initializer_list>
#include <optional>

// The product card's calculators over the texts of their fields. A blank text reads as its field's
// default ("0" or "0,00"); a text that is not a number gives nothing, and the caller decides what
// the user sees.
namespace ProductCalculators {

// "Calcola": the price with VAT from the price and the rate, P + P × A / 100, written with two
// decimals. The price with VAT already on the card must be a number too.
std::optional<QString> priceWithVat(const QString& prezzo, const QString& percIva, const QString& prezzoConIva);

struct NetPrice {
    QString prezzo;
    QString percIva;                    // the rate as read back ("07" becomes "7")
};
// "Scorpora": the price without VAT, C × 100 / (100 + A), written with two decimals.
std::optional<NetPrice> netPrice(const QString& percIva, const QString& prezzoConIva);

// "Calcola valore": cost × stock, written with two decimals; a stock below zero gives a value
// below zero.
std::optional<QString> stockValue(const QString& costo, const QString& giacenza);

// The save's rounding of the stock and the minimum stock to whole numbers.
std::optional<QString> wholeQuantity(const QString& text);

}

// The product card over Magazzino.pro: one product or service at a time, with its price and
// stock calculators, the stock and extra-values dialogs, attachments, web search and print.
class TfrmMagazzino : public CardForm
{
    Q_OBJECT

public:
    explicit TfrmMagazzino(QWidget* parent = nullptr);

    // What the stock dialog writes on "Applica e chiudi": the new stock, stored at the next save.
    void setStock(const QString& stock);
    // What the extra-values dialog writes on "Applica e chiudi": "Altezza:", "Larghezza:",
    // "Lunghezza:" and "Scadenza:", in that order.
    void setExtraValues(const QString& altezza, const QString& larghezza, const QString& lunghezza,
                        const QString& scadenza);

    // The web address that "Cerca sul Web" hands to the desktop for a brand and a model.
    static QString webSearchTarget(const QString& marca, const QString& modello);

protected:
    bool afterChecks() override;

private:
    static const CardFormDesign& tables();

    void cmdFileClick();
    void cmdTrovaClick();
    void cmdStampaClick();
    void cmdPDFClick();
    void cmdWebClick();
    void cmdSottoscortaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void btnAggiungiClick();
    void btnSottraiClick();
    void btnValoreClick();
    void btnCalcolaClick();
    void btnScorporaClick();
    void btnPneumaticiClick();

    void openStockDialog(const QString& mode);
    // Blank edits among `edits` take their new-card texts ("0", "0,00"), as each calculator does first.
    void fillDefaults(std::initializer_list<QLineEdit*> edits);
    // The edits take their new-card texts again, as a failed calculator leaves them.
    void startAgain(std::initializer_list<QLineEdit*> edits);
    void priceFailed(const char* warning);

    QLineEdit* txtCodice = create<QLineEdit>("txtCodice");
    QLineEdit* txtTipologia = create<QLineEdit>("txtTipologia");
    QLineEdit* txtMarca = create<QLineEdit>("txtMarca");
    QLineEdit* txtModello = create<QLineEdit>("txtModello");
    QLineEdit* txtAccessori = create<QLineEdit>("txtAccessori");
    QLineEdit* txtDescrizione = create<QLineEdit>("txtDescrizione");
    QLineEdit* txtFornitore = create<QLineEdit>("txtFornitore");
    QLineEdit* txtRecapiti = create<QLineEdit>("txtRecapiti");
    QLineEdit* txtData = create<QLineEdit>("txtData");
    QLineEdit* txtCosto = create<QLineEdit>("txtCosto");
    QLineEdit* txtValore = create<QLineEdit>("txtValore");
    QLineEdit* txtDocumento = create<QLineEdit>("txtDocumento");
    QLineEdit* txtOrdine = create<QLineEdit>("txtOrdine");
    QLineEdit* txtPrezzo = create<QLineEdit>("txtPrezzo");
    QLineEdit* txtPercIva = create<QLineEdit>("txtPercIva");
    QLineEdit* txtPrezzo_con_Iva = create<QLineEdit>("txtPrezzo_con_Iva");
    QLineEdit* txtCollocazione = create<QLineEdit>("txtCollocazione");
    QLineEdit* txtGiacenza = create<QLineEdit>("txtGiacenza");
    QLineEdit* txtSottoscorta = create<QLineEdit>("txtSottoscorta");
    QLabel* memConsumo = create<QLabel>("memConsumo");
    QLabel* memAderenza = create<QLabel>("memAderenza");
    QLabel* memRumore = create<QLabel>("memRumore");
    QLabel* memOnde = create<QLabel>("memOnde");
    QLineEdit* txtNote = create<QLineEdit>("txtNote");
    QLabel* lblFile01 = create<QLabel>("lblFile01");
    QLabel* lblFile02 = create<QLabel>("lblFile02");
    QLabel* lblFile03 = create<QLabel>("lblFile03");
    QLabel* lblDesc01 = create<QLabel>("lblDesc01");
    QLabel* lblDesc02 = create<QLabel>("lblDesc02");
    QLabel* lblDesc03 = create<QLabel>("lblDesc03");
    QLabel* lblCartella = create<QLabel>("lblCartella");
    QLabel* lblCartellaDesc = create<QLabel>("lblCartellaDesc");
    QLabel* lblPezzi = create<QLabel>("lblPezzi");
    QLabel* lblPercento = create<QLabel>("lblPercento");

    CommandButton* cmdPrimo = create<CommandButton>("cmdPrimo");
    CommandButton* cmdIndietro = create<CommandButton>("cmdIndietro");
    CommandButton* cmdAvanti = create<CommandButton>("cmdAvanti");
    CommandButton* cmdUltimo = create<CommandButton>("cmdUltimo");
    CommandButton* cmdNuovo = create<CommandButton>("cmdNuovo");
    CommandButton* cmdDuplica = create<CommandButton>("cmdDuplica");
    CommandButton* cmdFile = create<CommandButton>("cmdFile");
    CommandButton* cmdSalva = create<CommandButton>("cmdSalva");
    CommandButton* cmdTrova = create<CommandButton>("cmdTrova");
    CommandButton* cmdStampa = create<CommandButton>("cmdStampa");
    CommandButton* cmdPDF = create<CommandButton>("cmdPDF");
    CommandButton* cmdWeb = create<CommandButton>("cmdWeb");
    CommandButton* cmdSottoscorta = create<CommandButton>("cmdSottoscorta");
    CommandButton* cmdEsporta = create<CommandButton>("cmdEsporta");
    CommandButton* cmdGuida = create<CommandButton>("cmdGuida");
    CommandButton* cmdEsci = create<CommandButton>("cmdEsci");
    QPushButton* btnAggiungi = create<QPushButton>("btnAggiungi");
    QPushButton* btnSottrai = create<QPushButton>("btnSottrai");
    QPushButton* btnValore = create<QPushButton>("btnValore");
    QPushButton* btnCalcola = create<QPushButton>("btnCalcola");
    QPushButton* btnScorpora = create<QPushButton>("btnScorpora");
    QPushButton* btnPneumatici = create<QPushButton>("btnPneumatici");
};

// The product card of the whole run, created at start-up.
extern TfrmMagazzino* frmMagazzino;
