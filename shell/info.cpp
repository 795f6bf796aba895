#include "shell/info.h"

#include "common/ui/picture.h"
#include "shell/openurl.h"
#include "shell/splash.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QString MakerAddress = QStringLiteral("info@morvane.it");
const QString RequestSubject = QStringLiteral("Software Morvane");
const QString RequestBody =
    QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");

const QColor LinkColour(0x00, 0x00, 0x8B);
const QColor PressedLinkColour(0xFF, 0xA5, 0x00);

void setLinkColour(QLabel* link, const QColor& colour)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colour);
    link->setPalette(palette);
}

// A closed envelope in the link's colour.
QPixmap envelope(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1.5, size.height() * 0.2, size.width() - 3, size.height() * 0.6);
    p.setPen(QPen(LinkColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRect(body);
    p.drawPolyline(QPolygonF{body.topLeft(), QPointF(body.center().x(), body.center().y() + body.height() * 0.1),
                             body.topRight()});
    return pixmap;
}

} // namespace

TfrmInfo::TfrmInfo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Morvane"));
    setFixedSize(473, 579);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 16, 441, 430);
    imgLogo->setPixmap(aboutPicture(imgLogo->size()));

    imgEmail = new ClickablePicture(QStringLiteral("imgEmail"), envelope(QSize(36, 30)), this);
    imgEmail->move(60, 470);

    lnkWeb = new ClickablePicture(this);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    lnkWeb->setText(MakerAddress);
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPointSize(14);
    linkFont.setUnderline(true);
    lnkWeb->setFont(linkFont);
    lnkWeb->setGeometry(106, 468, 300, 34);
    setLinkColour(lnkWeb, LinkColour);

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(181, 527, 110, 34);

    for (ClickablePicture* link : {imgEmail, lnkWeb}) {
        connect(link, &ClickablePicture::pressed, this, [this] { setLinkColour(lnkWeb, PressedLinkColour); });
        connect(link, &ClickablePicture::released, this, [this] { setLinkColour(lnkWeb, LinkColour); });
        connect(link, &ClickablePicture::clicked, this, &TfrmInfo::lnkWebClick);
    }
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmInfo::lnkWebClick()
{
    // The box stays open; whether a mail program answers is up to the desktop.
    setLinkColour(lnkWeb, LinkColour);
    TMisc::Open(QLatin1Char('"') + mailtoTarget(MakerAddress, RequestSubject, RequestBody) + QLatin1Char('"'));
}
