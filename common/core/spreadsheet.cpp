#include "common/core/spreadsheet.h"

#include "common/core/record.h"
#include "common/core/win1252.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <system_error>
#include <charconv>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Everything before the sheet name: the html start tag with its three namespaces, the code-page
// declaration and the workbook XML up to <x:Name>.
constexpr char documentStart[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
    " xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>";

// From the end of the sheet name to the opening of the header row.
constexpr char afterSheetName[] =
    "</x:Name>"
    "<x:WorksheetOptions>"
    "<x:Selected/>"
    "<x:Panes>"
    "<x:Pane>"
    "<x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane>"
    "</x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions>"
    "</x:ExcelWorksheet>"
    "</x:ExcelWorksheets>"
    "</x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head>"
    "<body>"
    "<table x:str>"
    "<tr>";

constexpr char headerCellStart[] = "<td style=\"text-align: left; font-weight: bold;\" width=";
constexpr char dataCellStart[] = "<td style=\"text-align: left;\">";
// The same cell with Calc's text format: Calc ignores the table's x:str and would read the text as
// a number or a date; Excel ignores the attribute.
constexpr char textCellStart[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr char cellEnd[] = "</td>";
constexpr char rowStart[] = "<tr>";
constexpr char rowEnd[] = "</tr>";
constexpr char documentEnd[] = "</table></body></html>";

// What an encoder holds at first; it grows to the longest run of rows it is given.
constexpr std::size_t initialBytes = 1 << 16;

enum class Markup { Kept, Escaped };

// The words a spreadsheet reads as a truth value, in the languages it may run in.
constexpr std::string_view truthWords[] = {
    "true", "false", "vero", "falso", "wahr", "falsch", "vrai", "faux", "verdadero", "verdadeiro", "waar", "onwaar",
};

// The words a number, date or time may hold: the exponent, the time of day, the months in Italian
// and English, whole or cut to three letters.
constexpr std::string_view valueWords[] = {
    "e", "am", "pm",
    "gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre",
    "novembre", "dicembre", "gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic",
    "january", "february", "march", "april", "may", "june", "july", "august", "september", "october", "november",
    "december", "jan", "jun", "jul", "aug", "sep", "sept", "oct", "dec",
};

bool isAsciiLetter(char16_t unit)
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}

// Signs, separators and currency symbols that numbers, dates, times and percentages are written with.
bool isValueSign(char16_t unit)
{
    switch (unit) {
    case ' ': case '.': case ',': case '+': case '-': case '/': case ':': case '%': case '\'': case '"':
    case '(': case ')': case '$': case 0x00A0: case 0x00A3: case 0x00A5: case 0x20AC: case 0x2212:
        return true;
    default:
        return false;
    }
}

bool isOneOf(std::span<const std::string_view> words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The first letters of the value words: most texts fail on their first letter without a lookup.
constexpr auto valueInitials = [] {
    std::array<bool, 26> initials{};
    for (const std::string_view word : valueWords) {
        initials[std::size_t(word.front() - 'a')] = true;
    }
    return initials;
}();

bool isValueWord(std::string_view word)
{
    return valueInitials[std::size_t(word.front() - 'a')] && isOneOf(valueWords, word);
}

// No word of the two lists is longer.
constexpr std::size_t longestWord = 10;

// The check over a text given unit by unit: a QStringView, or stored Windows-1252 bytes.
template <typename Text>
bool readsAsValue(const Text& text)
{
    if (text.size() == 0) {
        return false;
    }
    if (text.unit(0) == u'=') {
        return true; // a formula
    }
    // Without a digit only a truth value is read as one.
    bool digit = false;
    for (qsizetype i = 0; i < text.size() && !digit; ++i) {
        digit = text.unit(i) >= '0' && text.unit(i) <= '9';
    }
    if (!digit) {
        if (text.size() > qsizetype(longestWord)) {
            return false;
        }
        char word[longestWord];
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isAsciiLetter(text.unit(i))) {
                return false;
            }
            word[i] = char(text.unit(i) | 0x20);
        }
        return isOneOf(truthWords, std::string_view(word, std::size_t(text.size())));
    }
    char word[longestWord];
    std::size_t length = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const char16_t unit = i < text.size() ? text.unit(i) : u' ';
        if (isAsciiLetter(unit)) {
            if (length == longestWord) {
                return false;
            }
            word[length++] = char(unit | 0x20);
            continue;
        }
        if (length > 0) {
            const std::string_view letters(word, length);
            if (!isValueWord(letters)) {
                return false;
            }
            length = 0;
        }
        if (i == text.size()) {
            break;
        }
        if (!(unit >= '0' && unit <= '9') && !isValueSign(unit)) {
            return false;
        }
    }
    return true;
}

struct Utf16Units {
    QStringView view;
    qsizetype size() const { return view.size(); }
    char16_t unit(qsizetype i) const { return view[i].unicode(); }
};

