#pragma once

#include "common/ui/cardform.h"

#include <QDate>

#include <optional>
#include <span>

class QCalendarWidget;
class QFrame;
class QVBoxLayout;

// ImminentDeadline: an entry due on `due` with `notice` days of notice is announced on `today`
// when due - notice <= today <= due, whole days, both ends included.
bool ImminentDeadline(QDate due, int notice, QDate today);
// The rule on one TSchedaScadenza record: its Data read as dd/mm/yyyy and its Avviso as a whole
// number. Throws FieldConversionError when either does not convert (an empty Avviso included), so
// that the scans skip that record and go on.
bool imminentRecord(const char* record, QDate today);
// Whether any entry of the schedule file at `path` is imminent on `today`; the file is created
// empty when missing. Empty when the file cannot be opened or read.
std::optional<bool> anyImminent(const QString& path, QDate today);

// What the scheduler card and the new-appointment dialog share: the items of their four list
// fields, the eleven mandatory checks, and the composition of the entry's time and date.
namespace ScheduleEntry {
std::span<const char* const> dayItems();
std::span<const char* const> monthItems();
std::span<const char* const> hourItems();
std::span<const char* const> minuteItems();
std::span<const SaveCheck> saveChecks();
// Clears the selected item of the four list fields, keeping the text each shows.
void clearListSelections(CardForm& form);
// An empty amount becomes "0,00".
void defaultAmount(CardForm& form);
// After the mandatory checks: lblOra := hour:minutes, then the month must be one of the twelve
// names and the composed lblData (day/month/lblAnno) a date; otherwise the message shows, the
// focus goes to the month or the day and the save stops (false).
bool composeDateAndTime(CardForm& form);
}

// The card panel panContainer: one entry of the open year file at a time.
class ScheduleCard : public CardForm
{
    Q_OBJECT

public:
    // `yearFile` is the scheduler form's lblFile, the path of the year file that Apri opened.
    ScheduleCard(QLabel* yearFile, QWidget* parent);

    // Apri: the year of the card (lblAnno).
    void setYear(const QString& year);

    QLabel* yearFileLabel() const { return m_yearFile; }

protected:
    bool beforeChecks() override;
    bool afterChecks() override;

private:
    static const CardFormDesign& tables();

    void cmdTrovaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdDaConfermareClick();
    void cmdDaEffettuareClick();
    void cmdEffettuateClick();
    void cmdGuidaClick();
    void impPagClick();
    void impOperatoreClick();
    void impAgenteClick();
    void btnCodFiscClick();

    QLabel* const m_yearFile;

    QComboBox* txtGiorno = create<QComboBox>("txtGiorno");
    QComboBox* txtMese = create<QComboBox>("txtMese");
    QLabel* lblAnno = create<QLabel>("lblAnno");
    QLabel* lblData = create<QLabel>("lblData");
    QComboBox* txtOreApp = create<QComboBox>("txtOreApp");
    QComboBox* txtMinutiApp = create<QComboBox>("txtMinutiApp");
    QLabel* lblOra = create<QLabel>("lblOra");
    QLineEdit* txtAvviso = create<QLineEdit>("txtAvviso");
    QLabel* lblGiorniPrima = create<QLabel>("lblGiorniPrima");
    QWidget* spcData = create<QWidget>("spcData");
    QWidget* spcOra = create<QWidget>("spcOra");
    QWidget* spcAvviso = create<QWidget>("spcAvviso");
    QLineEdit* txtPagatore = create<QLineEdit>("txtPagatore");
    QLineEdit* txtCodFisc = create<QLineEdit>("txtCodFisc");
    QLineEdit* txtNumTessera = create<QLineEdit>("txtNumTessera");
    QLineEdit* txtCarica = create<QLineEdit>("txtCarica");
    QLineEdit* txtTelCel = create<QLineEdit>("txtTelCel");
    QLineEdit* txtRecapito = create<QLineEdit>("txtRecapito");
    QLineEdit* txtAnticipi = create<QLineEdit>("txtAnticipi");
    QLineEdit* txtComplessivo = create<QLineEdit>("txtComplessivo");
    QLineEdit* txtRateazione = create<QLineEdit>("txtRateazione");
    QLineEdit* txtBeneficiario = create<QLineEdit>("txtBeneficiario");
    QLineEdit* txtDettagli = create<QLineEdit>("txtDettagli");
    QLineEdit* txtOfficina = create<QLineEdit>("txtOfficina");
    QLineEdit* txtCosto = create<QLineEdit>("txtCosto");
    QLineEdit* txtContatto = create<QLineEdit>("txtContatto");
    QLineEdit* txtNote = create<QLineEdit>("txtNote");
    QCheckBox* chkDaConfermare = create<QCheckBox>("chkDaConfermare");
    QCheckBox* chkEffettuata = create<QCheckBox>("chkEffettuata");

