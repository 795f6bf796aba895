/*
 * Builds a record card widget from its design tables and runs it in one of three settings: a
 * maximised window, a panel, or the content of an entry dialog. The constructor only sets up the
 * frame. build() runs once, on first need: from engine(), from setVisible(true), or from a polish
 * while the card is visible in its window. It wires the command buttons, lays out the sections and
 * command groups, then creates the CardEngine and routes the virtual hooks into it. Shared actions
 * pass through run() to the engine, while save and exit also close the window, panel or dialog
 * according to the setting.
 */
#include "common/ui/cardform.h"

#include "common/ui/editconventions.h"
#include "common/ui/launcher.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

#include <vector>

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Linear search of the card's fields by control name. A null result means the control is no field
// of the table, so buildSections places it bare, without a caption.
const CardField* fieldOf(const CardSpec& card, const QString& control)
{
    for (const CardField& field : card.fields) {
        if (control == QLatin1String(field.control)) {
            return &field;
        }
    }
    return nullptr;
}

// An entry dialog is fixed in size, centred, and left only through its own buttons.
void hostIn(QDialog* dialog, CardForm* card, const QString& caption)
{
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint with only the title hint drops the close and system-menu buttons from
    // the dialog's frame.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* content = new QVBoxLayout(dialog);
    // With no margins the dialog's content is just the card, whose own layout supplies the
    // spacing.
    content->setContentsMargins(0, 0, 0, 0);
    content->setSizeConstraint(QLayout::SetFixedSize);
    content->addWidget(card);
}

} // namespace

// The hint label exists only when the design has hint text; every later use checks panInfo for
// null. m_design is kept as a reference, so the design passed in must outlive the card.
CardForm::CardForm(const CardFormDesign& design, Setting setting, QWidget* parent)
    : QWidget(parent),
      panInfo(design.hintText ? create<QLabel>("panInfo") : nullptr),
      m_design(design),
      m_setting(setting)
{
    switch (setting) {
    case Setting::Window:
        setWindowTitle(utf8(design.caption));
        setWindowState(Qt::WindowMaximized);
        break;
    case Setting::Panel:
        break;
    case Setting::EntryDialog: {
        auto* dialog = qobject_cast<QDialog*>(parent);
        // SaveCard and exitCard cast parentWidget() straight to QDialog, relying on this parent.
        Q_ASSERT_X(dialog, "CardForm", "an entry card lives in the dialog given as its parent");
        hostIn(dialog, this, utf8(design.caption));
        break;
    }
    }
}

CardForm::~CardForm() = default;

// Declared const so that const accessors such as attachments() and position() can trigger the
// build; the const_cast reaches the non-const build().
void CardForm::ensureBuilt() const
{
    if (!m_built) {
        const_cast<CardForm*>(this)->build();
    }
}

CardEngine& CardForm::engine() const
{
    ensureBuilt();
    // m_engine is created only inside build(), so the ensureBuilt() call before it is what makes
    // this dereference valid.
    return *m_engine;
}

void CardForm::build()
{
    m_built = true;
    wireCommands();
    buildLayout();
    // The edit conventions place each highlight behind its edit, so the edits sit in their
    // sections before the engine applies them.
    m_engine = std::make_unique<CardEngine>(this, m_design.card);
    // The engine calls back into the card's virtual hooks through these lambdas. They capture
    // this, which stays valid because the engine is owned by m_engine and destroyed with the form.
    m_engine->beforeChecks = [this] { return beforeChecks(); };
    m_engine->afterChecks = [this] { return afterChecks(); };
    m_engine->completeRecord = [this](Record& record) { completeRecord(record); };
    m_engine->afterNewCard = [this] { afterNewCard(); };

    // The hint list keeps the commands' table order and holds only commands that have a hint,
    // pairing each button's objectName with its text.
    if (panInfo) {
        std::vector<HintEntry> hints;
        for (const CardCommand& command : m_design.commands) {
            if (command.hint) {
                hints.push_back({command.name, command.hint});
            }
        }
        panInfo->setText(utf8(m_design.hintText));
        EditConventions::installHints(this, panInfo, hints);
    }
}

// findChild searches all descendants by objectName, so a control may sit inside any frame built
// later and still be found.
QWidget* CardForm::child(const char* name) const
{
    auto* widget = findChild<QWidget*>(QString::fromLatin1(name));
    Q_ASSERT_X(widget, "CardForm: missing control", name);
    return widget;
}

