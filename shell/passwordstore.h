#pragma once

#include <QString>

#include <stdexcept>

// Raised when the store file exists but cannot be read, or cannot be written.
class PasswordStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when the new store could not be written safely but may be in force all the same: its
// write failed after it took the store's name and the earlier store could not be put back for
// sure, so that the next login may need the new password.
class PasswordMayBeStoredError : public PasswordStoreError
{
public:
    using PasswordStoreError::PasswordStoreError;
};

// The enciphered password, kept as key Valore of section [Accesso] of a small INI-layout text
// file. Only that one line is ever rewritten: every other line of the file, other sections and
// keys, comments and line endings included, is written back byte for byte.
class PasswordStore
{
public:
    static constexpr const char* FileName = "unins000.dll";

    explicit PasswordStore(const QString& path);
    // The store beside the executable.
    static PasswordStore installed();

    const QString& path() const { return m_path; }
    // The stored value, trimmed; empty when the file, the section or the key is missing.
    // Never writes.
    QString value() const;
    // Sets the value, creating the file, section or key as needed. The file is replaced whole
    // through a checked write: on a failure (a full disk) it keeps its old bytes and
    // PasswordStoreError is raised, or PasswordMayBeStoredError where the new bytes may stand.
    void setValue(const QString& value);

private:
    QString m_path;
};

// The default password that the installation stores and the login form names.
inline constexpr char DefaultPassword[] = "verdolinapesca";

// The text the store holds for a typed password: trimmed of blanks and control characters (as
// every field is), letters a to z upper-cased.
QString passwordKey(const QString& entry);
// The stored password, deciphered and trimmed the same way. Raises PasswordStoreError or
// CipherFormatError when the store cannot be read or deciphered.
QString storedPassword(const PasswordStore& store);
// Whether the store can be read and deciphered and holds a password. A store that does not (an
// empty file, a value that is not hexadecimal, a file that cannot be read) opens the program to
// no password, so the installation replaces it.
bool holdsPassword(const PasswordStore& store);

// Why a new password cannot be stored: the cipher serves 1 to 255 characters and keeps only
// the low 8 bits of each, so a longer password, or one with a character beyond Latin-1, would
// be stored as something that never matches it again.
enum class NewPasswordProblem { None, TooLong, BadCharacter };
NewPasswordProblem checkNewPassword(const QString& entry);
// Enciphers passwordKey(entry) into the store; checkNewPassword(entry) must be None.
void storePassword(PasswordStore& store, const QString& entry);
