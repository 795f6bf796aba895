/*
 * A dialog that edits four extra free-text values of a product. The member initializers create the
 * edits and buttons; the constructor lays the edits out in a two-by-two grid of captioned cells,
 * caps each at 30 characters and chains Return from edit to edit and on to Apply. Apply passes the
 * four trimmed texts to frmMagazzino and closes with accept, while Cancel rejects and passes
 * nothing.
 */
#include "warehouse/datipneumatici.h"

#include "common/core/record.h"
#include "common/ui/editconventions.h"
#include "warehouse/giacenza.h"
#include "warehouse/magazzino.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// The capacity of each extra value in the product record.
constexpr int ExtraValueLength = 30;

// The four edits: name, label, and place in the two columns.
struct ExtraValue {
    // The object name of the edit, also used as the key of its edit rule.
    const char* edit;
    const char* label;
    int row;
    int column;
};

// Must stay in the order of the edits[] array and of the indices used in the constructor's
// initializers, because labels and rules are matched to edits by position.
constexpr ExtraValue ExtraValues[] = {
    {"txtConsumo", "Altezza:", 0, 0},
    {"txtAderenza", "Larghezza:", 0, 1},
    {"txtRumore", "Lunghezza:", 1, 0},
    {"txtOnde", "Scadenza:", 1, 1},
};

} // namespace

TfrmDatiPneumatici::TfrmDatiPneumatici(QWidget* owner)
    : QDialog(owner),
      txtConsumo(dialogEdit(this, ExtraValues[0].edit)),
      txtAderenza(dialogEdit(this, ExtraValues[1].edit)),
      txtRumore(dialogEdit(this, ExtraValues[2].edit)),
      txtOnde(dialogEdit(this, ExtraValues[3].edit)),
      btnApplica(dialogButton(this, "btnApplica", "Applica e chiudi")),
      btnAnnulla(dialogButton(this, "btnAnnulla", "Annulla"))
{
    setWindowTitle(QStringLiteral(" Altre informazioni"));
    // Customizing the hints with only a title hint leaves the title bar without close, minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* instruction = new QLabel(QStringLiteral("Inserire i dati, fare clic su Applica e chiudi e poi sul pulsante "
                                                  "Salva per salvare le modifiche."),
                                   this);
    instruction->setObjectName(QStringLiteral("lblIstruzioni"));
    QLineEdit* const edits[] = {txtConsumo, txtAderenza, txtRumore, txtOnde};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    for (std::size_t i = 0; i < std::size(ExtraValues); ++i) {
        const ExtraValue& value = ExtraValues[i];
        auto* caption = new QLabel(QString::fromUtf8(value.label), this);
        caption->setBuddy(edits[i]);
        auto* cell = new QVBoxLayout;
        cell->addWidget(caption);
        cell->addWidget(edits[i]);
        grid->addLayout(cell, value.row, value.column);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnAnnulla);
    auto* root = new QVBoxLayout(this);
    root->addWidget(instruction);
    root->addLayout(grid);
    root->addLayout(buttons);
    // A fixed size constraint sizes the dialog to its layout and stops the user resizing it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Free texts: no key filter and no check, only the field's capacity; each edit has its highlight.
    std::vector<EditRule> rules;
    for (const ExtraValue& value : ExtraValues) {
        rules.push_back({value.edit, ExtraValueLength});
    }
    // Each rule gives only the edit's name and the 30-character cap, and the second list is left
    // empty.
    EditConventions::apply(this, rules, {});
    moveFocusOnReturn(txtConsumo, txtAderenza);
    moveFocusOnReturn(txtAderenza, txtRumore);
    moveFocusOnReturn(txtRumore, txtOnde);
    // Return on the last edit moves the focus to Apply rather than pressing it.
    moveFocusOnReturn(txtOnde, btnApplica);
    setTabOrder(txtConsumo, txtAderenza);
    setTabOrder(txtAderenza, txtRumore);
    setTabOrder(txtRumore, txtOnde);
    setTabOrder(txtOnde, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
    txtConsumo->setFocus(Qt::OtherFocusReason);

    connect(btnApplica, &QPushButton::clicked, this, &TfrmDatiPneumatici::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDatiPneumatici::btnApplicaClick()
{
    // frmMagazzino must exist while this dialog is open; each text is trimmed before it is handed
    // over.
    frmMagazzino->setExtraValues(trimField(txtConsumo->text()), trimField(txtAderenza->text()),
                                 trimField(txtRumore->text()), trimField(txtOnde->text()));
    accept();
}
