// Small pieces the pages share, as plain data: a game build's heading, a hosted server's
// choice strip, the servers page's row base and the settings page's card rows scope.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour/colour.hpp"
#include "glass_ui/widgets.hpp"

namespace page_handlers {

struct BuildTagHeading {
    std::string text;
    std::string_view font_family = "Geist Mono";
    double font_size = 22, line_height = 28;
    int font_weight = 500;
};
// The nightly label, else the imported label, else the tag without its leading "v"s.
BuildTagHeading build_tag_heading(std::string_view tag);

// A hosted server's settings as the server page keeps them: the pending edit wins.
class ServerSettingsView {
public:
    virtual ~ServerSettingsView() = default;
    virtual std::string server_setting_text(std::string_view section, std::string_view key) const = 0;
    virtual void set_server_setting(std::string_view setting, std::string_view value) = 0;
    virtual void redraw() = 0;
};

struct ChoiceSegment {
    std::string id;  // prefix + "-" + label
    std::string value;
    std::string label;
    bool selected = false;
};
struct ChoiceStrip {
    std::string id_prefix;
    std::vector<ChoiceSegment> segments;
    std::function<void(const std::string& value)> pick;
};
using ChoiceOptions = std::vector<std::pair<std::string, std::string>>;  // value, label

// "section.key" splits at the first dot; a name without one has an empty section and key.
std::pair<std::string_view, std::string_view> split_setting_name(std::string_view setting);
// The pick holds the view weakly: a click after the view is gone does nothing.
ChoiceStrip server_choice_setting(const std::shared_ptr<ServerSettingsView>& view, std::string id_prefix,
                                  std::string setting, const ChoiceOptions& options);

using glass_ui::server_row_base;
using glass_ui::ServerRowBase;

// The settings page's rows take the card form while it builds its sections; the flag is
// put back as it was, not cleared, so a nested scope leaves the outer one's value.
class SettingsCardsOn {
public:
    SettingsCardsOn();
    ~SettingsCardsOn();
    SettingsCardsOn(const SettingsCardsOn&) = delete;
    SettingsCardsOn& operator=(const SettingsCardsOn&) = delete;

private:
    bool saved_;
};

}  // namespace page_handlers
