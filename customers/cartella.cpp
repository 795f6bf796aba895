/*
 * Opens the document folder of one customer record. The card passes the record number through
 * setRecordNumber, which keeps it trimmed in a hidden label. Apri cartella joins
 * Platform::dataFolder, "Cliente_" and that number, creates the folder together with any missing
 * parents, and then hands the quoted path to TMisc::Open before closing. Chiudi closes without
 * touching the folder.
 */
#include "customers/cartella.h"

#include "common/core/record.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each entry is one paragraph; a line break marks where the text wraps on the form.
const char* const Explanations[] = {
    "E' possibile utilizzare una cartella abbinata alla scheda corrente in cui conservare qualsiasi file\n"
    "riferito al cliente.",
    "Fare clic sul pulsante sottostante per aprire la cartella associata a questa scheda.",
    "La cartella \u00e8 posizionata nella stessa directory in cui \u00e8 installato il software.",
    "Per effettuare un backup del programma e di tutti i dati archiviati, basta copiare la cartella di\n"
    "installazione e incollarla su un hard disk esterno o su una chiavetta USB.",
};

} // namespace

TfrmCartella::TfrmCartella(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCartella"));
    setWindowTitle(QStringLiteral(" Gestione cartella abbinata alla scheda corrente"));

    auto* layout = new QVBoxLayout(this);
    lblTitolo = new QLabel(QStringLiteral("Gestione cartella abbinata alla scheda corrente"), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    // The title uses the label's own font, made bold and four points larger.
    QFont titleFont = lblTitolo->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    lblTitolo->setFont(titleFont);
    layout->addWidget(lblTitolo);
    for (const char* paragraph : Explanations) {
        layout->addWidget(new QLabel(QString::fromUtf8(paragraph), this));
    }

    btnApriCartella = new QPushButton(QStringLiteral("Apri cartella"), this);
    btnApriCartella->setObjectName(QStringLiteral("btnApriCartella"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // Hidden label used only as storage for the record number; setRecordNumber replaces its
    // initial text.
    lblMemory = new QLabel(QStringLiteral("lblMemory"), this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApriCartella);
    buttons->addWidget(btnChiudi);
    layout->addLayout(buttons);

    connect(btnApriCartella, &QPushButton::clicked, this, &TfrmCartella::btnApriCartellaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmCartella::setRecordNumber(const QString& position)
{
    lblMemory->setText(trimField(position));
}

void TfrmCartella::btnApriCartellaClick()
{
    // The parts are joined as they are, with no separator added: for record 12 the path is the
    // text of dataFolder() followed by Cliente_12.
    const QString path = Platform::dataFolder() + QStringLiteral("Cliente_") + trimField(lblMemory->text());
    // mkpath also returns true when the folder already exists, so later clicks reopen the same
    // folder instead of failing.
    if (!QDir().mkpath(path)) {
        // The dialog stays open; the user may free the name and try again.
        Platform::error(this, QStringLiteral("Impossibile creare la cartella \"%1\".").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Reached only once the folder is known to exist; the path is quoted before it is handed to
    // TMisc::Open.
    TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
    close();
}
