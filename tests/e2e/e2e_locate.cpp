// Tells the end-to-end script where a control of a form lies: builds the form, unseen, at the
// size the real window has, lets its layout settle and prints the centre of the control in
// window coordinates ("x y"). Usage:
// e2e_locate <frmAvvio|frmClienti|frmIstruttori|frmDaRinnovare> <width> <height> <control> [top]
// With "top", the point is a few pixels below the control's top edge (the first line of a list).
#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "shell/avvio.h"
#include "staff/darinnovare.h"
#include "staff/istruttori.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    // Under the test's X server the form is laid out with the very fonts the program gets there,
    // never shown; without a display, offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 5 && !(argc == 6 && qstrcmp(argv[5], "top") == 0)) {
        return 2;
    }
    // A form that reads its archive when shown reads an empty one here, never the build folder's.
    QTemporaryDir data;
    setDataFolder(data.path());
    const QString formName = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<QWidget> form;
    if (formName == QLatin1String("frmAvvio")) {
        form = std::make_unique<TfrmAvvio>();
    } else if (formName == QLatin1String("frmClienti")) {
        form = std::make_unique<TfrmClienti>();
    } else if (formName == QLatin1String("frmIstruttori")) {
        form = std::make_unique<TfrmIstruttori>();
    } else if (formName == QLatin1String("frmDaRinnovare")) {
        form = std::make_unique<TfrmDaRinnovare>(nullptr);
    } else {
        return 2;
    }
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->setWindowState(Qt::WindowNoState);
    form->resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    form->show();
    QApplication::processEvents();
    auto* control = form->findChild<QWidget*>(QString::fromLocal8Bit(argv[4]));
    if (!control) {
        return 1;
    }
    const QPoint inside = argc == 6 ? QPoint(control->width() / 2, 10) : control->rect().center();
    const QPoint point = control->mapTo(form.get(), inside);
    QTextStream(stdout) << point.x() << ' ' << point.y() << '\n';
    return 0;
}
