#include "customers/checks/checks.h"

#include "common/core/record.h"
#include "common/core/textroutines.h"

namespace {

bool isAsciiCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// Values of a character in an odd position (1st, 3rd, ...) of a fiscal code, for A to Z;
// the digits 0 to 9 count as the letters A to J.
constexpr std::array<int, 26> oddPositionValue = {
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

struct CardPrefix {
    QStringView prefix;
    QStringView type;
};

// Card types by leading characters: two for the numbers beginning with 3, one for the others.
constexpr std::array<CardPrefix, 11> cardPrefixes = {{
    {u"30", u"Diner's Club / Carte Blanche"},
    {u"36", u"Diner's Club / Carte Blanche"},
    {u"38", u"Diner's Club / Carte Blanche"},
    {u"34", u"American Express"},
    {u"37", u"American Express"},
    {u"31", u"JCB"},
    {u"33", u"JCB"},
    {u"35", u"JCB"},
    {u"4", u"Visa"},
    {u"5", u"MasterCard"},
    {u"6", u"Discover"},
}};

// Longest run of digits a step of the remainder may read, so that it fits comfortably in an int.
constexpr int maxPieceDigits = 9;

// Each letter A-Z becomes its number, A = 10 to Z = 35.
QString ChangeAlpha(QStringView s)
{
    QString result;
    result.reserve(s.size() * 2);
    for (const QChar c : s) {
        if (isAsciiCapital(c)) {
            result += QString::number(c.unicode() - u'A' + 10);
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

QChar fiscalCodeCheckChar(QStringView first15)
{
    if (first15.size() != 15) {
        return QChar();
    }
    int sum = 0;
    for (qsizetype i = 0; i < first15.size(); ++i) {
        const QChar c = first15[i];
        int index = 0;
        if (isAsciiDigit(c)) {
            index = c.unicode() - u'0';
        } else if (isAsciiCapital(c)) {
            index = c.unicode() - u'A';
        } else {
            return QChar();
        }
        // i is 0-based: even i is an odd (1-based) position.
        sum += (i % 2 == 0) ? oddPositionValue[index] : index;
    }
    return QChar(u'A' + sum % 26);
}

bool CheckCF(QStringView code)
{
    if (code.size() != 16) {
        return false;
    }
    const QChar expected = fiscalCodeCheckChar(code.first(15));
    return !expected.isNull() && code[15] == expected;
}

bool CheckPIVA(QStringView number)
{
    if (number.size() != 11) {
        return false;
    }
    for (const QChar c : number) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    int s = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = number[i].unicode() - u'0';
        // i is 0-based: odd i is an even (1-based) position, which counts the digits of 2d.
        s += (i % 2 == 0) ? d : (2 * d) / 10 + (2 * d) % 10;
    }
    int c = s % 10;
    if (c != 0) {
        c = 10 - c;
    }
    return number[10].unicode() - u'0' == c;
}

const std::array<IssuingOffice, 104> IssuingOfficeTable = {{
    {u"001", u"Torino"}, {u"002", u"Vercelli"}, {u"003", u"Novara"}, {u"004", u"Cuneo"},
    {u"005", u"Asti"}, {u"006", u"Alessandria"}, {u"007", u"Aosta"}, {u"008", u"Imperia"},
    {u"009", u"Savona"}, {u"010", u"Genova 1"}, {u"011", u"La Spezia"}, {u"012", u"Varese"},
    {u"013", u"Como"}, {u"014", u"Sondrio"}, {u"015", u"Milano 1"}, {u"016", u"Bergamo"},
    {u"017", u"Brescia 1"}, {u"018", u"Pavia"}, {u"019", u"Cremona"}, {u"020", u"Mantova"},
    {u"021", u"Bolzano"}, {u"022", u"Trento"}, {u"023", u"Verona"}, {u"024", u"Vicenza"},
    {u"025", u"Belluno"}, {u"026", u"Treviso"}, {u"027", u"Venezia"}, {u"028", u"Padova"},
    {u"029", u"Rovigo"}, {u"030", u"Udine"}, {u"031", u"Gorizia"}, {u"032", u"Trieste"},
    {u"033", u"Piacenza"}, {u"034", u"Parma"}, {u"035", u"Reggio Emilia"}, {u"036", u"Modena"},
    {u"037", u"Bologna 1"}, {u"038", u"Ferrara"}, {u"039", u"Ravenna"}, {u"040", u"Forl\u00ec"},
    {u"041", u"Pesaro"}, {u"042", u"Ancona"}, {u"043", u"Macerata"}, {u"044", u"Ascoli Piceno"},
    {u"045", u"Massa Carrara"}, {u"046", u"Lucca"}, {u"047", u"Pistoia"}, {u"048", u"Firenze 1"},
    {u"049", u"Livorno"}, {u"050", u"Pisa"}, {u"051", u"Arezzo"}, {u"052", u"Siena"},
    {u"053", u"Grosseto"}, {u"054", u"Perugia"}, {u"055", u"Terni"}, {u"056", u"Viterbo"},
    {u"057", u"Rieti"}, {u"058", u"Roma 1"}, {u"059", u"Latina"}, {u"060", u"Frosinone"},
    {u"061", u"Caserta"}, {u"062", u"Benevento"}, {u"063", u"Napoli 1"}, {u"064", u"Avellino"},
    {u"065", u"Salerno"}, {u"066", u"Aquila"}, {u"067", u"Teramo"}, {u"068", u"Pescara"},
    {u"069", u"Chieti"}, {u"070", u"Campobasso"}, {u"071", u"Foggia"}, {u"072", u"Bari"},
    {u"073", u"Taranto"}, {u"074", u"Brindisi"}, {u"075", u"Lecce"}, {u"076", u"Potenza"},
    {u"077", u"Matera"}, {u"078", u"Cosenza"}, {u"079", u"Catanzaro"}, {u"080", u"Reggio Calabria"},
    {u"081", u"Trapani"}, {u"082", u"Palermo"}, {u"083", u"Messina"}, {u"084", u"Agrigento"},
    {u"085", u"Caltanissetta"}, {u"086", u"Enna"}, {u"087", u"Catania"}, {u"088", u"Ragusa"},
    {u"089", u"Siracusa"}, {u"090", u"Sassari"}, {u"091", u"Nuoro"}, {u"092", u"Cagliari"},
    {u"093", u"Pordenone"}, {u"094", u"Isernia"}, {u"095", u"Oristano"}, {u"096", u"Monza (Milano 2)"},
    {u"097", u"Prato (Firenze 2)"}, {u"098", u"Brescia 2"}, {u"099", u"Chiavari (Genova 2)"},
    {u"100", u"Roma 2"}, {u"101", u"Bologna 2"}, {u"102", u"Napoli 2"},
    {u"120", u"Bologna 2"}, {u"121", u"Napoli 2"},
}};

QString issuingOffice(QStringView officeCode)
{
    for (const IssuingOffice& row : IssuingOfficeTable) {
        if (row.code == officeCode) {
            return row.office.toString();
        }
    }
    return QString();
}

int Vc(QStringView text)
{
    QString digits;
    for (const QChar c : text.first(qMin<qsizetype>(text.size(), 20))) {
        if (isAsciiDigit(c)) {
            digits += c;
        }
    }
    if (digits.isEmpty()) {
        return 0;
    }
    const qsizetype last = digits.size() - 1;
    int sum = 0;
    bool doubled = true; // the digit just left of the check digit is doubled
    for (qsizetype i = last - 1; i >= 0; --i) {
        int value = digits[i].unicode() - u'0';
        if (doubled) {
            value *= 2;
            if (value >= 10) {
                value -= 9;
            }
        }
        sum += value;
        doubled = !doubled;
    }
    const int check = (10 - sum % 10) % 10;
    if (digits[last].unicode() - u'0' != check) {
        return 0;
    }
    return digits[0].unicode() - u'0' - 2;
}

CardCheck checkCardNumber(QStringView text)
{
    const int code = Vc(text);
    if (code < 1 || code > 4) {
        return {};
    }
    // Code 1 (first digit 3) needs the second character to tell the type apart.
    const QString key = code == 1 ? trimField(text).left(2) : QString(QChar(u'0' + code + 2));
    for (const CardPrefix& row : cardPrefixes) {
        if (row.prefix == key) {
            return {true, row.type.toString()};
        }
    }
    return {true, QString()};
}

int CalculateDigits(QStringView s)
{
    QString text = asciiUpper(s);
    // Only a label in front goes: the letters IBAN may also stand inside the account part of a
    // correct IBAN, and deleting them there would make it wrong.
    if (text.startsWith(u"IBAN")) {
        text.remove(0, 4);
    }
    text = text.mid(4) + text.left(4);
    const QString digits = ChangeAlpha(text);

    // Remainder by 97 in pieces: the remainder so far, followed by as many digits as keep the
    // piece at nine digits, read as one number.
    QString prefix;
    qsizetype next = 0;
    int remainder = 0;
    while (next < digits.size()) {
        const qsizetype take = maxPieceDigits - prefix.size();
        const QString piece = prefix + digits.mid(next, take);
        next += take;
        for (const QChar c : piece) {
            if (!isAsciiDigit(c)) {
                return 0;
            }
        }
        remainder = piece.toInt() % 97;
        prefix = QString::number(remainder);
    }
    return remainder;
}

bool CheckIBAN(QStringView s)
{
    QString compact = s.toString();
    compact.remove(u' ');
    return CalculateDigits(compact) == 1;
}
