#include "summaries/riepvenditereg.h"

#include "common/core/datetext.h"
#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/win1252.h"
#include "common/ui/helptexts.h"
#include "common/ui/salegridcolumns.h"

#include <QLabel>

#include <iterator>

namespace {

// The day list: position 0 is "01", position 30 is "31", the text a record's day is compared with.
constexpr const char* Days[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31",
};
// The month list shows capitals; the selection takes the month at the chosen position of the
// month table, never the item's text.
constexpr const char* Months[] = {
    "GENNAIO", "FEBBRAIO", "MARZO", "APRILE", "MAGGIO", "GIUGNO",
    "LUGLIO", "AGOSTO", "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE",
};
static_assert(std::size(Months) == monthTable.size());

constexpr SelectionList DayAndMonth[] = {{"cboGiorno", Days}, {"cboSelezione", Months}};
constexpr SelectionList MonthOnly[] = {{"cboSelezione", Months}};

constexpr SelectionPanel DailyPanel{"Selezionare un giorno e un mese dell'anno e premere Visualizza.", DayAndMonth};
constexpr SelectionPanel MonthlyPanel{"Selezionare un mese dell'anno e premere Visualizza.", MonthOnly};

// The three screens differ only in these lines; the file and the test come from the window.
constexpr ExportScreen summaryScreen(const char* objectName, const char* caption, const char* fileName,
                                     const char* sheetName, const SelectionPanel* selection)
{
    return {
        .objectName = objectName,
        .caption = caption,
        .columns = SaleGridColumns,
        .layout = &Layouts::vendita,
        .recordPath = nullptr,
        .filter = nullptr,
        .fileName = fileName,
        .sheetName = sheetName,
        .help = &HelpTexts::riepVendite,
        .selection = selection,
        .exitPicturesOnly = true,
    };
}

const ExportScreen DailyScreen = summaryScreen("frmRiepGiornalieroReg", " Riepilogo giornaliero vendite",
                                               "Vendite_Giornaliere.xls", "Vendite Giornaliere", &DailyPanel);
const ExportScreen MonthlyScreen = summaryScreen("frmRiepMensileReg", " Riepilogo mensile vendite",
                                                 "Vendite_Mensili.xls", "Vendite Mensili", &MonthlyPanel);
const ExportScreen YearlyScreen = summaryScreen("frmRiepAnnualeReg", " Riepilogo annuale vendite",
                                                "Vendite_Annuali.xls", "Vendite Annuali", nullptr);

QLabel* hiddenLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->hide();
    return label;
}

} // namespace

SalesSummaryForm::SalesSummaryForm(QWidget* owner, const ExportScreen& screen, SalesPeriod period)
    : ExportForm(owner, screen)
    , lblFile(hiddenLabel(this, "lblFile"))
    , lblAnnoRit(hiddenLabel(this, "lblAnnoRit"))
    , m_period(period)
{
}

QString SalesSummaryForm::recordPath() const
{
    return trimField(lblFile->text());
}

RecordTest SalesSummaryForm::recordTest(std::span<const int> chosen) const
{
    const RecordLayout& layout = Layouts::vendita();
    const int dayField = layout.require("GiornoRit");
    const int monthField = layout.require("MeseRit");
    const int yearField = layout.require("AnnoRit");
    // The year and day are compared as the stored bytes they would be: a field decodes one
    // character per byte, so the texts are equal exactly when the bytes are. A year the code page
    // cannot hold matches no sale.
    const QString yearText = trimField(lblAnnoRit->text());
    if (!Win1252::representable(yearText)) {
        return [](const char*) { return false; };
    }
    const QByteArray year = Win1252::encode(yearText);
    // The panel's lists in their order: the day (daily only), then the month.
    const QByteArray day = m_period == SalesPeriod::Day ? QByteArray(Days[chosen.front()]) : QByteArray();
    const MonthEntry* month = m_period == SalesPeriod::Year ? nullptr : &monthTable[std::size_t(chosen.back())];
    return [&layout, dayField, monthField, yearField, year, day, month](const char* record) {
        // findMonth compares with the ASCII letters lower-cased, so " MARZO " is March too.
        return FieldCodec::trimmedBytes(record, layout, yearField) == year
            && (!month || findMonth(FieldCodec::read(record, layout, monthField)) == month)
            && (day.isEmpty() || FieldCodec::trimmedBytes(record, layout, dayField) == day);
    };
}

TfrmRiepGiornalieroReg::TfrmRiepGiornalieroReg(QWidget* owner)
    : SalesSummaryForm(owner, DailyScreen, SalesPeriod::Day)
{
}

TfrmRiepMensileReg::TfrmRiepMensileReg(QWidget* owner) : SalesSummaryForm(owner, MonthlyScreen, SalesPeriod::Month)
{
}

TfrmRiepAnnualeReg::TfrmRiepAnnualeReg(QWidget* owner) : SalesSummaryForm(owner, YearlyScreen, SalesPeriod::Year)
{
}
