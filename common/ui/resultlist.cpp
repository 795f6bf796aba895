/*
 * Builds the results panel of the search and list forms, the model that feeds its list, the
 * Return-key focus steps, and the dialogs that fill the panel and pick from it. ResultList owns a
 * ResultLinesModel holding the sorted lines behind a QListView. Trova searches on from the current
 * selection with a key kept either by the panel or behind a pointer that the form supplies. Stampa
 * runs the optional print hook steps, then prints through ListReport. ResultDialog sends Return
 * only to a focused button, empties the list when it closes, and turns a selected line back into a
 * record by reading the record file; ListForm refills its panel on each show the program asks for.
 */
#include "common/ui/resultlist.h"

#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/ui/listreport.h"
#include "common/ui/platform.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QAbstractListModel>
#include <QVBoxLayout>

#include <exception>

namespace {

// The text is read as UTF-8 for the accented Italian wording, while the object name is Latin-1 so
// that findChild lookups such as ReturnChain's can match it.
QLabel* makeLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// One step of a ReturnChain, installed on the control it leaves.
class ReturnStep : public QObject
{
public:
    // The step is parented to `from`, so it is deleted along with the control it filters; `to` is
    // held as a plain pointer and is expected to live as long.
    ReturnStep(QWidget* from, QWidget* to)
        : QObject(from)
        , m_to(to)
    {
        from->installEventFilter(this);
    }

protected:
    // Only Return and keypad Enter presses are taken. Returning true keeps the key from `from`, so
    // an edit never sees it and a button that is `from` is not pressed; every other event passes
    // through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        m_to->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QWidget* m_to;
};

} // namespace

// A chain of n names installs n-1 steps, and the i + 1 < size test also covers an empty span
// without unsigned underflow. For example, {"txtTrova", "btnTrova"} installs one step: Return in
// txtTrova focuses btnTrova.
void ReturnChain(QWidget* form, std::span<const char* const> chain)
{
    const auto control = [form](const char* name) {
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(name));
        Q_ASSERT_X(widget, "ReturnChain", name);
        return widget;
    };
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        new ReturnStep(control(chain[i]), control(chain[i + 1]));
    }
}

// The lines of a result list, drawn in their own font and colour rather than the style's, every
// item as wide as the look's item width (long lines scroll sideways) so that the view needs no
// measuring of 100,000 texts; a line's text is made only when the view draws it.
class ResultLinesModel : public QAbstractListModel
{
public:
    // Each item is the look's width by the font's line height plus 2 pixels. Because every row
    // reports this fixed size and the view uses uniform sizes, no text is ever measured; look
    // 12/1600 gives QSize(1600, height + 2).
    ResultLinesModel(QObject* parent, const ResultListLook& look)
        : QAbstractListModel(parent)
        , m_font(QStringLiteral("Courier New"), look.fontSize)
    {
        m_font.setStyleHint(QFont::TypeWriter);
        m_itemSize = QSize(look.itemWidth, QFontMetrics(m_font).height() + 2);
    }

    const ListLines& lines() const { return m_lines; }

    // A model reset makes the view reread rowCount and drop its selection, which is why a new set
    // of lines leaves nothing selected.
    void setLines(ListLines lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row past the end yields an empty variant instead of an out-of-range access.
        if (!index.isValid() || index.row() >= m_lines.size()) {
            return {};
        }
        switch (role) {
        case Qt::DisplayRole:
            return m_lines.at(index.row());
        case Qt::FontRole:
            return m_font;
        case Qt::ForegroundRole:
            // Opaque black in ARGB, so the style's text colour is never used.
            return QColor(0xFF000000u);
        case Qt::SizeHintRole:
            return m_itemSize;
        default:
            return {};
        }
    }

    // Rows can be selected but never edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    ListLines m_lines;
    QFont m_font;
    QSize m_itemSize;
};

