// Every search, list and dialog that holds edits, torn down the way its opener does it: shown over
// an opener, an edit focused and typed into, a refused operation where the dialog has one (its
// archives are folders, so every open fails and a box takes the activation), closed by its button,
// by Escape or by the window's close, then freed at once. Under X11 the activation a box gives
// back may reach the dialog only after it has closed: the dialog is then freed as the active
// window, its edit holding the focus, and the edit lets the focus go while Qt tears it down.
// Built with AddressSanitizer: a form reaching a widget already freed fails the run.
#include "customers/allegacartella.h"
#include "customers/carta.h"
#include "customers/codfisc.h"
#include "customers/iban.h"
#include "customers/partitaiva.h"
#include "customers/ricontatta.h"
#include "customers/trovaclienti.h"
#include "sales/importamagazzino.h"
#include "sales/inseriscireg.h"
#include "sales/registro.h"
#include "sales/trovaregistro.h"
#include "scheduler/inseriscisca.h"
#include "scheduler/scadenzario.h"
#include "scheduler/schedulelists.h"
#include "scheduler/trovascadenzario.h"
#include "shell/startup.h"
#include "staff/darinnovare.h"
#include "staff/trovaistruttori.h"
#include "summaries/menuriepcosti.h"
#include "summaries/riepcosti.h"
#include "summaries/valoretotale.h"
#include "support/testplatform.h"
#include "warehouse/datipneumatici.h"
#include "warehouse/giacenza.h"
#include "warehouse/sottoscorta.h"
#include "warehouse/trovamagazzino.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <utility>

namespace {

template <typename Dialog>
QDialog* make(QWidget* owner)
{
    return new Dialog(owner);
}

struct TeardownCase {
    const char* name;
    QDialog* (*make)(QWidget* owner);
    const char* edit;     // the edit focused and typed into
    const char* fail;     // the button whose operation the unopenable archives refuse, if any
    const char* button;   // the button that closes the dialog
    bool escapeCloses = true;
};

const TeardownCase Dialogs[] = {
    {"customer search", &make<TfrmTrovaClienti>, "txtCliente", "btnCerca", "btnAnnulla"},
    {"product search", &make<TfrmTrovaMagazzino>, "txtCodice", "btnCerca", "btnAnnulla"},
    {"sales search", &make<TfrmTrovaRegistro>, "txtDataRit", "btnCerca", "btnAnnulla"},
    {"staff search", &make<TfrmTrovaIstruttori>, "txtNome", "btnCerca", "btnAnnulla"},
    {"schedule search", &make<TfrmTrovaScadenzario>, "txtData", "btnCerca", "btnAnnulla"},
    {"warehouse import", &make<TfrmImportaMagazzino>, "txtCodice", "btnCerca", "btnAnnulla"},
    {"customers to call back", &make<TfrmRicontatta>, "txtTrova", "btnTrova", "btnChiudi"},
    {"products below minimum", &make<TfrmSottoscorta>, "txtTrova", "btnTrova", "btnChiudi"},
    {"contracts to renew", &make<TfrmDaRinnovare>, "txtTrova", "btnTrova", "btnChiudi"},
    {"appointments to confirm", &make<TfrmDaConfermare>, "txtTrova", "btnTrova", "btnChiudi"},
    {"payments made", &make<TfrmConfermati>, "txtTrova", "btnTrova", "btnChiudi"},
    {"payments to make", &make<TfrmNonConfermati>, "txtTrova", "btnTrova", "btnChiudi"},
    {"receipts statement", &make<TfrmRiepCosti>, "txtTrova", "btnTrova", "btnEsci"},
    {"stock", &make<TfrmGiacenza>, "txtAggiunta", nullptr, "btnChiudi", false},
    {"extra values", &make<TfrmDatiPneumatici>, "txtConsumo", nullptr, "btnAnnulla"},
    {"VAT number check", &make<TfrmPartitaIva>, "txtPartitaIva", "btnControlla", "btnChiudi", false},
    {"card number check", &make<TfrmCarta>, "txtNumero", nullptr, "btnChiudi", false},
    {"IBAN check", &make<TfrmIban>, "txtIban", "btnControlla", "btnChiudi"},
    {"fiscal code check", &make<TfrmCodFisc>, "txtCodFisc", "btnControlla", "btnChiudi"},
    {"customer sales summary", &make<TfrmValoreTotale>, "txtCodFisc", nullptr, "btnClose"},
    {"new sale", &make<TfrmInserisciReg>, "txtCliente", nullptr, "btnAnnulla", false},
    {"new appointment", &make<TfrmInserisciSca>, "txtPagatore", nullptr, "btnAnnulla", false},
    {"attached files", &make<TfrmAllegaCartella>, "txtDesc01", nullptr, "btnAnnulla"},
};

enum class Closing { Button, Escape, WindowClose };

// Every archive the dialogs open is a folder: opening one fails. The sale card, the scheduler and
// the receipts statement's filter have their year open.
void makeArchivesUnopenable(const TestPlatform& platform)
{
    const QString year = QString::number(Platform::today().year());
    for (const QString& name : {QStringLiteral("Clienti.pro"), QStringLiteral("Magazzino.pro"),
                                QStringLiteral("Dipendenti.pro"), year + QStringLiteral(".ven"),
                                year + QStringLiteral(".sca")}) {
        QVERIFY(QDir().mkpath(platform.dataPath(name)));
    }
    for (const auto& [form, file] : {std::pair<QWidget*, QString>{frmRegistro, year + QStringLiteral(".ven")},
                                     std::pair<QWidget*, QString>{frmScadenzario, year + QStringLiteral(".sca")},
                                     std::pair<QWidget*, QString>{frmMenuRiepCosti, year + QStringLiteral(".ven")}}) {
        form->findChild<QLabel*>(QStringLiteral("lblFile"))->setText(platform.dataPath(file));
    }
}

void activate(QWidget* window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
}

} // namespace

