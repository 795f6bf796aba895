/*
 * Keeps one enciphered password as a single key of an INI-layout file and turns typed entries into
 * the form that is stored and compared. readAll loads the bytes, splitLines cuts them into lines
 * that keep their own endings, and locate finds the section, the key and the section's last entry.
 * value() reads the key from that scan, while setValue edits or inserts the line, joins the lines
 * back and writes them through writeFileChecked. The free functions at the end sit on top of the
 * store, with TCrypt deciphering and enciphering.
 */
#include "shell/passwordstore.h"

#include "common/core/checkedwrite.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/textroutines.h"
#include "shell/crypt.h"

#include <QFile>

namespace {

constexpr QByteArrayView Section = "Accesso";
constexpr QByteArrayView Key = "Valore";

// One line of the file without its line ending, and that ending ("\r\n", "\n" or "" for a last
// line without one), so a rewrite gives back the same bytes.
struct IniLine {
    QByteArray text;
    QByteArray ending;
};

// A missing file reads as empty, so value() gives an empty string and setValue creates the file;
// only a file that exists but will not open raises.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return QByteArray();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw PasswordStoreError("cannot read " + path.toStdString());
    }
    return file.readAll();
}

// For example, "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. An empty array gives no lines, and a
// '\r' that is not right before a '\n' stays in the text.
QList<IniLine> splitLines(const QByteArray& bytes)
{
    QList<IniLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            lines.append({bytes.mid(start), QByteArray()});
            break;
        }
        // The newline > start test keeps a '\r' from the previous line out of this one and avoids
        // reading index -1 when the file starts with '\n'.
        const bool crlf = newline > start && bytes.at(newline - 1) == '\r';
        const qsizetype end = crlf ? newline - 1 : newline;
        lines.append({bytes.mid(start, end - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or a null array for any other line.
QByteArray sectionName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']')) {
        return QByteArray();
    }
    return t.mid(1, t.size() - 2).trimmed();
}

bool sameName(const QByteArray& a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line (comments and other lines give a null array).
QByteArray keyName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    const qsizetype eq = t.indexOf('=');
    // An eq of 0 or less means there is no '=' or the key is empty. Lines opening with ';' or '#'
    // are comments even when they hold an '='.
    if (eq <= 0 || t.startsWith(';') || t.startsWith('#')) {
        return QByteArray();
    }
    return t.left(eq).trimmed();
}

struct Position {
    qsizetype section = -1;  // index of the [Accesso] line
    qsizetype key = -1;      // index of its Valore line
    qsizetype lastEntry = -1; // last non-blank line of the section
};

// The scan stops at the first header after [Accesso], so a Valore in a later section, or a second
// [Accesso], is never seen. Only the first Valore of the section counts, and names match
// regardless of case and surrounding blanks.
Position locate(const QList<IniLine>& lines)
{
    Position at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray name = sectionName(lines.at(i).text);
        if (!name.isNull()) {
            if (at.section >= 0) {
                break;
            }
            if (sameName(name, Section)) {
                at.section = i;
                at.lastEntry = i;
            }
            continue;
        }
        if (at.section < 0) {
            continue;
        }
        // Blank lines do not move lastEntry, so an inserted key lands right after the last real
        // entry rather than after trailing blank lines.
        if (!lines.at(i).text.trimmed().isEmpty()) {
            at.lastEntry = i;
        }
        if (at.key < 0 && sameName(keyName(lines.at(i).text), Key)) {
            at.key = i;
        }
    }
    return at;
}

} // namespace

PasswordStore::PasswordStore(const QString& path) : m_path(path) {}

PasswordStore PasswordStore::installed()
{
    return PasswordStore(archivePath(QString::fromLatin1(FileName)));
}

QString PasswordStore::value() const
{
    const QList<IniLine> lines = splitLines(readAll(m_path));
    const Position at = locate(lines);
    if (at.key < 0) {
        return QString();
    }
    const QByteArray& line = lines.at(at.key).text;
    // The value is the text after the first '=', trimmed and read as Latin-1: "Valore = AB12 "
    // gives "AB12".
    return QString::fromLatin1(line.mid(line.indexOf('=') + 1).trimmed());
}

void PasswordStore::setValue(const QString& value)
{
    const QByteArray bytes = readAll(m_path);
    QList<IniLine> lines = splitLines(bytes);
    // New lines end in CRLF when the file already holds one or is empty or missing, and in LF
    // otherwise.
    const QByteArray ending = bytes.contains("\r\n") || bytes.isEmpty() ? QByteArray("\r\n") : QByteArray("\n");
    const Position at = locate(lines);
    if (at.key >= 0) {
        QByteArray& line = lines[at.key].text;
        // Only what follows the '=' is replaced, so "valore = old" becomes "valore =NEW" and keeps
        // its own spelling of the key.
        line = line.left(line.indexOf('=') + 1) + value.toLatin1();
    } else {
        const qsizetype insertAt = at.section >= 0 ? at.lastEntry + 1 : lines.size();
        // An appended line would run onto a last line that has no ending, so that line gets one
        // first.
        if (insertAt == lines.size() && !lines.isEmpty() && lines.last().ending.isEmpty()) {
            lines.last().ending = ending;
        }
        QList<IniLine> added;
        if (at.section < 0) {
            added.append({'[' + QByteArray(Section.data(), Section.size()) + ']', ending});
        }
        added.append({QByteArray(Key.data(), Key.size()) + '=' + value.toLatin1(), ending});
        for (qsizetype i = 0; i < added.size(); ++i) {
            lines.insert(insertAt + i, added.at(i));
        }
    }

    QByteArray out;
    out.reserve(bytes.size() + 64);
    for (const IniLine& line : lines) {
        out += line.text;
        out += line.ending;
    }
    // NewFileMayStand raises the subclass, which lets a caller tell that the new password may
    // already be in force; Failed falls through to the general error.
    switch (writeFileChecked(m_path, out)) {
    case CheckedWriteResult::Written:
        return;
    case CheckedWriteResult::NewFileMayStand:
        throw PasswordMayBeStoredError("may have written " + m_path.toStdString());
    case CheckedWriteResult::Failed:
        break;
    }
    throw PasswordStoreError("cannot write " + m_path.toStdString());
}

QString passwordKey(const QString& entry)
{
    // Entries and the stored text share this form, so entries that differ only in a-z case or in
    // surrounding blanks match.
    return asciiUpper(trimField(entry));
}

QString storedPassword(const PasswordStore& store)
{
    return trimField(TCrypt::Desencripta(store.value()));
}

bool holdsPassword(const PasswordStore& store)
{
    try {
        // Any std::exception from reading or deciphering counts as no password held.
        return !storedPassword(store).isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

NewPasswordProblem checkNewPassword(const QString& entry)
{
    const QString key = passwordKey(entry);
    // The length is checked on the normalised key, which is the text that gets enciphered.
    if (key.size() > TCrypt::MaxLength) {
        return NewPasswordProblem::TooLong;
    }
    for (const QChar c : key) {
        if (c.unicode() > 0xFF) {
            return NewPasswordProblem::BadCharacter;
        }
    }
    return NewPasswordProblem::None;
}

void storePassword(PasswordStore& store, const QString& entry)
{
    store.setValue(TCrypt::Encripta(passwordKey(entry)).trimmed());
}
