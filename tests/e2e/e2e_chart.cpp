// Helpers of the income chart's end-to-end script.
//   e2e_chart sales <file> <dd/mm/yyyy=amount>...  appends sales records to a year file, built byte
//                                                   by byte without the program's codec
//   e2e_chart grab <png> <RRGGBB|!RRGGBB>...       saves the screen of $DISPLAY and fails unless
//                                                   each colour covers an area larger than a legend
//                                                   swatch (a bar or a slice), and each colour marked
//                                                   "!" covers no more than that
#include "support/recordbuilder.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

namespace {

int appendSales(const QStringList& arguments)
{
    QFile file(arguments.at(0));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return 1;
    }
    for (const QString& sale : arguments.mid(1)) {
        const QByteArray record = RecordBuilder::bytes(
            RecordBuilder::vendita, {{"DataRit", sale.section(u'=', 0, 0)},
                                     {"Importo", sale.section(u'=', 1)},
                                     {"CodFisc", QStringLiteral("RSSMRA80A01H501U")}});
        if (file.write(record) != record.size()) {
            return 1;
        }
    }
    return 0;
}

int grabAndCheck(const QStringList& arguments)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.isNull() || !screen.save(arguments.at(0))) {
        return 1;
    }
    // Every month has its swatch in the legend; only a drawn bar or slice covers more than this.
    constexpr int SwatchArea = 300;
    QHash<QRgb, int> area;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            ++area[line[x] & 0xFFFFFF];
        }
    }
    int missing = 0;
    for (const QString& argument : arguments.mid(1)) {
        const bool absent = argument.startsWith(u'!');
        const QString colour = absent ? argument.mid(1) : argument;
        const int pixels = area.value(colour.toUInt(nullptr, 16));
        if ((pixels > SwatchArea) == absent) {
            QTextStream(stdout) << "colour " << colour << " covers " << pixels << " pixels\n";
            ++missing;
        }
    }
    return missing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QStringList arguments;
    for (int i = 2; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (command == QLatin1String("sales") && !arguments.isEmpty()) {
        QCoreApplication app(argc, argv);
        return appendSales(arguments);
    }
    if (command == QLatin1String("grab") && !arguments.isEmpty()) {
        QGuiApplication app(argc, argv);
        return grabAndCheck(arguments);
    }
    return 2;
}
