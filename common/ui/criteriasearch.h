#pragma once

#include "common/ui/resultlist.h"

#include <QStringView>

#include <span>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// One criterion of a search form: its edit, the caption above it (UTF-8) and the record field it
// is matched against.
struct SearchCriterion {
    const char* edit;
    const char* label;
    const char* field;
};

// CallerTag: one row per tag a dialog knows. A pick runs every row whose tag equals the trimmed
// tag exactly (case matters); an unknown tag writes nothing.
struct CallerTarget {
    const char* tag;
    PickWriter write;
};
void writeForTag(std::span<const CallerTarget> targets, QStringView tag, const Record& record, int number);

// One control of a target form that a pick fills with the trimmed text of a record field.
struct ControlWrite {
    const char* control;
    const char* field;
};
// Writes into the long-lived form whose objectName is `form` (a top-level window of the program),
// each named edit, combo edit or label taking its field. Nothing is written while the program has
// no such form, so a tag can name a form before that form is part of the program.
void writeNamedForm(const char* form, std::span<const ControlWrite> writes, const Record& record);

// What a search form fixes: its window, its record file, its ten criteria in screen and Return
// order, its line, the wording of its count label, its print title and its tags.
struct SearchSpec {
    const char* objectName;            // "frmTrovaClienti"
    const char* caption;               // UTF-8
    const RecordLayout& (*layout)();
    QString (*recordPath)();           // the record file searched
    std::span<const SearchCriterion> criteria;
    const ListLineFormat& (*line)();
    const char* countPrefix;           // "Il presente riepilogo contiene "
    const char* printTitle;            // UTF-8
    std::span<const CallerTarget> targets;
    ResultListLook look = {};
};

// The two-panel search form: the criteria panel `panAvvio` (ten criteria, `btnCerca`,
// `btnAnnulla`, the busy note `lblAttendere`) and, after one search, the results panel
// `panContainer` (a ResultList with its count label). Hidden: `lblConta` (k of the last search) and
// `lblMemory` (the caller tag, set by the opener before showing). There is no way back from the
// results to the criteria.
class CriteriaSearch : public ResultDialog
{
    Q_OBJECT

public:
    CriteriaSearch(QWidget* owner, const SearchSpec& design);

    // The criterion edit named `edit`, e.g. "txtCliente".
    QLineEdit* criterion(const char* edit) const;

    QWidget* panAvvio;
    QPushButton* btnCerca;
    QPushButton* btnAnnulla;
    QLabel* lblAttendere;
    QLabel* lblConta;
    QLabel* lblMemory;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnCercaClick();
    void lstRecordsDblClick();

    const SearchSpec& m_design;
    std::vector<QLineEdit*> m_criteria;
};
