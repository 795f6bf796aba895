/*
 * Binds a record card's controls to one archive record through the card's CardSpec table, and runs
 * the card's navigation, save, new-card and duplicate actions. The constructor finds each table
 * control once and caches it in m_controls, prepares the combos and hands the edit rules to
 * EditConventions. load and buildRecord move values between those controls and m_buffer, the last
 * record loaded or saved, so fields outside the table keep that record's values on the next save.
 * RecordNavigator, SaveCard and archiveReachable each open a RecordFile, read or write, and close
 * it before any control or the position changes. The position label holds the 1-based record
 * number, or nothing for a new card.
 */
#include "common/ui/cardengine.h"

#include "common/core/numbertext.h"
#include "common/core/recordfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <vector>

namespace {

// attachments and setAttachments index these two arrays in step, slot by slot, up to
// AttachmentSlots' file count, so each array holds one name per slot in the same order.
const char* const fileLabels[] = {"lblFile01", "lblFile02", "lblFile03"};
const char* const descriptionLabels[] = {"lblDesc01", "lblDesc02", "lblDesc03"};

// The card texts and table strings are UTF-8, so accented letters such as "è" need fromUtf8.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString accessMessage(const QString& accessText, const std::exception& error)
{
    // Only the first matching type is used. A size limit discards accessText and starts from
    // accessRefused instead.
    if (dynamic_cast<const FileTooLargeError*>(&error)) {
        return utf8(CardTexts::accessRefused) + utf8(CardTexts::fileTooLarge);
    }
    if (const auto* inTheWay = dynamic_cast<const FileInTheWayError*>(&error)) {
        return accessText + utf8(CardTexts::inTheWay).arg(inTheWay->fileName());
    }
    if (const auto* journal = dynamic_cast<const JournalOfAnotherUserError*>(&error)) {
        return accessText + utf8(CardTexts::journalOfAnotherUser).arg(journal->fileName());
    }
    if (const auto* kept = dynamic_cast<const JournalKeptError*>(&error)) {
        return accessText + utf8(CardTexts::journalKept).arg(kept->fileName());
    }
    // Any other exception, including a plain std::runtime_error, gives accessText with nothing
    // added.
    return accessText;
}

CardPosition::CardPosition(QLabel* label) : m_label(label)
{
    Q_ASSERT_X(label, "CardPosition", "the card has no position label");
}

bool CardPosition::isNew() const
{
    // A label holding only blanks also counts as new, because text() trims it.
    return text().isEmpty();
}

int CardPosition::number() const
{
    // toInt gives 0 for empty or non-numeric text, so a new card reads as 0; "12" gives 12.
    return text().toInt();
}

QString CardPosition::text() const
{
    return trimField(m_label->text());
}

void CardPosition::set(int number)
{
    m_label->setText(QString::number(number));
}

void CardPosition::clear()
{
    m_label->clear();
}

CardEngine::CardEngine(QWidget* card, const CardSpec& design)
    : m_card(card),
      m_design(design),
      m_position(card->findChild<QLabel*>(QStringLiteral("lblPosizione"))),
      m_buffer(design.layout())
{
    const RecordLayout& layout = design.layout();
    std::vector<EditRule> rules;
    // Each row's control is looked up once among all of the card's descendants. Debug builds
    // assert that the control exists and that its field is in the layout.
    for (const CardField& field : design.fields) {
        auto* widget = card->findChild<QWidget*>(QString::fromLatin1(field.control));
        Q_ASSERT_X(widget, "CardEngine: missing control", field.control);
        m_controls.insert(QString::fromLatin1(field.control), widget);
        Q_ASSERT_X(layout.indexOf(field.field) >= 0, "CardEngine", field.field);
        switch (field.kind) {
        case Bind::Combo: {
            auto* combo = qobject_cast<QComboBox*>(widget);
            Q_ASSERT_X(combo, "CardEngine: not a combo", field.control);
            // Adding the first item to an empty combo selects it. The index is therefore reset to
            // -1 and the earlier text put back, so no item ends up chosen.
            combo->setEditable(true);
            // A text put into the combo before its items came stays, with no item selected.
            const QString text = combo->currentText();
            for (const char* item : field.items) {
                combo->addItem(utf8(item));
            }
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
            // Combos fall through so that they also get an edit rule.
            [[fallthrough]];
        }
        case Bind::Edit: {
            Q_ASSERT_X(field.kind == Bind::Combo || qobject_cast<QLineEdit*>(widget), "CardEngine: not an edit",
                       field.control);
            // FieldCapacity (-1) takes the typing limit from the layout; a field of capacity 30
            // gives maxLength 30. Any other value, including 0, passes through unchanged.
            const int maxLength = field.maxLength == FieldCapacity ? layout.capacity(layout.require(field.field))
                                                                   : field.maxLength;
            rules.push_back({field.control, maxLength, field.filter, field.onKeyUp, field.onExit,
                             field.listItems, field.normalise});
            break;
        }
        case Bind::Check:
            Q_ASSERT_X(qobject_cast<QCheckBox*>(widget), "CardEngine: not a check box", field.control);
            break;
        case Bind::Label:
            Q_ASSERT_X(qobject_cast<QLabel*>(widget), "CardEngine: not a label", field.control);
            break;
        }
    }
    // The rules are applied together, after every control has been checked, along with the card's
    // Return ring.
    EditConventions::apply(card, rules, design.ring);
}

QWidget* CardEngine::control(const QString& name) const
{
    // The table's controls are found once: a dialog owned by the card may hold controls of the
    // same names while it is open.
    QWidget* widget = m_controls.value(name);
    if (!widget) {
        // Names outside the table, such as the attachment labels or a duplicate's focus edit, are
        // found by a search of all descendants on every call.
        widget = m_card->findChild<QWidget*>(name);
    }
    Q_ASSERT_X(widget, "CardEngine: missing control", qPrintable(name));
    return widget;
}

QWidget* CardEngine::control(const char* name) const
{
    return control(QString::fromLatin1(name));
}

QString CardEngine::filePath() const
{
    return m_design.fileName ? archivePath(QString::fromLatin1(m_design.fileName)) : m_design.filePath(m_card);
}

void CardEngine::show(const CardMessage& message)
{
    Platform::backend().showMessage(m_card, message.box, utf8(message.text));
}

void CardEngine::showAccessError(const std::exception& error)
{
    Platform::backend().showMessage(m_card, m_design.accessError.box, accessMessage(utf8(m_design.accessError.text), error));
}

void CardEngine::showUncertainSave()
{
    Platform::backend().showMessage(m_card, m_design.accessError.box,
                                    utf8(m_design.accessError.text) + utf8(CardTexts::mayBeSaved));
}

// The search is linear and compares names by content. A name that is not in the table aborts
// through qFatal.
const CardField& CardEngine::fieldOf(const char* control) const
{
    for (const CardField& field : m_design.fields) {
        if (qstrcmp(field.control, control) == 0) {
            return field;
        }
    }
    qFatal("CardEngine: %s is not a control of the card's table", control);
}

void CardEngine::resetControl(const CardField& field, const QString& text)
{
    // The static_casts rely on the constructor having checked each control's kind. A check box
    // ignores `text`.
    QWidget* widget = control(field.control);
    switch (field.kind) {
    case Bind::Edit:
        static_cast<QLineEdit*>(widget)->setText(text);
        break;
    case Bind::Combo: {
        auto* combo = static_cast<QComboBox*>(widget);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        break;
    }
    case Bind::Check:
        static_cast<QCheckBox*>(widget)->setChecked(false);
        break;
    case Bind::Label:
        static_cast<QLabel*>(widget)->setText(text);
        break;
    }
}

void CardEngine::newCard()
{
    for (const CardField& field : m_design.fields) {
        // A row whose newCardText is nullptr keeps its value, while "" empties the control.
        if (field.newCardText) {
            resetControl(field, utf8(field.newCardText));
        }
    }
    m_position.clear();
    if (m_design.firstEdit) {
        control(m_design.firstEdit)->setFocus(Qt::OtherFocusReason);
    }
    // The hook runs last, so the defaults it sets override the table's texts.
    if (afterNewCard) {
        afterNewCard();
    }
}

void CardEngine::RecordNavigator(Step step)
{
    // The record is read and the file closed before any control changes, so a failure anywhere
    // leaves the card exactly as it was.
    std::optional<Record> record;
    int number = 0;
    try {
        RecordFile file(filePath(), m_design.layout());
        const int shown = m_position.number();
        // Previous on record 1 returns before the count is even read.
        if (step == Step::Previous && shown == 1) {
            file.close();
            return;
        }
        const int count = file.count();
        if (count == 0) {
            file.close();
            // Whether this branch clears the position depends on the card's
            // emptyArchiveNextClears; the empty-archive message is shown either way.
            if (step == Step::Next && m_design.emptyArchiveNextClears) {
                m_position.clear();
            }
            show(m_design.emptyArchive);
            return;
        }
        switch (step) {
        case Step::First:
            number = 1;
            break;
        case Step::Last:
            number = count;
            break;
        case Step::Next:
            // Next from the last record does nothing. From a new card (shown 0) with count 5, it
            // reads record 1.
            if (shown >= count) {
                file.close();
                return;
            }
            number = shown + 1;
            break;
        case Step::Previous:
            // From a new card, Previous reads record 1; from record 4, it reads 3.
            number = shown == 0 ? 1 : shown - 1;
            break;
        }
        record = file.read(number);
        file.close();
    } catch (const std::exception& error) {
        showAccessError(error);
        return;
    }
    // This line is reached only when the read succeeded, so record holds a value.
    load(*record, number);
}

bool CardEngine::SaveCard()
{
    // The order is fixed: beforeChecks, the table's checks, afterChecks, then numbersFit. The
    // first failure stops the save, and each failure has already told the user.
    if (beforeChecks && !beforeChecks()) {
        return false;
    }
    if (!passes(m_design.checks) || (afterChecks && !afterChecks()) || !numbersFit()) {
        return false;
    }
    // isNew is captured before the position is set, so the final message still tells an insert
    // from a change.
    const bool isNew = m_position.isNew();
    int number = m_position.number();
    const Record record = buildRecord();
    try {
        RecordFile file(filePath(), m_design.layout());
        if (isNew) {
            // append returns the new record's number, which becomes the card's position.
            number = file.append(record);
        } else {
            file.update(number, record);
        }
        // The record is in the file from here on: the card takes its number before the close, so
        // that saving again after a failed close overwrites it instead of appending a second copy.
        m_buffer = record;
        m_position.set(number);
        file.close();
    } catch (const UncertainWriteError&) {
        showUncertainSave();
        return false;
    } catch (const std::exception& error) {
        showAccessError(error);
        return false;
    }
    show(isNew ? m_design.inserted : m_design.changed);
    return true;
}

bool CardEngine::numbersFit()
{
    const RecordLayout& layout = m_design.layout();
    for (const CardField& field : m_design.fields) {
        // Only rows with a normalise function hold numbers. The first one in table order that does
        // not fit takes the focus.
        if (!field.normalise) {
            continue;
        }
        const int capacity = layout.capacity(layout.require(field.field));
        if (!fitsFieldWhole(controlText(QString::fromLatin1(field.control)), capacity)) {
            show(m_design.amountRefused);
            control(field.control)->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

bool CardEngine::duplicate()
{
    Q_ASSERT_X(m_design.duplicate, "CardEngine::duplicate", "the card has no duplicate");
    const DuplicateSpec& design = *m_design.duplicate;
    // A card without a position has nothing in the archive to copy.
    if (m_position.isNew()) {
        Platform::warning(m_card, utf8(design.refusal));
        return false;
    }
    // With the position empty, the next save appends the copy as a new record instead of
    // overwriting the original.
    m_position.clear();
    // BeforeClearing proves the archive before the resets, and AfterClearing proves it after the
    // resets and the focus change. None never opens the file.
    if (design.proof == ArchiveProof::BeforeClearing && !archiveReachable()) {
        return false;
    }
    for (const CopyReset& reset : design.resets) {
        resetControl(fieldOf(reset.control), utf8(reset.text));
    }
    if (design.focus) {
        control(design.focus)->setFocus(Qt::OtherFocusReason);
    }
    if (design.proof == ArchiveProof::AfterClearing && !archiveReachable()) {
        return false;
    }
    Platform::information(m_card, utf8(design.notice));
    return true;
}

bool CardEngine::archiveReachable()
{
    try {
        // Opening the file is the proof; any std::exception from opening or closing ends in the
        // access message.
        RecordFile file(filePath(), m_design.layout());
        file.close();
        return true;
    } catch (const std::exception& error) {
        showAccessError(error);
        return false;
    }
}

void CardEngine::load(const Record& record, int number)
{
    // The buffer is replaced first, so fields outside the table come from this record when the
    // card is next saved.
    m_buffer = record;
    const RecordLayout& layout = m_design.layout();
    for (const CardField& field : m_design.fields) {
        const int index = layout.require(field.field);
        QWidget* widget = control(field.control);
        switch (field.kind) {
        case Bind::Edit:
            static_cast<QLineEdit*>(widget)->setText(record.text(index));
            break;
        case Bind::Combo: {
            auto* combo = static_cast<QComboBox*>(widget);
            const QString text = record.text(index);
            // findText gives -1 for a value that is not an item, which leaves no item selected
            // while the edit text still shows the stored value.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            combo->setEditText(text);
            break;
        }
        case Bind::Check:
            // An empty optional, a flag that is neither yes nor no, leaves the check box as it
            // was.
            if (const std::optional<bool> ticked = record.flag(index)) {
                static_cast<QCheckBox*>(widget)->setChecked(*ticked);
            }
            break;
        case Bind::Label:
            static_cast<QLabel*>(widget)->setText(record.text(index));
            break;
        }
    }
    m_position.set(number);
}

Record CardEngine::buildRecord() const
{
    // Starting from the buffer keeps the fields that no control binds.
    Record record = m_buffer;
    const RecordLayout& layout = m_design.layout();
    for (const CardField& field : m_design.fields) {
        const int index = layout.require(field.field);
        QWidget* widget = control(field.control);
        if (field.kind == Bind::Check) {
            record.setFlag(index, static_cast<QCheckBox*>(widget)->isChecked());
        } else {
            record.setText(index, controlText(QString::fromLatin1(field.control)));
        }
    }
    // completeRecord runs last, so the fields it composes override what the controls wrote.
    if (completeRecord) {
        completeRecord(record);
    }
    return record;
}

bool CardEngine::passes(std::span<const SaveCheck> checks)
{
    for (const SaveCheck& check : checks) {
        // size() counts UTF-16 units of the trimmed text, so a minLength of 1 means "not empty".
        // The first failing check wins.
        if (controlText(QString::fromLatin1(check.control)).size() < check.minLength) {
            Platform::warning(m_card, utf8(check.warning));
            control(check.control)->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

QString CardEngine::controlText(const QString& controlName) const
{
    QWidget* widget = control(controlName);
    // The casts are tried in this order, so each widget is read by its own kind.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return trimField(edit->text());
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return trimField(combo->currentText());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return trimField(label->text());
    }
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        return check->isChecked() ? Flags::yes : Flags::no;
    }
    Q_ASSERT_X(false, "CardEngine::controlText: not a text control", qPrintable(controlName));
    return QString();
}

AttachmentSlots CardEngine::attachments() const
{
    AttachmentSlots attached;
    for (std::size_t i = 0; i < attached.files.size(); ++i) {
        // Reading through controlText trims the values, while setAttachments writes them
        // unchanged.
        attached.files[i] = controlText(QString::fromLatin1(fileLabels[i]));
        attached.descriptions[i] = controlText(QString::fromLatin1(descriptionLabels[i]));
    }
    return attached;
}

void CardEngine::setAttachments(const AttachmentSlots& attached)
{
    for (std::size_t i = 0; i < attached.files.size(); ++i) {
        static_cast<QLabel*>(control(fileLabels[i]))->setText(attached.files[i]);
        static_cast<QLabel*>(control(descriptionLabels[i]))->setText(attached.descriptions[i]);
    }
}
