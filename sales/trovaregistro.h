#pragma once

#include "common/ui/criteriasearch.h"

// The sales search over the year file that the sale card has open. Its opener sets lblMemory to
// "registro"; a pick loads the whole sale, with its labels and its position, into the sale card.
//   FreshDialog<TfrmTrovaRegistro>(owner, [](TfrmTrovaRegistro& d) { d.lblMemory->setText("registro"); });
class TfrmTrovaRegistro : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmTrovaRegistro(QWidget* owner);
};
