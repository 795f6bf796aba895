#pragma once

#include "common/core/record.h"
#include "common/ui/attachments.h"
#include "common/ui/editconventions.h"
#include "common/ui/platform.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <span>

class QLabel;
class QWidget;

// The record cards (customers, warehouse, staff, sales, scheduler) share one engine, driven by
// each card's tables: the card's position label, the first/previous/next/last buttons, the save
// with its mandatory fields, the new card, the duplicate, and the loading and building of records
// between the controls and the card's own record buffer.

// The messages that the cards share, word for word (UTF-8).
namespace CardTexts {
inline constexpr char inserted[] = "La scheda corrente è stata inserita in archivio.";
inline constexpr char saved[] = "La scheda corrente è stata salvata in archivio.";
inline constexpr char changed[] = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
inline constexpr char emptyArchive[] = "L'archivio non contiene nessuna scheda.";
inline constexpr char accessRefused[] = "Attenzione: il sistema non permette di accedere all'archivio.";
inline constexpr char accessError[] = "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                      "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                      "installazione del programma.";
// Added to the access message when the failed save may have stored the card all the same (its
// record could not be taken back): saving it again at once could store it twice.
inline constexpr char mayBeSaved[] = "\n\r\n\rLa scheda potrebbe comunque essere stata salvata in archivio: "
                                     "verificarlo prima di salvarla di nuovo.";
// Added to the access message when something that the program did not make stands under the name
// of the archive or of its journal (a link, a folder, another user's file): %1 is its name.
inline constexpr char inTheWay[] = "\n\r\n\rIl file \"%1\", nella cartella di installazione del programma, impedisce "
                                   "l'accesso all'archivio: rimuoverlo o rinominarlo prima di riprovare.";
// Added to the access message when the archive cannot be read before a whole journal that another
// user left, and this user may not open, has been settled: %1 is the journal's name. It must not be
// removed: it holds the earlier bytes of the record that the stopped save was writing.
inline constexpr char journalOfAnotherUser[] = "\n\r\n\rIl file \"%1\", nella cartella di installazione del programma, "
                                               "custodisce una scheda che il salvataggio di un altro utente ha lasciato "
                                               "a metà: un altro utente dell'archivio deve aprire l'archivio prima di "
                                               "riprovare.";
// Added to the access message when a save in place meets, under its journal's name, a file with
// some bytes that the program may not apply (its owner not shown to be one of the archive's writers,
// or others may write it): %1 is its name. It may be another user's journal that holds the earlier
// bytes of a card its save left torn, so the user is never told to remove it.
inline constexpr char journalKept[] = "\n\r\n\rIl file \"%1\", nella cartella di installazione del programma, "
                                      "potrebbe custodire i dati precedenti di una scheda che il salvataggio di un "
                                      "altro utente ha lasciato a metà: l'utente che lo ha lasciato deve aprire "
                                      "l'archivio prima di riprovare.";
// Follows accessRefused, in place of the words on privileges, when a limit on the size of files
// (ulimit -f) refused the write.
inline constexpr char fileTooLarge[] = "\n\r\n\rL'archivio, o il file che ne protegge il salvataggio, è più grande di "
                                       "quanto il limite alla dimensione dei file, imposto al programma dal sistema, "
                                       "permetta di scrivere: avviare il programma senza quel limite.";
inline constexpr char duplicateRefused[] = "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
                                           "che questa è stata inserita in archivio.";
// A number too long for its field: cut, it would be stored as another number.
inline constexpr char amountRefused[] = "Attenzione: valori non validi.\r\n\r\nInserire correttamente gli importi "
                                        "prima di salvare la scheda.";
inline constexpr char duplicateReady[] = "E' ora possibile apportare le proprie modifiche alla scheda corrente."
                                         "\n\r\n\rAl termine premere Salva per inserire la scheda in archivio.";
}

