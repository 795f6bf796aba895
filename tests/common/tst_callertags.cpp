/*
 * Tests the registry that lets a dialog write a chosen record into the form that opened it. A form
 * registers, for one dialog and one tag, either field writes (a control name, a record field and
 * an optional field joined after a blank) or a writer function. write finds the registration by
 * the trimmed, case-sensitive tag and checks the controls and the record's archive before filling
 * anything. It reports whether a registration took the record. Refused registrations throw
 * CallerTagError and leave nothing behind, and a registration ends with its form. Attachment
 * registrations form a separate table.
 */
#include "common/ui/callertags.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/ui/attachments.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A long-lived form as the registry sees it: named edits, a combo edit and a label, each
// starting as "prima" so that any write shows.
class StandIn : public QWidget
{
public:
    // The push button gives registrationErrors a control of a kind no write can fill. The combo is
    // editable, so its edit text is its current text.
    StandIn()
    {
        for (const char* name : {"txtCliente", "txtCodFisc", "txtBeneficiario", "txtAnticipi"}) {
            add(new QLineEdit(QStringLiteral("prima"), this), name);
        }
        auto* combo = add(new QComboBox(this), "txtProvRes");
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("prima"));
        add(new QLabel(QStringLiteral("prima"), this), "lblFile01");
        add(new QPushButton(this), "cmdSalva");
    }

    // Only names the control; the constructor call has already given it its parent.
    template <typename Control>
    Control* add(Control* control, const char* name)
    {
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }

    // Reads a line edit, then a combo, and otherwise treats the control as a label; callers ask
    // only for those three kinds.
    QString text(const char* name) const
    {
        const QWidget* control = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
            return edit->text();
        }
        if (auto* combo = qobject_cast<const QComboBox*>(control)) {
            return combo->currentText();
        }
        return qobject_cast<const QLabel*>(control)->text();
    }
};

// Fields set through setText, which trims; unlisted fields keep the empty record's content.
Record customer(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    Record record(Layouts::cliente());
    for (const auto& [field, text] : texts) {
        record.setText(field, QString::fromUtf8(text));
    }
    return record;
}

// Record::setText trims; a stored field may still hold blanks, as files written elsewhere do.
Record staffWithBlanks(const QByteArray& surname, const QByteArray& name)
{
    // Writes each field as a length byte followed by its raw bytes at the field's offset. "
    // Bianchi " thus keeps its blanks: length 10, then ten bytes.
    Record record(Layouts::dipendente());
    const RecordLayout& layout = Layouts::dipendente();
    for (const auto& [field, text] : {std::pair{"Cognome", surname}, std::pair{"Nome", name}}) {
        const int offset = layout.offset(layout.require(field));
        record.bytes()[offset] = char(text.size());
        record.bytes().replace(offset + 1, text.size(), text);
    }
    return record;
}

// Puts the record's CodFisc into txtCliente, so tests that fill only CodFisc can see the write
// there.
constexpr FieldWrite StatementWrites[] = {{"txtCliente", "CodFisc"}};

// Covers the three writable kinds: edits, an editable combo and a label. txtBeneficiario is left
// out, so it shows that unlisted controls keep "prima".
constexpr FieldWrite SchedulerWrites[] = {
    {"txtCliente", "Cliente"},
    {"txtCodFisc", "CodFisc"},
    {"txtProvRes", "ProvRes"},
    {"lblFile01", "File01"},
};

} // namespace

class TestCallerTags : public QObject
{
    Q_OBJECT

private slots:
    void fieldWritesFillEditsCombosAndLabels();
    void tagLookup_data();
    void tagLookup();
    void dialogsKeepTheirOwnTags();
    void joinedFields_data();
    void joinedFields();
    void typedWriterGetsRecordAndNumber();
    void attachments();
    void registrationErrors_data();
    void registrationErrors();
    void refusedRegistrations();
    void controlGoneAfterRegistrationIsCaught();
    void recordOfAnotherArchiveIsCaught();
    void registrationEndsWithItsForm();
    void laterDialogControlOfTheSameNameIsNotWritten();
};

