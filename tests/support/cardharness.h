#pragma once

// Walks a card's own tables against the card itself, so that each archive's test checks its
// tables in a few lines: every control of the fields table exists with the kind, caption, items and
// typing limit the table gives; every field goes through a saved record and comes back; Return
// follows the ring; every command shows its hint. The card must be shown and active (the ring and
// the hints need a window that takes focus and mouse moves). The functions report through QtTest:
// the caller stops when QTest::currentTestFailed().

#include "common/ui/cardform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <span>

namespace CardHarness {

inline QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

inline int typingLimit(const CardForm& card, const CardField& field)
{
    const RecordLayout& layout = card.design().card.layout();
    return field.maxLength == FieldCapacity ? layout.capacity(layout.require(field.field)) : field.maxLength;
}

inline QLabel* captionOf(const CardForm& card, const QWidget* control)
{
    for (QLabel* label : card.findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            return label;
        }
    }
    return nullptr;
}

// Each control of the fields table: its kind, its caption (a buddy label, or the check box's own
// text), a combo's items, and the typing limit (as many characters as the limit, never one more).
inline void controlsMatchTheTable(CardForm& card)
{
    card.ensureBuilt();
    for (const CardField& field : card.design().card.fields) {
        const QString name = QString::fromLatin1(field.control);
        QWidget* control = card.findChild<QWidget*>(name);
        QVERIFY2(control, field.control);
        switch (field.kind) {
        case Bind::Edit:
        case Bind::Combo: {
            QLineEdit* line = nullptr;
            if (field.kind == Bind::Combo) {
                auto* combo = qobject_cast<QComboBox*>(control);
                QVERIFY2(combo && combo->isEditable(), field.control);
                QCOMPARE(combo->count(), qsizetype(field.items.size()));
                for (std::size_t i = 0; i < field.items.size(); ++i) {
                    QCOMPARE(combo->itemText(int(i)), utf8(field.items[i]));
                }
                line = combo->lineEdit();
            } else {
                line = qobject_cast<QLineEdit*>(control);
                QVERIFY2(line, field.control);
            }
            if (field.caption) {
                QLabel* caption = captionOf(card, control);
                QVERIFY2(caption, field.control);
                QCOMPARE(caption->text(), utf8(field.caption));
            }
            const int limit = typingLimit(card, field);
            const bool typable = field.filter != KeyFilter::ListLocked && field.filter != KeyFilter::ListClearable;
            if (limit > 0 && typable) {
                line->clear();
                // A digit passes every key filter and every case rule unchanged.
                QTest::keyClicks(control, QString(limit + 1, u'7'));
                QVERIFY2(line->text() == QString(limit, u'7'), field.control);
                line->clear();
            }
            break;
        }
        case Bind::Check: {
            auto* check = qobject_cast<QCheckBox*>(control);
            QVERIFY2(check, field.control);
            if (field.caption) {
                QCOMPARE(check->text(), utf8(field.caption));
            }
            break;
        }
        case Bind::Label:
            QVERIFY2(qobject_cast<QLabel*>(control), field.control);
            break;
        }
    }
}

