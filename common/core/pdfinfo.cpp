/*
 * Adds an incremental update to a PDF that rewrites its document information dictionary.
 * withDocumentInfo reads the last startxref offset, checks that it points at a classic "xref"
 * table, and parses the trailer after it with Scanner. Scanner skips over values without
 * interpreting them and keeps each entry's raw bytes. The object named by /Info is found by
 * searching the file from its end, and its dictionary is parsed the same way. Its entries, merged
 * with the given ones, go into a new object numbered Size, followed by a one-entry cross-reference
 * section and a trailer whose Prev points at the old table.
 */
#include "common/core/pdfinfo.h"

#include <QByteArrayView>

#include <algorithm>
#include <optional>

namespace {

// PDF white space, with NUL counted as well.
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Any of these bytes ends a name, number or keyword token.
bool isDelimiter(char c)
{
    return isSpace(c) || QByteArrayView("()<>[]{}/%").contains(c);
}

// A reader of the few PDF objects a trailer and an information dictionary hold: dictionaries,
// arrays, names, strings, numbers and references. Each skip returns false on malformed input.
class Scanner
{
public:
    Scanner(QByteArrayView bytes, qsizetype at) : m_bytes(bytes), m_at(at) {}

    qsizetype at() const { return m_at; }

    // Also skips a comment, from "%" to the end of its line.
    void skipSpace()
    {
        while (m_at < m_bytes.size()) {
            if (isSpace(m_bytes[m_at])) {
                ++m_at;
            } else if (m_bytes[m_at] == '%') {
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r') {
                    ++m_at;
                }
            } else {
                return;
            }
        }
    }

    bool startsWith(QByteArrayView text) const { return m_bytes.sliced(m_at).startsWith(text); }

    // The entries of the dictionary that starts here, as (key, value bytes); stops after ">>".
    std::optional<QList<std::pair<QByteArray, QByteArrayView>>> dictionary()
    {
        skipSpace();
        if (!startsWith("<<")) {
            return std::nullopt;
        }
        m_at += 2;
        QList<std::pair<QByteArray, QByteArrayView>> entries;
        for (;;) {
            skipSpace();
            if (startsWith(">>")) {
                m_at += 2;
                return entries;
            }
            if (m_at >= m_bytes.size() || m_bytes[m_at] != '/') {
                return std::nullopt;
            }
            const qsizetype keyStart = m_at + 1;
            skipToken();
            const QByteArray key = m_bytes.sliced(keyStart, m_at - keyStart).toByteArray();
            skipSpace();
            const qsizetype valueStart = m_at;
            if (!skipValue()) {
                return std::nullopt;
            }
            entries.append({key, m_bytes.sliced(valueStart, m_at - valueStart)});
        }
    }

private:
    // Steps over the first byte unconditionally, which may itself be a delimiter such as a name's
    // slash, then stops at the next delimiter.
    void skipToken()
    {
        ++m_at;
        while (m_at < m_bytes.size() && !isDelimiter(m_bytes[m_at])) {
            ++m_at;
        }
    }

    // Accepts only a non-empty run of ASCII digits, so a signed number never starts a reference.
    bool isInteger(qsizetype from, qsizetype to) const
    {
        if (from == to) {
            return false;
        }
        for (qsizetype i = from; i < to; ++i) {
            if (m_bytes[i] < '0' || m_bytes[i] > '9') {
                return false;
            }
        }
        return true;
    }

    // Returns false at the end of the bytes, and on a closing bracket that has no opener.
    bool skipValue()
    {
        if (m_at >= m_bytes.size()) {
            return false;
        }
        const char c = m_bytes[m_at];
        if (c == '(') {
            return skipLiteralString();
        }
        if (startsWith("<<")) {
            return dictionary().has_value();
        }
        // A hex string ends at the first ">"; when there is none, end is -1 and the skip fails.
        if (c == '<') {
            const qsizetype end = m_bytes.indexOf('>', m_at);
            m_at = end + 1;
            return end >= 0;
        }
        if (c == '[') {
            ++m_at;
            for (;;) {
                skipSpace();
                if (startsWith("]")) {
                    ++m_at;
                    return true;
                }
                if (!skipValue()) {
                    return false;
                }
            }
        }
        if (c == ')' || c == '>' || c == ']') {
            return false;
        }
        // A name, a number or a keyword; "12 0 R" is one reference.
        const qsizetype start = m_at;
        skipToken();
        // Looks ahead for "generation R". If it is not there, the scan goes back to just after the
        // first number, so "[1 2 3]" stays three values: after "1", the token "2" is followed by
        // "3" rather than R.
        if (isInteger(start, m_at)) {
            const qsizetype afterNumber = m_at;
            skipSpace();
            const qsizetype generation = m_at;
            if (generation < m_bytes.size() && !isDelimiter(m_bytes[generation])) {
                skipToken();
                const qsizetype generationEnd = m_at;
                skipSpace();
                if (isInteger(generation, generationEnd) && startsWith("R")
                    && (m_at + 1 == m_bytes.size() || isDelimiter(m_bytes[m_at + 1]))) {
                    ++m_at;
                    return true;
                }
            }
            m_at = afterNumber;
        }
        return true;
    }