void TestCallerTags::fieldWritesFillEditsCombosAndLabels()
{
    StandIn form;
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "scadenzario", SchedulerWrites);
    // Zona has no write, so it must not reach any control.
    const Record record = customer({{"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA70A01F205X"}, {"ProvRes", "TO"},
                                    {"File01", "/doc/a.pdf"}, {"Zona", "Sud"}});
    QVERIFY(CallerTags::write(CallerDialog::CustomerPicker, u"scadenzario", record, 4));
    QCOMPARE(form.text("txtCliente"), QStringLiteral("Rossi Mario"));
    QCOMPARE(form.text("txtCodFisc"), QStringLiteral("RSSMRA70A01F205X"));
    QCOMPARE(form.text("txtProvRes"), QStringLiteral("TO"));
    QCOMPARE(form.text("lblFile01"), QStringLiteral("/doc/a.pdf"));
    QCOMPARE(form.text("txtBeneficiario"), QStringLiteral("prima"));
}

void TestCallerTags::tagLookup_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("written");
    // Tags are matched after trimming blanks and tabs at the ends, but with case and inner blanks
    // kept.
    QTest::newRow("exact") << "riepilogo" << true;
    QTest::newRow("trimmed") << "  riepilogo \t" << true;
    QTest::newRow("case matters") << "Riepilogo" << false;
    QTest::newRow("blank inside") << "riep ilogo" << false;
    QTest::newRow("unknown tag") << "lblMemory" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCallerTags::tagLookup()
{
    QFETCH(QString, tag);
    QFETCH(bool, written);
    StandIn form;
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "riepilogo", StatementWrites);
    QCOMPARE(CallerTags::write(CallerDialog::CustomerPicker, tag, customer({{"CodFisc", "RSSMRA70A01F205X"}}), 1),
             written);
    QCOMPARE(form.text("txtCliente"), written ? QStringLiteral("RSSMRA70A01F205X") : QStringLiteral("prima"));
}

void TestCallerTags::dialogsKeepTheirOwnTags()
{
    // "riepilogo" of the customer picker and of the product picker fill different edits.
    StandIn form;
    constexpr FieldWrite ProductWrites[] = {{"txtCodFisc", "Codice"}};
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "riepilogo", StatementWrites);
    CallerTags::accept(&form, CallerDialog::ProductPicker, "riepilogo", ProductWrites);
    Record product(Layouts::articolo());
    product.setText("Codice", u"ART-7");
    QVERIFY(CallerTags::write(CallerDialog::ProductPicker, u"riepilogo", product, 2));
    QCOMPARE(form.text("txtCodFisc"), QStringLiteral("ART-7"));
    QCOMPARE(form.text("txtCliente"), QStringLiteral("prima"));
    // The same tag under a dialog nobody registered it for writes nothing.
    QVERIFY(!CallerTags::write(CallerDialog::ProductImport, u"riepilogo", product, 2));
}

void TestCallerTags::joinedFields_data()
{
    QTest::addColumn<QByteArray>("surname");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("written");
    // The joined text is surname, one blank, then name, each part trimmed. An empty name still
    // leaves the blank, and nothing is cut to a list width.
    QTest::newRow("surname, one blank, name") << QByteArray("Bianchi") << QByteArray("Luca") << "Bianchi Luca";
    QTest::newRow("each part trimmed") << QByteArray("  Bianchi ") << QByteArray(" Luca  ") << "Bianchi Luca";
    QTest::newRow("no name keeps the blank") << QByteArray("Bianchi") << QByteArray() << "Bianchi ";
    QTest::newRow("longer than the list shows")
        << QByteArray("Sant'Ambrogio di Valpolicella") << QByteArray("Maria Luisa")
        << "Sant'Ambrogio di Valpolicella Maria Luisa";
}

void TestCallerTags::joinedFields()
{
    QFETCH(QByteArray, surname);
    QFETCH(QByteArray, name);
    QFETCH(QString, written);
    StandIn form;
    constexpr FieldWrite Agent[] = {{"txtBeneficiario", "Cognome", "Nome"}};
    constexpr FieldWrite Operator[] = {{"txtAnticipi", "Cognome", "Nome"}};
    CallerTags::accept(&form, CallerDialog::StaffPicker, "scadenzario", Agent);
    // A second tag of the same dialog on the same form, which must stay untouched when the first
    // tag is written.
    CallerTags::accept(&form, CallerDialog::StaffPicker, "scadenzario_op", Operator);
    QVERIFY(CallerTags::write(CallerDialog::StaffPicker, u"scadenzario", staffWithBlanks(surname, name), 1));
    QCOMPARE(form.text("txtBeneficiario"), written);
    QCOMPARE(form.text("txtAnticipi"), QStringLiteral("prima"));
}

