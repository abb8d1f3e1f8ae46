// What the window's pages of packs, data packs and screenshots share as plain
// data: buttons and the texts.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace page_kit {

enum class ButtonKind { TextOnly, Secondary };

struct Button {
    std::string id;
    std::string label;
    ButtonKind kind = ButtonKind::TextOnly;
    bool dimmed = false;  // drawn at 40 % opacity
    bool operator==(const Button&) const = default;
};

// The text in the window's language, its "{name}" placeholders filled from `values`.
std::string translate_with(std::string_view text, const std::map<std::string, std::string>& values = {});

}  // namespace page_kit
