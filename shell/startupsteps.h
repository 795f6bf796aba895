#pragma once

// The steps the program takes first as it starts, before it opens or writes anything.
namespace StartupSteps {
// Opens the null device onto each of the standard descriptors (input, output, error) that is
// closed, as a program started with one of them closed finds it. Otherwise the next file opened
// would take that number, and a warning written to the standard error would go into an archive.
void openNullOnClosedStandardDescriptors();
// Makes a write past the limit on the size of files (ulimit -f) fail with EFBIG, into the failure
// path of its caller, instead of ending the program by SIGXFSZ with no message and a temporary file
// left behind. The signal gets a handler that does nothing rather than being ignored: an ignored
// signal stays ignored in the programs this one starts (the desktop open, the mail client), while a
// handled one is reset to its default when they start. False where the system refused the handler.
[[nodiscard]] bool failWritesPastSizeLimit();
}
