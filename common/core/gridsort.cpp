#include "common/core/gridsort.h"

#include <QString>

#include <utility>

namespace {

struct KeyedRow {
    QString key;   // case-folded once, so that each comparison is a plain one
    int row;
};

} // namespace

std::vector<int> stringGridSortOrder(std::span<const QStringView> keys)
{
    const int count = int(keys.size());
    std::vector<KeyedRow> list;
    list.reserve(keys.size());
    for (int i = 0; i < count; ++i) {
        list.push_back({keys[std::size_t(i)].toString().toCaseFolded(), i});
    }
    const auto key = [&list](int at) -> const QString& { return list[std::size_t(at)].key; };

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
                while (key(i) < key(pivot)) {
                    ++i;
                }
                while (key(j) > key(pivot)) {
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
