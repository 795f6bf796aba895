#include "common/ui/editconventions.h"

#include "common/core/record.h"
#include "common/core/textroutines.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

QString applyCase(CaseRule rule, const QString& text)
{
    switch (rule) {
    case CaseRule::None:
        return text;
    case CaseRule::Upper:
        return asciiUpper(text);
    case CaseRule::UpperTrimmed:
        return asciiUpper(trimField(text));
    case CaseRule::Trimmed:
        return trimField(text);
    }
    return text;
}

QString highlightName(const QString& editName)
{
    return QStringLiteral("eff") + (editName.startsWith(QLatin1String("txt")) ? editName.mid(3) : editName);
}

bool isDigitFilter(KeyFilter filter)
{
    return filter == KeyFilter::Digits || filter == KeyFilter::Money;
}

// The characters a numeric edit takes: digits, and in money edits the comma.
bool passesDigitFilter(KeyFilter filter, const QString& text)
{
    return std::all_of(text.begin(), text.end(), [filter](QChar c) {
        return isAsciiDigit(c) || (filter == KeyFilter::Money && c == u',');
    });
}

// DigitKeyFilter: numeric edits take digits (money edits also the comma), Backspace, Delete and
// the left and right arrows; true swallows the key. Tab always passes, so the focus can leave.
bool DigitKeyFilter(KeyFilter filter, const QKeyEvent& key)
{
    const int code = key.key();
    if (filter == KeyFilter::None || code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        return false;
    }
    if (code == Qt::Key_Left || code == Qt::Key_Right || code == Qt::Key_Backspace || code == Qt::Key_Delete) {
        return false;
    }
    const QString typed = key.text();
    return typed.size() != 1 || !passesDigitFilter(filter, typed);
}

// ListFieldKeyFilter: a list field takes its value from its drop-down list only. ListLocked
// swallows every key (Return is handled before, as the FocusRing's step); ListClearable lets the
// left and right arrows pass and makes Backspace and Delete empty the whole field. Tab always
// passes, so the focus can leave.
bool ListFieldKeyFilter(KeyFilter filter, const QKeyEvent& key, QLineEdit& field)
{
    const int code = key.key();
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        return false;
    }
    if (filter == KeyFilter::ListLocked) {
        return true;
    }
    const bool erase = code == Qt::Key_Backspace || code == Qt::Key_Delete;
    if (erase) {
        field.clear();
    }
    return !(erase || code == Qt::Key_Left || code == Qt::Key_Right);
}

// One per edit: the FieldHighlight, the FocusRing step, the DigitKeyFilter, the case rules on key
// release and on leaving, and the typing limit. A combo edit is watched on the combo (it holds the
// focus and receives the keys) while its text lives in its line edit.
//
// FieldHighlight: the highlight marks the edit that holds the keyboard focus and no other, whatever
// moved the focus: a click, Return, code, a box, another window. An edit whose own drop-down list
// (or context menu) is open keeps it. Leaving the field, which runs the exit rules, is a separate
// matter: the field is left when its window's focus passes to another control. A box, another
// window or the field's own list holding the focus for a while is no leave; but code that moves
// the window's focus while a box holds the activation (a save warning, then the focus on the
// missing field) is one, noticed when the window is active again.
//
// Lifetime: the behaviour is a child of the edit and takes the highlight with it. Qt deletes a
// parent's children in stacking order, so the highlight (lowered behind the edit) may go first: it
// is only reached while it exists. An edit still sends itself events while it is torn down (it
// lets the focus go as its QWidget part is destroyed): from then on the behaviour does nothing.
class EditBehaviour : public QObject
{
public:
    EditBehaviour(QWidget* edit, QLineEdit* line, const EditRule& rule)
        : QObject(edit), m_edit(edit), m_kind(edit->metaObject()), m_line(line), m_rule(rule), m_last(line->text())
    {
        m_highlight = new QFrame(edit->parentWidget());
        m_highlight->setObjectName(highlightName(edit->objectName()));
        m_highlight->setStyleSheet(QStringLiteral(
            "QFrame { background-color: #ffff00; border: 2px solid qlineargradient("
            "x1:0, y1:0, x2:0, y2:1, stop:0 #ffff00, stop:1 #ffffff); border-radius: 3px; }"));
        m_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_highlight->hide();
        m_highlight->lower();
        edit->installEventFilter(this);
        if (m_rule.maxLength > 0 || isDigitFilter(m_rule.filter)) {
            // textEdited comes before textChanged, so m_last still holds the text before the edit.
            connect(line, &QLineEdit::textEdited, this, &EditBehaviour::userEdit);
            connect(line, &QLineEdit::textChanged, this, [this] { m_last = m_line->text(); });
        }
    }

