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

// The notice shown by a command or tile whose archive is not part of this version.
void showNotAvailable(QWidget* parent);
