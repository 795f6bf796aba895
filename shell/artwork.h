#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The program's pictures, drawn at run time: tile pictures and their caption bars, the corner
// icons of the start screen, the title and banner pictures. No picture file is shipped.
namespace Artwork {

enum class Tile { Clienti, Agenti, Magazzino, Scadenzario, Registro, Statistiche };
enum class Icon { Info, Guida, Copyright, Esci, Pdf, Lock };

constexpr QSize TileSize{311, 185};
constexpr QSize CaptionSize{308, 38};

QPixmap tile(Tile kind);
// White capitals on a blue bar.
QPixmap caption(const QString& text);
QPixmap icon(Icon kind, int size);
// A blue band with the program's mark and a line of text in white.
QPixmap banner(const QSize& size, const QString& text);
// A line of bold text on a transparent picture just large enough to hold it.
QPixmap textPicture(const QString& text, int pixelSize, const QColor& colour);
// The program's mark: a stylised "M" on a rounded square.
QPixmap mark(int size);
// Paints the whole of `widget` with a vertical gradient (for its paintEvent).
void paintVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom);

}
