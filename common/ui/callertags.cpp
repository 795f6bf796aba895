/*
 * Keeps a registry of forms waiting for a pick, keyed by caller dialog and trimmed tag, and fills
 * them with the record handed over. A form registers either a list of control-to-field writes,
 * checked against its children and the dialog's record layout when it registers, or a writer
 * function; attachment registrations carry no dialog. write and writeAttachments look the
 * registration up and fill the form, and each registration is erased when its form is destroyed.
 * Every broken rule throws CallerTagError.
 */
#include "common/ui/callertags.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/ui/attachments.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <string_view>

namespace {

// One control of a registration, resolved once: the field index and, optionally, a second field
// whose text follows after a blank.
struct BoundWrite {
    FieldWrite names;
    // Becomes null if the control is deleted before its form, which write tests before filling
    // anything.
    QPointer<QWidget> control;
    int field;
    int joined; // -1: the field alone
};

struct Registration {
    // Empty for the attached-files dialog.
    std::optional<CallerDialog> dialog;
    QString tag;
    QWidget* form; // the registration goes when the form does
    QString where; // "TfrmClienti, customer picker tag \"clienti\"", for messages
    std::vector<BoundWrite> writes;
    // When set, write calls it and ignores writes.
    CallerTags::RecordWriter recordWriter;
    CallerTags::AttachmentWriter attachmentWriter;
};

std::vector<Registration>& registrations()
{
    static std::vector<Registration> all;
    return all;
}

QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

[[noreturn]] void fail(const QString& what)
{
    throw CallerTagError(what.toStdString());
}

// put has a branch for only these three types, so accept refuses any other control rather than let
// a write do nothing.
bool writable(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
        || qobject_cast<const QLabel*>(control);
}

void put(QWidget* control, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // On an editable combo this sets the edit text; otherwise it selects the item with that
        // text, if any.
        combo->setCurrentText(value);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(value);
    }
}

const Registration* find(const std::optional<CallerDialog>& dialog, QStringView tag)
{
    // Only the looked-up tag is trimmed; stored tags are already trimmed, as enter requires.
    const QStringView trimmed = trimmedField(tag);
    for (const Registration& registration : registrations()) {
        if (registration.dialog == dialog && registration.tag == trimmed) {
            return &registration;
        }
    }
    return nullptr;
}

// Checks what every registration shares and files it; the registration goes with its form.
void enter(Registration registration)
{
    // Because lookups trim, an empty tag or one with blanks at its ends could never be found.
    if (registration.tag.isEmpty() || trimField(registration.tag) != registration.tag) {
        fail(registration.where + QStringLiteral(": a tag is compared trimmed, so it must be non-empty and without "
                                                 "blanks at its ends"));
    }
    // A second registration with the same dialog and tag could never be reached, since find
    // returns the first match.
    if (const Registration* taken = find(registration.dialog, registration.tag)) {
        fail(registration.where + QStringLiteral(": already taken by ") + taken->where);
    }
    QWidget* form = registration.form;
    registrations().push_back(std::move(registration));
    // The connection has no receiver object, so it holds until the form emits destroyed; every
    // registration of that form is then removed.
    QObject::connect(form, &QObject::destroyed, [form] {
        std::erase_if(registrations(), [form](const Registration& entry) { return entry.form == form; });
    });
}

Registration startRegistration(QWidget* form, std::optional<CallerDialog> dialog, const char* tag)
{
    const QString tagText = QString::fromUtf8(tag);
    // Example: customer picker tag "clienti", later prefixed with the form's class name.
    const QString where = callerDialogName(dialog) + QStringLiteral(" tag \"") + tagText + u'"';
    if (!form) {
        fail(where + QStringLiteral(": no form"));
    }
    const QString formClass = QString::fromLatin1(form->metaObject()->className());
    return Registration{dialog, tagText, form, formClass + QStringLiteral(", ") + where, {}, {}, {}};
}

} // namespace

QString callerDialogName(std::optional<CallerDialog> dialog)
{
    if (!dialog) {
        return QStringLiteral("attached files");
    }
    switch (*dialog) {
    case CallerDialog::CustomerPicker:
        return QStringLiteral("customer picker");
    case CallerDialog::ProductPicker:
        return QStringLiteral("product picker");
    case CallerDialog::ProductImport:
        return QStringLiteral("warehouse import");
    case CallerDialog::SalesSearch:
        return QStringLiteral("sales search");
    case CallerDialog::StaffPicker:
        return QStringLiteral("staff picker");
    case CallerDialog::ScheduleSearch:
        return QStringLiteral("schedule search");
    }
    // Reached only for a value outside the enum.
    return QString();
}

