// Tells the end-to-end script where a control of a form lies: builds the form, unseen, at the
// size the real window has, lets its layout settle and prints the centre of the control in
// window coordinates ("x y"). Usage: e2e_locate <form> <width> <height> <control> [top]
// With "top", the point is a few pixels below the control's top edge (the first line of a list).
#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "shell/avvio.h"
#include "staff/darinnovare.h"
#include "staff/istruttori.h"
#include "summaries/menustats.h"
#include "summaries/statsentrate.h"
#include "warehouse/giacenza.h"
#include "warehouse/magazzino.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <memory>
#include <type_traits>

namespace {

template <typename Form>
std::unique_ptr<QWidget> make()
{
    if constexpr (std::is_default_constructible_v<Form>) {
        return std::make_unique<Form>();
    } else {
        return std::make_unique<Form>(nullptr);
    }
}

// The forms the scripts click in, by the name they use.
const struct {
    const char* name;
    std::unique_ptr<QWidget> (*make)();
} Forms[] = {
    {"frmAvvio", &make<TfrmAvvio>},
    {"frmClienti", &make<TfrmClienti>},
    {"frmMagazzino", &make<TfrmMagazzino>},
    {"TfrmGiacenza", &make<TfrmGiacenza>},
    {"frmIstruttori", &make<TfrmIstruttori>},
    {"frmDaRinnovare", &make<TfrmDaRinnovare>},
    {"frmMenuStats", &make<TfrmMenuStats>},
    {"frmStatsEntrate", &make<TfrmStatsEntrate>},
};

}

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
    for (const auto& known : Forms) {
        if (formName == QLatin1String(known.name)) {
            form = known.make();
        }
    }
    if (!form) {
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
