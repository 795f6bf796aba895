#include "common/core/gridsort.h"

#include "common/core/parallel.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace {

// A row and where its folded key lies in the one buffer that holds every key: exchanging two
// entries moves no text. A key of at most eight units, each below 0x100 (a deadline's "Codice
// univoco"), is also packed one unit per byte from the most significant on, the missing units
// zero: two such keys compare as their packed values, and when those are equal one key is the
// other with zeros after it, so the shorter comes first.
struct KeyedRow {
    quint64 packed;
    quint32 begin;
    quint32 length;
    int row;
    bool isPacked;
};

constexpr std::size_t PackedUnits = 8;

void pack(KeyedRow& entry, std::u16string_view key)
{
    entry.isPacked = key.size() <= PackedUnits
        && std::all_of(key.begin(), key.end(), [](char16_t unit) { return unit < 0x100; });
    entry.packed = 0;
    if (entry.isPacked) {
        for (std::size_t i = 0; i < PackedUnits; ++i) {
            entry.packed = entry.packed << 8 | (i < key.size() ? key[i] : 0);
        }
    }
}

// -1, 0 or 1 as `a` sorts before, with or after `b`, unit by unit as texts compare.
int compareKeys(const KeyedRow& a, const KeyedRow& b, const std::u16string& folded)
{
    if (a.isPacked && b.isPacked) {
        if (a.packed != b.packed) {
            return a.packed < b.packed ? -1 : 1;
        }
        return a.length == b.length ? 0 : a.length < b.length ? -1 : 1;
    }
    const std::u16string_view all(folded);
    const int order = all.substr(a.begin, a.length).compare(all.substr(b.begin, b.length));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Appends the key folded to `folded`. Among ASCII characters folding only lowers A to Z, so an
// ASCII key is folded in place; any other goes through the full folding.
void appendFolded(std::u16string& folded, QStringView key)
{
    const bool ascii = std::all_of(key.begin(), key.end(), [](QChar unit) { return unit.unicode() < 0x80; });
    if (!ascii) {
        const QString full = key.toString().toCaseFolded();
        folded.append(reinterpret_cast<const char16_t*>(full.constData()), std::size_t(full.size()));
        return;
    }
    for (const QChar unit : key) {
        const char16_t c = unit.unicode();
        folded.push_back(c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c);
    }
}

// One exchange pass over list[left..right] around the key in its middle: returns (j, i), the left
// part being [left, j] and the right part [i, right].
template <typename Compare>
std::pair<int, int> partition(std::vector<KeyedRow>& list, int left, int right, const Compare& compare)
{
    int i = left;
    int j = right;
    int pivot = (left + right) / 2;
    do {
        while (compare(i, pivot) < 0) {
            ++i;
        }
        while (compare(j, pivot) > 0) {
            --j;
        }
        if (i <= j) {
            if (i != j) {
                std::swap(list[std::size_t(i)], list[std::size_t(j)]);
            }
            // The pivot is a position: it follows its key through the exchange.
            if (pivot == i) {
                pivot = j;
            } else if (pivot == j) {
                pivot = i;
            }
            ++i;
            --j;
        }
    } while (i <= j);
    return {j, i};
}

// The quicksort of list[first..last]: the left part of each pass waits on a stack of its own
// instead of the call stack, while a loop goes on with the right part. The parts are disjoint, so
// the order in which they are sorted changes nothing, and a worst-case input cannot exhaust the
// call stack.
template <typename Compare>
void sortRange(std::vector<KeyedRow>& list, int first, int last, const Compare& compare)
{
    std::vector<std::pair<int, int>> pending;
    if (first < last) {
        pending.emplace_back(first, last);
    }
    while (!pending.empty()) {
        auto [left, right] = pending.back();
        pending.pop_back();
        int i = left;
        do {
            const auto [j, next] = partition(list, left, right, compare);
            i = next;
            if (left < j) {
                pending.emplace_back(left, j);
            }
            left = i;
        } while (i < right);
    }
}

// Fewer rows are sorted by one thread; more are split into up to this many parts first.
constexpr int ParallelRows = 1 << 15;
constexpr std::size_t SplitRanges = 64;

} // namespace

std::vector<int> stringGridSortOrder(std::span<const QStringView> keys)
{
    const int count = int(keys.size());
    std::u16string folded;
    std::vector<KeyedRow> list;
    list.reserve(keys.size());
    for (int i = 0; i < count; ++i) {
        const auto begin = quint32(folded.size());
        appendFolded(folded, keys[std::size_t(i)]);
        list.push_back({0, begin, quint32(folded.size()) - begin, i, false});
    }
    for (KeyedRow& entry : list) {
        pack(entry, std::u16string_view(folded).substr(entry.begin, entry.length));
    }
    const auto compare = [&list, &folded](int a, int b) {
        return compareKeys(list[std::size_t(a)], list[std::size_t(b)], folded);
    };
    if (count < ParallelRows) {
        sortRange(list, 0, count - 1, compare);
    } else {
        // The two parts an exchange pass leaves are sorted apart from each other, so the passes
        // over the first few levels run side by side, and then the parts they leave.
        std::vector<std::pair<int, int>> ranges{{0, count - 1}};
        while (!ranges.empty() && ranges.size() < SplitRanges) {
            std::vector<std::array<std::pair<int, int>, 2>> halves(ranges.size());
            runInParallel(int(ranges.size()), [&](int task) {
                const auto [left, right] = ranges[std::size_t(task)];
                const auto [j, i] = partition(list, left, right, compare);
                halves[std::size_t(task)] = {{{left, j}, {i, right}}};
            });
            ranges.clear();
            for (const auto& pair : halves) {
                for (const auto& range : pair) {
                    if (range.first < range.second) {
                        ranges.push_back(range);
                    }
                }
            }
        }
        runInParallel(int(ranges.size()), [&](int task) {
            sortRange(list, ranges[std::size_t(task)].first, ranges[std::size_t(task)].second, compare);
        });
    }

    std::vector<int> order;
    order.reserve(list.size());
    for (const KeyedRow& entry : list) {
        order.push_back(entry.row);
    }
    return order;
}
