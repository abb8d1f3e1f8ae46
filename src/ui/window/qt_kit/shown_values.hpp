// The values a view hands QML, each told by its own signal only when it
// differs from what QML last read: a redraw that changes one part of a page
// re-runs only that part's bindings, and a list that did not change keeps
// its delegates.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <utility>

#include <QVariant>

namespace qt_kit {

template <std::size_t N>
class ShownValues {
public:
    // Until the first values are kept (or after `mark_stale`), every value is new.
    bool stale() const { return stale_; }
    void mark_stale() { stale_ = true; }
    const QVariant& operator[](std::size_t i) const { return values_[i]; }

    // Keeps `next` and says which values moved.
    std::bitset<N> take(std::array<QVariant, N> next) {
        std::bitset<N> moved;
        for (std::size_t i = 0; i < N; ++i) {
            if (!stale_ && next[i] == values_[i]) continue;
            moved.set(i);
            values_[i] = std::move(next[i]);
        }
        stale_ = false;
        return moved;
    }
    // Each value as `compute(i)` gives it.
    template <class Compute>
    static std::array<QVariant, N> all(Compute&& compute) {
        std::array<QVariant, N> values;
        for (std::size_t i = 0; i < N; ++i) values[i] = compute(i);
        return values;
    }
    // The kept value `i`; while stale, all are computed and kept first (a
    // page made anew reads them before any refresh).
    template <class Compute>
    const QVariant& read(std::size_t i, Compute&& compute) {
        if (stale_) (void)take(all(compute));
        return values_[i];
    }
    // Keeps one value; whether it moved.
    bool take(std::size_t i, QVariant next) {
        if (!stale_ && next == values_[i]) return false;
        values_[i] = std::move(next);
        return true;
    }

private:
    std::array<QVariant, N> values_;
    bool stale_ = true;
};

}  // namespace qt_kit