    ~EditBehaviour() override { delete m_highlight; }

    void setNext(QWidget* next) { m_next = next; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (tornDown()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            m_entered = true;
            showHighlight(true);
            break;
        case QEvent::FocusOut:
            showHighlight(isFocusChild() && ownsActivePopup());
            leaveIfLeft();
            break;
        case QEvent::WindowActivate:
            leaveIfLeft();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            placeHighlight();
            break;
        case QEvent::KeyPress:
            return keyDown(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            replaceText(applyCase(m_rule.onKeyUp, m_line->text()));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Past its own destructor a widget is a plain QWidget again.
    bool tornDown() const { return !m_line || m_edit->metaObject() != m_kind; }

    void placeHighlight()
    {
        if (m_highlight) {
            m_highlight->setGeometry(m_edit->geometry().adjusted(-4, -4, 4, 4));
        }
    }

    void showHighlight(bool visible)
    {
        placeHighlight();
        if (m_highlight) {
            m_highlight->setVisible(visible);
        }
    }

    // The edit the window gives the focus back to when it is active: the focus a box, another
    // window or a drop-down list takes leaves it in place.
    bool isFocusChild() const
    {
        const QWidget* focus = m_edit->window()->focusWidget();
        return focus == m_edit || focus == m_line;
    }

    bool ownsActivePopup() const
    {
        for (QWidget* owner = QApplication::activePopupWidget(); owner; owner = owner->parentWidget()) {
            if (owner == m_edit) {
                return true;
            }
        }
        return false;
    }

    void leaveIfLeft()
    {
        if (m_entered && !isFocusChild()) {
            m_entered = false;
            showHighlight(false);
            leave();
        }
    }

    // The exit rules: the case rule, ValidateListField (an exact item stays as it stands,
    // anything else is emptied), then the normaliser.
    void leave()
    {
        QString text = applyCase(m_rule.onExit, m_line->text());
        if (m_rule.listItems != ListItems::Any) {
            auto* combo = qobject_cast<QComboBox*>(m_edit);
            const Qt::MatchFlags match = m_rule.listItems == ListItems::Exact
                                             ? Qt::MatchExactly | Qt::MatchCaseSensitive
                                             : Qt::MatchFixedString;
            if (combo && combo->findText(trimField(text), match) < 0) {
                text.clear();
            }
        }
        if (m_rule.normalise) {
            text = m_rule.normalise(text);
        }
        replaceText(text);
    }

    // True swallows the key. Return is the FocusRing's step and is not swallowed; every other key
    // goes on to the DigitKeyFilter.
    bool keyDown(QKeyEvent* key)
    {
        const int code = key->key();
        if (code == Qt::Key_Return || code == Qt::Key_Enter) {
            if (m_next) {
                m_next->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }
        if (m_rule.filter == KeyFilter::ListLocked || m_rule.filter == KeyFilter::ListClearable) {
            return ListFieldKeyFilter(m_rule.filter, *key, *m_line);
        }
        return DigitKeyFilter(m_rule.filter, *key);
    }

    void replaceText(const QString& text)
    {
        const QString old = m_line->text();
        if (text == old) {
            return;
        }
        // Blanks trimmed away in front of the cursor move it left by as many characters.
        const auto leading = [](const QString& s) {
            qsizetype n = 0;
            while (n < s.size() && s[n] <= u' ') {
                ++n;
            }
            return n;
        };
        const qsizetype cursor = m_line->cursorPosition() - qMax<qsizetype>(0, leading(old) - leading(text));
        m_line->setText(text);
        m_line->setCursorPosition(int(qBound<qsizetype>(0, cursor, text.size())));
    }

    // What the user typed, pasted, dropped or inserted with the middle button, whatever the way:
    // a numeric edit takes the inserted text only when every character of it would pass its key
    // filter, else it keeps what it had; then of the inserted part only as much as fits the limit
    // is kept, and an edit already over the limit (a long text loaded by code) does not grow. Text
    // put by code (setText) is none of this.
    void userEdit(const QString& edited)
    {
        if (tornDown()) {
            return;
        }
        const qsizetype common = qMin(m_last.size(), edited.size());
        qsizetype prefix = 0;
        while (prefix < common && m_last[prefix] == edited[prefix]) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < common - prefix
               && m_last[m_last.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
            ++suffix;
        }
        const QString inserted = edited.mid(prefix, edited.size() - prefix - suffix);
        if (isDigitFilter(m_rule.filter) && !passesDigitFilter(m_rule.filter, inserted)) {
            m_line->setText(m_last);
            m_line->setCursorPosition(int(qMin(prefix, m_last.size())));
            return;
        }
        const qsizetype max = m_rule.maxLength;
        if (max <= 0 || edited.size() <= max || edited.size() <= m_last.size()) {
            return;
        }
        const qsizetype room = qMax<qsizetype>(0, max - (edited.size() - inserted.size()));
        QString kept = edited.left(prefix) + inserted.left(room) + edited.right(suffix);
        if (kept.size() < m_last.size()) {
            kept = m_last;
        }
        m_line->setText(kept);
        m_line->setCursorPosition(int(qMin(prefix + room, kept.size())));
    }

    QWidget* m_edit;
    const QMetaObject* m_kind;
    QPointer<QLineEdit> m_line;
    QPointer<QFrame> m_highlight;
    QPointer<QWidget> m_next;
    bool m_entered = false; // entered and not yet left: the exit rules are pending
    EditRule m_rule;
    QString m_last;
};

QLineEdit* lineOf(QWidget* edit)
{
    if (auto* combo = qobject_cast<QComboBox*>(edit)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(edit);
}

QWidget* findEdit(QWidget* form, const char* name)
{
    auto* edit = form->findChild<QWidget*>(QString::fromLatin1(name));
    Q_ASSERT_X(edit && lineOf(edit), "EditConventions", name);
    return edit;
}

// HintStrip: the hints of the commands, and the empty strip over the background.
class HintStrip : public QObject
{
public:
    HintStrip(QLabel* strip, QObject* parent) : QObject(parent), m_strip(strip) {}

    void watchCommand(QWidget* control, const QString& hint)
    {
        m_hints.insert(control, hint);
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

    void watchBackground(QWidget* panel)
    {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a real move counts: a window appearing under a resting pointer keeps its design text.
        if (event->type() != QEvent::MouseMove || !m_strip) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const auto hint = m_hints.constFind(widget);
        if (hint != m_hints.constEnd()) {
            m_strip->setText(*hint);
        } else if (!widget->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            // Only the background itself, not an edit or caption lying on it, empties the strip.
            m_strip->clear();
        }
        return false;
    }

private:
    QPointer<QLabel> m_strip;
    QHash<QWidget*, QString> m_hints;
};

bool isBackground(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return !label->buddy();
    }
    const QMetaObject* kind = widget->metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject
        || kind == &QGroupBox::staticMetaObject;
}

void watchBackgrounds(HintStrip* watcher, QWidget* parent)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && isBackground(widget)) {
            watcher->watchBackground(widget);
            watchBackgrounds(watcher, widget);
        }
    }
}

} // namespace

namespace EditConventions {

void apply(QWidget* form, std::span<const EditRule> rules, std::span<const char* const> ring)
{
    QHash<QWidget*, EditBehaviour*> behaviours;
    for (const EditRule& rule : rules) {
        QWidget* edit = findEdit(form, rule.edit);
        if (auto* combo = qobject_cast<QComboBox*>(edit)) {
            // Inline completion would put a whole item into the field after one typed letter.
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        behaviours.insert(edit, new EditBehaviour(edit, lineOf(edit), rule));
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        QWidget* edit = findEdit(form, ring[i]);
        QWidget* next = findEdit(form, ring[(i + 1) % ring.size()]);
        EditBehaviour* behaviour = behaviours.value(edit);
        if (!behaviour) {
            behaviour = new EditBehaviour(edit, lineOf(edit), EditRule{ring[i], 0});
            behaviours.insert(edit, behaviour);
        }
        behaviour->setNext(next);
    }
}

void installHints(QWidget* form, QLabel* strip, std::span<const HintEntry> hints)
{
    auto* watcher = new HintStrip(strip, form);
    watcher->watchBackground(form);
    watchBackgrounds(watcher, form);
    for (const HintEntry& entry : hints) {
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(entry.control));
        Q_ASSERT_X(control, "EditConventions::installHints", entry.control);
        watcher->watchCommand(control, QString::fromUtf8(entry.hint));
    }
}

} // namespace EditConventions
