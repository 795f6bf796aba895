#pragma once

// A small record kind that belongs to no archive, for the tests of the shared search, list and
// grid machinery: 31 + 13 + 41 + 6 = 91 bytes. Records are written byte by byte here, not by the
// program's codec. Header-only, so GUI-free tests can use it too.

#include "common/core/recordlayout.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace Synthetic {

inline constexpr FieldSpec Fields[] = {{"Nome", 30}, {"Citta", 12}, {"Nota", 40}, {"Numero", 5}};

inline const RecordLayout& layout()
{
    static const RecordLayout prova("TProva", Fields);
    return prova;
}

// Each field a length byte, its Windows-1252 bytes, then zero bytes up to its capacity.
inline QByteArray record(const QByteArray& nome, const QByteArray& citta = {}, const QByteArray& nota = {},
                         const QByteArray& numero = {})
{
    QByteArray bytes;
    const QByteArray texts[] = {nome, citta, nota, numero};
    for (int i = 0; i < 4; ++i) {
        bytes += char(texts[i].size());
        bytes += texts[i];
        bytes += QByteArray(Fields[i].capacity - texts[i].size(), '\0');
    }
    return bytes;
}

// Writes the records one after another to `path`; false when the file cannot be written.
inline bool writeFile(const QString& path, const QList<QByteArray>& records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    for (const QByteArray& bytes : records) {
        if (file.write(bytes) != bytes.size()) {
            return false;
        }
    }
    return true;
}

}
