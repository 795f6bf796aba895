#pragma once

// The grid's quicksort written out step by step, as independent of the code under test as it can
// be: recursion where the procedure recurses, the platform's case-insensitive comparison on every
// step, whole pairs exchanged. Header-only, so GUI-free tests can use it too.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace LiteralGridSort {

struct Pair {
    QString key;
    int row;
};

inline int compareKeys(const Pair& a, const Pair& b)
{
    return QString::compare(a.key, b.key, Qt::CaseInsensitive);
}

inline void quickSort(std::vector<Pair>& list, int l, int r)
{
    int i;
    do {
        i = l;
        int j = r;
        int p = (l + r) / 2;
        do {
            while (compareKeys(list[i], list[p]) < 0) {
                ++i;
            }
            while (compareKeys(list[j], list[p]) > 0) {
                --j;
            }
            if (i <= j) {
                if (i != j) {
                    std::swap(list[i], list[j]);
                }
                if (p == i) {
                    p = j;
                } else if (p == j) {
                    p = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) {
            quickSort(list, l, j);
        }
        l = i;
    } while (i < r);
}

// Element i is the old row that the procedure puts at row i.
inline std::vector<int> order(const QStringList& keys)
{
    std::vector<Pair> list;
    for (int i = 0; i < keys.size(); ++i) {
        list.push_back({keys[i], i});
    }
    if (list.size() >= 2) {
        quickSort(list, 0, int(list.size()) - 1);
    }
    std::vector<int> rows;
    for (const Pair& pair : list) {
        rows.push_back(pair.row);
    }
    return rows;
}

}
