#include "common/core/layouts.h"
#include "common/core/record.h"
#include "support/recordbuilder.h"

#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(const RecordLayout*)
Q_DECLARE_METATYPE(const RecordBuilder::SlotTable*)

namespace {

QString nameOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// One line per field, "name offset capacity", so that a difference names its field.
QStringList fieldLines(const RecordLayout& layout)
{
    QStringList lines;
    for (int i = 0; i < layout.fieldCount(); ++i) {
        lines << QStringLiteral("%1 %2 %3").arg(nameOf(layout.field(i).name)).arg(layout.offset(i)).arg(layout.capacity(i));
    }
    return lines;
}

QStringList fieldLines(const RecordBuilder::SlotTable& table)
{
    QStringList lines;
    for (const RecordBuilder::Slot& slot : table.fields) {
        lines << QStringLiteral("%1 %2 %3").arg(QLatin1String(slot.field)).arg(slot.offset).arg(slot.capacity);
    }
    return lines;
}

} // namespace

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void sizes_data() { layouts_data(); }
    void sizes();
    void everyField_data() { layouts_data(); }
    void everyField();
    void slotTableIsPacked_data() { layouts_data(); }
    void slotTableIsPacked();
    void builtRecordReadsBack_data() { layouts_data(); }
    void builtRecordReadsBack();
    void namesAreUnique_data() { layouts_data(); }
    void namesAreUnique();
    void unknownName();
};

// Each layout of the code beside the slot table the test fixtures build records from.
void TestLayouts::layouts_data()
{
    QTest::addColumn<const RecordLayout*>("layout");
    QTest::addColumn<const RecordBuilder::SlotTable*>("table");

    QTest::newRow("customer") << &Layouts::cliente() << &RecordBuilder::cliente;
    QTest::newRow("product") << &Layouts::articolo() << &RecordBuilder::articolo;
    QTest::newRow("sale") << &Layouts::vendita() << &RecordBuilder::vendita;
    QTest::newRow("staff") << &Layouts::dipendente() << &RecordBuilder::dipendente;
    QTest::newRow("schedule") << &Layouts::scadenza() << &RecordBuilder::scadenza;
}

void TestLayouts::sizes()
{
    QFETCH(const RecordLayout*, layout);
    QFETCH(const RecordBuilder::SlotTable*, table);

    QCOMPARE(nameOf(layout->name()), QLatin1String(table->record));
    QCOMPARE(layout->size(), table->size);
    QCOMPARE(layout->fieldCount(), int(table->fields.size()));
    const int last = layout->fieldCount() - 1;
    QCOMPARE(layout->offset(last) + layout->capacity(last) + 1, layout->size());
}

// Every field's name, offset and capacity, in order, against the table written by hand; and
// every name finds its own field.
void TestLayouts::everyField()
{
    QFETCH(const RecordLayout*, layout);
    QFETCH(const RecordBuilder::SlotTable*, table);

    QCOMPARE(fieldLines(*layout), fieldLines(*table));
    for (int i = 0; i < layout->fieldCount(); ++i) {
        QCOMPARE(layout->indexOf(layout->field(i).name), i);
    }
}

// The hand-written table holds together on its own: each field starts right after the one before
// it, capacities run from 1 to 250, and the last field ends at the record size.
void TestLayouts::slotTableIsPacked()
{
    QFETCH(const RecordBuilder::SlotTable*, table);

    int next = 0;
    for (const RecordBuilder::Slot& slot : table->fields) {
        QVERIFY2(slot.offset == next, slot.field);
        QVERIFY2(slot.capacity >= 1 && slot.capacity <= 250, slot.field);
        next = slot.offset + slot.capacity + 1;
    }
    QCOMPARE(next, table->size);
}

// A record built by the fixture builder with a text in every field reads back through the code's
// codec, field by field: builder, layout and codec agree on every byte that matters.
void TestLayouts::builtRecordReadsBack()
{
    QFETCH(const RecordLayout*, layout);
    QFETCH(const RecordBuilder::SlotTable*, table);

    // Each field holds its own name, then characters of both upper halves of Windows-1252, cut to fit.
    const QString tail = QStringLiteral("-\u20ac\u00e0\u0178");
    RecordBuilder::FieldTexts texts;
    for (const RecordBuilder::Slot& slot : table->fields) {
        texts.emplace_back(slot.field, (QString::fromLatin1(slot.field) + tail).left(slot.capacity));
    }
    const Record record(*layout, RecordBuilder::bytes(*table, texts));
    for (const auto& [field, text] : texts) {
        QCOMPARE(record.text(field), text);
    }
}

void TestLayouts::namesAreUnique()
{
    QFETCH(const RecordLayout*, layout);

    QSet<QByteArray> names;
    for (int i = 0; i < layout->fieldCount(); ++i) {
        const std::string_view name = layout->field(i).name;
        names.insert(QByteArray(name.data(), qsizetype(name.size())));
    }
    QCOMPARE(names.size(), layout->fieldCount());
}

void TestLayouts::unknownName()
{
    QCOMPARE(Layouts::cliente().indexOf("Codice"), -1);
    QCOMPARE(Layouts::cliente().indexOf("cliente"), -1);
}

QTEST_GUILESS_MAIN(TestLayouts)
#include "tst_layouts.moc"
