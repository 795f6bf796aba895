#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// One entry of a PDF's document information dictionary: its key without the slash ("Author")
// and its text.
using PdfInfoEntry = std::pair<QByteArray, QString>;

// Adds entries to the document information dictionary of a complete PDF, the one that readers
// show as its author and subject, by an incremental update: the original bytes stay as they are
// and a new information object, a cross-reference section and a trailer pointing back to the old
// one are appended. The new dictionary holds the old one's entries with these set (an entry of
// the same key is replaced); texts are written as UTF-16 so any character is kept. Returns an
// empty array when the file's end cannot be read as a cross-reference table and trailer.
QByteArray withDocumentInfo(const QByteArray& pdf, const QList<PdfInfoEntry>& entries);
