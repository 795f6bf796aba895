#pragma once

#include <QStringView>

#include <span>
#include <vector>

// The row order of StringGridSort over one column of a string grid: element i is the old row
// that becomes row i. The keys are sorted by the grid's own quicksort (middle pivot followed
// through its exchanges, recursion on the left part, a loop on the right), comparing them
// without regard to letter case. That quicksort is not stable, and the order it leaves among
// equal keys (two deadlines at the same minute) is part of the result: a library sort would
// give another one. Fewer than two rows keep their order.
std::vector<int> stringGridSortOrder(std::span<const QStringView> keys);
