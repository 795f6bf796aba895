#pragma once

#include <QString>

#include <span>

class QLabel;
class QWidget;

// The keyboard and mouse conventions every data-entry form shares: a yellow highlight behind the
// focused edit (a widget named "eff" + the edit's name without its "txt" prefix), Return moving
// along a fixed ring of edits, key filters for numeric edits, upper-casing and trimming while
// typing and on leaving, maximum lengths, and the hint strip.
//
// Key filters: Digits lets through Backspace, Delete, Left, Right and the digits; Money also the
// comma. The list-field filters serve combo edits whose value comes from their drop-down list:
// ListLocked swallows every key but Return; ListClearable lets Left and Right through and makes
// Backspace and Delete empty the whole field. Tab and Backtab always pass, so the focus can leave.
enum class KeyFilter { None, Digits, Money, ListLocked, ListClearable };
// Upper changes only the letters a to z; trimming removes blanks and control characters at both
// ends. The text is replaced only when the result differs from it.
enum class CaseRule { None, Upper, UpperTrimmed, Trimmed };
// ValidateListField on leaving a combo edit: Exact empties a trimmed text that is not exactly one
// of its items (an item is left as it stands, untrimmed); IgnoringCase compares without regard to
// letter case (the statement filter's month).
enum class ListItems { Any, Exact, IgnoringCase };

struct EditRule {
    const char* edit;      // objectName of a QLineEdit or editable QComboBox
    int maxLength;         // 0: no limit
    KeyFilter filter = KeyFilter::None;
    CaseRule onKeyUp = CaseRule::None;
    CaseRule onExit = CaseRule::None;
    ListItems listItems = ListItems::Any;
    // On leaving, after the case rule: the text becomes normalise(text) (money and quantity fields).
    QString (*normalise)(const QString& text) = nullptr;
};

struct HintEntry {
    const char* control;   // objectName of a command, push button or check box
    const char* hint;      // UTF-8
};

namespace EditConventions {
// Applies the rules to the named edits of `form` and builds their highlights; `ring` lists
// the edits in Return order (the last one leads back to the first). Call it once the edits sit
// in their final parents.
//
// The maximum length limits only what the user types, pastes or drops: text put into an edit by
// code stays whole, and an edit already holding more than the limit takes no further characters.
void apply(QWidget* form, std::span<const EditRule> rules, std::span<const char* const> ring);
// Mouse over a listed control shows its hint in `strip`; over the form and its panels the strip
// is emptied; edits and captions leave it as it was. A label with a buddy is a field caption;
// any other label (the position label, pictures, the strip itself) counts as background.
// Call it once the form's controls exist.
void installHints(QWidget* form, QLabel* strip, std::span<const HintEntry> hints);
}
