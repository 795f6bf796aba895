// Tells the end-to-end script where a control of a form lies: builds the form offscreen at the
// size the real window has, lets its layout settle and prints the centre of the control in
// window coordinates ("x y").
// Usage: e2e_locate <frmAvvio|frmClienti|frmMenuStats|frmStatsEntrate> <width> <height> <control>
#include "customers/clienti.h"
#include "shell/avvio.h"
#include "summaries/menustats.h"
#include "summaries/statsentrate.h"

#include <QApplication>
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
    const QString formName = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<QWidget> form;
    if (formName == QLatin1String("frmAvvio")) {
        form = std::make_unique<TfrmAvvio>();
    } else if (formName == QLatin1String("frmClienti")) {
        form = std::make_unique<TfrmClienti>();
    } else if (formName == QLatin1String("frmMenuStats")) {
        form = std::make_unique<TfrmMenuStats>();
    } else if (formName == QLatin1String("frmStatsEntrate")) {
        form = std::make_unique<TfrmStatsEntrate>(nullptr);
    } else {
        return 2;
    }
    form->setWindowState(Qt::WindowNoState);
    form->resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    form->show();
    QApplication::processEvents();
    auto* control = form->findChild<QWidget*>(QString::fromLocal8Bit(argv[4]));
    if (!control) {
        return 1;
    }
    const QPoint centre = control->mapTo(form.get(), control->rect().center());
    QTextStream(stdout) << centre.x() << ' ' << centre.y() << '\n';
    return 0;
}