    // Called at "(", which raises depth to 1. A backslash skips the byte after it, so "\)" does
    // not close the string, while unescaped pairs nest.
    bool skipLiteralString()
    {
        int depth = 0;
        for (; m_at < m_bytes.size(); ++m_at) {
            const char c = m_bytes[m_at];
            if (c == '\\') {
                ++m_at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    QByteArrayView m_bytes;
    qsizetype m_at;
};

// Reads only ASCII digits after the blanks and comments; with no digits, toLongLong fails and the
// result is empty.
std::optional<qint64> integerAfter(QByteArrayView bytes, qsizetype at)
{
    Scanner scanner(bytes, at);
    scanner.skipSpace();
    qsizetype end = scanner.at();
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
        ++end;
    }
    bool ok = false;
    const qint64 value = bytes.sliced(scanner.at(), end - scanner.at()).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// "<FEFF...>": UTF-16 big-endian with its byte-order mark, which needs no escaping.
QByteArray textString(const QString& text)
{
    // OR-ing 0x10000 always gives five hex digits, and mid(1) keeps the last four: 'A' (0x41)
    // becomes "10041" and then "0041". Characters outside the BMP are written as their two UTF-16
    // code units.
    QByteArray hex("<FEFF");
    for (const QChar c : text) {
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    }
    return hex + '>';
}

// The offset of "n g obj" for object n, searching from the end: the last definition counts.
qsizetype objectStart(QByteArrayView bytes, QByteArrayView number)
{
    // Only generation 0 is matched. The byte before the match must be a blank or the file's start,
    // so a search for "5 0 obj" does not stop inside "15 0 obj". The offset returned is just past
    // the header, where the dictionary is read.
    const QByteArray header = number.toByteArray() + " 0 obj";
    for (qsizetype at = bytes.lastIndexOf(header); at >= 0; at = at > 0 ? bytes.lastIndexOf(header, at - 1) : -1) {
        if (at == 0 || isSpace(bytes[at - 1])) {
            return at + header.size();
        }
    }
    return -1;
}

} // namespace

QByteArray withDocumentInfo(const QByteArray& pdf, const QList<PdfInfoEntry>& entries)
{
    const QByteArrayView bytes(pdf);
    // 9 is the length of "startxref".
    const qsizetype startxref = bytes.lastIndexOf("startxref");
    const std::optional<qint64> xref = startxref < 0 ? std::nullopt : integerAfter(bytes, startxref + 9);
    // A file whose startxref points at a cross-reference stream, not at the keyword "xref", gets
    // the empty result.
    if (!xref || *xref < 0 || *xref >= startxref || !bytes.sliced(*xref).startsWith("xref")) {
        return QByteArray();
    }
    const qsizetype trailerAt = bytes.indexOf("trailer", *xref);
    if (trailerAt < 0 || trailerAt > startxref) {
        return QByteArray();
    }
    Scanner trailerScanner(bytes, trailerAt + 7);
    const auto trailer = trailerScanner.dictionary();
    if (!trailer) {
        return QByteArray();
    }
    qint64 size = -1;
    QList<std::pair<QByteArray, QByteArrayView>> info;
    QByteArray newTrailer;
    for (const auto& [key, value] : *trailer) {
        // An unreadable Size reads as 0 and is rejected below, because the new object takes the
        // number Size.
        if (key == "Size") {
            size = value.trimmed().toLongLong();
        } else if (key == "Info") {
            // "5 0 R" is simplified and split, and its first part, "5", is the object searched
            // for.
            const qsizetype object = objectStart(bytes, value.toByteArray().simplified().split(' ').value(0));
            if (object < 0) {
                return QByteArray();
            }
            Scanner infoScanner(bytes, object);
            const auto old = infoScanner.dictionary();
            if (!old) {
                return QByteArray();
            }
            info = *old;
        } else if (key != "Prev" && key != "XRefStm") {
            newTrailer += '/' + key + ' ' + value.toByteArray() + '\n';
        }
    }
    if (size <= 0) {
        return QByteArray();
    }

    QByteArray dictionary;
    for (const auto& [key, value] : info) {
        // An old entry is kept only when no given entry has its key. The given entries follow in
        // their own order, so a key given twice is written twice.
        const bool replaced = std::any_of(entries.begin(), entries.end(),
                                          [&key](const PdfInfoEntry& entry) { return entry.first == key; });
        if (!replaced) {
            dictionary += '/' + key + ' ' + value.toByteArray() + '\n';
        }
    }
    for (const auto& [key, text] : entries) {
        dictionary += '/' + key + ' ' + textString(text) + '\n';
    }

    QByteArray result = pdf;
    // Keeps the new object from starting on the last line of the old bytes.
    if (!result.endsWith('\n')) {
        result += '\n';
    }
    const qint64 infoOffset = result.size();
    result += QByteArray::number(size) + " 0 obj\n<<\n" + dictionary + ">>\nendobj\n";
    const qint64 xrefOffset = result.size();
    // One subsection with one 20-byte entry. With size 12 and the object at 3456 it reads
    // "xref\n12 1\n0000003456 00000 n \n", and the trailer gets /Size 13 and /Info 12 0 R.
    result += "xref\n" + QByteArray::number(size) + " 1\n"
        + QByteArray::number(infoOffset).rightJustified(10, '0') + " 00000 n \n";
    result += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Info " + QByteArray::number(size)
        + " 0 R\n" + newTrailer + "/Prev " + QByteArray::number(*xref) + "\n>>\nstartxref\n"
        + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return result;
}