const RecordLayout& callerRecordLayout(CallerDialog dialog)
{
    switch (dialog) {
    case CallerDialog::CustomerPicker:
        return Layouts::cliente();
    case CallerDialog::ProductPicker:
    case CallerDialog::ProductImport:
        return Layouts::articolo();
    case CallerDialog::SalesSearch:
        return Layouts::vendita();
    case CallerDialog::StaffPicker:
        return Layouts::dipendente();
    case CallerDialog::ScheduleSearch:
        return Layouts::scadenza();
    }
    // Reached only for a value outside the enum; fail throws, so the function never falls off its
    // end.
    fail(QStringLiteral("unknown caller dialog"));
}

namespace CallerTags {

void accept(QWidget* form, CallerDialog dialog, const char* tag, std::span<const FieldWrite> writes)
{
    Registration registration = startRegistration(form, dialog, tag);
    const RecordLayout& layout = callerRecordLayout(dialog);
    const QString where = registration.where + QStringLiteral(": ");
    for (const FieldWrite& wanted : writes) {
        const QString name = QString::fromLatin1(wanted.control);
        // findChildren searches every descendant by object name; exactly one match is required so
        // the target is unambiguous.
        const QList<QWidget*> found = form->findChildren<QWidget*>(name);
        if (found.size() != 1) {
            fail(where + QStringLiteral("%1 controls named %2").arg(found.size()).arg(name));
        }
        if (!writable(found.front())) {
            fail(where + name + QStringLiteral(" is not an edit, combo edit or label"));
        }
        // A missing field name leaves -1 and is refused below; the joined field is optional and
        // checked only when named.
        const int field = wanted.field ? layout.indexOf(wanted.field) : -1;
        const int joined = wanted.joined ? layout.indexOf(wanted.joined) : -1;
        if (field < 0 || (wanted.joined && joined < 0)) {
            fail(where + QStringLiteral("a field of %1 is not in %2").arg(name, latin(layout.name())));
        }
        registration.writes.push_back({wanted, found.front(), field, joined});
    }
    enter(std::move(registration));
}

void accept(QWidget* form, CallerDialog dialog, const char* tag, RecordWriter write)
{
    Registration registration = startRegistration(form, dialog, tag);
    if (!write) {
        fail(registration.where + QStringLiteral(": no writer"));
    }
    registration.recordWriter = std::move(write);
    enter(std::move(registration));
}

void acceptAttachments(QWidget* form, const char* tag, AttachmentWriter write)
{
    Registration registration = startRegistration(form, std::nullopt, tag);
    if (!write) {
        fail(registration.where + QStringLiteral(": no writer"));
    }
    registration.attachmentWriter = std::move(write);
    enter(std::move(registration));
}

bool write(CallerDialog dialog, QStringView tag, const Record& record, int number)
{
    // Layouts are compared by address, so the record must use the very layout object the dialog
    // maps to.
    if (&record.layout() != &callerRecordLayout(dialog)) {
        fail(callerDialogName(dialog) + QStringLiteral(" handed over a record of ") + latin(record.layout().name()));
    }
    const Registration* registration = find(dialog, tag);
    if (!registration) {
        // No form waits under this tag; false tells the caller that nothing was written.
        return false;
    }
    if (registration->recordWriter) {
        // A copy: the writer may create or free forms, and with them registrations.
        const RecordWriter writer = registration->recordWriter;
        writer(record, number);
        return true;
    }
    // Every control is checked before the first is written, so a pick never half fills a form.
    for (const BoundWrite& bound : registration->writes) {
        if (!bound.control) {
            fail(registration->where + QStringLiteral(": the control %1 no longer exists")
                                           .arg(QLatin1String(bound.names.control)));
        }
    }
    for (const BoundWrite& bound : registration->writes) {
        // Example: field "Rossi" joined with "Mario" fills the control with "Rossi Mario".
        QString value = record.text(bound.field);
        if (bound.joined >= 0) {
            value += u' ' + record.text(bound.joined);
        }
        put(bound.control, value);
    }
    return true;
}

bool writeAttachments(QStringView tag, const AttachmentSlots& attached)
{
    const Registration* registration = find(std::nullopt, tag);
    if (!registration) {
        return false;
    }
    // A registration without a dialog only comes from acceptAttachments, which refuses an empty
    // writer, so there is always a writer to call.
    const AttachmentWriter writer = registration->attachmentWriter;
    writer(attached);
    return true;
}

// A snapshot of the registry with the named writes but not the resolved controls; writer
// registrations list no writes.
std::vector<Accepted> accepted()
{
    std::vector<Accepted> all;
    for (const Registration& registration : registrations()) {
        Accepted entry{registration.dialog, registration.tag, registration.form, {}};
        for (const BoundWrite& bound : registration.writes) {
            entry.writes.push_back(bound.names);
        }
        all.push_back(std::move(entry));
    }
    return all;
}

}
