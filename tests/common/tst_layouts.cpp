#include "common/core/layouts.h"
#include "support/customerrecords.h"

#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(const RecordLayout*)

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void offsets_data();
    void offsets();
    void customerLayoutAgreesWithTheTestFixture();
    void namesAreUnique_data() { sizes_data(); }
    void namesAreUnique();
    void unknownName();
};

void TestLayouts::sizes_data()
{
    QTest::addColumn<const RecordLayout*>("layout");
    QTest::addColumn<QString>("recordName");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("fields");

    QTest::newRow("customer") << &Layouts::cliente() << "TSchedaCliente" << 3372 << 36;
    QTest::newRow("product") << &Layouts::articolo() << "TSchedaArticolo" << 4874 << 32;
    QTest::newRow("sale") << &Layouts::vendita() << "TSchedaVendita" << 1517 << 21;
    QTest::newRow("staff") << &Layouts::dipendente() << "TSchedaDipendente" << 4043 << 51;
    QTest::newRow("schedule") << &Layouts::scadenza() << "TSchedaScadenza" << 1368 << 25;
}

void TestLayouts::sizes()
{
    QFETCH(const RecordLayout*, layout);
    QFETCH(QString, recordName);
    QFETCH(int, size);
    QFETCH(int, fields);

    QCOMPARE(QString::fromUtf8(layout->name().data(), qsizetype(layout->name().size())), recordName);
    QCOMPARE(layout->size(), size);
    QCOMPARE(layout->fieldCount(), fields);
    const int last = layout->fieldCount() - 1;
    QCOMPARE(layout->offset(last) + layout->capacity(last) + 1, size);
}

void TestLayouts::offsets_data()
{
    QTest::addColumn<const RecordLayout*>("layout");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("capacity");

    const RecordLayout* cliente = &Layouts::cliente();
    QTest::newRow("customer Cliente") << cliente << "Cliente" << 0 << 50;
    QTest::newRow("customer ProvNasc") << cliente << "ProvNasc" << 133 << 2;
    QTest::newRow("customer Estremi") << cliente << "Estremi" << 300 << 250;
    QTest::newRow("customer CodFisc") << cliente << "CodFisc" << 726 << 16;
    QTest::newRow("customer Iban") << cliente << "Iban" << 817 << 27;
    QTest::newRow("customer Ricontatta") << cliente << "Ricontatta" << 1863 << 2;
    QTest::newRow("customer Desc03") << cliente << "Desc03" << 3121 << 250;

    const RecordLayout* articolo = &Layouts::articolo();
    QTest::newRow("product Costo") << articolo << "Costo" << 1639 << 15;
    QTest::newRow("product PercIva") << articolo << "PercIva" << 2189 << 2;
    QTest::newRow("product Giacenza") << articolo << "Giacenza" << 2459 << 15;
    QTest::newRow("product Consumo") << articolo << "Consumo" << 2491 << 30;
    QTest::newRow("product CartellaDesc") << articolo << "CartellaDesc" << 4623 << 250;

    const RecordLayout* vendita = &Layouts::vendita();
    QTest::newRow("sale DataRit") << vendita << "DataRit" << 19 << 10;
    QTest::newRow("sale Importo") << vendita << "Importo" << 375 << 15;
    QTest::newRow("sale CodFisc") << vendita << "CodFisc" << 944 << 16;
    QTest::newRow("sale Operatore") << vendita << "Operatore" << 1396 << 120;

    const RecordLayout* dipendente = &Layouts::dipendente();
    QTest::newRow("staff Iva") << dipendente << "Iva" << 186 << 11;
    QTest::newRow("staff Iban") << dipendente << "Iban" << 1219 << 27;
    QTest::newRow("staff Preavviso") << dipendente << "Preavviso" << 2415 << 3;
    QTest::newRow("staff Rata") << dipendente << "Rata" << 2486 << 50;
    QTest::newRow("staff Desc03") << dipendente << "Desc03" << 3792 << 250;

    const RecordLayout* scadenza = &Layouts::scadenza();
    QTest::newRow("schedule Avviso") << scadenza << "Avviso" << 42 << 3;
    QTest::newRow("schedule Officina") << scadenza << "Officina" << 893 << 150;
    QTest::newRow("schedule Costo") << scadenza << "Costo" << 1044 << 15;
    QTest::newRow("schedule DaConfermare") << scadenza << "DaConfermare" << 1362 << 2;
    QTest::newRow("schedule Effettuata") << scadenza << "Effettuata" << 1365 << 2;
}

void TestLayouts::offsets()
{
    QFETCH(const RecordLayout*, layout);
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, capacity);

    const QByteArray name = field.toUtf8();
    const int index = layout->indexOf(std::string_view(name.constData(), std::size_t(name.size())));
    QVERIFY(index >= 0);
    QCOMPARE(layout->offset(index), offset);
    QCOMPARE(layout->capacity(index), capacity);
}

// The customer fixture of the tests carries its own table of offsets, written by hand; the two
// tables must describe the same record, field by field.
void TestLayouts::customerLayoutAgreesWithTheTestFixture()
{
    const RecordLayout& layout = Layouts::cliente();
    QCOMPARE(int(std::size(CustomerRecords::Slots)), layout.fieldCount());
    QCOMPARE(CustomerRecords::Size, layout.size());
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const CustomerRecords::Slot& slot = CustomerRecords::Slots[i];
        QCOMPARE(QByteArray(slot.field), QByteArray(layout.field(i).name.data(), qsizetype(layout.field(i).name.size())));
        QCOMPARE(slot.offset, layout.offset(i));
        QCOMPARE(slot.capacity, layout.capacity(i));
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