// The access message for `error`: the words on the size of files where a limit on it refused the
// write; otherwise `accessText` (the words on privileges), followed by the sentence naming the file
// in the way where a file the program did not make caused the failure, the journal of another user
// where one keeps the archive closed, or the file kept under the journal's name where one that the
// program may not apply refused a save in place.
QString accessMessage(const QString& accessText, const std::exception& error);

// How a control shows its field.
enum class Bind {
    Edit,   // QLineEdit
    Combo,  // editable QComboBox, its items from the table
    Check,  // QCheckBox stored as the flag "Sì" / "No"
    Label,  // QLabel (hidden value holders)
};

// A maximum length equal to the capacity of the field the edit fills.
inline constexpr int FieldCapacity = -1;

// One row of a card's table: a record field, the control that shows it and how it behaves.
struct CardField {
    const char* field;                   // field name of the record layout
    const char* control;                 // objectName (and member name) of the control
    Bind kind = Bind::Edit;
    const char* caption = nullptr;       // UTF-8 caption label (check box text); nullptr: none
    int maxLength = FieldCapacity;       // typing limit of an edit or combo; 0: none
    KeyFilter filter = KeyFilter::None;
    CaseRule onKeyUp = CaseRule::None;
    CaseRule onExit = CaseRule::None;
    const char* newCardText = "";        // UTF-8 text of a new card; nullptr: a new card keeps it
    std::span<const char* const> items = {}; // drop-down items of a combo
    ListItems listItems = ListItems::Any; // ValidateListField on leaving the combo
    // Applied on leaving the edit. A field with one holds a number, which the save stores whole or
    // refuses (CardSpec::amountRefused), never cut.
    QString (*normalise)(const QString& text) = nullptr;
};

// A mandatory field: the save stops with the warning when its trimmed text is shorter than
// minLength, and the focus goes to it.
struct SaveCheck {
    const char* control;
    const char* warning;                 // UTF-8
    int minLength = 1;
};

struct CardMessage {
    const char* text;                    // UTF-8
    Platform::BoxKind box;
};

// Where the duplicate proves that the archive can be reached (by opening and closing it), relative
// to the card's own clearing of the copy.
enum class ArchiveProof { None, BeforeClearing, AfterClearing };

// A control that the copy does not keep: it takes `text` as on a new card (a combo also loses its
// selected item, a check box is cleared).
struct CopyReset {
    const char* control;
    const char* text = "";               // UTF-8
};

struct DuplicateSpec {
    const char* refusal;                 // warning when the card is not stored yet
    const char* notice;                  // information when the copy is ready
    ArchiveProof proof = ArchiveProof::None;
    std::span<const CopyReset> resets = {};
    const char* focus = nullptr;         // the edit that takes the focus once the copy is cleared
};

struct CardSpec {
    const RecordLayout& (*layout)();
    // The archive: a file of the data folder, or (fileName nullptr) the full path that filePath
    // reads from the card itself.
    const char* fileName;
    QString (*filePath)(const QWidget* card) = nullptr;
    std::span<const CardField> fields = {};
    std::span<const char* const> ring = {}; // Return order of the edits
    std::span<const SaveCheck> checks = {};
    const char* firstEdit = nullptr;       // focus of a new card
    // The messages, the shared texts and boxes unless a card says otherwise.
    CardMessage inserted = {CardTexts::inserted, Platform::BoxKind::Information}; // a new card appended
    CardMessage changed = {CardTexts::changed, Platform::BoxKind::Information};   // a stored card overwritten
    CardMessage emptyArchive = {CardTexts::emptyArchive, Platform::BoxKind::Information};
    // On an empty archive, the next button also empties the position (the customer card); false
    // leaves every control and the position as they were (the staff card).
    bool emptyArchiveNextClears = true;
    CardMessage accessError = {CardTexts::accessError, Platform::BoxKind::Error};
    CardMessage amountRefused = {CardTexts::amountRefused, Platform::BoxKind::Warning};
    const DuplicateSpec* duplicate = nullptr;
};

