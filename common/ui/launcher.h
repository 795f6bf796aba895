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

// A door between archives that the shell never installed was reached: a programming error, since
// start-up installs every door. Ends the program with a fatal message naming `door`, in every
// build.
[[noreturn]] void doorNotInstalled(const char* door);
