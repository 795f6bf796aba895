#pragma once

class QWidget;

// The start screen that every archive returns to when it closes. The start screen registers
// itself when it is created.
void setLauncher(QWidget* startScreen);
QWidget* launcher();
// Close handler of the archive cards and menus: shows the start screen, then hides `form`.
void ReturnToLauncher(QWidget* form);
// Swap between global forms: shows `target`, then hides `source`.
void swapForms(QWidget* source, QWidget* target);

// The notices of what this version does not hold yet (information boxes): a command whose
// function is missing, and a start-screen tile whose archive is missing.
void showNotAvailable(QWidget* parent);
void showArchiveNotAvailable(QWidget* parent);
