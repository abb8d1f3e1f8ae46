// The elements of a window grab's facts (window.json), looked up by id.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "colour/colour.hpp"
#include "json/value.hpp"
#include "pictures/pictures.hpp"

namespace window_test {

struct GrabFacts {
    json::Value grab;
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
        if (const auto* f = v->as_f64()) return *f;
        if (const auto* u = v->as_u64()) return static_cast<double>(*u);
        if (const auto* i = v->as_i64()) return static_cast<double>(*i);
        return missing;
    }
    // 1 for an element drawn whole.
    double opacity(std::string_view id) const { return number(id, "opacity", 1); }
    // Whether an element's own colour ("fill" or "borderColour", with its
    // alpha) is the wanted one, to one byte a channel.
    ::testing::AssertionResult colour_near(std::string_view id, const std::string& field, colour::Hsla want) const {
        const auto* e = element(id);
        const auto* v = e ? e->find(field) : nullptr;
        if (!v || !v->as_string()) return ::testing::AssertionFailure() << id << " has no " << field;
        const auto got = std::stoul(std::string(v->as_string()->view()).substr(1), nullptr, 16);
        const auto rgb = colour::rgb_from_hsla(want);
        const std::string alpha = field == "fill" ? "fillAlpha" : field.substr(0, field.size() - 6) + "Alpha";
        bool near = std::abs(number(id, alpha) - want.a) <= 1.0 / 255;
        for (const int shift : {16, 8, 0})
            near = near && std::abs(static_cast<int>((got >> shift) & 0xff) - static_cast<int>((rgb >> shift) & 0xff)) <= 1;
        if (near) return ::testing::AssertionSuccess();
        char wanted[8];
        std::snprintf(wanted, sizeof wanted, "%06x", static_cast<unsigned>(rgb & 0xffffff));
        return ::testing::AssertionFailure() << id << " " << field << " " << v->as_string()->view() << " alpha "
                                             << number(id, alpha) << ", wanted #" << wanted << " alpha " << want.a;
    }
};

// A grab's red, green and blue at (x, y); a point's fractions are dropped, as
// every reading of the grabs has done.
inline std::array<int, 3> colour_at(const pictures::Picture& shot, double x, double y) {
    const auto* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}
// `colour_at` over one grab, read by point; the grab must outlive it.
inline auto colour_in(const pictures::Picture& shot) {
    return [&shot](double x, double y) { return colour_at(shot, x, y); };
}
void colour_in(const pictures::Picture&&) = delete;

// How a text element is painted in a grab: its brightest green channel (a
// full-ink glyph on the dark look reaches white) and whether one of its lower
// rows is bright across most of its width (an underline).
struct TextInk {
    int brightest = 0;
    bool underlined = false;
};

inline TextInk text_ink(const std::filesystem::path& png, const GrabFacts& facts, std::string_view id) {
    TextInk out;
    const auto shot = pictures::decode_picture_fitted(png, 8192);
    if (!shot || !facts.element(id)) return out;
    const auto x0 = static_cast<int>(facts.number(id, "x")), y0 = static_cast<int>(facts.number(id, "y"));
    const auto w = static_cast<int>(facts.number(id, "width")), h = static_cast<int>(facts.number(id, "height"));
    const auto green = [&](int x, int y) {
        return static_cast<int>(shot->rgba[(static_cast<std::size_t>(y) * shot->width + static_cast<std::size_t>(x)) * 4 + 1]);
    };
    for (int y = std::max(y0, 0); y < std::min(y0 + h, static_cast<int>(shot->height)); ++y) {
        int lit = 0;
        for (int x = std::max(x0, 0); x < std::min(x0 + w, static_cast<int>(shot->width)); ++x) {
            out.brightest = std::max(out.brightest, green(x, y));
            lit += green(x, y) > 150 ? 1 : 0;
        }
        if (y > y0 + h / 2 && lit * 10 > w * 8) out.underlined = true;
    }
    return out;
}

}  // namespace window_test
