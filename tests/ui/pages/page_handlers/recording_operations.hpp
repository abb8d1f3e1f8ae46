// The page operations other pages own, recorded instead of run.
#pragma once

#include <string>
#include <vector>

#include "page_handlers/page_handlers.hpp"

namespace page_handlers {
using Calls = std::vector<std::string>;

// Turns each operation into a short line of text, so a test can compare a whole run of calls at
// once. Optional arguments decide the wording: a project record gives "with record" and its
// absence "newest".
class RecordingOperations : public PageOperations {
public:
    void search_mods(std::uint64_t offset, bool keep) override {
        calls.push_back("search " + std::to_string(offset) + (keep ? " keep" : " clear"));
    }
    void install_project(installed::Kind, std::string id, std::optional<content::ModrinthHit> project) override {
        calls.push_back("install " + id + (project ? " with record" : " newest"));
    }
    void open_mods_page(std::optional<std::string> text) override {
        // Without a text there is no trailing space, so the line is exactly "open mods page".
        calls.push_back("open mods page" + (text ? " " + *text : std::string()));
    }
    void update_all_content() override { calls.push_back("update all"); }
    void port_modpack(std::optional<std::filesystem::path> jars) override {
        calls.push_back(jars ? "port with jars" : "port");
    }
    void rescan_target_instance() override { calls.push_back("rescan"); }
    void toggle_name_skin_editor(std::string name) override { calls.push_back("skin editor " + name); }
    // The page is written as its enum number, as in "page 1".
    void switch_page(Page page) override { calls.push_back("page " + std::to_string(int(page))); }
    void focus_text_field(int field) override { calls.push_back("focus " + std::to_string(field)); }
    void close_new_instance_dialog() override { calls.push_back("close new instance"); }
    void open_url(std::string url) override { calls.push_back("open " + url); }
    // Counted apart from the calls, so expected lists need no redraw entries.
    void redraw() override { ++redraws; }

    std::vector<std::string> calls;
    int redraws = 0;
};

}  // namespace page_handlers
