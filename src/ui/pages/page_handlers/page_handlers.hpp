// What the pages' controls do when clicked, over the page state the Launcher keeps. Each
// handler changes that state or starts a page operation, calls the program's services
// through the run's back end where the work is short, and ends by asking for a redraw.
// Nothing here reads or writes a file itself or blocks on a slow job.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/sources.hpp"
#include "installed/entries.hpp"
#include "installed/packs.hpp"
#include "instances/list.hpp"
#include "page_handlers/page_state.hpp"
#include "ports/folders.hpp"

namespace page_handlers {

// The partner's server hosting: the host is a build setting, the path is fixed.
#ifndef TORVANE_PARTNER_HOST
#define TORVANE_PARTNER_HOST "partner.example.com"
#endif
inline constexpr std::string_view PARTNER_HOST = TORVANE_PARTNER_HOST;
// The name the partner's cards spell out where its wordmark stands: a build
// setting too, the host until one is set.
#ifndef TORVANE_PARTNER_NAME
#define TORVANE_PARTNER_NAME TORVANE_PARTNER_HOST
#endif
inline constexpr std::string_view PARTNER_NAME = TORVANE_PARTNER_NAME;
std::string partner_link();

inline constexpr std::uint8_t SCREENSHOTS_TAB = 5;
inline constexpr int SERVER_ADDRESS_FIELD = 14;

// The page operations that other pages' modules own; the Launcher fills them in.
class PageOperations {
public:
    virtual ~PageOperations() = default;
    virtual void search_mods(std::uint64_t offset, bool keep) = 0;
    virtual void install_project(installed::Kind kind, std::string project_id,
                                 std::optional<content::ModrinthHit> project) = 0;
    virtual void open_mods_page(std::optional<std::string> project_text) = 0;
    virtual void update_all_content() = 0;
    virtual void port_modpack(std::optional<std::filesystem::path> jar_folder) = 0;
    virtual void rescan_target_instance() = 0;
    virtual void toggle_name_skin_editor(std::string name) = 0;
    virtual void switch_page(Page page) = 0;
    virtual void focus_text_field(int field) = 0;
    virtual void close_new_instance_dialog() = 0;
    // The desktop's handler for web addresses; returns at once.
    virtual void open_url(std::string url) = 0;
    virtual void redraw() = 0;
};

// The back-end reads of the lists the modpacks page and the side list show. An
// empty reader leaves its list as it is.
struct ListReaders {
    std::function<std::vector<ports::Port>()> ports;
    std::function<std::vector<installed::InstalledPack>()> home_packs;
    std::function<std::vector<instances::ListedInstance>()> instances;
};

// A game start as the pages ask for it: the play service's request.
struct PlayRequest {
    std::optional<std::string> instance = std::nullopt;  // its id; none: the selected one
    std::optional<std::string> version = std::nullopt;
    std::optional<std::string> world = std::nullopt;
    std::optional<std::string> server = std::nullopt;
    std::optional<std::string> account = std::nullopt;
};

// What the handlers that touch the back end are given, once for the run: the
// program's own services, each acting on the files it lists itself. An empty
// one changes nothing and says so.
struct PageBackEnd {
    ListReaders readers;
    // The removal of a listed port or installed pack.
    std::function<base::Result<void>(const std::filesystem::path& port_folder)> remove_port;
    std::function<base::Result<void>(const std::filesystem::path& pack_folder)> remove_home_pack;
    // Starts a game as the `play` command does.
    std::function<base::Result<void>(const PlayRequest& request)> play;
    // A native mod in `folder` switched to `on`, or moved out of it.
    std::function<base::Result<void>(const std::filesystem::path& folder, const NativeRow& row, bool on)>
        switch_native_mod;
    std::function<base::Result<void>(const std::filesystem::path& folder, const NativeRow& row)> remove_native_mod;
    // A new offline name, written to the data folders; answers it.
    std::function<base::Result<std::string>()> new_offline_name;
};

// The mod browser's installs, through the window's own install.
void install_shown_project(PageOperations& ops, const content::ModrinthHit& project, installed::Kind kind);
void update_row(PageOperations& ops, installed::Kind kind, std::string project_id);
void update_all(PageOperations& ops);

// Instance and home pages.
void import_modpack(PageOperations& ops);
void see_all_screenshots(PageState& s, PageOperations& ops);
void find_mods(PageOperations& ops);
void arm_server_removal(PageState& s, PageOperations& ops, std::size_t index);
// The armed server's removal from `folder`'s list, started in the background;
// false when it did not start (another change of the list runs).
using ServerRemoval = std::function<bool(const std::filesystem::path& folder, const ArmedServer& armed)>;
void confirm_server_removal(PageState& s, PageOperations& ops, const ServerRemoval& remove);
// Its answer: removed, gone meanwhile (false), or why not; the list is read again.
void server_removal_answered(PageState& s, PageOperations& ops, const std::filesystem::path& folder,
                             std::size_t index, const base::Result<bool>& removed);
void keep_server(PageState& s, PageOperations& ops);
void toggle_add_server(PageState& s, PageOperations& ops);
void keep_screenshot(PageState& s, PageOperations& ops);

// Accounts panel.
void edit_name_skin(PageOperations& ops, std::string name);
void new_game_name(PageState& s, PageOperations& ops, const PageBackEnd& back_end);

// Modpacks page.
void open_pack(PageState& s, PageOperations& ops, const std::string& name);
void port_selected_pack(PageOperations& ops);
void remove_imported_pack(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const std::string& name);
void remove_installed_pack(PageState& s, PageOperations& ops, const PageBackEnd& back_end,
                           const installed::InstalledPack& pack);

// Play: the start through the run's back end; a failure is the play message.
void play(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const PlayRequest& request);

// Native mods from GitHub, in the target folder the page shows.
void switch_native_mod(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const NativeRow& row);
void remove_native_mod(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const NativeRow& row);

// Any of the partner cards.
void open_partner(PageOperations& ops);

// The lists the modpacks page and the side list show: read again only once marked stale.
void reload_lists(PageState& s, const ListReaders& readers);
// The instance the pages show and act on: the one `selected` names (the game's
// own when none), else the first listed; none when nothing is listed.
const instances::ListedInstance* target_instance(const std::vector<instances::ListedInstance>& listed,
                                                 const std::optional<std::string>& selected);

// The command palette's registry search: at most once per distinct query, started as the
// program's job under a new generation; `take_palette_answer` drops older answers.
using PaletteSearch = std::function<void(std::uint64_t generation, const std::string& query)>;
void palette_search_mods(PageState& s, PageOperations& ops, const PaletteSearch& search);
void take_palette_answer(PageState& s, std::uint64_t generation, std::vector<content::ModrinthHit> hits);

}  // namespace page_handlers
