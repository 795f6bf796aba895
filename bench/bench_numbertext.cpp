// Number text on 1,000,000 amounts: StrToFloat, FloatToStr and MoneyTextNormaliser next to the C++
// library's std::from_chars and std::to_chars on the same values.
#include "bench/benchsupport.h"
#include "common/core/numbertext.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One million amounts, shared by the generator and the count printed at the start of main.
constexpr int amountCount = 1000000;

// Amounts as the fields hold them: up to nine whole digits and zero to four decimals, some below
// zero; the same text with a point for the library and with a comma for the archives.
struct Amounts {
    std::vector<std::string> pointTexts;
    std::vector<QString> commaTexts;
    std::vector<double> values;
};

// The fixed seed 1517 makes every run time the same amounts, and the three vectors stay
// index-aligned, so entry i of each is the same amount.
Amounts makeAmounts()
{
    Amounts amounts;
    amounts.pointTexts.reserve(amountCount);
    amounts.commaTexts.reserve(amountCount);
    amounts.values.reserve(amountCount);
    QRandomGenerator random(1517);
    for (int i = 0; i < amountCount; ++i) {
        // About one amount in ten is negative, when bounded(10) gives 0.
        std::string text = random.bounded(10) == 0 ? "-" : "";
        // Shifting by 0 to 29 bits spreads the number of whole digits: for example, 999,999,999 >>
        // 10 is 976,562, and 999,999,999 >> 29 is 1, so both short and long amounts occur.
        text += std::to_string(random.bounded(1000000000u) >> random.bounded(30));
        // bounded(5) gives 0 to 4 decimals, and 0 leaves the text without a point.
        const int decimals = random.bounded(5);
        if (decimals > 0) {
            text += '.';
            for (int d = 0; d < decimals; ++d) {
                text += char('0' + random.bounded(10));
            }
        }
        double value = 0;
        // Each value comes from the library's parse of the point text, so FloatToStr and to_chars
        // later format exactly the same doubles.
        std::from_chars(text.data(), text.data() + text.size(), value);
        amounts.values.push_back(value);
        // Only the point is replaced, so the comma copy differs from the point text in that one
        // character and nowhere else.
        amounts.commaTexts.push_back(QString::fromStdString(text).replace(u'.', u','));
        amounts.pointTexts.push_back(std::move(text));
    }
    return amounts;
}

// The ratio divides ours by the library's time: above 1 means ours is slower, below 1 means it is
// faster.
void printRatio(const char* what, double ours, const char* library, double theirs)
{
    std::printf("%-22s %8.1f ms   %-30s %8.1f ms   ratio %.2f\n", what, ours, library, theirs, ours / theirs);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Amounts amounts = makeAmounts();
    std::printf("%d amounts\n", amountCount);

    // Every loop adds its results to these two totals, and both are printed at the end.
    double sink = 0;
    qsizetype characters = 0;

    const double ourParse = Bench::bestMs([&] {
        for (const QString& text : amounts.commaTexts) {
            // A text that StrToFloat does not parse adds zero instead of ending the loop.
            sink += StrToFloat(text).value_or(0);
        }
    });
    const double libraryParse = Bench::bestMs([&] {
        for (const std::string& text : amounts.pointTexts) {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            sink += value;
        }
    });
    printRatio("StrToFloat", ourParse, "std::from_chars", libraryParse);

    // ptr - buffer is the number of characters to_chars wrote, in general format with 15
    // significant digits, into a 32-byte buffer.
    const auto libraryFormat = [&](double value) {
        char buffer[32];
        characters += std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr - buffer;
    };
    const double ourFormat = Bench::bestMs([&] {
        for (const double value : amounts.values) {
            characters += FloatToStr(value).size();
        }
    });
    const double libraryFormatMs = Bench::bestMs([&] {
        for (const double value : amounts.values) {
            libraryFormat(value);
        }
    });
    printRatio("FloatToStr", ourFormat, "std::to_chars (15 digits)", libraryFormatMs);

    const double ourMoney = Bench::bestMs([&] {
        for (const QString& text : amounts.commaTexts) {
            characters += MoneyTextNormaliser(text, 4).size();
        }
    });
    // The library side of this comparison is a parse of the point text followed by the same
    // 15-digit format used above.
    const double libraryMoney = Bench::bestMs([&] {
        for (const std::string& text : amounts.pointTexts) {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            libraryFormat(value);
        }
    });
    printRatio("MoneyTextNormaliser", ourMoney, "std::from_chars + to_chars", libraryMoney);

    std::printf("(checksum %g, %lld characters)\n", sink, static_cast<long long>(characters));
    return 0;
}
