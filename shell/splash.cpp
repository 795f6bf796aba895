/*
 * Paints the about picture into a pixmap and builds the about box around it, over a gradient
 * background. Every part of the picture is sized from its height.
 */
#include "shell/splash.h"

#include "shell/artwork.h"
#include "shell/windowstyle.h"

#include <QPainter>

QPixmap aboutPicture(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF7, 0xF4, 0xEC));
    p.drawRoundedRect(QRectF(QPointF(0, 0), size), 12, 12);

    // With the 625x380 picture of the constructor, the banner is 95 pixels high and the mark 126,
    // and the mark's top sits at 95 + 25 = 120.
    const int bannerHeight = size.height() / 4;
    p.drawPixmap(0, 0, Artwork::banner(QSize(size.width(), bannerHeight), QStringLiteral("Morvane")));

    const int markSize = size.height() / 3;
    p.drawPixmap((size.width() - markSize) / 2, bannerHeight + markSize / 5, Artwork::mark(markSize));

    QFont font(QStringLiteral("DejaVu Sans"));
    // At a height of 380 the font size is 17 pixels; the floor of 10 applies only below a height
    // of 220.
    font.setPixelSize(qMax(10, size.height() / 22));
    p.setFont(font);
    p.setPen(QColor(0x35, 0x25, 0x25));
    // For 380, the text starts at 95 + 151 + 25 = 271 and is 380 − 95 − 176 = 109 high, so it ends
    // at the picture's bottom.
    const QRect text(20, bannerHeight + markSize * 6 / 5 + markSize / 5, size.width() - 40,
                     size.height() - bannerHeight - markSize * 7 / 5);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Archivio di clienti, magazzino, vendite, personale e scadenze "
                              "con riepiloghi delle vendite e statistiche.\n\nVersione 1.0"));
    return pixmap;
}

TfrmSplash::TfrmSplash(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSplash"));
    makeFixedWindow(this, QStringLiteral(" Morvane"), QSize(661, 467), Centre::Owner);

    const QRect logo(18, 18, 625, 380);
    imgLogo = placePicture(this, "imgLogo", logo, aboutPicture(logo.size()));

    btnChiudi = closeButton(this, QRect(275, 416, 110, 34));
}

void TfrmSplash::paintEvent(QPaintEvent*)
{
    Artwork::paintVerticalGradient(this, Qt::white, QColor(0x35, 0x25, 0x25));
}
