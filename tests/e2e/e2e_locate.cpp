// Tells the end-to-end script where a control of a form lies: builds the form, unseen, at the
// size the real window has, lets its layout settle and prints the point a user clicks on the
// control in window coordinates ("x y"): the centre of most controls, the arrow of a combo (which
// opens its list), the box of a check box, the first line of a result list.
// Usage: e2e_locate <form> <width> <height> <control>
// frmScadenzarioCard is the scheduler with its card open, frmTrovaClienti the customer search
// and frmImportaMagazzino the warehouse import showing their results, frmValoreTotaleList the
// per-customer summary showing its list.
#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "customers/expclienti.h"
#include "customers/trovaclienti.h"
#include "sales/importamagazzino.h"
#include "sales/menuregistro.h"
#include "sales/registro.h"
#include "scheduler/inseriscisca.h"
#include "scheduler/scadenzario.h"
#include "shell/avvio.h"
#include "staff/darinnovare.h"
#include "staff/istruttori.h"
#include "staff/trovaistruttori.h"
#include "summaries/menuriepcosti.h"
#include "summaries/menustats.h"
#include "summaries/riepcosti.h"
#include "summaries/statsentrate.h"
#include "summaries/valoretotale.h"
#include "warehouse/giacenza.h"
#include "warehouse/magazzino.h"
#include "warehouse/trovamagazzino.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// The summary with a fiscal code typed in, so that "Apri" shows its list.
std::unique_ptr<QWidget> makeSummaryOfCode()
{
    auto summary = std::make_unique<TfrmValoreTotale>(nullptr);
    summary->findChild<QLineEdit*>(QStringLiteral("txtCodFisc"))->setText(QStringLiteral("RSSMRA80A01H501U"));
    return summary;
}

// The statement reads its choice from the filter of the run: a hidden one of its own here, over a
// year file in the locator's data folder.
std::unique_ptr<QWidget> makeStatement()
{
    auto statement = std::make_unique<TfrmRiepCosti>(nullptr);
    frmMenuRiepCosti = new TfrmMenuRiepCosti(statement.get());
    frmMenuRiepCosti->hide();
    frmMenuRiepCosti->lblFile->setText(archivePath(QStringLiteral("2000.ven")));
    return statement;
}

// The forms the scripts click in, by the name they use, and the button (if any) the script has
// pressed before it clicks there.
const struct {
    const char* name;
    std::unique_ptr<QWidget> (*make)();
    const char* pressedFirst;
} Forms[] = {
    {"frmAvvio", &make<TfrmAvvio>, nullptr},
    {"frmClienti", &make<TfrmClienti>, nullptr},
    {"frmExpClienti", &make<TfrmExpClienti>, nullptr},
    {"frmMagazzino", &make<TfrmMagazzino>, nullptr},
    {"TfrmGiacenza", &make<TfrmGiacenza>, nullptr},
    {"frmIstruttori", &make<TfrmIstruttori>, nullptr},
    {"frmDaRinnovare", &make<TfrmDaRinnovare>, nullptr},
    {"frmMenuStats", &make<TfrmMenuStats>, nullptr},
    {"frmStatsEntrate", &make<TfrmStatsEntrate>, nullptr},
    {"frmScadenzario", &make<TfrmScadenzario>, nullptr},
    {"frmScadenzarioCard", &make<TfrmScadenzario>, "btnApri"},
    {"frmTrovaClienti", &make<TfrmTrovaClienti>, "btnCerca"},
    {"frmTrovaMagazzino", &make<TfrmTrovaMagazzino>, nullptr},
    {"frmTrovaIstruttori", &make<TfrmTrovaIstruttori>, nullptr},
    {"frmMenuRegistro", &make<TfrmMenuRegistro>, nullptr},
    {"frmRegistro", &make<TfrmRegistro>, nullptr},
    {"frmImportaMagazzino", &make<TfrmImportaMagazzino>, "btnCerca"},
    {"frmInserisciSca", &make<TfrmInserisciSca>, nullptr},
    {"frmValoreTotale", &make<TfrmValoreTotale>, nullptr},
    {"frmValoreTotaleList", &makeSummaryOfCode, "btnApri"},
    {"frmMenuRiepCosti", &make<TfrmMenuRiepCosti>, nullptr},
    {"frmRiepCosti", &makeStatement, nullptr},
};

QPoint clickPoint(QWidget* control)
{
    if (qobject_cast<QComboBox*>(control)) {
        return QPoint(control->width() - 8, control->height() / 2);
    }
    if (qobject_cast<QCheckBox*>(control)) {
        return QPoint(8, control->height() / 2);
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
        return list->viewport()->mapTo(control, QPoint(60, 8));
    }
    return control->rect().center();
}

}

int main(int argc, char* argv[])
{
    // Under the test's X server the form is laid out with the very fonts the program gets there,
    // never shown; without a display, offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 5) {
        return 2;
    }
    // A form that reads or creates its archive reads an empty one in a folder of its own, never the
    // build folder's.
    QTemporaryDir data;
    setDataFolder(data.path());
    const QString formName = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<QWidget> form;
    const char* pressedFirst = nullptr;
    for (const auto& known : Forms) {
        if (formName == QLatin1String(known.name)) {
            form = known.make();
            pressedFirst = known.pressedFirst;
        }
    }
    if (!form) {
        return 2;
    }
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->setWindowState(Qt::WindowNoState);
    form->resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    form->show();
    if (pressedFirst) {
        form->findChild<QPushButton*>(QLatin1String(pressedFirst))->click();
    }
    QApplication::processEvents();
    auto* control = form->findChild<QWidget*>(QString::fromLocal8Bit(argv[4]));
    if (!control) {
        return 1;
    }
    const QPoint point = control->mapTo(form.get(), clickPoint(control));
    QTextStream(stdout) << point.x() << ' ' << point.y() << '\n';
    return 0;
}