void CardForm::wireCommands()
{
    // For each command: its words replace the control's text, a CommandButton also gets its glyph,
    // and the hint doubles as the accessible description. A shared action takes precedence over
    // the card's handler: a command with action Save and a click handler runs only Save.
    for (const CardCommand& command : m_design.commands) {
        auto* button = qobject_cast<QAbstractButton*>(child(command.name));
        Q_ASSERT_X(button, "CardForm: not a button", command.name);
        if (command.words) {
            button->setText(utf8(command.words));
        }
        if (auto* picture = qobject_cast<CommandButton*>(button)) {
            picture->setGlyph(command.glyph);
        }
        if (command.hint) {
            button->setAccessibleDescription(utf8(command.hint));
        }
        if (command.action != CardAction::None) {
            connect(button, &QAbstractButton::clicked, this, [this, action = command.action] { run(action); });
        } else if (command.click) {
            // The handler is a CardForm member pointer produced by cardHandler from a derived
            // card's method, so it is invoked on this card object.
            connect(button, &QAbstractButton::clicked, this, command.click);
        }
    }
}

// Navigation, New and Duplicate go straight to the engine. Save and Exit go through the form's own
// methods so that the dialog or panel handling applies.
void CardForm::run(CardAction action)
{
    switch (action) {
    case CardAction::None:
        break;
    case CardAction::First:
        engine().RecordNavigator(CardEngine::Step::First);
        break;
    case CardAction::Previous:
        engine().RecordNavigator(CardEngine::Step::Previous);
        break;
    case CardAction::Next:
        engine().RecordNavigator(CardEngine::Step::Next);
        break;
    case CardAction::Last:
        engine().RecordNavigator(CardEngine::Step::Last);
        break;
    case CardAction::New:
        engine().newCard();
        break;
    case CardAction::Save:
        SaveCard();
        break;
    case CardAction::Duplicate:
        engine().duplicate();
        break;
    case CardAction::Exit:
        exitCard();
        break;
    }
}

