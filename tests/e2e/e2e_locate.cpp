// Tells the end-to-end script where a control of a form lies: builds the form offscreen at the
// size the real window has, lets its layout settle and prints the centre of the control in
// window coordinates ("x y"). A combo is located at its arrow, which opens its list; a check box
// at its box; a result list at its first line. Usage:
//   e2e_locate <frmAvvio|frmClienti|frmScadenzario|frmScadenzarioCard|frmTrovaClienti> <width> <height> <control>
// frmScadenzarioCard is the scheduler with its card open, frmTrovaClienti the customer search
// showing its results.
#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "customers/trovaclienti.h"
#include "scheduler/scadenzario.h"
#include "shell/avvio.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) {
        return 2;
    }
    // The forms read and create their files in a folder of their own, never beside this tool.
    QTemporaryDir data;
    setDataFolder(data.path());
    const QString formName = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<QWidget> form;
    if (formName == QLatin1String("frmAvvio")) {
        form = std::make_unique<TfrmAvvio>();
    } else if (formName == QLatin1String("frmClienti")) {
        form = std::make_unique<TfrmClienti>();
    } else if (formName.startsWith(QLatin1String("frmScadenzario"))) {
        form = std::make_unique<TfrmScadenzario>();
    } else if (formName == QLatin1String("frmTrovaClienti")) {
        form = std::make_unique<TfrmTrovaClienti>(nullptr);
    } else {
        return 2;
    }
    form->setWindowState(Qt::WindowNoState);
    form->resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    form->show();
    if (formName == QLatin1String("frmScadenzarioCard")) {
        form->findChild<QPushButton*>(QStringLiteral("btnApri"))->click();
    } else if (formName == QLatin1String("frmTrovaClienti")) {
        form->findChild<QPushButton*>(QStringLiteral("btnCerca"))->click();
    }
    QApplication::processEvents();
    auto* control = form->findChild<QWidget*>(QString::fromLocal8Bit(argv[4]));
    if (!control) {
        return 1;
    }
    QPoint centre = control->mapTo(form.get(), control->rect().center());
    if (qobject_cast<QComboBox*>(control)) {
        centre = control->mapTo(form.get(), QPoint(control->width() - 8, control->height() / 2));
    } else if (qobject_cast<QCheckBox*>(control)) {
        centre = control->mapTo(form.get(), QPoint(8, control->height() / 2));
    } else if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
        centre = list->viewport()->mapTo(form.get(), QPoint(60, 8));
    }
    QTextStream(stdout) << centre.x() << ' ' << centre.y() << '\n';
    return 0;
}
