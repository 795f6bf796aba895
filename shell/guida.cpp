/*
 * Builds the fixed-size modal help viewer and makes it the viewer that showHelp fills.
 * installHelpViewer hands showInGuida to setHelpViewer. Each call of showInGuida then opens a
 * fresh TfrmGuida through FreshDialog and fills its title and text with setHelp. The link beside
 * the PDF icon passes the quoted path of Guida.pdf in the data folder to TMisc::Open.
 */
#include "shell/guida.h"

#include "common/ui/helptexts.h"
#include "common/ui/openurl.h"
#include "common/ui/picture.h"
#include "common/ui/platform.h"
#include "shell/artwork.h"
#include "shell/windowstyle.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Matches what setHelpViewer takes. The lambda fills the fresh viewer through setHelp.
void showInGuida(QWidget* owner, const QString& title, const QString& text)
{
    FreshDialog<TfrmGuida>(owner, [&](TfrmGuida& viewer) { viewer.setHelp(title, text); });
}

QFont makeFont(const QString& family, int pointSize, bool bold)
{
    QFont f(family);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace

TfrmGuida::TfrmGuida(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmGuida"));
    makeFixedWindow(this, QStringLiteral(" Guida all'utilizzo del software"), QSize(670, 572));

    const QRect banner(0, 0, 670, 70);
    // The banner spans the full 670-pixel width along the top of the window.
    imgLogo = placePicture(this, "imgLogo", banner, Artwork::banner(banner.size(), QStringLiteral("Morvane")));

    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(22, 80, 625, 34);
    lblTitolo->setFont(makeFont(QStringLiteral("Arial"), 16, true));
    lblTitolo->setStyleSheet(QStringLiteral("color: crimson;"));

    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setGeometry(22, 120, 625, 350);
    // Read-only and wrapped at the widget's width, so long paragraphs need no horizontal
    // scrolling.
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(makeFont(QStringLiteral("Verdana"), 12, true));

    imgPDF = new ClickablePicture(QStringLiteral("imgPDF"), Artwork::icon(Artwork::Icon::Pdf, 40), this);
    imgPDF->move(22, 496);

    lnkWeb = new LinkText(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"), this);
    lnkWeb->setGeometry(70, 500, 330, 32);
    // Ties the PDF icon to the link. Only the link's clicked signal is connected below.
    lnkWeb->tie(imgPDF);

    btnChiudi = closeButton(this, QRect(537, 498, 110, 34));

    connect(lnkWeb, &ClickablePicture::clicked, this, &TfrmGuida::lnkWebClick);
}

// setPlainText shows the text as given, without interpreting markup.
void TfrmGuida::setHelp(const QString& title, const QString& text)
{
    lblTitolo->setText(title);
    txtGuida->setPlainText(text);
}

void TfrmGuida::paintEvent(QPaintEvent*)
{
    Artwork::paintVerticalGradient(this, Qt::white, QColor(0xBF, 0xD8, 0xEF));
}

void TfrmGuida::lnkWebClick()
{
    // Whether the manual exists is left to the desktop; the viewer stays open.
    TMisc::Open(QLatin1Char('"') + Platform::dataFolder() + QStringLiteral("Guida.pdf") + QLatin1Char('"'));
}

void installHelpViewer()
{
    setHelpViewer(&showInGuida);
}
