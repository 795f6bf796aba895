/*
 * Builds the common frame of the check dialogs from a Design: the caption, a prompt label, one
 * edit named and limited by the design's EditRule, and two buttons, with the window fixed at its
 * size hint. Subclasses supply btnControllaClick and end it through warnAndStay, warnAndClose or
 * informAndClose. The edit takes the focus on every show, and an event filter turns Return or
 * Enter in it into a focus move to Controlla.
 */
#include "customers/checkdialog.h"

#include "common/ui/platform.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CheckDialog::CheckDialog(QWidget* owner, const Design& design)
    : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8(design.caption));

    lblTitolo = new QLabel(QString::fromUtf8(design.prompt), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::fromLatin1(design.edit.edit));
    QFont large(QStringLiteral("Courier New"), 20);
    large.setBold(true);
    m_edit->setFont(large);
    // Wide enough for maxLength zeros in the 20-point bold font plus 16 pixels, so the longest
    // allowed input fits; a limit of 30 gives the width of 30 zeros plus 16.
    m_edit->setMinimumWidth(QFontMetrics(large).horizontalAdvance(QString(design.edit.maxLength, u'0')) + 16);
    lblTitolo->setBuddy(m_edit);

    btnControlla = new QPushButton(QStringLiteral("Controlla"), this);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnControlla);
    buttons->addWidget(btnChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitolo);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    // Fixed only after every widget is in the layout, so the size includes the widened edit.
    setFixedSize(sizeHint());

    // A single rule for the single edit, and an empty second list for apply.
    const EditRule rules[] = {design.edit};
    EditConventions::apply(this, rules, {});
    // Installed after the conventions, so it sees Return first.
    m_edit->installEventFilter(this);

    connect(btnControlla, &QPushButton::clicked, this, [this] { btnControllaClick(); });
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void CheckDialog::warnAndStay(const QString& text)
{
    Platform::warning(this, text);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CheckDialog::warnAndClose(const QString& text)
{
    Platform::warning(this, text);
    close();
}

void CheckDialog::informAndClose(const QString& text)
{
    Platform::information(this, text);
    close();
}

void CheckDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show, so the focus lands on the edit once the dialog is visible.
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool CheckDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnControlla->setFocus(Qt::OtherFocusReason);
            // Returning true stops the key here, so it never reaches the edit or the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
