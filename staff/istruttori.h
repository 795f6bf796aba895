/*
 * Declares the staff card: a CardForm whose controls are members created by name, whose two
 * protected hooks add the contract dates and their checks, and whose private handlers are bound to
 * buttons through the static tables(). The object names given to create are the strings the tables
 * in istruttori.cpp use, so a control renamed here must be renamed in fields, ring, sections and
 * commands too. The frmIstruttori pointer below is the instance the print and preview dialogs
 * read.
 */
#pragma once

#include "common/ui/cardform.h"

// The staff card over Dipendenti.pro: one operator or agent at a time, with the contract in force,
// browsed, created, edited and saved; the starting point of the staff search, the contracts to
// renew, the card's print and preview, the export, the attached files, the checks and the e-mail.
class TfrmIstruttori : public CardForm
{
    Q_OBJECT

public:
    // With no parent the card is a top-level window.
    explicit TfrmIstruttori(QWidget* parent = nullptr);

protected:
    // Runs the date checks and the notice-days check after the four mandatory ones and rewrites
    // both dates in full; false keeps the card unsaved.
    bool afterChecks() override;
    // Puts today's date in the start and in the next expiry.
    void afterNewCard() override;

private:
    // Static so it can be called in the base-class initialiser, before the members below exist.
    static const CardFormDesign& tables();

    // Bound through cardHandler in tables(); private, yet reachable there because tables() is a
    // member.
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdScadutiClick();
    void cmdGuidaClick();
    void btnCodFiscClick();
    void btnIvaClick();
    void btnCartaClick();
    void btnIbanClick();
    void btnEmailClick();

    // Initialised in this order after CardForm's constructor, so none may be used before the
    // constructor body; each name matches a control entry in istruttori.cpp.
    QLineEdit* txtCognome = create<QLineEdit>("txtCognome");
    QLineEdit* txtNome = create<QLineEdit>("txtNome");
    QLineEdit* txtCodFisc = create<QLineEdit>("txtCodFisc");
    QLineEdit* txtSesso = create<QLineEdit>("txtSesso");
    QLineEdit* txtDataNasc = create<QLineEdit>("txtDataNasc");
    QLineEdit* txtComuneNasc = create<QLineEdit>("txtComuneNasc");
    // Combos, not edits: their items are the province codes given in fields.
    QComboBox* txtProvNasc = create<QComboBox>("txtProvNasc");
    QLineEdit* txtIva = create<QLineEdit>("txtIva");
    QLineEdit* txtIndirizzo = create<QLineEdit>("txtIndirizzo");
    QLineEdit* txtCap = create<QLineEdit>("txtCap");
    QLineEdit* txtComuneRes = create<QLineEdit>("txtComuneRes");
    QComboBox* txtProvRes = create<QComboBox>("txtProvRes");
    QLineEdit* txtStato = create<QLineEdit>("txtStato");
    QLineEdit* txtFamiliari = create<QLineEdit>("txtFamiliari");
    QLineEdit* txtRecapito = create<QLineEdit>("txtRecapito");
    QLineEdit* txtTelCasa = create<QLineEdit>("txtTelCasa");
    QLineEdit* txtTelCel = create<QLineEdit>("txtTelCel");
    QLineEdit* txtTelUff = create<QLineEdit>("txtTelUff");
    QLineEdit* txtFax = create<QLineEdit>("txtFax");
    QLineEdit* txtEmail = create<QLineEdit>("txtEmail");
    QLineEdit* txtQualifiche = create<QLineEdit>("txtQualifiche");
    QLineEdit* txtProfessione = create<QLineEdit>("txtProfessione");
    QLineEdit* txtIban = create<QLineEdit>("txtIban");
    QLineEdit* txtIntestatario = create<QLineEdit>("txtIntestatario");
    QLineEdit* txtBanca = create<QLineEdit>("txtBanca");
    QLineEdit* txtCarta = create<QLineEdit>("txtCarta");
    QLineEdit* txtScadeCarta = create<QLineEdit>("txtScadeCarta");
    QLineEdit* txtProdotti = create<QLineEdit>("txtProdotti");
    QLineEdit* txtPagamento = create<QLineEdit>("txtPagamento");
    QLineEdit* txtNote = create<QLineEdit>("txtNote");
    QLineEdit* txtTipoDoc = create<QLineEdit>("txtTipoDoc");
    QLineEdit* txtNumDoc = create<QLineEdit>("txtNumDoc");
    QLineEdit* txtEnteRil = create<QLineEdit>("txtEnteRil");
    QLineEdit* txtDataRil = create<QLineEdit>("txtDataRil");
    QLineEdit* txtDataSca = create<QLineEdit>("txtDataSca");
    QLineEdit* txtCodice = create<QLineEdit>("txtCodice");
    QLineEdit* txtCategoria = create<QLineEdit>("txtCategoria");
    QLineEdit* txtZona = create<QLineEdit>("txtZona");
    QLineEdit* txtAcquisto = create<QLineEdit>("txtAcquisto");
    QLineEdit* txtDecorrenza = create<QLineEdit>("txtDecorrenza");
    QLineEdit* txtScadenza = create<QLineEdit>("txtScadenza");
    QLineEdit* txtPreavviso = create<QLineEdit>("txtPreavviso");
    QLineEdit* txtTotale = create<QLineEdit>("txtTotale");
    QLineEdit* txtFrazionamento = create<QLineEdit>("txtFrazionamento");
    QLineEdit* txtRata = create<QLineEdit>("txtRata");
    // Labels, not edits: fields binds them with Bind::Label, ring leaves them out and the print
    // does not show them.
    QLabel* lblFile01 = create<QLabel>("lblFile01");
    QLabel* lblFile02 = create<QLabel>("lblFile02");
    QLabel* lblFile03 = create<QLabel>("lblFile03");
    QLabel* lblDesc01 = create<QLabel>("lblDesc01");
    QLabel* lblDesc02 = create<QLabel>("lblDesc02");
    QLabel* lblDesc03 = create<QLabel>("lblDesc03");