struct Win1252Units {
    QByteArrayView bytes;
    qsizetype size() const { return bytes.size(); }
    char16_t unit(qsizetype i) const { return Win1252::decode(static_cast<unsigned char>(bytes[i])); }
};

} // namespace

bool spreadsheetReadsAsValue(QStringView text)
{
    return readsAsValue(Utf16Units{text});
}

namespace {

// The most bytes one UTF-16 unit can become: a reference such as "&#65535;". The reference of a
// surrogate pair, at most "&#1114111;", spans two units.
constexpr qsizetype maxBytesPerUnit = 8;

char* writeReference(char* out, char32_t codePoint)
{
    *out++ = '&';
    *out++ = '#';
    out = std::to_chars(out, out + 7, uint32_t(codePoint)).ptr;
    *out++ = ';';
    return out;
}

char* writeEscaped(char* out, char c)
{
    const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
    if (!entity) {
        *out++ = c;
        return out;
    }
    while (*entity) {
        *out++ = *entity++;
    }
    return out;
}

// How the writer treats a unit below 0x100: copied as its byte, copied or escaped (&, < and >), or
// looked up (the C1 controls, which Windows-1252 mostly replaces).
enum class UnitKind : unsigned char { Byte, Markup, Lookup };

constexpr auto lowUnits = [] {
    std::array<UnitKind, 0x100> kinds{};
    for (std::size_t unit = 0x80; unit < 0xA0; ++unit) {
        kinds[unit] = UnitKind::Lookup;
    }
    kinds['&'] = kinds['<'] = kinds['>'] = UnitKind::Markup;
    return kinds;
}();

// Collects part of the document in memory, written straight in Windows-1252 with its markup.
class Encoder
{
public:
    // A data cell's start tag, with Calc's text format when it needs it.
    void cellStart(bool asText)
    {
        if (asText) {
            literal(textCellStart);
        } else {
            literal(dataCellStart);
        }
    }

    template <std::size_t N>
    void literal(const char (&text)[N])
    {
        std::memcpy(room(N), text, N - 1);
        m_used += N - 1;
    }

    void number(int value)
    {
        char* const at = room(16);
        m_used += std::size_t(std::to_chars(at, at + 16, value).ptr - at);
    }

    void text(QStringView text, Markup markup)
    {
        char* const first = room(std::size_t(text.size() * maxBytesPerUnit));
        char* out = first;
        const QChar* const units = text.data();
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = units[i].unicode();
            const UnitKind kind = unit < 0x100 ? lowUnits[unit] : UnitKind::Lookup;
            if (kind == UnitKind::Byte) {
                *out++ = char(unit);
            } else if (kind == UnitKind::Markup) {
                out = markup == Markup::Escaped ? writeEscaped(out, char(unit)) : (*out = char(unit), out + 1);
            } else if (QChar::isHighSurrogate(unit) && i + 1 < size && units[i + 1].isLowSurrogate()) {
                out = writeReference(out, QChar::surrogateToUcs4(unit, units[i + 1].unicode()));
                ++i;
            } else if (QChar::isSurrogate(unit)) {
                out = writeReference(out, QChar::ReplacementCharacter); // half of a pair stands for nothing
            } else if (const QStringView single = text.sliced(i, 1); Win1252::representable(single)) {
                *out++ = Win1252::encode(single).front();
            } else {
                out = writeReference(out, unit);
            }
        }
        m_used += std::size_t(out - first);
    }

    // Stored Windows-1252 bytes: copied as they are, & < and > escaped.
    void bytes(QByteArrayView text)
    {
        char* out = room(std::size_t(text.size()) * 5);
        for (const char c : text) {
            if (lowUnits[static_cast<unsigned char>(c)] == UnitKind::Markup) {
                out = writeEscaped(out, c);
            } else {
                *out++ = c;
            }
        }
        m_used = std::size_t(out - m_bytes.data());
    }

    // Rows `first` up to `end` of the document.
    void rows(int first, int end, int columnCount, const SpreadsheetCell& cell)
    {
        for (int row = first; row < end; ++row) {
            literal(rowStart);
            for (int column = 0; column < columnCount; ++column) {
                const SpreadsheetText value = cell(row, column);
                if (value.encoded) {
                    const QByteArrayView text = trimmedBytes(value.bytes);
                    cellStart(readsAsValue(Win1252Units{text}));
                    bytes(text);
                } else {
                    const QStringView text = trimmedField(value.text);
                    cellStart(readsAsValue(Utf16Units{text}));
                    this->text(text, Markup::Escaped);
                }
                literal(cellEnd);
            }
            literal(rowEnd);
        }
    }

