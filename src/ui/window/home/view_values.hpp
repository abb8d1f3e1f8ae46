// The values one of the home page's views hands QML: each computed by the
// view, kept, and told by its own signal only when it differs from what QML
// last read, so an unchanged part of the page re-runs none of its bindings.
// The page computes every view's values before it tells any of them
// (HomeView::publish), so a binding that reads two views reads new values
// of both.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <utility>

#include <QVariant>
#include <QVariantMap>

#include "qt_kit/shown_values.hpp"

namespace window {

// What the page asks of each of its views' values.
class PublishedValues {
public:
    // Every value computed anew and kept; those that moved are noted.
    virtual void take() = 0;
    // The values noted as moved, told.
    virtual void tell_taken() = 0;
    // Off the Home page, whose items are then not made: computed only when read.
    virtual void mark_stale() = 0;

protected:
    ~PublishedValues() = default;
};

// `Value` names the view's values in the order they are computed, ending in
// `Count`; `compute` and the signals are the view's, one signal a value.
template <class View, class Value>
class ViewValues final : public PublishedValues {
public:
    static constexpr std::size_t count = static_cast<std::size_t>(Value::Count);
    using Compute = QVariant (View::*)(Value) const;
    using Signal = void (View::*)();

    ViewValues(View& view, Compute compute, const std::array<Signal, count>& told)
        : view_(view), compute_(compute), told_(told) {}

    // The value as last computed; read before any refresh of the page, all are computed first.
    const QVariant& shown(Value value) const {
        return shown_.read(index(value), [this](std::size_t i) { return compute(i); });
    }
    // A tab's value while another tab shows: as QML last read it (else not
    // shown), so going back and forth moves none of the tab's bindings.
    QVariantMap kept_while_hidden(Value value) const {
        auto kept = shown_[index(value)].toMap();
        return kept.isEmpty() ? QVariantMap{{"shown", false}} : kept;
    }
    // One value computed anew and told when it changed (what a field's typing moves).
    void publish(Value value) {
        if (shown_.take(index(value), compute(index(value)))) tell(index(value));
    }

    void take() override { moved_ = shown_.take(shown_.all([this](std::size_t i) { return compute(i); })); }
    void tell_taken() override {
        const auto moved = std::exchange(moved_, {});
        for (std::size_t i = 0; i < count; ++i)
            if (moved[i]) tell(i);
    }
    void mark_stale() override { shown_.mark_stale(); }

private:
    static constexpr std::size_t index(Value value) { return static_cast<std::size_t>(value); }
    QVariant compute(std::size_t i) const { return (view_.*compute_)(static_cast<Value>(i)); }
    void tell(std::size_t i) { emit(view_.*told_[i])(); }

    View& view_;
    Compute compute_;
    std::array<Signal, count> told_;
    mutable qt_kit::ShownValues<count> shown_;
    std::bitset<count> moved_;
};

}  // namespace window