Q_DECLARE_METATYPE(const TeardownCase*)
Q_DECLARE_METATYPE(Closing)

class TestFormTeardown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closeAndFree_data();
    void closeAndFree();
};

// The long-lived forms the dialogs read from and write into, hidden, for the whole run.
void TestFormTeardown::initTestCase()
{
    TestPlatform platform;
    createStartupForms();
}

void TestFormTeardown::closeAndFree_data()
{
    QTest::addColumn<const TeardownCase*>("dialog");
    QTest::addColumn<Closing>("closing");
    for (const TeardownCase& dialog : Dialogs) {
        const QByteArray name(dialog.name);
        QTest::newRow((name + ": button").constData()) << &dialog << Closing::Button;
        if (dialog.escapeCloses) {
            QTest::newRow((name + ": Escape").constData()) << &dialog << Closing::Escape;
        }
        QTest::newRow((name + ": window close").constData()) << &dialog << Closing::WindowClose;
    }
}

void TestFormTeardown::closeAndFree()
{
    QFETCH(const TeardownCase*, dialog);
    QFETCH(Closing, closing);
    TestPlatform platform;
    platform.boxesTakeActivation = true;
    makeArchivesUnopenable(platform);

    QWidget opener;
    opener.show();
    activate(&opener);
    QDialog* form = dialog->make(&opener);
    form->show();
    activate(form);

    auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(dialog->edit));
    QVERIFY2(edit && edit->isVisible(), dialog->edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("12"));
    if (dialog->fail) {
        auto* fail = form->findChild<QPushButton*>(QString::fromLatin1(dialog->fail));
        QVERIFY2(fail, dialog->fail);
        const qsizetype boxes = platform.boxes.size();
        QTest::mouseClick(fail, Qt::LeftButton);
        QVERIFY(platform.boxes.size() > boxes);
        activate(form);
        QTest::mouseClick(edit, Qt::LeftButton);
    }

    switch (closing) {
    case Closing::Button: {
        auto* button = form->findChild<QPushButton*>(QString::fromLatin1(dialog->button));
        QVERIFY2(button && button->isVisible(), dialog->button);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    case Closing::Escape:
        QTest::keyClick(edit, Qt::Key_Escape);
        break;
    case Closing::WindowClose:
        form->windowHandle()->close();
        break;
    }
    QVERIFY(!form->isVisible());
    // The late activation: the closed dialog holds the application's focus again, on the edit or
    // on the control the hidden window passed it to.
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(form);
    QVERIFY(form->isAncestorOf(QApplication::focusWidget()));
    // As the opener does once the modal loop has ended: the dialog goes before any event runs.
    delete form;
    QTest::qWait(20);
    QVERIFY(opener.isVisible());
}

QTEST_MAIN(TestFormTeardown)
#include "tst_formteardown.moc"