void TestCallerTags::typedWriterGetsRecordAndNumber()
{
    StandIn form;
    QString received;
    int receivedNumber = 0;
    // A writer function receives the record and the number exactly as passed to write; the tag
    // given to write is trimmed before the lookup.
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "clienti", [&](const Record& record, int number) {
        received = record.text("Cliente");
        receivedNumber = number;
    });
    QVERIFY(CallerTags::write(CallerDialog::CustomerPicker, u" clienti ", customer({{"Cliente", "Neri Carlo"}}), 12));
    QCOMPARE(received, QStringLiteral("Neri Carlo"));
    QCOMPARE(receivedNumber, 12);
}

void TestCallerTags::attachments()
{
    StandIn card;
    AttachmentSlots received;
    CallerTags::acceptAttachments(&card, "magazzino", [&](const AttachmentSlots& attached) { received = attached; });
    AttachmentSlots sent;
    sent.files[1] = QStringLiteral("/doc/b.pdf");
    sent.descriptions[1] = QStringLiteral("Fattura");
    // Attachment tags are case-sensitive too: "Magazzino" finds nothing and the writer is not
    // called.
    QVERIFY(!CallerTags::writeAttachments(u"Magazzino", sent));
    QCOMPARE(received.files[1], QString());
    // The attached-files dialog has tags of its own: a picker's tag does not reach it.
    QVERIFY(!CallerTags::write(CallerDialog::ProductPicker, u"magazzino", Record(Layouts::articolo()), 1));
    QVERIFY(CallerTags::writeAttachments(u" magazzino ", sent));
    QCOMPARE(received.files, sent.files);
    QCOMPARE(received.descriptions, sent.descriptions);
}

void TestCallerTags::registrationErrors_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("joined");
    QTest::newRow("control missing (renamed)") << "registro" << "txtClienti" << "Cliente" << "";
    QTest::newRow("control of no writable kind") << "registro" << "cmdSalva" << "Cliente" << "";
    QTest::newRow("control named twice") << "registro" << "txtDoppio" << "Cliente" << "";
    QTest::newRow("field not in the record") << "registro" << "txtCliente" << "Clienti" << "";
    QTest::newRow("joined field not in the record") << "registro" << "txtCliente" << "Cliente" << "Nome";
    QTest::newRow("empty tag") << "" << "txtCliente" << "Cliente" << "";
    QTest::newRow("tag with a blank at its end") << "registro " << "txtCliente" << "Cliente" << "";
}

void TestCallerTags::registrationErrors()
{
    QFETCH(QString, tag);
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, joined);
    StandIn form;
    // Two controls share the name txtDoppio, one directly on the form and one inside a panel. The
    // name counts as given twice even though one copy is nested.
    auto* panel = new QWidget(&form);
    form.add(new QLineEdit(&form), "txtDoppio");
    form.add(new QLineEdit(panel), "txtDoppio");
    // The FieldWrite entries hold pointers into these arrays, so they must outlive the accept
    // call.
    const QByteArray tagBytes = tag.toUtf8();
    const QByteArray controlBytes = control.toLatin1();
    const QByteArray fieldBytes = field.toLatin1();
    const QByteArray joinedBytes = joined.toLatin1();
    // The first write is valid, so each refusal comes from the second entry, and the valid one
    // must not survive on its own.
    const FieldWrite writes[] = {
        {"txtCodFisc", "CodFisc"},
        {controlBytes.constData(), fieldBytes.constData(), joined.isEmpty() ? nullptr : joinedBytes.constData()},
    };
    QVERIFY_THROWS_EXCEPTION(CallerTagError,
                             CallerTags::accept(&form, CallerDialog::CustomerPicker, tagBytes.constData(), writes));
    // Nothing of a refused registration stays behind.
    QVERIFY(!CallerTags::write(CallerDialog::CustomerPicker, tag, customer({{"CodFisc", "X"}}), 1));
    QCOMPARE(form.text("txtCodFisc"), QStringLiteral("prima"));
}

