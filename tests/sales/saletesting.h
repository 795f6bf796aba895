#pragma once

// What the sales tests share: setting and reading a form's controls by name, the focus test, the
// sale file's records built by hand, and the texts the sale forms show.

#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <span>

#include <utility>
#include <vector>

namespace SaleTesting {

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

inline QWidget* control(const QWidget* form, const char* name)
{
    QWidget* found = form->findChild<QWidget*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("SaleTesting: %s has no control %s", form->metaObject()->className(), name);
    }
    return found;
}

inline void setText(const QWidget* form, const char* name, const QString& text)
{
    QWidget* widget = control(form, name);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setEditText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else {
        qobject_cast<QLineEdit*>(widget)->setText(text);
    }
}

inline QString text(const QWidget* form, const char* name)
{
    QWidget* widget = control(form, name);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    return qobject_cast<QLineEdit*>(widget)->text();
}

// Control name and text, applied in order.
using Controls = std::vector<std::pair<const char*, QString>>;

inline void setTexts(const QWidget* form, const Controls& texts)
{
    for (const auto& [name, value] : texts) {
        setText(form, name, value);
    }
}

inline void click(const QWidget* form, const char* name)
{
    qobject_cast<QAbstractButton*>(control(form, name))->click();
}

// The control holding the keyboard focus of the form's window: an edit, or the list field whose
// line edit it is.
inline bool hasFocus(const QWidget* form, const char* name)
{
    QWidget* focus = form->window()->focusWidget();
    QWidget* expected = control(form, name);
    return focus && (focus == expected || focus->parentWidget() == expected);
}

// One row of a table of checks in their order: what the user puts right, and what the next press
// of the form's button shows.
struct CheckStep {
    Controls change;
    const char* message;    // UTF-8; nullptr: no box
    Platform::BoxKind box;
    const char* focus;      // the field that takes the focus; nullptr: the check passed
};

inline void addStepRows(std::span<const CheckStep> steps)
{
    QTest::addColumn<int>("step");
    for (int i = 0; i < int(steps.size()); ++i) {
        QTest::addRow("%d: %s", i + 1, steps[i].focus ? steps[i].focus : "passed") << i;
    }
}

// Makes the changes of steps 1 to `last` + 1 all at once, presses `button` once, and checks what
// it shows and where the focus went: the press stops at the check of step `last`, although every
// later check would fail too.
inline void pressAfterSteps(const QWidget* form, TestPlatform& platform, std::span<const CheckStep> steps, int last,
                            const char* button)
{
    for (int i = 0; i <= last; ++i) {
        setTexts(form, steps[i].change);
    }
    platform.boxes.clear();
    click(form, button);
    const CheckStep& step = steps[last];
    if (!step.message) {
        QVERIFY(platform.boxes.isEmpty());
        return;
    }
    QCOMPARE(platform.boxTexts(), QStringList{u8(step.message)});
    QCOMPARE(platform.lastBox().kind, step.box);
    if (step.focus) {
        QVERIFY2(hasFocus(form, step.focus), step.focus);
    }
}

inline QByteArray sale(const RecordBuilder::FieldTexts& fields)
{
    return RecordBuilder::bytes(RecordBuilder::vendita, fields);
}

inline constexpr int SaleSize = RecordBuilder::vendita.size;

// The warnings that the sale card's save and the new-sale dialog share word for word.
inline const char* const codeWarning =
    "Attenzione: per salvare la scheda è necessario indicare il codice dell'articolo venduto.";
inline const char* const typeWarning =
    "Attenzione: per salvare la scheda è necessario indicare la tipologia dell'articolo venduto.";
inline const char* const customerWarning =
    "Attenzione: per salvare la scheda è necessario indicare cognome e nome del cliente.";
inline const char* const fiscalCodeWarning =
    "Attenzione: per salvare la scheda è necessario indicare il codice fiscale del cliente.";
inline const char* const monthWarning = "Attenzione: selezionare il mese dal menu a cascata.\n\r\n\rPer poter salvare "
                                        "la scheda è necessario indicare una data valida.";
inline const char* const noSuchDate = "Attenzione: la data 31/04/2016 non esiste.\n\r\n\rPer poter salvare la "
                                      "scheda è necessario indicare una data valida.";

inline const char* const accessText = "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                                      "possedere i privilegi di scrittura nella cartella di installazione del programma.";

} // namespace SaleTesting
