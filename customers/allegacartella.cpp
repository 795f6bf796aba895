/*
 * Builds the attached-files dialog from a table of three slot rows. Each row reaches one slot's
 * path edit, description edit, browse and open buttons and clear picture through pointers to
 * members, so construction, loading, reading back and the click handlers all walk the same rows
 * instead of naming each control. setCaller stores the caller tag in the hidden lblMemory and
 * fills the slots, and edited collects the trimmed texts. btnApplicaClick hands those texts and
 * the tag to CallerTags::writeAttachments and closes only when that returns true. A slot's open
 * button is enabled only while its trimmed path is non-empty.
 */
#include "customers/allegacartella.h"

#include "common/core/record.h"
#include "common/ui/callertags.h"
#include "common/ui/openurl.h"
#include "common/ui/picture.h"
#include "common/ui/platform.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// One slot as pointers to the members that hold its controls; applying one to this (this->*member)
// reaches that slot's own control, so a single piece of code serves slots 1 to 3.
struct TfrmAllegaCartella::SlotRow {
    int number;
    QLineEdit* TfrmAllegaCartella::*txtFile;
    QLineEdit* TfrmAllegaCartella::*txtDesc;
    QPushButton* TfrmAllegaCartella::*btnSfoglia;
    QPushButton* TfrmAllegaCartella::*btnApri;
    ClickablePicture* TfrmAllegaCartella::*imgCancella;
};

// Slot n of the form is entry n-1 here, and setCaller and edited rely on this order matching the
// indices of the AttachmentSlots arrays.
const TfrmAllegaCartella::SlotRow TfrmAllegaCartella::Slots[3] = {
    {1, &TfrmAllegaCartella::txtFile01, &TfrmAllegaCartella::txtDesc01, &TfrmAllegaCartella::btnSfoglia01,
     &TfrmAllegaCartella::btnApri01, &TfrmAllegaCartella::imgCancella01},
    {2, &TfrmAllegaCartella::txtFile02, &TfrmAllegaCartella::txtDesc02, &TfrmAllegaCartella::btnSfoglia02,
     &TfrmAllegaCartella::btnApri02, &TfrmAllegaCartella::imgCancella02},
    {3, &TfrmAllegaCartella::txtFile03, &TfrmAllegaCartella::txtDesc03, &TfrmAllegaCartella::btnSfoglia03,
     &TfrmAllegaCartella::btnApri03, &TfrmAllegaCartella::imgCancella03},
};

