/*
 * Builds a two-panel search dialog from a SearchSpec, with both panels sharing one grid cell. The
 * criteria panel holds one line edit per criterion, and the results panel is a ResultList.
 * Pressing Cerca shows the busy note through the event filter. The click then reads every edit,
 * builds a CriteriaQuery on the spec's layout, scans the record file for matching list lines, and
 * swaps the criteria panel for the results. A picked result writes caller tags under the text of
 * the hidden lblMemory. m_design is held by reference, so the spec must outlive the dialog.
 */
#include "common/ui/criteriasearch.h"

#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/ui/cardengine.h"
#include "common/ui/editconventions.h"
#include "common/ui/platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

namespace {

// The criteria stand in two columns of five, read down the left column first.
constexpr int CriteriaPerColumn = 5;

const char* const CriteriaHelp[] = {
    "Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da trovare e premere "
    "il pulsante Cerca.",
    "Lasciare in bianco tutti gli altri campi.",
    "Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente.",
};

} // namespace

CriteriaSearch::CriteriaSearch(QWidget* owner, const SearchSpec& design)
    : ResultDialog(owner, design.objectName, design.caption)
    , m_design(design)
{
    panAvvio = new QWidget(this);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    auto* criteriaLayout = new QVBoxLayout(panAvvio);
    for (const char* help : CriteriaHelp) {
        auto* line = new QLabel(QString::fromUtf8(help), panAvvio);
        line->setWordWrap(true);
        criteriaLayout->addWidget(line);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    std::vector<EditRule> rules;
    std::vector<const char*> ring;
    for (std::size_t i = 0; i < design.criteria.size(); ++i) {
        const SearchCriterion& criterion = design.criteria[i];
        const QString name = QString::fromLatin1(criterion.edit);
        auto* edit = new QLineEdit(panAvvio);
        edit->setObjectName(name);
        auto* caption = new QLabel(QString::fromUtf8(criterion.label), panAvvio);
        // The caption's name is "tit" plus the edit's name from its fourth character, so
        // "txtCliente" gives "titCliente".
        caption->setObjectName(QStringLiteral("tit") + name.mid(3));
        caption->setBuddy(edit);
        auto* cell = new QVBoxLayout;
        cell->addWidget(caption);
        cell->addWidget(edit);
        // Row i % 5 and column i / 5 fill the left column first: with ten criteria, index 7 lands
        // at row 2 of column 1, and an eleventh would open a third column.
        grid->addLayout(cell, int(i) % CriteriaPerColumn, int(i) / CriteriaPerColumn);
        m_criteria.push_back(edit);
        // Each criterion gets no length limit and default filters. The ring follows screen order,
        // so Return walks down the left column, then the right, and the last edit leads back to
        // the first.
        rules.push_back({criterion.edit, 0});
        ring.push_back(criterion.edit);
    }
    criteriaLayout->addLayout(grid);

    lblAttendere = new QLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panAvvio);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->setStyleSheet(QStringLiteral("color: #008b8b;"));
    lblAttendere->hide();
    btnCerca = new QPushButton(QStringLiteral("Cerca"), panAvvio);
    btnCerca->setObjectName(QStringLiteral("btnCerca"));
    btnAnnulla = new QPushButton(QStringLiteral("Chiudi"), panAvvio);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAttendere);
    buttons->addStretch();
    buttons->addWidget(btnCerca);
    buttons->addWidget(btnAnnulla);
    criteriaLayout->addStretch();
    criteriaLayout->addLayout(buttons);

    panContainer = new ResultList(this, design.printTitle, true, design.look);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->hide();

    // Holds the number of filled criteria of the last search; it reads "0" until a search runs.
    lblConta = new QLabel(QStringLiteral("0"), this);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    lblConta->hide();
    // The opener replaces this text with the caller tag before showing the dialog; a pick passes
    // it to CallerTags::write.
    lblMemory = new QLabel(QStringLiteral("lblMemory"), this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    // Both panels take the same place and the same size, one of them visible at a time: the
    // window keeps its size and position when the results replace the criteria.
    auto* layout = new QGridLayout(this);
    for (QWidget* panel : {panAvvio, static_cast<QWidget*>(panContainer)}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
        layout->addWidget(panel, 0, 0);
    }

    // EditConventions finds the edits by name among the form's children, so it must run after
    // every edit sits in panAvvio.
    EditConventions::apply(this, rules, ring);
    noDefaultButtons();
    // The filter lets the press be seen before the button emits clicked.
    btnCerca->installEventFilter(this);

    connect(btnCerca, &QPushButton::clicked, this, &CriteriaSearch::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::close);
    connect(panContainer->btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(panContainer, &ResultList::picked, this, &CriteriaSearch::lstRecordsDblClick);
}

QLineEdit* CriteriaSearch::criterion(const char* edit) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(edit));
}

void CriteriaSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as the window being restored by the system, keeps the current
    // state; only a show from code resets the find box and focuses the first criterion.
    if (event->spontaneous()) {
        return;
    }
    panContainer->resetFind();
    if (!m_criteria.empty()) {
        m_criteria.front()->setFocus(Qt::OtherFocusReason);
    }
}

void CriteriaSearch::done(int result)
{
    // Hiding the note on every close keeps a reopened dialog from showing it.
    lblAttendere->hide();
    ResultDialog::done(result);
}

bool CriteriaSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The busy note shows on the press, so that it is on screen while the click runs the search.
    if (watched == btnCerca && event->type() == QEvent::MouseButtonPress) {
        lblAttendere->show();
    }
    return ResultDialog::eventFilter(watched, event);
}

void CriteriaSearch::btnCercaClick()
{
    QStringList texts;
    std::vector<const char*> fields;
    // Index i pairs edit i with field i, which holds because the constructor filled m_criteria
    // from m_design.criteria in the same order.
    for (std::size_t i = 0; i < m_criteria.size(); ++i) {
        texts.append(m_criteria[i]->text());
        fields.push_back(m_design.criteria[i].field);
    }
    const CriteriaQuery query(m_design.layout(), fields, texts);
    lblConta->setText(QString::number(query.filled()));

    ListLines lines;
    try {
        RecordFile file(m_design.recordPath(), m_design.layout());
        // Each record the query accepts adds its list line to lines, so the lines gathered before
        // a failure survive into the catch.
        collectListLines(file, m_design.line(), [&query](const char* record) { return query.matches(record); }, lines);
        // Closing sits inside the try, so an exception from closing is handled like a read
        // failure.
        file.close();
    } catch (const std::exception& error) {
        // The criteria stay on screen; what was found before the failure waits in the hidden list.
        panContainer->setLines(std::move(lines));
        lblAttendere->hide();
        Platform::plain(this, accessMessage(QString::fromUtf8(CardTexts::accessError), error));
        return;
    }
    panContainer->setLines(std::move(lines));
    panContainer->showCount(QString::fromUtf8(m_design.countPrefix));
    panContainer->show();
    panAvvio->hide();
    // The find box starts empty and holds the focus for the new results.
    panContainer->txtTrova->clear();
    panContainer->txtTrova->setFocus(Qt::OtherFocusReason);
}

void CriteriaSearch::lstRecordsDblClick()
{
    // The callback receives the picked record and its number, and writes them as caller tags for
    // the spec's dialog.
    pickSelected(m_design.recordPath(), m_design.line(), [this](const Record& record, int number) {
        CallerTags::write(m_design.dialog, lblMemory->text(), record, number);
    });
}
