#pragma once

// Shows the busy cursor over the whole program while a record file waits for the lock that
// another copy of the program holds (the record layer itself has no widgets).
void installLockWaitCursor();
