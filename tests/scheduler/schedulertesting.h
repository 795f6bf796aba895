#pragma once

// What the scheduler's tests share: the controls of a card or dialog found by name, and schedule
// entries written byte by byte by the independent record builder.

#include "support/recordbuilder.h"
#include "support/files.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace SchedulerTesting {

template <typename Control = QWidget>
Control* find(const QWidget& form, const char* name)
{
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    if (!control) {
        qFatal("SchedulerTesting: no control %s", name);
    }
    return control;
}

inline void setText(const QWidget& form, const char* name, const QString& text)
{
    QWidget* control = find(form, name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setEditText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else {
        qobject_cast<QLineEdit*>(control)->setText(text);
    }
}

inline QString text(const QWidget& form, const char* name)
{
    QWidget* control = find(form, name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    return qobject_cast<QLineEdit*>(control)->text();
}

inline void click(const QWidget& form, const char* name)
{
    find<QAbstractButton>(form, name)->click();
}

// A card or dialog filled so that every save check passes: 15 March at 10:30, 3 days' notice.
inline void fillValidEntry(const QWidget& form)
{
    setText(form, "txtGiorno", QStringLiteral("15"));
    setText(form, "txtMese", QStringLiteral("Marzo"));
    setText(form, "txtOreApp", QStringLiteral("10"));
    setText(form, "txtMinutiApp", QStringLiteral("30"));
    setText(form, "txtAvviso", QStringLiteral("3"));
    setText(form, "txtPagatore", QStringLiteral("Rossi Mario"));
    setText(form, "txtCodFisc", QStringLiteral("RSSMRA80A01H501U"));
    setText(form, "txtDettagli", QStringLiteral("Rinnovo contratto"));
}

// One schedule entry appended to <year>.sca of the data folder, dated `data` with `avviso` days.
inline void appendEntry(const QString& year, const QString& data, const QString& avviso,
                        const QString& reason = QStringLiteral("Causale"))
{
    RecordBuilder::append(year + QStringLiteral(".sca"), RecordBuilder::scadenza,
                          {{"Data", data}, {"Avviso", avviso}, {"Dettagli", reason},
                           {"DaConfermare", QStringLiteral("No")}, {"Effettuata", QStringLiteral("No")}});
}

// `size` bytes of `file` from `offset` on.
inline QByteArray bytesAt(const QString& path, int offset, int size)
{
    return TestFiles::read(path).mid(offset, size);
}

// A record text field as it lies on disk: the length byte, then the Windows-1252 text.
inline QByteArray stored(const QByteArray& windows1252)
{
    return char(windows1252.size()) + windows1252;
}

}