    // Hands what was collected to the device and starts again empty.
    void writeTo(QIODevice& out)
    {
        if (m_used > 0 && out.write(m_bytes.data(), qint64(m_used)) != qint64(m_used)) {
            throw SpreadsheetWriteError("the spreadsheet file refused a block");
        }
        m_used = 0;
    }

private:
    // Room for `bytes` more bytes after what is collected.
    char* room(std::size_t bytes)
    {
        if (m_used + bytes > m_bytes.size()) [[unlikely]] {
            grow(bytes);
        }
        return m_bytes.data() + m_used;
    }

    [[gnu::noinline]] void grow(std::size_t bytes) { m_bytes.resize(std::max(2 * m_bytes.size(), m_used + bytes)); }

    std::vector<char> m_bytes = std::vector<char>(initialBytes);
    std::size_t m_used = 0;
};

// The rows are encoded in runs of `runRows` by a few threads at once, each run into a slot of its
// own, while the calling thread writes the finished runs in their order; a run waits for its slot
// until the run that had it before is written, so memory stays a few blocks whatever the rows.
class ParallelRows
{
public:
    ParallelRows(int rowCount, int columnCount, const SpreadsheetCell& cell)
        : m_rowCount(rowCount), m_columnCount(columnCount), m_cell(cell)
        , m_runs((rowCount + runRows - 1) / runRows)
        , m_slots(std::size_t(std::min(m_runs, workerCount() + 2)))
    {
    }

    void write(QIODevice& out)
    {
        std::vector<std::thread> workers;
        try {
            startWorkers(workers);
            if (workers.empty()) {
                writeAlone(out);
                return;
            }
            for (int run = 0; run < m_runs; ++run) {
                Slot& slot = slotOf(run);
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return slot.encoded == run || m_failure; });
                if (m_failure) {
                    std::rethrow_exception(m_failure);
                }
                lock.unlock();
                slot.encoder.writeTo(out);
                lock.lock();
                slot.written = run;
                m_changed.notify_all();
            }
        } catch (...) {
            stop(workers);
            throw;
        }
        stop(workers);
    }

private:
    static constexpr int runRows = 512;

    static int workerCount()
    {
        return int(std::clamp(std::thread::hardware_concurrency(), 1u, 7u));
    }

    // A slot to a cache line of its own: the threads filling neighbouring slots never share one.
    struct alignas(64) Slot {
        Encoder encoder;
        int encoded = -1; // the last run encoded into the slot
        int written = -1; // the last run written from it
    };

    Slot& slotOf(int run) { return m_slots[std::size_t(run) % m_slots.size()]; }

    // As many workers as the machine gives, up to seven beside the calling thread, which writes;
    // none when no thread can be started, and then the calling thread encodes alone.
    void startWorkers(std::vector<std::thread>& workers)
    {
        const int count = std::min(m_runs, workerCount());
        for (int i = 0; i < count; ++i) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                return;
            }
        }
    }

    void writeAlone(QIODevice& out)
    {
        for (int run = 0; run < m_runs; ++run) {
            Encoder& encoder = slotOf(run).encoder;
            encoder.rows(run * runRows, std::min(m_rowCount, (run + 1) * runRows), m_columnCount, m_cell);
            encoder.writeTo(out);
        }
    }

    // A failure of a worker (memory for its block) stops the others and reaches the caller.
    void work()
    {
        try {
            encodeRuns();
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_failure) {
                m_failure = std::current_exception();
            }
            m_stopped = true;
            m_changed.notify_all();
        }
    }

    void encodeRuns()
    {
        for (;;) {
            const int run = m_next.fetch_add(1);
            if (run >= m_runs) {
                return;
            }
            Slot& slot = slotOf(run);
            const int previous = run - int(m_slots.size());
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stopped || slot.written >= previous; });
                if (m_stopped) {
                    return;
                }
            }
            slot.encoder.rows(run * runRows, std::min(m_rowCount, (run + 1) * runRows), m_columnCount, m_cell);
            std::lock_guard lock(m_mutex);
            slot.encoded = run;
            m_changed.notify_all();
        }
    }

    void stop(std::vector<std::thread>& workers)
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
            m_changed.notify_all();
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }

    const int m_rowCount;
    const int m_columnCount;
    const SpreadsheetCell& m_cell;
    const int m_runs;
    std::vector<Slot> m_slots;
    std::atomic<int> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

} // namespace

void writeSpreadsheet(QIODevice& out, QStringView sheetName, std::span<const SpreadsheetColumn> columns,
                      int rowCount, const SpreadsheetCell& cell)
{
    Encoder writer;
    writer.literal(documentStart);
    writer.text(sheetName, Markup::Kept);
    writer.literal(afterSheetName);
    for (const SpreadsheetColumn& column : columns) {
        writer.literal(headerCellStart);
        writer.number(column.width);
        writer.literal(">");
        writer.text(column.title, Markup::Kept);
        writer.literal(cellEnd);
    }
    writer.literal(rowEnd);
    writer.writeTo(out);
    ParallelRows(rowCount, int(columns.size()), cell).write(out);
    writer.literal(documentEnd);
    writer.writeTo(out);
}
