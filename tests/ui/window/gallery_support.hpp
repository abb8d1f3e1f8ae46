// Runs one gallery section of the built window module headless and reads back
// what it showed: the picture and every named element's box and centre colour.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "pictures/pictures.hpp"

namespace json {
class Value;
}  // namespace json

namespace gallery {

struct Element {
    double x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB at the centre
    // A text item's text and its colour (0xRRGGBB).
    std::optional<std::string> text;
    std::optional<std::uint32_t> text_colour;
};

struct Shown {
    int exit_code = -1;
    std::string err;  // the launcher's stderr
    pictures::Picture shot;
    std::map<std::string, Element> elements;

    // The element of that id; a test failure and an empty box when it is missing.
    const Element& element(const std::string& id) const;
    // 0xRRGGBB of the picture at (x, y) in window px.
    std::uint32_t pixel(int x, int y) const;
};

// A number of a grab's record as a double; 0 for a missing or non-number value.
double number(const json::Value* v);

// The looks a section can be shown in.
inline constexpr const char* looks[] = {"dark-glass", "light-glass", "nord-dark", "nord-light"};

// What a grab left in `folder`: `{stem}.png` and the elements of `{stem}.json`.
// `exit_code` and `err` stay for the caller to fill.
Shown read_grab(const std::filesystem::path& folder, const std::string& stem);

// Every folder the built program reads or writes, under `root`, and the leak
// suppressions of the toolkit; callers add what their run shows.
std::map<std::string, std::string> program_environment(const std::string& root);

// The section under QT_QPA_PLATFORM=offscreen (Qt Quick's software renderer);
// `extra` adds or replaces variables.
Shown show(const std::string& section, const std::string& look = "dark-glass",
           const std::map<std::string, std::string>& extra = {});

// The section in a window of Xvfb, drawn by Mesa's software OpenGL.
Shown show_under_xvfb(const std::string& section, const std::string& look = "dark-glass");

}  // namespace gallery
