// The elements of a window grab's facts (window.json), looked up by id.
#pragma once

#include <string>
#include <string_view>

#include "json/value.hpp"

namespace window_test {

// Answers questions about one grab by scanning its elements array for the first entry with the
// asked id. The other lookups start from that scan and turn an absent element into a plain result:
// false, empty text or the caller's own number.
struct GrabFacts {
    json::Value grab;
    // The pointer aims into grab, so it must not outlive this object or a change to grab.
    const json::Value* element(std::string_view id) const {
        for (const auto& e : *grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id) return &e;
        return nullptr;
    }
    bool shown(std::string_view id) const {
        const auto* e = element(id);
        return e && *e->find("visible")->as_bool();
    }
    std::string text(std::string_view id) const {
        const auto* e = element(id);
        const auto* t = e ? e->find("text") : nullptr;
        return t && t->as_string() ? std::string(t->as_string()->view()) : std::string();
    }
    double number(std::string_view id, std::string_view field, double missing = -1) const {
        const auto* e = element(id);
        const auto* v = e ? e->find(field) : nullptr;
        if (!v) return missing;
        // JSON numbers can be held as three kinds, so each is tried before missing is returned.
        if (const auto* f = v->as_f64()) return *f;
        if (const auto* u = v->as_u64()) return static_cast<double>(*u);
        if (const auto* i = v->as_i64()) return static_cast<double>(*i);
        return missing;
    }
    // 1 for an element drawn whole.
    double opacity(std::string_view id) const { return number(id, "opacity", 1); }
};

}  // namespace window_test
