#pragma once

#include "common/ui/resultlist.h"

// The three lists of the year the scheduler card has open, one design that differs only in the
// flag it tests: appointments to confirm, payments to make, payments made. Each shows the entries
// as schedule lines; a double click loads the chosen entry into the scheduler card.

// DaConfermare is "Sì".
class TfrmDaConfermare : public ListForm
{
    Q_OBJECT

public:
    explicit TfrmDaConfermare(QWidget* owner);
};

// The payments still to make: Effettuata is "No".
class TfrmConfermati : public ListForm
{
    Q_OBJECT

public:
    explicit TfrmConfermati(QWidget* owner);
};

// The payments made: Effettuata is "Sì".
class TfrmNonConfermati : public ListForm
{
    Q_OBJECT

public:
    explicit TfrmNonConfermati(QWidget* owner);
};

// The card's three list buttons: each opens a fresh list owned by `owner`, modally.
void openAppointmentsToConfirm(QWidget* owner);
void openPaymentsToMake(QWidget* owner);
void openPaymentsMade(QWidget* owner);