// A dialog and tag pair is refused even for another form or for a writer instead of field writes.
// A null form and an empty writer are refused for both kinds of registration.
void TestCallerTags::refusedRegistrations()
{
    StandIn first;
    StandIn second;
    // A dialog and tag name one form.
    CallerTags::accept(&first, CallerDialog::CustomerPicker, "registro", StatementWrites);
    QVERIFY_THROWS_EXCEPTION(CallerTagError,
                             CallerTags::accept(&second, CallerDialog::CustomerPicker, "registro", StatementWrites));
    QVERIFY_THROWS_EXCEPTION(CallerTagError, CallerTags::accept(&second, CallerDialog::CustomerPicker, "registro",
                                                                [](const Record&, int) {}));
    // No form, no writer.
    QVERIFY_THROWS_EXCEPTION(CallerTagError, CallerTags::accept(nullptr, CallerDialog::SalesSearch, "registro",
                                                                [](const Record&, int) {}));
    QVERIFY_THROWS_EXCEPTION(CallerTagError,
                             CallerTags::accept(&second, CallerDialog::SalesSearch, "registro", CallerTags::RecordWriter()));
    QVERIFY_THROWS_EXCEPTION(CallerTagError,
                             CallerTags::acceptAttachments(&second, "registro", CallerTags::AttachmentWriter()));
}

void TestCallerTags::controlGoneAfterRegistrationIsCaught()
{
    StandIn form;
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "scadenzario", SchedulerWrites);
    // The label is gone after a successful registration, so only write can notice it.
    delete form.findChild<QLabel*>(QStringLiteral("lblFile01"));
    QVERIFY_THROWS_EXCEPTION(CallerTagError,
                             CallerTags::write(CallerDialog::CustomerPicker, u"scadenzario",
                                               customer({{"Cliente", "Rossi Mario"}}), 1));
    // Checked before the first write: the form is not left half filled.
    QCOMPARE(form.text("txtCliente"), QStringLiteral("prima"));
}

// A product record sent to a customer registration must throw before any control is filled.
void TestCallerTags::recordOfAnotherArchiveIsCaught()
{
    StandIn form;
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "riepilogo", StatementWrites);
    QVERIFY_THROWS_EXCEPTION(CallerTagError, CallerTags::write(CallerDialog::CustomerPicker, u"riepilogo",
                                                               Record(Layouts::articolo()), 1));
    QCOMPARE(form.text("txtCliente"), QStringLiteral("prima"));
}

void TestCallerTags::registrationEndsWithItsForm()
{
    auto form = std::make_unique<StandIn>();
    CallerTags::accept(form.get(), CallerDialog::CustomerPicker, "riepilogo", StatementWrites);
    // accepted() lists the live registrations; destroying the form must empty it, and a write with
    // that tag then finds nothing.
    QCOMPARE(CallerTags::accepted().size(), std::size_t(1));
    form.reset();
    QVERIFY(CallerTags::accepted().empty());
    QVERIFY(!CallerTags::write(CallerDialog::CustomerPicker, u"riepilogo", customer({}), 1));
    // The next form of the kind takes the tag again.
    StandIn next;
    CallerTags::accept(&next, CallerDialog::CustomerPicker, "riepilogo", StatementWrites);
    QVERIFY(CallerTags::write(CallerDialog::CustomerPicker, u"riepilogo", customer({{"CodFisc", "C"}}), 1));
    QCOMPARE(next.text("txtCliente"), QStringLiteral("C"));
}

// The control known since registration is written. The picker's later txtCliente, also a
// descendant of the form, keeps its empty text.
void TestCallerTags::laterDialogControlOfTheSameNameIsNotWritten()
{
    // The picker is owned by the form it fills and has a criterion of the same name.
    StandIn form;
    auto* own = form.findChild<QLineEdit*>(QStringLiteral("txtCliente"));
    CallerTags::accept(&form, CallerDialog::CustomerPicker, "riepilogo", StatementWrites);
    auto* picker = new QWidget(&form);
    auto* criterion = form.add(new QLineEdit(picker), "txtCliente");
    QVERIFY(CallerTags::write(CallerDialog::CustomerPicker, u"riepilogo", customer({{"CodFisc", "C"}}), 1));
    QCOMPARE(own->text(), QStringLiteral("C"));
    QCOMPARE(criterion->text(), QString());
}

QTEST_MAIN(TestCallerTags)
#include "tst_callertags.moc"