ResultList::ResultList(QWidget* parent, const char* printTitle, bool countLabel, const ResultListLook& look)
    : QWidget(parent)
    , m_printTitle(QString::fromUtf8(printTitle))
{
    // The layout below stacks, from top to bottom: both help labels, the find row, the list (which
    // takes the spare height), the pick line, the hidden extra panel, and a bottom row whose
    // stretch pushes the buttons right.
    auto* findHelp = makeLabel(this, "lblIstruzioni1", ListTexts::findHelp);
    auto* findAgainHelp = makeLabel(this, "lblIstruzioni2", ListTexts::findAgainHelp);
    for (QLabel* help : {findHelp, findAgainHelp}) {
        help->setWordWrap(true);
    }
    txtTrova = new QLineEdit(this);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    btnTrova = makeButton(this, "btnTrova", "Trova");
    findHelp->setBuddy(txtTrova);

    lstRecords = new QListView(this);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    m_model = new ResultLinesModel(lstRecords, look);
    lstRecords->setModel(m_model);
    lstRecords->setUniformItemSizes(true);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords->setMinimumSize(760, 300);
    // Double clicks arrive at the viewport, not the view, so the filter sits there and eventFilter
    // turns them into picked().
    lstRecords->viewport()->installEventFilter(this);

    auto* pickHelp = makeLabel(this, "lblDoppioClic", look.pickHelp);
    // The colour is written as six zero-padded hex digits, so 0xdc143c gives "color: #dc143c;" and
    // 0xff gives "#0000ff".
    pickHelp->setStyleSheet(QStringLiteral("color: #%1;").arg(look.pickHelpColour, 6, 16, QLatin1Char('0')));
    // Without a count label, lblTrovate stays nullptr; the layout and showCount both check for
    // that.
    if (countLabel) {
        lblTrovate = makeLabel(this, "lblTrovate", "Il presente elenco contiene 0 schede.");
        lblTrovate->setStyleSheet(QStringLiteral("color: #008b8b;"));
    }
    btnStampa = makeButton(this, "btnStampa", "Stampa");
    btnChiudi = makeButton(this, "btnChiudi", "Chiudi");
    m_extra = new QWidget(this);
    m_extra->setObjectName(QStringLiteral("panExtra"));
    m_extra->hide();

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(txtTrova, 1);
    findRow->addWidget(btnTrova);
    auto* bottom = new QHBoxLayout;
    if (lblTrovate) {
        bottom->addWidget(lblTrovate);
    }
    bottom->addStretch();
    bottom->addWidget(btnStampa);
    bottom->addWidget(btnChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findHelp);
    layout->addWidget(findAgainHelp);
    layout->addLayout(findRow);
    layout->addWidget(lstRecords, 1);
    layout->addWidget(pickHelp);
    layout->addWidget(m_extra);
    layout->addLayout(bottom);

    constexpr const char* FindChain[] = {"txtTrova", "btnTrova"};
    ReturnChain(this, FindChain);
    connect(lstRecords, &QListView::clicked, this, [this](const QModelIndex& line) { emit lineClicked(line.row()); });
    connect(btnTrova, &QPushButton::clicked, this, &ResultList::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &ResultList::btnStampaClick);
}

