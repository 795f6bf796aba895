#pragma once

#include "common/core/record.h"
#include "common/ui/attachments.h"
#include "common/ui/cardengine.h"
#include "common/ui/commandbutton.h"

// The controls cards are made of, complete for the cards' member initialisers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <span>
#include <type_traits>

class QBoxLayout;

// The record card that every archive shows (customers, warehouse, staff, sales, scheduler, and the
// new-sale and new-appointment dialogs): its controls come from the derived card, everything else
// from its tables. The sections table and the card's own record layout give the layout (each edit
// under its caption, as wide as its field's capacity asks); the commands table gives the command
// column or bar, the navigation strip, the buttons beside the fields, the hints of the hint strip,
// and the wiring of the shared actions (first, previous, next, last, new, save, duplicate, exit).
// Card-specific behaviour plugs in through the commands' handlers and the virtual hooks.
//
// The heavy parts (layout, section pictures, field highlights, hints) are built on first use: when
// the card is first shown (on its own, or polished as part of its window) or when one of its typed
// accessors is first called. So creating the long-lived cards at start-up costs little; a test that
// inspects controls before showing the card calls ensureBuilt() first. The controls themselves
// exist from the start (a combo already as a combo edit), so an opener may fill them at any time.

// One framed section of a card. `rows` names the controls of each row from left to right, rows
// separated by "|": a field of the card's table stands under its caption, anything else (a button
// beside its field, a fixed label, a check box) stands as it is.
struct CardSection {
    const char* box;                    // objectName of the section's frame
    const char* rows;
    const char* picture = nullptr;      // objectName of the picture at the left edge; nullptr: none
    const char* letter = nullptr;       // UTF-8 letter drawn on that picture
    const char* title = nullptr;        // UTF-8 frame title; nullptr: none
    int column = 0;                     // sections of the same column stack; columns stand side by side
};

// What a command does when the shared form wires it; None leaves it to the card's own handler.
enum class CardAction { None, First, Previous, Next, Last, New, Save, Duplicate, Exit };

class CardForm;
using CardHandler = void (CardForm::*)();

// A handler of a derived card for the commands table: cardHandler(&TfrmClienti::cmdTrovaClick).
template <typename Card>
constexpr CardHandler cardHandler(void (Card::*handler)())
{
    return static_cast<CardHandler>(handler);
}

struct CardCommand {
    // Where the command stands: the command column at the right, the command bar at the top, the
    // navigation strip at the bottom (the position label follows cmdIndietro), a section row (the
    // row names it), beside the last section, or the foot of an entry dialog.
    enum class Place { Column, Bar, Navigation, Row, BesideLastSection, Foot };

    const char* name;                   // objectName of the button or check box
    const char* words;                  // UTF-8 picture words or caption; nullptr: keep the control's
    CommandButton::Glyph glyph;
    Place place;
    const char* hint;                   // UTF-8 hint of the hint strip; nullptr: none
    CardAction action = CardAction::None;
    CardHandler click = nullptr;        // the card's own handler of a None command
};

// The navigation strip, the same on every card: first, previous, next, last with their hints.
namespace CardNavigation {
inline constexpr CardCommand first = {"cmdPrimo", nullptr, CommandButton::Glyph::First,
                                      CardCommand::Place::Navigation, "Visualizza la prima scheda in archivio.",
                                      CardAction::First};
inline constexpr CardCommand previous = {"cmdIndietro", nullptr, CommandButton::Glyph::Previous,
                                         CardCommand::Place::Navigation,
                                         "Visualizza la scheda precedente in archivio.", CardAction::Previous};
inline constexpr CardCommand next = {"cmdAvanti", nullptr, CommandButton::Glyph::Next,
                                     CardCommand::Place::Navigation, "Visualizza la scheda successiva in archivio.",
                                     CardAction::Next};
inline constexpr CardCommand last = {"cmdUltimo", nullptr, CommandButton::Glyph::Last,
                                     CardCommand::Place::Navigation, "Visualizza l'ultima scheda in archivio.",
                                     CardAction::Last};
}

struct CardFormDesign {
    const CardSpec& card;
    std::span<const CardSection> sections;
    std::span<const CardCommand> commands;
    const char* caption;                // UTF-8 window caption
    const char* hintText = nullptr;     // UTF-8 design text of the hint strip; nullptr: no strip
};

class CardForm : public QWidget
{
    Q_OBJECT

public:
    // A maximised long-lived card, closed back to the start screen; one panel of a two-panel form,
    // closed back to its start panel; or the content of an entry dialog (the QDialog given as
    // parent), which only appends, shows no position, keeps what its opener filled in when shown,
    // and closes only after a successful save.
    enum class Setting { Window, Panel, EntryDialog };

    CardForm(const CardFormDesign& design, Setting setting, QWidget* parent = nullptr);
    ~CardForm() override;

    void setVisible(bool visible) override;

    const CardFormDesign& design() const { return m_design; }
    Setting setting() const { return m_setting; }

    // Builds the layout, the pictures, the highlights and the hints unless that was done already.
    void ensureBuilt() const;
    bool isBuilt() const { return m_built; }
    CardEngine& engine() const;

    // Shows a record found by a search or list, with its record number.
    void loadRecord(const Record& record, int position);
    AttachmentSlots attachments() const;
    void setAttachments(const AttachmentSlots& attached);
    // Trimmed text of a named edit, combo or label ("Sì"/"No" for a check box), as reports and
    // dialogs read the card.
    QString controlText(const QString& controlName) const;
    // Empty for a new card, otherwise the number of the record shown.
    QString position() const;

    // The save command: true once the record is in the archive. An entry dialog closes then.
    bool SaveCard();
    // The exit command: the window closes (ReturnToLauncher), the panel gives way to the start
    // panel, the entry dialog closes without saving.
    void exitCard();
    // Panel setting: the panel that the exit shows again.
    void setStartPanel(QWidget* startPanel);

signals:
    // The card was left through its exit or its window's close box (the scheduler stops its sound).
    void closed();

protected:
    template <typename Control>
    Control* create(const char* name)
    {
        auto* control = new Control(this);
        control->setObjectName(QString::fromLatin1(name));
        // The combos of a card are combo edits from the start, so that an opener can fill them
        // before the card is built.
        if constexpr (std::is_base_of_v<QComboBox, Control>) {
            control->setEditable(true);
        }
        return control;
    }

    // Hooks of the save, the new card and the show; the defaults do nothing and let the save go on.
    // beforeChecks runs before the table's checks, afterChecks after them; false stops the save.
    virtual bool beforeChecks() { return true; }
    virtual bool afterChecks() { return true; }
    // Completes the record built from the controls (fields composed from several controls).
    virtual void completeRecord(Record&) {}
    // Runs at the end of a new card (dates of today, computed defaults).
    virtual void afterNewCard() {}
    // Runs each time the entry dialog is shown, after the focus went to the first edit.
    virtual void afterShow() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QLabel* const lblPosizione = create<QLabel>("lblPosizione");
    // The hint strip, when the design has one.
    QLabel* const panInfo;

private:
    void build();
    void wireCommands();
    void buildLayout();
    QBoxLayout* buildSections();
    void run(CardAction action);
    QWidget* child(const char* name) const;

    const CardFormDesign& m_design;
    const Setting m_setting;
    QPointer<QWidget> m_startPanel;
    // Set as the build starts: what the build does (a size hint, a layout) may polish the card
    // again, and that must not build it twice.
    bool m_built = false;
    std::unique_ptr<CardEngine> m_engine;
};
