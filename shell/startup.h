#pragma once

#include <span>

// One long-lived form of the start-up table: created once, kept in its global variable for the
// whole run, shown and hidden through it.
struct StartupForm {
    const char* name;  // the global variable, e.g. "frmClienti"
    void (*create)();
};

// The long-lived forms in their fixed creation order; the dialogs are created fresh by the
// button that needs them.
std::span<const StartupForm> startupForms();
// Installs the dialogs that one archive's forms open in another: the pickers, the input checks
// and the attached-files dialog (common/ui/archivedialogs.h), and the customer card's new sale,
// new appointment and sales summary (common/ui/entrydialogs.h), and the receipts-statement filter
// that the sales-register year menu leads to.
void installArchiveDialogs();
// Installs the help viewer and the archive dialogs, and creates every form of the table, hidden.
// The first, frmPassword, is the main form.
void createStartupForms();
// The program block after the application object exists: shows the login window, the only one
// visible at start, and once it is on screen creates the other forms in their order (the user's
// input waits until they exist). From then on the program ends only where it is told to (the
// login form's exit, the start screen's exit picture and its closing), never because a swap hid
// the last visible window.
void startProgram();
// The process-wide number and date conventions: decimal comma, no thousands separator, and
// dates written dd/mm/yyyy by the routines of common/core.
void applyProcessSettings();
