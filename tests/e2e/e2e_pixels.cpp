// Tells the end-to-end script how many pixels of a window on the X display are of a strong red
// (red above 200, green and blue below 80), as the alert banner "Ci sono scadenze" draws its
// words. Usage: e2e_pixels <window id>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(QString::fromLocal8Bit(argv[1]).toULongLong())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        return 1;
    }
    qint64 red = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            red += qRed(line[x]) > 200 && qGreen(line[x]) < 80 && qBlue(line[x]) < 80;
        }
    }
    QTextStream(stdout) << red << '\n';
    return 0;
}