    CommandButton* cmdPrimo = create<CommandButton>("cmdPrimo");
    CommandButton* cmdIndietro = create<CommandButton>("cmdIndietro");
    CommandButton* cmdAvanti = create<CommandButton>("cmdAvanti");
    CommandButton* cmdUltimo = create<CommandButton>("cmdUltimo");
    CommandButton* cmdNuovo = create<CommandButton>("cmdNuovo");
    CommandButton* cmdDuplica = create<CommandButton>("cmdDuplica");
    CommandButton* cmdSalva = create<CommandButton>("cmdSalva");
    CommandButton* cmdTrova = create<CommandButton>("cmdTrova");
    CommandButton* cmdImporta = create<CommandButton>("cmdImporta");
    CommandButton* cmdStampa = create<CommandButton>("cmdStampa");
    CommandButton* cmdEsporta = create<CommandButton>("cmdEsporta");
    CommandButton* cmdDaConfermare = create<CommandButton>("cmdDaConfermare");
    CommandButton* cmdDaEffettuare = create<CommandButton>("cmdDaEffettuare");
    CommandButton* cmdEffettuate = create<CommandButton>("cmdEffettuate");
    CommandButton* cmdGuida = create<CommandButton>("cmdGuida");
    CommandButton* cmdEsci = create<CommandButton>("cmdEsci");
    CommandButton* impPag = create<CommandButton>("impPag");
    CommandButton* impOperatore = create<CommandButton>("impOperatore");
    CommandButton* impAgente = create<CommandButton>("impAgente");
    CommandButton* btnCodFisc = create<CommandButton>("btnCodFisc");
};

// The scheduler form: the start panel panAvvio (calendar, year to open, imminent-deadline alert)
// and the card panel panContainer, one of them visible at a time. Every showing opens on the start
// panel and scans the current year's file; closing stops the alert sound and returns to the start
// screen.
class TfrmScadenzario : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmScadenzario(QWidget* parent = nullptr);

    // What the year's search, lists, export and grids read.
    // The full path of the year file opened with Apri (lblFile, trimmed).
    QString openYearFile() const;
    // The year of the entry on the card (lblAnno, trimmed).
    QString openYear() const;
    // The date chosen on the calendar.
    QDate calendarDate() const;
    // Shows an entry picked in a search or list, with its record number.
    void loadRecord(const Record& record, int number);

    ScheduleCard* card() const { return panContainer; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void scanImminent();
    void btnApriClick();
    void imgGuidaClick();

    QFrame* panAvvio;
    QLabel* lblFile;
    QCalendarWidget* calAppuntamenti = nullptr;
    // The column the calendar stands in, under the four lines that explain it.
    QVBoxLayout* calendarColumn;
    static constexpr int CalendarRow = 4;
    CommandButton* btnGiorno;
    CommandButton* btnMese;
    QLineEdit* txtAnno;
    QPushButton* btnApri;
    QPushButton* btnOK;
    QLabel* imgPresenti;
    QLabel* imgAssenti;
    CommandButton* imgGuida;
    CommandButton* imgEsci;
    ScheduleCard* panContainer;
};

// The scheduler form of the whole run, created at start-up.
extern TfrmScadenzario* frmScadenzario;
