/*
 * Declares the customer card, a CardForm whose controls are members built by create<> under the
 * same object name as the member. The printout reaches controls by those names through
 * controlText, and records and attachment slots reach the card through loadRecord and
 * setAttachments from the registered tags. The private handlers are named after 17 of the 24
 * buttons; the navigation, new, save and exit buttons have none declared here.
 */
#pragma once

#include "common/ui/cardform.h"

// The customer card over Clienti.pro: one customer at a time, browsed, created, edited and saved,
// and the starting point of everything done with one customer.
class TfrmClienti : public CardForm
{
    Q_OBJECT

public:
    explicit TfrmClienti(QWidget* parent = nullptr);

private:
    // Static, so it needs no card instance; callers get a const reference and cannot change the
    // description through it.
    static const CardFormDesign& tables();

    void cmdCartellaClick();
    void cmdFileClick();
    void cmdTrovaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPDFClick();
    void cmdRicontattaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void btnVenditaClick();
    void btnRiepVenditeClick();
    void btnAppuntamentoClick();
    void btnEmailClick();
    void btnCodFiscClick();
    void btnCartaClick();
    void btnPartitaIvaClick();
    void btnIbanClick();

    // Each string is the control's object name and also the key the printout puts in braces, so
    // the two must stay equal: the row "Cognome e nome:" is filled from txtCliente.
    QLineEdit* txtCliente = create<QLineEdit>("txtCliente");
    QLineEdit* txtDataNasc = create<QLineEdit>("txtDataNasc");
    QLineEdit* txtComuneNasc = create<QLineEdit>("txtComuneNasc");
    // A combo box, not a line edit; the printout puts its text after the birth town in one row.
    QComboBox* txtProvNasc = create<QComboBox>("txtProvNasc");
    QLineEdit* txtSesso = create<QLineEdit>("txtSesso");
    QLineEdit* txtRecapito = create<QLineEdit>("txtRecapito");
    QLineEdit* txtIndirizzoRes = create<QLineEdit>("txtIndirizzoRes");
    QComboBox* txtProvRes = create<QComboBox>("txtProvRes");
    QLineEdit* txtComuneRes = create<QLineEdit>("txtComuneRes");
    // The postal code is neither printed nor exported, unlike the rest of the address.
    QLineEdit* txtCapRes = create<QLineEdit>("txtCapRes");
    QLineEdit* txtEstremi = create<QLineEdit>("txtEstremi");
    QLineEdit* txtTelCasa = create<QLineEdit>("txtTelCasa");
    QLineEdit* txtTelUff = create<QLineEdit>("txtTelUff");
    QLineEdit* txtTelCel = create<QLineEdit>("txtTelCel");
    QLineEdit* txtFax = create<QLineEdit>("txtFax");
    QLineEdit* txtEmail = create<QLineEdit>("txtEmail");
    QLineEdit* txtCodFisc = create<QLineEdit>("txtCodFisc");
    QLineEdit* txtCarta = create<QLineEdit>("txtCarta");
    QLineEdit* txtScadeCarta = create<QLineEdit>("txtScadeCarta");
    QLineEdit* txtPartitaIva = create<QLineEdit>("txtPartitaIva");
    QLineEdit* txtIban = create<QLineEdit>("txtIban");
    QLineEdit* txtDocumento = create<QLineEdit>("txtDocumento");
    QLineEdit* txtOccupazione = create<QLineEdit>("txtOccupazione");
    // Marital status is left out of the printout but exported as a read-only column.
    QLineEdit* txtCivile = create<QLineEdit>("txtCivile");
    QLineEdit* txtTitoli = create<QLineEdit>("txtTitoli");
    QLineEdit* txtProdotti = create<QLineEdit>("txtProdotti");
    QLineEdit* txtZona = create<QLineEdit>("txtZona");
    QLineEdit* txtQuestioni = create<QLineEdit>("txtQuestioni");
    QLineEdit* txtNote = create<QLineEdit>("txtNote");
    // Neither printed nor exported; the call-back list reads the archive's Ricontatta field, not
    // this control.
    QCheckBox* chkRicontatta = create<QCheckBox>("chkRicontatta");
    // Three attachment slots, each with a file label and a description label; none of them is
    // printed or exported.
    QLabel* lblFile01 = create<QLabel>("lblFile01");
    QLabel* lblFile02 = create<QLabel>("lblFile02");
    QLabel* lblFile03 = create<QLabel>("lblFile03");
    QLabel* lblDesc01 = create<QLabel>("lblDesc01");
    QLabel* lblDesc02 = create<QLabel>("lblDesc02");
    QLabel* lblDesc03 = create<QLabel>("lblDesc03");

    // No Click handler is declared for these first six buttons or for cmdEsci.
    CommandButton* cmdPrimo = create<CommandButton>("cmdPrimo");
    CommandButton* cmdIndietro = create<CommandButton>("cmdIndietro");
    CommandButton* cmdAvanti = create<CommandButton>("cmdAvanti");
    CommandButton* cmdUltimo = create<CommandButton>("cmdUltimo");
    CommandButton* cmdNuovo = create<CommandButton>("cmdNuovo");
    CommandButton* cmdSalva = create<CommandButton>("cmdSalva");
    CommandButton* cmdCartella = create<CommandButton>("cmdCartella");
    CommandButton* cmdFile = create<CommandButton>("cmdFile");
    CommandButton* cmdTrova = create<CommandButton>("cmdTrova");
    CommandButton* cmdAnteprima = create<CommandButton>("cmdAnteprima");
    CommandButton* cmdStampa = create<CommandButton>("cmdStampa");
    CommandButton* cmdPDF = create<CommandButton>("cmdPDF");
    CommandButton* cmdRicontatta = create<CommandButton>("cmdRicontatta");
    CommandButton* cmdEsporta = create<CommandButton>("cmdEsporta");
    CommandButton* cmdGuida = create<CommandButton>("cmdGuida");
    CommandButton* cmdEsci = create<CommandButton>("cmdEsci");
    QPushButton* btnVendita = create<QPushButton>("btnVendita");
    QPushButton* btnRiepVendite = create<QPushButton>("btnRiepVendite");
    QPushButton* btnAppuntamento = create<QPushButton>("btnAppuntamento");
    CommandButton* btnEmail = create<CommandButton>("btnEmail");
    CommandButton* btnCodFisc = create<CommandButton>("btnCodFisc");
    CommandButton* btnCarta = create<CommandButton>("btnCarta");
    CommandButton* btnPartitaIva = create<CommandButton>("btnPartitaIva");
    CommandButton* btnIban = create<CommandButton>("btnIban");
};

// The customer card of the whole run, created at start-up.
extern TfrmClienti* frmClienti;
