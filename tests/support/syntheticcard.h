#pragma once

// The small card of the tests of the shared card machinery. Its record: Nome (10) at offset 0,
// Codice (5) at 11, Flag (2) at 17, Nota (20) at 20; 41 bytes a record, built byte by byte here,
// not by the record layer under test. Its tables: an edit, a combo edit, a check box and a hidden
// note, kept as it is by a new card; two mandatory fields; a duplicate that clears the note and the
// flag and puts the code back to "BB". Header-only.

#include "common/core/recordlayout.h"
#include "common/ui/cardengine.h"

#include <QByteArray>

namespace SyntheticCard {

inline constexpr FieldSpec testFields[] = {{"Nome", 10}, {"Codice", 5}, {"Flag", 2}, {"Nota", 20}};
inline constexpr int recordSize = 41;

inline const RecordLayout& testLayout()
{
    static const RecordLayout layout("TProva", testFields);
    return layout;
}

// One field as stored: the length byte, the text, then `fill` up to the capacity.
inline QByteArray field(int capacity, const QByteArray& text, char fill = '\0')
{
    QByteArray bytes(1, char(text.size()));
    bytes += text;
    bytes += QByteArray(capacity + 1 - bytes.size(), fill);
    return bytes;
}

inline QByteArray record(const QByteArray& nome, const QByteArray& codice = "AA", const QByteArray& flag = "No",
                         const QByteArray& nota = QByteArray())
{
    return field(10, nome) + field(5, codice) + field(2, flag) + field(20, nota);
}

inline const char* const codes[] = {"AA", "BB"};

inline const CardField fields[] = {
    {.field = "Nome", .control = "txtNome", .caption = "Nome:"},
    {.field = "Codice", .control = "txtCodice", .kind = Bind::Combo, .caption = "Codice:", .newCardText = "AA",
     .items = codes},
    {.field = "Flag", .control = "chkFlag", .kind = Bind::Check, .caption = "Segnato"},
    {.field = "Nota", .control = "lblNota", .kind = Bind::Label, .newCardText = nullptr},
};

inline const char* const ring[] = {"txtNome", "txtCodice"};

inline const SaveCheck checks[] = {
    {"txtNome", "Manca il nome."},
    {"txtCodice", "Il codice vuole due caratteri.", 2},
};

inline const CopyReset copyResets[] = {{"lblNota"}, {"txtCodice", "BB"}, {"chkFlag"}};

inline const DuplicateSpec duplication = {CardTexts::duplicateRefused, CardTexts::duplicateReady,
                                          ArchiveProof::AfterClearing, copyResets, "txtCodice"};

// The card over Prova.dat in the data folder.
inline const CardSpec fixedFileCard = {
    .layout = testLayout,
    .fileName = "Prova.dat",
    .fields = fields,
    .ring = ring,
    .checks = checks,
    .firstEdit = "txtNome",
    .inserted = {"inserita", Platform::BoxKind::Information},
    .changed = {"modificata", Platform::BoxKind::Information},
    .emptyArchive = {"vuoto", Platform::BoxKind::Information},
    .accessError = {"accesso", Platform::BoxKind::Error},
    .duplicate = &duplication,
};

} // namespace SyntheticCard
