/*
 * Builds the fixed-size information dialog: the about picture, an envelope icon drawn with
 * QPainter, and a link that shows the maker's address. Clicking the link builds a mailto target
 * with a fixed subject and body and passes it, in quotes, to TMisc::Open.
 */
#include "shell/info.h"

#include "common/ui/openurl.h"
#include "common/ui/picture.h"
#include "shell/splash.h"
#include "shell/windowstyle.h"

#include <QPainter>

namespace {

const QString MakerAddress = QStringLiteral("info@morvane.it");
const QString RequestSubject = QStringLiteral("Software Morvane");
const QString RequestBody =
    QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");

// A closed envelope in the link's colour.
QPixmap envelope(const QSize& size)
{
    // A transparent fill means only the outline and the white body show over the dialog's
    // background.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The body takes the middle 60% of the height and is inset 1.5 pixels so the 2-pixel pen stays
    // inside the pixmap. For 36 by 30, that is a 33 by 18 rectangle starting at y = 6.
    const QRectF body(1.5, size.height() * 0.2, size.width() - 3, size.height() * 0.6);
    p.setPen(QPen(LinkText::Colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRect(body);
    // The flap runs from both top corners to a point 10% of the body height below its centre. For
    // the 36 by 30 icon, the tip is at (18, 16.8).
    p.drawPolyline(QPolygonF{body.topLeft(), QPointF(body.center().x(), body.center().y() + body.height() * 0.1),
                             body.topRight()});
    return pixmap;
}

} // namespace

TfrmInfo::TfrmInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInfo"));
    makeFixedWindow(this, QStringLiteral(" Informazioni su Morvane"), QSize(473, 579));

    const QRect logo(16, 16, 441, 430);
    imgLogo = placePicture(this, "imgLogo", logo, aboutPicture(logo.size()));

    imgEmail = new ClickablePicture(QStringLiteral("imgEmail"), envelope(QSize(36, 30)), this);
    imgEmail->move(60, 470);

    lnkWeb = new LinkText(QStringLiteral("lnkWeb"), MakerAddress, this);
    lnkWeb->setGeometry(106, 468, 300, 34);
    // Ties the envelope to the link. The connection below is on the link's clicked signal.
    lnkWeb->tie(imgEmail);

    btnChiudi = closeButton(this, QRect(181, 527, 110, 34));

    connect(lnkWeb, &ClickablePicture::clicked, this, &TfrmInfo::lnkWebClick);
}

void TfrmInfo::lnkWebClick()
{
    // The box stays open; whether a mail program answers is up to the desktop.
    TMisc::Open(QLatin1Char('"') + mailtoTarget(MakerAddress, RequestSubject, RequestBody) + QLatin1Char('"'));
}