void ResultList::setLines(ListLines lines)
{
    lines.sort();
    m_model->setLines(std::move(lines));
    // From the first fill on, both scroll bars stay shown.
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

const ListLines& ResultList::lines() const
{
    return m_model->lines();
}

void ResultList::clear()
{
    m_model->setLines({});
}

int ResultList::selectedIndex() const
{
    // Single selection means there is at most one selected index; -1 stands for none.
    const QModelIndexList selected = lstRecords->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ResultList::setSelectedIndex(int index)
{
    // A negative or too-large index is ignored and the selection stays as it was; on an empty
    // list, even index 0 does nothing.
    if (index < 0 || index >= m_model->rowCount()) {
        return;
    }
    const QModelIndex item = m_model->index(index);
    // ClearAndSelect makes the row both current and the only selected one, and scrollTo brings it
    // into view.
    lstRecords->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    lstRecords->scrollTo(item);
}

void ResultList::resetFind()
{
    // The key is cleared through the pointer, so a key kept elsewhere by keepFindKeyIn is cleared
    // as well.
    m_lastKey->clear();
    setSelectedIndex(0);
    txtTrova->clear();
}

void ResultList::showCount(const QString& prefix)
{
    if (lblTrovate) {
        lblTrovate->setText(prefix + QString::number(lines().size()) + QStringLiteral(" schede."));
    }
}

QWidget* ResultList::extraPanel()
{
    m_extra->show();
    return m_extra;
}

void ResultList::setPrintHook(ListPrintHook hook)
{
    m_print = std::move(hook);
}

void ResultList::keepFindKeyIn(QString* key)
{
    // Until this is called, the key lives in m_ownKey; a pointer given here must stay valid for as
    // long as the panel searches.
    m_lastKey = key;
}

bool ResultList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        emit picked();
        // The double click is consumed, so the view's own double-click handling never runs, and
        // picked() fires even over empty space.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ResultList::btnTrovaClick()
{
    if (lines().isEmpty()) {
        Platform::plain(window(), QString::fromUtf8(ListTexts::emptyList));
        return;
    }
    // The search gets the lines, the selected row (-1 for none), the box text and the remembered
    // key; an index it returns that is out of range leaves the selection unchanged.
    setSelectedIndex(FindNextInList(lines(), selectedIndex(), txtTrova->text(), *m_lastKey));
}

void ResultList::btnStampaClick()
{
    if (m_print.emptyWarning && lines().isEmpty()) {
        Platform::warning(window(), QString::fromUtf8(m_print.emptyWarning));
        return;
    }
    if (m_print.question && !Platform::question(window(), QString::fromUtf8(m_print.question))) {
        return;
    }
    // The hook's title is computed only now, at print time, and falls back to the fixed title.
    const QString title = m_print.title ? m_print.title() : m_printTitle;
    QStringList printed = lines().toStringList();
    if (m_print.closingLines) {
        printed += m_print.closingLines();
    }
    ListReport(window(), title, printed);
}

ResultDialog::ResultDialog(QWidget* owner, const char* objectName, const char* caption)
    : QDialog(owner)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromUtf8(caption));
}

void ResultDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Return and Enter never reach QDialog's default-button handling: a focused push button is
    // clicked, and any other focused control gets nothing.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void ResultDialog::done(int result)
{
    // Emptying the list before done releases the lines whether the dialog is accepted, rejected or
    // closed.
    panContainer->clear();
    QDialog::done(result);
}

void ResultDialog::pickSelected(const QString& path, const ListLineFormat& line,
                                const std::function<void(const Record&, int)>& write)
{
    const int selected = panContainer->selectedIndex();
    if (selected >= 0) {
        ListLineMatch match;
        try {
            RecordFile file(path, line.layout());
            FindRecordByListLine(file, line, panContainer->lines().at(selected), match);
            file.close();
        } catch (const std::exception&) {
            // A failed pick only closes the list; the file is closed by now.
        }
        // A number above zero means the scan found a record; it is 1-based, and the Record is
        // built after the file is closed.
        if (match.number > 0) {
            write(Record(line.layout(), match.record), match.number);
        }
    }
    close();
}

void ResultDialog::noDefaultButtons()
{
    // Turning off autoDefault too keeps buttons from becoming default as they take the focus.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// The spec is kept by reference, so it must outlive the form. The panel has no count label, and
// noDefaultButtons runs only after the panel's buttons exist.
ListForm::ListForm(QWidget* owner, const ListFormSpec& design)
    : ResultDialog(owner, design.objectName, design.caption)
    , m_design(design)
{
    panContainer = new ResultList(this, design.printTitle, false, design.look);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panContainer);
    noDefaultButtons();

    connect(panContainer->btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(panContainer, &ResultList::picked, this,
            [this] { pickSelected(m_design.recordPath(), m_design.line(), m_design.write); });
}

void ListForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring a minimised window, keeps the current list, search and
    // focus; only a show the program requests resets the find and rereads the file.
    if (event->spontaneous()) {
        return;
    }
    panContainer->resetFind();
    fillList();
    panContainer->txtTrova->setFocus(Qt::OtherFocusReason);
}

void ListForm::fillList()
{
    // prepare runs once, before any record is tested.
    if (m_design.prepare) {
        m_design.prepare();
    }
    ListLines lines;
    try {
        RecordFile file(m_design.recordPath(), m_design.layout());
        // A null accept test gives a default filter, which lists every record.
        collectListLines(file, m_design.line(), m_design.accept ? RecordFilter(m_design.accept) : RecordFilter(), lines);
        file.close();
    } catch (const std::exception&) {
        // Silent: the list shows what was read before the failure.
    }
    panContainer->setLines(std::move(lines));
}
