#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class QWidget;
class Record;
class RecordLayout;
struct AttachmentSlots;

// The dialogs that serve several openers and learn from their caller tag (the hidden label
// lblMemory, set by the opener) which long-lived form a pick fills. Each hands over one record of
// its archive with its 1-based number.
enum class CallerDialog {
    CustomerPicker, // customer search, TSchedaCliente
    ProductPicker,  // product search, TSchedaArticolo
    ProductImport,  // warehouse import into the sale card, TSchedaArticolo
    SalesSearch,    // sales search, TSchedaVendita
    StaffPicker,    // staff search, TSchedaDipendente
    ScheduleSearch, // schedule search, TSchedaScadenza
};

// The layout of the record that `dialog` hands over.
const RecordLayout& callerRecordLayout(CallerDialog dialog);
// The dialog's name in messages ("customer picker"); "attached files" for the attached-files
// dialog, which hands over a card's three attachment slots instead of a record.
QString callerDialogName(std::optional<CallerDialog> dialog);

// One write of a pick: `control` takes the trimmed `field`; with `joined`, the trimmed field, one
// blank and the trimmed second field (the staff picker's surname + " " + name).
struct FieldWrite {
    const char* control;
    const char* field;
    const char* joined = nullptr;
};

// A registration or a write that names a missing form, control or field, takes a dialog and tag
// a second time, or hands over a record of another archive. It is a programming error: it is
// thrown, never skipped.
class CallerTagError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The one registry of caller tags. Each long-lived form registers, when it is created, the writes
// it accepts from each dialog and tag; a dialog only looks up its own kind and its trimmed tag,
// compared exactly (case matters: "Scadenzario" is not "scadenzario"). A tag that no form
// registered writes nothing. A registration lasts as long as its form.
namespace CallerTags {

using RecordWriter = std::function<void(const Record& record, int number)>;
using AttachmentWriter = std::function<void(const AttachmentSlots& attached)>;

// `form` accepts picks of `dialog` with `tag`: each control of `writes` takes its field. The
// controls are found now, once, among the form's own children, so that a dialog the form opens
// later may hold controls of the same names. Throws CallerTagError when a control is missing,
// named twice in the form or is not an edit, combo edit or label, when a field is not in the
// dialog's record, or when the dialog and tag are already taken.
void accept(QWidget* form, CallerDialog dialog, const char* tag, std::span<const FieldWrite> writes);
// The same for a pick that is more than control := field (a whole record loaded into a card with
// its position), through the form's typed writer.
void accept(QWidget* form, CallerDialog dialog, const char* tag, RecordWriter write);
// `form` accepts the three slots of the attached-files dialog with `tag`.
void acceptAttachments(QWidget* form, const char* tag, AttachmentWriter write);

// A pick of `dialog`: writes `record`, the file's record number `number`, into the form that
// accepts the trimmed `tag`. False when no form does.
bool write(CallerDialog dialog, QStringView tag, const Record& record, int number);
// "Applica e chiudi" of the attached-files dialog; false when no card accepts the trimmed tag.
bool writeAttachments(QStringView tag, const AttachmentSlots& attached);

// One registration as it stands, for the test that walks every tag table against the real forms.
struct Accepted {
    std::optional<CallerDialog> dialog; // empty: the attached-files dialog
    QString tag;
    QWidget* form;
    std::vector<FieldWrite> writes;     // empty for a typed writer
};
std::vector<Accepted> accepted();

}
