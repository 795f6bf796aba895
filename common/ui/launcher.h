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

// The notice of a function that is not there (an information box): what a door between archives
// shows while nothing is installed behind it.
void showNotAvailable(QWidget* parent);
