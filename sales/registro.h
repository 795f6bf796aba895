#pragma once

#include "sales/saleform.h"

class CalendarYear;
struct SaleListFields;

// The sale card over the year file that the year menu opened: one sale at a time, browsed,
// created, duplicated, saved, printed in two copies and confirmed to the customer by e-mail.
class TfrmRegistro : public SaleForm
{
    Q_OBJECT

public:
    explicit TfrmRegistro(QWidget* parent = nullptr);

    // OpenYearFile: the year menu's open button sets the year file, the year label and the
    // caption; the year's search, export, summaries and print forms read them.
    void openYear(const CalendarYear& year);
    // The full path of the open year file (empty before a year was opened).
    QString yearFilePath() const;
    // The year of the open register, or of the record last loaded.
    QString registerYear() const;

protected:
    bool beforeChecks() override;
    bool afterChecks() override;
    void completeRecord(Record& record) override;
    void afterNewCard() override;

private:
    static const CardFormDesign& tables();
    SaleListFields listFields() const;

    void impRitiroClick();
    void impOraRitClick();
    void impArticoloClick();
    void impClienteClick();
    void btnCodFiscClick();
    void cmdEmailClick();
    void cmdTrovaClick();
    void cmdEsportaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdGuidaClick();
    void notYetAvailable();

    QComboBox* txtGiornoRit = create<QComboBox>("txtGiornoRit");
    QComboBox* txtMeseRit = create<QComboBox>("txtMeseRit");
    QLabel* lblAnnoRit = create<QLabel>("lblAnnoRit");
    QLabel* lblDataRit = create<QLabel>("lblDataRit");
    QComboBox* txtOreRit = create<QComboBox>("txtOreRit");
    QLabel* lblSeparaOra = create<QLabel>("lblSeparaOra");
    QComboBox* txtMinutiRit = create<QComboBox>("txtMinutiRit");
    QLabel* lblOraRit = create<QLabel>("lblOraRit");
    QLabel* lblFile = create<QLabel>("lblFile");

    CommandButton* cmdNuovo = create<CommandButton>("cmdNuovo");
    CommandButton* cmdDuplica = create<CommandButton>("cmdDuplica");
    CommandButton* cmdSalva = create<CommandButton>("cmdSalva");
    CommandButton* cmdTrova = create<CommandButton>("cmdTrova");
    CommandButton* cmdAnteprima = create<CommandButton>("cmdAnteprima");
    CommandButton* cmdStampa = create<CommandButton>("cmdStampa");
    CommandButton* cmdPrimo = create<CommandButton>("cmdPrimo");
    CommandButton* cmdIndietro = create<CommandButton>("cmdIndietro");
    CommandButton* cmdAvanti = create<CommandButton>("cmdAvanti");
    CommandButton* cmdUltimo = create<CommandButton>("cmdUltimo");
    CommandButton* cmdEsporta = create<CommandButton>("cmdEsporta");
    CommandButton* cmdRiepGiornaliero = create<CommandButton>("cmdRiepGiornaliero");
    CommandButton* cmdRiepMensile = create<CommandButton>("cmdRiepMensile");
    CommandButton* cmdRiepAnnuale = create<CommandButton>("cmdRiepAnnuale");
    CommandButton* cmdGuida = create<CommandButton>("cmdGuida");
    CommandButton* cmdEsci = create<CommandButton>("cmdEsci");
    CommandButton* impRitiro = create<CommandButton>("impRitiro");
    CommandButton* impOraRit = create<CommandButton>("impOraRit");
    CommandButton* impArticolo = create<CommandButton>("impArticolo");
    CommandButton* impCliente = create<CommandButton>("impCliente");
    CommandButton* btnCodFisc = create<CommandButton>("btnCodFisc");
    CommandButton* cmdEmail = create<CommandButton>("cmdEmail");
};

// The sale card of the whole run, created at start-up.
extern TfrmRegistro* frmRegistro;