// Fills one vertical stack per column from the sections table. Each row's controls are placed left
// to right; a table field stands under its caption, sized by its field's capacity. Records which
// controls were placed so that unplaced value holders can be hidden, and attaches the
// beside-last-section commands.
QBoxLayout* CardForm::buildSections()
{
    QSet<QString> placed;
    const RecordLayout& layout = m_design.card.layout();
    const int letterWidth = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    auto* columns = new QHBoxLayout;
    std::vector<QVBoxLayout*> stacks;
    QHBoxLayout* lastSection = nullptr;
    for (const CardSection& section : m_design.sections) {
        // Columns are created on demand. A section in column 2 with no earlier sections creates
        // stacks 0, 1 and 2, each added with stretch 1 even if it stays empty.
        while (int(stacks.size()) <= section.column) {
            stacks.push_back(new QVBoxLayout);
            columns->addLayout(stacks.back(), 1);
        }
        auto* box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(section.box));
        if (section.title) {
            box->setTitle(utf8(section.title));
        }
        auto* rows = new QVBoxLayout(box);
        // The split keeps empty parts, so "a||b" yields an empty middle row. Spaces within a row
        // are skipped.
        for (const QString& row : QString::fromLatin1(section.rows).split(u'|')) {
            auto* line = new QHBoxLayout;
            for (const QString& name : row.split(u' ', Qt::SkipEmptyParts)) {
                QWidget* control = findChild<QWidget*>(name);
                Q_ASSERT_X(control, "CardForm: a section names a missing control", qPrintable(name));
                placed.insert(name);
                const CardField* field = fieldOf(m_design.card, name);
                // A check box shows its field's caption as its own text rather than in a separate
                // label above it.
                if (auto* check = qobject_cast<QCheckBox*>(control); check && field && field->caption) {
                    check->setText(utf8(field->caption));
                }
                // Controls with no field, no caption, or a check-box binding go in bare and
                // bottom-aligned, so they line up with the edits under their captions.
                if (!field || !field->caption || field->kind == Bind::Check) {
                    line->addWidget(control, 0, Qt::AlignBottom);
                    continue;
                }
                auto* caption = new QLabel(utf8(field->caption), box);
                // The caption's name swaps the first three letters of the control's name for
                // "tit": "txtNome" gives "titNome".
                caption->setObjectName(QStringLiteral("tit") + name.mid(3));
                caption->setBuddy(control);
                auto* cell = new QVBoxLayout;
                cell->setSpacing(2);
                cell->addWidget(caption);
                cell->addWidget(control);
                const int capacity = layout.capacity(layout.require(field->field));
                // Short fields get a fixed width of capacity plus four letters. Capacity 2 gives
                // six 'W' widths, and such a cell gets stretch 0.
                if (capacity <= 5) {
                    control->setFixedWidth(letterWidth * (capacity + 4));
                } else if (capacity < 30) {
                    // The codes (fiscal code, VAT number, IBAN) are read whole, never scrolled.
                    control->setMinimumWidth(fontMetrics().horizontalAdvance(QString(capacity, u'W')));
                }
                // Wider fields share the leftover width in proportion to their capacity, capped at
                // 120. Capacity 6 gives stretch 1, 40 gives 5, and 200 gives 13.
                line->addLayout(cell, capacity <= 5 ? 0 : qMin(capacity, 120) / 10 + 1);
            }
            rows->addLayout(line);
        }
        auto* sectionRow = new QHBoxLayout;
        if (section.picture) {
            auto* picture = new QLabel(this);
            picture->setObjectName(QString::fromLatin1(section.picture));
            picture->setPixmap(sectionPicture(utf8(section.letter)));
            sectionRow->addWidget(picture, 0, Qt::AlignTop);
        }
        sectionRow->addWidget(box, 1);
        stacks[section.column]->addLayout(sectionRow);
        lastSection = sectionRow;
    }
    // The trailing stretch keeps each column's sections packed at the top.
    for (QVBoxLayout* stack : stacks) {
        stack->addStretch();
    }
    // The value holders that no row shows (attachments, files, composed dates) stay hidden.
    for (const CardField& field : m_design.card.fields) {
        // Only Label-bound fields that no row names are hidden here; other unplaced controls keep
        // their visibility.
        if (field.kind == Bind::Label && !placed.contains(QLatin1String(field.control))) {
            child(field.control)->hide();
        }
    }
    // Kept at the top without a stretch of their own, so the last section does not grow taller.
    auto* besideLast = new QVBoxLayout;
    besideLast->setAlignment(Qt::AlignTop);
    if (lastSection) {
        lastSection->addLayout(besideLast);
    }

    // Row commands are not placed here: a section row places them by naming them.
    for (const CardCommand& command : m_design.commands) {
        if (command.place == CardCommand::Place::BesideLastSection) {
            besideLast->addWidget(child(command.name));
        }
    }
    return columns;
}

void CardForm::buildLayout()
{
    // Sorts the commands into the right-hand column, the top bar, the navigation strip and the
    // foot by their place. It then assembles the root as bar, body (sections plus column), hint
    // strip with navigation, and foot.
    auto* column = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    auto* navigation = new QHBoxLayout;
    auto* foot = new QHBoxLayout;
    // The leading stretch pushes the foot's buttons to the right; column and bar get their stretch
    // after the buttons, which packs them at the top and left.
    foot->addStretch();
    bool positionPlaced = false;
    for (const CardCommand& command : m_design.commands) {
        QWidget* button = child(command.name);
        QBoxLayout* target = nullptr;
        switch (command.place) {
        case CardCommand::Place::Column:
            target = column;
            break;
        case CardCommand::Place::Bar:
            target = bar;
            break;
        case CardCommand::Place::Navigation:
            target = navigation;
            break;
        case CardCommand::Place::Foot:
            target = foot;
            break;
        case CardCommand::Place::Row:
        case CardCommand::Place::BesideLastSection:
            break;
        }
        if (!target) {
            continue;
        }
        target->addWidget(button);
        // The position label follows cmdIndietro in whichever group holds it. If no command bears
        // that name, the label stays in no layout.
        if (qstrcmp(command.name, "cmdIndietro") == 0) {
            target->addWidget(lblPosizione);
            positionPlaced = true;
        }
    }
    column->addStretch();
    bar->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(buildSections(), 1);
    body->addLayout(column);

    QFont positionFont(QStringLiteral("Verdana"), 12);
    positionFont.setBold(true);
    lblPosizione->setFont(positionFont);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(80);
    // Hidden when unplaced, so a label outside every layout does not show over the card.
    lblPosizione->setVisible(positionPlaced);

    auto* bottom = new QHBoxLayout;
    if (panInfo) {
        panInfo->setFont(QFont(QStringLiteral("Tahoma"), 12));
        panInfo->setStyleSheet(QStringLiteral("QLabel { background-color: #6a5acd; color: white; padding: 4px; }"));
        // A long hint is cut at the strip's edge rather than widening it and moving the card's controls.
        panInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        bottom->addWidget(panInfo, 1);
    }
    bottom->addLayout(navigation);

    auto* root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(body, 1);
    root->addLayout(bottom);
    root->addLayout(foot);
}

