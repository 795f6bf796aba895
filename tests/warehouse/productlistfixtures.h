#pragma once

// What the tests of the warehouse lists share: products appended to Magazzino.pro by the
// hand-written record builder, and stand-ins for the long-lived forms that a product pick fills,
// each registering what it accepts from the product picker as the real form does.

#include "common/core/record.h"
#include "common/ui/callertags.h"
#include "support/recordbuilder.h"

#include <QLineEdit>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

using ProductFields = RecordBuilder::FieldTexts;

inline QByteArray productBytes(const ProductFields& fields)
{
    return RecordBuilder::bytes(RecordBuilder::articolo, fields);
}

inline void appendProduct(const ProductFields& fields)
{
    RecordBuilder::append(QStringLiteral("Magazzino.pro"), RecordBuilder::articolo, fields);
}

// The product card as its constructor registers "magazzino": the whole record with its position.
struct ProductCardStandIn {
    struct Load {
        QByteArray record;
        int number;
    };

    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    std::vector<Load> loads;

    ProductCardStandIn()
    {
        CallerTags::accept(form.get(), CallerDialog::ProductPicker, "magazzino",
                           [this](const Record& record, int number) { loads.push_back({record.bytes(), number}); });
    }
};

// The receipts-statement filter as it registers "riepilogo": the code into its article edit.
struct StatementFilterStandIn {
    static constexpr FieldWrite Writes[] = {{"txtTarga", "Codice"}};

    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLineEdit* txtTarga = new QLineEdit(QStringLiteral("prima"), form.get());

    StatementFilterStandIn()
    {
        txtTarga->setObjectName(QStringLiteral("txtTarga"));
        CallerTags::accept(form.get(), CallerDialog::ProductPicker, "riepilogo", Writes);
    }
};

// The lines a result list shows, top to bottom.
inline QStringList shownLines(const QListView* list)
{
    QStringList lines;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        lines.append(list->model()->index(row, 0).data().toString());
    }
    return lines;
}

// A real double click on line `row`: the first click selects the line under the pointer.
inline void doubleClickLine(QListView* list, int row)
{
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The text of a printed PDF, or an empty text (after skipping the test) when poppler-utils is
// missing.
inline QString pdfText(const QString& pdf)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        return {};
    }
    QProcess poppler;
    poppler.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    poppler.waitForFinished();
    return QString::fromUtf8(poppler.readAllStandardOutput());
}