namespace {

const char* const Explanations[] = {
    "Selezionare i file da allegare alla scheda corrente servendosi del pulsante Sfoglia.",
    "Quindi fare clic su Applica e chiudi e poi sul pulsante Salva per salvare le modifiche.",
    "Per aprire un file \u00e8 sufficiente premere il pulsante Apri.",
};

// Appends a zero and the number to the kind, so ("txtFile", 2) gives "txtFile02", the name the
// member was declared under.
QString slotName(const char* kind, int number)
{
    return QString::fromLatin1(kind) + QStringLiteral("0%1").arg(number);
}

// Sets the object name and returns the same pointer, so creating, naming and storing a control fit
// in one expression.
template <typename Control>
Control* named(Control* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAllegaCartella"));
    setWindowTitle(QStringLiteral(" Allega file"));

    auto* layout = new QVBoxLayout(this);
    for (const char* line : Explanations) {
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));
    }
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // One 20 by 20 pixmap from the style's clear-button icon, shared by the three clear pictures.
    const QPixmap clearPicture = style()->standardIcon(QStyle::SP_LineEditClearButton).pixmap(20, 20);
    for (const SlotRow& slot : Slots) {
        const int n = slot.number;
        // References, not copies: assigning to them below stores each new control in the member
        // that the slot row points at.
        QLineEdit*& txtFile = this->*slot.txtFile;
        QLineEdit*& txtDesc = this->*slot.txtDesc;
        QPushButton*& btnSfoglia = this->*slot.btnSfoglia;
        QPushButton*& btnApri = this->*slot.btnApri;
        ClickablePicture*& imgCancella = this->*slot.imgCancella;

        txtFile = named(new QLineEdit(this), slotName("txtFile", n));
        // The path is read-only, so it changes only through Sfoglia, the clear picture or
        // setCaller.
        txtFile->setReadOnly(true);
        txtFile->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
        txtDesc = named(new QLineEdit(this), slotName("txtDesc", n));
        btnSfoglia = named(new QPushButton(QStringLiteral("Sfoglia..."), this), slotName("btnSfoglia", n));
        btnApri = named(new QPushButton(QStringLiteral("Apri"), this), slotName("btnApri", n));
        // Starts disabled; the textChanged connection below enables it as soon as a path arrives,
        // including one set by setCaller.
        btnApri->setEnabled(false);
        imgCancella = new ClickablePicture(slotName("imgCancella", n), clearPicture, this);

        auto* pathCaption = new QLabel(QStringLiteral("Percorso %1\u00b0 file allegato:").arg(n), this);
        pathCaption->setBuddy(txtFile);
        auto* descCaption = new QLabel(QStringLiteral("Descrizione %1\u00b0 file allegato:").arg(n), this);
        descCaption->setBuddy(txtDesc);
        // Each slot takes four grid rows: path caption, the path with its three buttons,
        // description caption, description edit. Slot 2 therefore starts at row 4 and slot 3 at
        // row 8.
        const int row = (n - 1) * 4;
        grid->addWidget(pathCaption, row, 0, 1, 4);
        grid->addWidget(txtFile, row + 1, 0);
        grid->addWidget(imgCancella, row + 1, 1);
        grid->addWidget(btnSfoglia, row + 1, 2);
        grid->addWidget(btnApri, row + 1, 3);
        grid->addWidget(descCaption, row + 2, 0, 1, 4);
        grid->addWidget(txtDesc, row + 3, 0, 1, 4);

        // A path of blanks counts as empty and keeps Apri disabled; btnApri is the context object,
        // so the connection ends with the button.
        connect(txtFile, &QLineEdit::textChanged, btnApri,
                [btnApri](const QString& path) { btnApri->setEnabled(!trimField(path).isEmpty()); });
        // slot refers into the static Slots array, so capturing it by reference stays valid after
        // the loop ends.
        connect(btnSfoglia, &QPushButton::clicked, this, [this, &slot] { btnSfogliaClick(slot); });
        connect(btnApri, &QPushButton::clicked, this, [this, &slot] { btnApriClick(slot); });
        // Clearing the path emits textChanged, which disables Apri; the description of the slot is
        // left as it was.
        connect(imgCancella, &ClickablePicture::clicked, txtFile, &QLineEdit::clear);
    }
    grid->setColumnMinimumWidth(0, 420);

    btnApplica = named(new QPushButton(QStringLiteral("Applica e chiudi"), this), QStringLiteral("btnApplica"));
    btnAnnulla = named(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("btnAnnulla"));
    // Hidden label used only to keep the caller tag; its initial text is replaced by setCaller.
    lblMemory = named(new QLabel(QStringLiteral("lblMemory"), this), QStringLiteral("lblMemory"));
    lblMemory->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnAnnulla);
    layout->addLayout(buttons);

    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    // Annulla closes without writing, so every change made in the slots is dropped.
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmAllegaCartella::setCaller(const QString& tag, const AttachmentSlots& attached)
{
    // The tag is read back by btnApplicaClick to pick the card that receives the slots.
    lblMemory->setText(tag);
    for (std::size_t i = 0; i < 3; ++i) {
        (this->*Slots[i].txtFile)->setText(trimField(attached.files[i]));
        (this->*Slots[i].txtDesc)->setText(trimField(attached.descriptions[i]));
    }
}

void TfrmAllegaCartella::btnSfogliaClick(const SlotRow& slot)
{
    QLineEdit* txtFile = this->*slot.txtFile;
    const QString current = trimField(txtFile->text());
    // The file dialog opens in the folder of the current path, or with an empty start folder when
    // the slot is empty.
    const QString chosen = Platform::backend().chooseOpenFile(
        this, QStringLiteral("Selezionare il file da allegare:"),
        current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    // A cancelled or failed dialog leaves the slot as it was: a path is never lost by browsing.
    if (!chosen.isEmpty()) {
        txtFile->setText(chosen);
    }
}

void TfrmAllegaCartella::btnApriClick(const SlotRow& slot)
{
    // Apri is enabled only for a non-empty trimmed path, so the quoted text handed to TMisc::Open
    // always holds a path.
    TMisc::Open(QLatin1Char('"') + trimField((this->*slot.txtFile)->text()) + QLatin1Char('"'));
}

// Reads the six edits back into a fresh AttachmentSlots, trimmed and in slot order; an empty slot
// gives empty strings.
AttachmentSlots TfrmAllegaCartella::edited() const
{
    AttachmentSlots attached;
    for (std::size_t i = 0; i < 3; ++i) {
        attached.files[i] = trimField((this->*Slots[i].txtFile)->text());
        attached.descriptions[i] = trimField((this->*Slots[i].txtDesc)->text());
    }
    return attached;
}

void TfrmAllegaCartella::btnApplicaClick()
{
    // With a tag that no card accepts, the button does nothing and the dialog stays open.
    if (CallerTags::writeAttachments(lblMemory->text(), edited())) {
        close();
    }
}
