#include "common/core/gridsort.h"

#include <QString>

#include <algorithm>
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

    // The left parts wait on a stack of their own instead of the call stack: they are disjoint
    // from the part sorted meanwhile, so the order in which they are sorted changes nothing, and
    // a worst-case input cannot exhaust the call stack.
    std::vector<std::pair<int, int>> pending;
    if (count >= 2) {
        pending.emplace_back(0, count - 1);
    }
    while (!pending.empty()) {
        auto [left, right] = pending.back();
        pending.pop_back();
        int i = left;
        do {
            i = left;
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
            if (left < j) {
                pending.emplace_back(left, j);
            }
            left = i;
        } while (i < right);
    }

    std::vector<int> order;
    order.reserve(list.size());
    for (const KeyedRow& entry : list) {
        order.push_back(entry.row);
    }
    return order;
}
