#pragma once

#include "common/ui/callertags.h"
#include "common/ui/resultlist.h"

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

// What a search form fixes: its window, its record file, its ten criteria in screen and Return
// order, its line, the wording of its count label, its print title, and the dialog whose caller
// tags its picks are looked up under.
struct SearchSpec {
    const char* objectName;            // "frmTrovaClienti"
    const char* caption;               // UTF-8
    const RecordLayout& (*layout)();
    QString (*recordPath)();           // the record file searched
    std::span<const SearchCriterion> criteria;
    const ListLineFormat& (*line)();
    const char* countPrefix;           // "Il presente riepilogo contiene "
    const char* printTitle;            // UTF-8
    CallerDialog dialog;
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