// Like the accessors below, this goes through engine(), so calling it on a card not yet built
// builds it first.
void CardForm::loadRecord(const Record& record, int position)
{
    engine().load(record, position);
}

AttachmentSlots CardForm::attachments() const
{
    return engine().attachments();
}

void CardForm::setAttachments(const AttachmentSlots& attached)
{
    engine().setAttachments(attached);
}

QString CardForm::controlText(const QString& controlName) const
{
    return engine().controlText(controlName);
}

QString CardForm::position() const
{
    return engine().position().text();
}

// The dialog is accepted only after a successful save in the entry-dialog setting; a failed save
// leaves it open for corrections.
bool CardForm::SaveCard()
{
    const bool saved = engine().SaveCard();
    if (saved && m_setting == Setting::EntryDialog) {
        static_cast<QDialog*>(parentWidget())->accept();
    }
    return saved;
}

// In the Window setting, close() leads to closeEvent, which returns to the launcher and emits
// closed. The Panel setting emits closed itself after the swap. An entry dialog is rejected
// without emitting closed.
void CardForm::exitCard()
{
    switch (m_setting) {
    case Setting::Window:
        close();
        break;
    case Setting::Panel:
        // m_startPanel is a QPointer, so it is null here if the start panel was deleted.
        swapForms(this, m_startPanel);
        emit closed();
        break;
    case Setting::EntryDialog:
        static_cast<QDialog*>(parentWidget())->reject();
        break;
    }
}

void CardForm::setStartPanel(QWidget* startPanel)
{
    m_startPanel = startPanel;
}

void CardForm::setVisible(bool visible)
{
    // Before the window is laid out and created, so that it opens whole.
    if (visible) {
        // Hiding never triggers a build.
        ensureBuilt();
    }
    QWidget::setVisible(visible);
}

bool CardForm::event(QEvent* event)
{
    // A panel or dialog content that shows with its window is polished before that window's layout
    // is activated, so it is whole when it first appears. A hidden panel, like a card window, is
    // built when it is shown: every widget is polished at the first turn of the event loop, and
    // building there would bring the whole cost back to the start-up.
    if (event->type() == QEvent::Polish && !isWindow() && isVisibleTo(window())) {
        ensureBuilt();
    }
    return QWidget::event(event);
}

void CardForm::showEvent(QShowEvent* event)
{
    // A swap shows the card; coming back from a minimised window does not count, and a modal
    // dialog closing over the card does not show it again. An entry dialog keeps what its opener
    // filled in.
    if (!event->spontaneous()) {
        if (m_setting == Setting::EntryDialog) {
            if (m_design.card.firstEdit) {
                child(m_design.card.firstEdit)->setFocus(Qt::OtherFocusReason);
            }
            afterShow();
        } else {
            // m_engine is used directly because setVisible(true) has already built the card before
            // Qt delivers this show event.
            m_engine->newCard();
        }
    }
    QWidget::showEvent(event);
}

void CardForm::closeEvent(QCloseEvent* event)
{
    // Only a card window goes back to the launcher and signals closed. The event is accepted in
    // every setting, so a close is never vetoed here.
    if (m_setting == Setting::Window) {
        ReturnToLauncher(this);
        emit closed();
    }
    event->accept();
}

void CardForm::keyPressEvent(QKeyEvent* event)
{
    // In an entry dialog, Return belongs to the focus ring and the dialog is left only through its
    // buttons: neither reaches the dialog's default button or its Escape.
    const int key = event->key();
    if (m_setting == Setting::EntryDialog
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->accept();
        return;
    }
    // Other keys go to the base class, which ignores them so they propagate to the parent.
    QWidget::keyPressEvent(event);
}