// Every field at once: each text control takes a text of its field's full capacity that names the
// field, each check box is ticked; `makeSavable` then puts valid values where the card's own
// checks ask for them. The save must succeed and add one record to the archive; a new card, then
// the last record, must show every control as it was saved (trimmed, cut at the capacity).
inline void everyFieldRoundTrips(CardForm& card, const std::function<void()>& makeSavable = {})
{
    CardEngine& engine = card.engine();
    const RecordLayout& layout = card.design().card.layout();
    engine.newCard();
    for (const CardField& field : card.design().card.fields) {
        QWidget* control = card.findChild<QWidget*>(QString::fromLatin1(field.control));
        QVERIFY2(control, field.control);
        const int capacity = layout.capacity(layout.require(field.field));
        const QString value = (QString::fromLatin1(field.field) + u'-').repeated(capacity).left(capacity);
        if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setChecked(true);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            combo->setEditText(value);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(value);
        } else {
            qobject_cast<QLineEdit*>(control)->setText(value);
        }
    }
    if (makeSavable) {
        makeSavable();
    }
    QStringList saved;
    for (const CardField& field : card.design().card.fields) {
        saved << engine.controlText(QString::fromLatin1(field.control));
    }
    const qint64 sizeBefore = QFileInfo(engine.filePath()).size();
    QVERIFY(engine.SaveCard());
    QCOMPARE(QFileInfo(engine.filePath()).size(), sizeBefore + layout.size());
    const QString position = engine.position().text();

    engine.newCard();
    engine.RecordNavigator(CardEngine::Step::Last);
    QCOMPARE(engine.position().text(), position);
    for (std::size_t i = 0; i < card.design().card.fields.size(); ++i) {
        const CardField& field = card.design().card.fields[i];
        const int capacity = layout.capacity(layout.require(field.field));
        QVERIFY2(engine.controlText(QString::fromLatin1(field.control)) == saved[int(i)].left(capacity),
                 field.control);
    }
}

// Return in each edit of the ring puts the focus on the next one, the last leading back to the first.
inline void focusFollowsTheRing(CardForm& card)
{
    const auto ring = card.design().card.ring;
    QVERIFY(!ring.empty());
    QVERIFY(QTest::qWaitForWindowActive(card.window()));
    auto* first = card.findChild<QWidget*>(QString::fromLatin1(ring[0]));
    QVERIFY2(first, ring[0]);
    first->setFocus();
    for (std::size_t i = 1; i <= ring.size(); ++i) {
        const char* next = ring[i % ring.size()];
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == card.findChild<QWidget*>(QString::fromLatin1(next)), next);
    }
}

// The mouse over each command with a hint shows that hint word for word in the hint strip; over the
// card's background the strip is emptied.
inline void everyCommandShowsItsHint(CardForm& card)
{
    auto* strip = card.findChild<QLabel*>(QStringLiteral("panInfo"));
    QVERIFY(strip);
    QVERIFY(QTest::qWaitForWindowExposed(card.window()));
    QWidget* window = card.window();
    for (const CardCommand& command : card.design().commands) {
        if (!command.hint) {
            continue;
        }
        QWidget* target = card.findChild<QWidget*>(QString::fromLatin1(command.name));
        QVERIFY2(target && target->isVisible(), command.name);
        QTest::mouseMove(window, target->mapTo(window, target->rect().center()));
        QVERIFY2(strip->text() == utf8(command.hint),
                 qPrintable(QString::fromLatin1(command.name) + QStringLiteral(" shows: ") + strip->text()));
    }
    QTest::mouseMove(window, QPoint(1, 1));
    QCOMPARE(strip->text(), QString());
}

// The named controls stand one after the other, top to bottom or left to right (a command column,
// a navigation strip).
inline void standInOrder(const CardForm& card, std::span<const char* const> names, Qt::Orientation orientation)
{
    int previous = -1;
    for (const char* name : names) {
        const QWidget* control = card.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control, name);
        const QPoint at = control->mapTo(&card, QPoint());
        const int place = orientation == Qt::Vertical ? at.y() : at.x();
        QVERIFY2(place > previous, name);
        previous = place;
    }
}

// The four walks in turn.
inline void walkTheTables(CardForm& card, const std::function<void()>& makeSavable = {})
{
    controlsMatchTheTable(card);
    if (QTest::currentTestFailed()) {
        return;
    }
    everyFieldRoundTrips(card, makeSavable);
    if (QTest::currentTestFailed()) {
        return;
    }
    focusFollowsTheRing(card);
    if (QTest::currentTestFailed()) {
        return;
    }
    everyCommandShowsItsHint(card);
}

} // namespace CardHarness
