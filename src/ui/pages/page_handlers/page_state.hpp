// The pages' state that the handlers change; the Launcher keeps one of these.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/sources.hpp"
#include "installed/packs.hpp"
#include "instances/list.hpp"
#include "ports/folders.hpp"
#include "server_list/server_list.hpp"

namespace page_handlers {

enum class Page : std::uint8_t { Home, Mods, Modpacks, Servers, Settings };

// An item of a list whose removal waits for a second click; arming another forgets it.
template <class Key>
struct Armed {
    std::optional<Key> key;
    void arm(Key k) { key = std::move(k); }
    bool is(const Key& k) const { return key && *key == k; }
    void clear() { key.reset(); }
};

// The armed server is remembered by what it was, not only where: the running game may
// rewrite the list between the two clicks.
struct ArmedServer {
    std::size_t index = 0;
    std::string name;
    std::string address;
    bool operator==(const ArmedServer&) const = default;
};

struct SavedServers {
    std::optional<std::filesystem::path> folder;  // the instance folder the shown list is of
    std::vector<server_list::ServerListEntry> shown;
    Armed<ArmedServer> armed;
    std::string error;
    bool form_open = false;
    bool loaded = false;
};

struct NativeRow {
    std::string id;
    std::string file;  // as the row lists it, relative to the target folder
    bool enabled = false;
    bool from_github = false;
};

enum class StatusKind : std::uint8_t { Error, Info };
struct Status {
    std::string message;
    StatusKind kind = StatusKind::Info;
};

struct NativeMods {
    std::filesystem::path target;  // the target instance's folder, or the game data folder
    Armed<std::string> armed;      // by file path
    std::optional<Status> status;
    bool loaded = false;
    std::vector<double> measured_rows;
};

struct Palette {
    std::string query;
    std::string last_searched;
    std::uint64_t generation = 0;
    // The registry mods of the latest search; a registry that did not answer gives none.
    std::optional<std::vector<content::ModrinthHit>> results;
};

struct PageState {
    // The instance the mod pages work in plays Minecraft: Java Edition, as its
    // last re-read found it; the registry's mods are not for it.
    bool target_java = false;
    std::uint8_t home_tab = 0;
    SavedServers servers;
    std::string offline_name;
    std::string accounts_notice;
    bool screenshot_question = false;

    // Modpacks page.
    std::optional<std::string> selected_pack;
    Armed<std::string> armed_pack;
    std::string packs_error;
    // The play flow's message: a start that failed; cleared when a start begins.
    std::optional<std::string> play_message;
    std::vector<ports::Port> ports;
    std::vector<installed::InstalledPack> home_packs;
    std::vector<instances::ListedInstance> instances;
    std::optional<std::chrono::steady_clock::time_point> lists_loaded;

    NativeMods native;

    // Shared with the virtual lists and the picture cache; the owners clear them on a sign.
    std::function<void()> clear_row_heights = [] {};
    std::function<void(std::string_view prefix)> forget_pictures = [](std::string_view) {};

    std::optional<Palette> palette;  // while the command palette is open
};

}  // namespace page_handlers