    // Buttons named in the commands table of tables(), fourteen on the bar and five beside the
    // edits; btnIban is declared before btnCarta here and after it there.
    CommandButton* cmdNuovo = create<CommandButton>("cmdNuovo");
    CommandButton* cmdSalva = create<CommandButton>("cmdSalva");
    CommandButton* cmdTrova = create<CommandButton>("cmdTrova");
    CommandButton* cmdFile = create<CommandButton>("cmdFile");
    CommandButton* cmdAnteprima = create<CommandButton>("cmdAnteprima");
    CommandButton* cmdStampa = create<CommandButton>("cmdStampa");
    CommandButton* cmdPrimo = create<CommandButton>("cmdPrimo");
    CommandButton* cmdIndietro = create<CommandButton>("cmdIndietro");
    CommandButton* cmdAvanti = create<CommandButton>("cmdAvanti");
    CommandButton* cmdUltimo = create<CommandButton>("cmdUltimo");
    CommandButton* cmdEsporta = create<CommandButton>("cmdEsporta");
    CommandButton* cmdScaduti = create<CommandButton>("cmdScaduti");
    CommandButton* cmdGuida = create<CommandButton>("cmdGuida");
    CommandButton* cmdEsci = create<CommandButton>("cmdEsci");
    CommandButton* btnCodFisc = create<CommandButton>("btnCodFisc");
    CommandButton* btnIva = create<CommandButton>("btnIva");
    CommandButton* btnIban = create<CommandButton>("btnIban");
    CommandButton* btnCarta = create<CommandButton>("btnCarta");
    CommandButton* btnEmail = create<CommandButton>("btnEmail");
};

// The staff card of the whole run, created at start-up.
extern TfrmIstruttori* frmIstruttori;