// The card's position label: empty for a new card, otherwise the 1-based record number.
class CardPosition
{
public:
    explicit CardPosition(QLabel* label);

    bool isNew() const;
    // The record number; 0 for a new card.
    int number() const;
    QString text() const;
    void set(int number);
    void clear();

private:
    QPointer<QLabel> m_label;
};

// One per card, created after the card's controls exist. It finds every control of the table by
// name, sets up the combos, applies the edit conventions (lengths, filters, case rules, ring,
// highlights) and keeps the card's record buffer. The hooks let a card add its own behaviour.
class CardEngine
{
public:
    enum class Step { First, Previous, Next, Last };

    CardEngine(QWidget* card, const CardSpec& design);

    const CardSpec& design() const { return m_design; }
    CardPosition& position() { return m_position; }
    const CardPosition& position() const { return m_position; }
    QString filePath() const;

    // Runs before the table's checks: defaults that must hold before checking, and checks that
    // come first (the year of an entry dialog); false stops the save (the hook told the user).
    std::function<bool()> beforeChecks;
    // The save checks of a card that go beyond the table run here, after the table's checks;
    // false stops the save (the hook told the user).
    std::function<bool()> afterChecks;
    // Completes the record built from the controls (fields composed from several controls).
    std::function<void(Record&)> completeRecord;
    // Runs at the end of a new card (dates of today, computed defaults).
    std::function<void()> afterNewCard;

    // Every bound control takes its new-card text (check boxes cleared, combos without a selected
    // item), the position is emptied and the focus goes to the first edit. The file is not opened.
    void newCard();
    // The first, previous, next and last buttons: loads the record the step leads to, or stops
    // (previous on the first record, next on the last, an empty archive) as the card's table says.
    void RecordNavigator(Step step);
    // Mandatory fields in order, the card's own checks, then every number field must fit its
    // record field whole (amountRefused, the focus on the first that does not); then the record
    // overwrites the card's position or is appended. True once the record is in the archive and
    // the user was told so; false after a failed check (the warning shown) or a failed file access
    // (the access message shown).
    bool SaveCard();
    // The duplicate as the card describes it: refused for a new card; otherwise the position is
    // emptied, the table's resets clear what the copy must not keep, the focus goes to the table's
    // edit and the notice tells the user to save. True when the copy is ready.
    bool duplicate();

    // Fills every bound control from the record (trimmed texts; a flag that is neither "Sì" nor
    // "No" leaves its check box alone) and sets the position. The record becomes the buffer.
    void load(const Record& record, int number);
    // The record the next save would write: the buffer with every bound field replaced.
    Record buildRecord() const;
    // The table checks, usable by hooks for checks that come later in a card's order.
    bool passes(std::span<const SaveCheck> checks);
    // Opens and closes the archive; false (after the access message) when that fails.
    bool archiveReachable();

    // Trimmed text of a named edit, combo or label; "Sì"/"No" for a check box.
    QString controlText(const QString& controlName) const;
    // The six hidden labels lblFile01..03 and lblDesc01..03.
    AttachmentSlots attachments() const;
    void setAttachments(const AttachmentSlots& attached);

private:
    QWidget* control(const QString& name) const;
    QWidget* control(const char* name) const;
    const CardField& fieldOf(const char* control) const;
    // A new card's text in a bound control: a combo loses its selected item, a check box is cleared.
    void resetControl(const CardField& field, const QString& text);
    void show(const CardMessage& message);
    // Every field with an exit rule holds a number, which the save stores whole or not at all.
    bool numbersFit();
    void showAccessError(const std::exception& error);
    // The access message, saying that the card may have been saved all the same.
    void showUncertainSave();

    QWidget* m_card;
    const CardSpec& m_design;
    CardPosition m_position;
    Record m_buffer;
    QHash<QString, QWidget*> m_controls;
};
