// The main window's one root view: the state every page reads, and the frame's
// look duties that keep the palette, the look state and the backdrop current.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "appearance/appearance.hpp"
#include "blocks/blocks.hpp"
#include "glass_toast/glass_toast.hpp"
#include "line_edit/text_fields.hpp"
#include "launcher_view/shared/choices.hpp"
#include "launcher_view/shell/consent_target.hpp"
#include "launcher_view/shell/servers_view.hpp"
#include "colour/colour.hpp"
#include "launcher_view/shared/animations.hpp"
#include "launcher_view/overlays/intro.hpp"
#include "launcher_view/settings/look_pages.hpp"
#include "scene/backdrop.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "launcher_view/shell/start_variables.hpp"
#include "launcher_view/shared/text_field.hpp"
#include "perf/script.hpp"
#include "perf/session.hpp"
#include "settings/record.hpp"

// The pages' state and operations, whose records come from the back end; the
// Launcher holds them by pointer and its page half is built with the handlers.
namespace content {
enum class SearchSort : std::uint8_t;
struct ModrinthHit;
}  // namespace content
namespace installed {
enum class Kind : std::uint8_t;
struct InstalledPack;
}  // namespace installed
namespace page_handlers {
struct PageState;
class PageOperations;
struct PageBackEnd;
struct PlayRequest;
struct NativeRow;
}  // namespace page_handlers

namespace new_instance {
struct DialogState;
}

namespace launcher_view {

// The glass look's per-frame calls; the window fills them in, and an empty one
// is skipped, so a window without frosted panels still runs its frames.
struct GlassHooks {
    std::function<void(bool light, bool performance)> set_flags;
    std::function<void(const colour::GlassLook&)> set_look;
    std::function<void()> begin_frame;
};

// Held by shared_ptr: the widgets' clicks keep a weak_ptr, so a click after the
// window has closed does nothing.
struct Launcher : ChoiceView, blocks::ModsKindTarget, ServersView, ConsentTarget {
    settings::Settings settings;
    // Writes settings.json; empty: changes stay in memory.
    std::function<base::Result<void>(const settings::Settings&)> save_settings;
    ChoicePages pages;
    // The page work the choices start; until a page brings its own, only the palette is recomputed.
    std::shared_ptr<ChoiceServices> services;
    // The mods page's work for a kind chosen on its strip; without one only the kind changes.
    std::function<void(std::uint8_t)> mods_kind_chosen;
    // The window's one toast; any thread may show one, the toast pump reads it.
    std::shared_ptr<glass_toast::ToastSlot> toasts = std::make_shared<glass_toast::ToastSlot>();
    // The consent switches being edited (performance, crashes, bugs, benchmarks);
    // nothing is stored until the player saves them.
    std::array<bool, 4> consent_choices{};
    // The window's shared text fields by id, with the focused and select-all ones.
    line_edit::TextFields text_fields;
    // The pages' work behind Enter and Escape in the fields; without one, only the
    // checks the fields make themselves.
    std::shared_ptr<FieldActions> field_actions;
    // A field as the page draws it this frame: its frame in the look, and its
    // state fitted to the width.
    FieldFrame text_field(std::uint8_t id, std::string_view placeholder, double width);
    // A key typed into a shared field, with Enter and Escape doing the field's work.
    FieldKeyOutcome field_key(std::uint8_t id, std::string_view key, std::optional<std::string_view> key_text,
                              line_edit::Modifiers mods, line_edit::Clipboard& clipboard);
    // What Enter in the field does; also the Send and Save buttons beside some fields.
    void submit_field(std::uint8_t id);
    // Writes the player's consent answer; empty: it is not kept.
    std::function<base::Result<void>(const std::array<bool, 4>&)> save_consent;
    // "Could not save your choice: {error}" of the last consent write that failed, for the pane to show.
    std::optional<std::string> consent_error;
    // Whether the stored consent record says the question was answered; the
    // first-start question shows until it is.
    bool consent_answered = false;
    // What waits in the telemetry outbox, as of the last frame drawn on the
    // settings page; told to `outbox_count_changed` when it moves.
    std::uint64_t outbox_waiting = 0;
    std::function<void()> outbox_count_changed;
    // The always-on ping's explanation, as the program words it.
    std::string ping_explanation;
    // What would be sent (its header and JSON), shown under the question while present.
    std::optional<std::pair<std::string, std::string>> consent_preview;
    std::function<base::Result<std::pair<std::string, std::string>>()> read_consent_preview;
    // The start-up splash and its intro.
    IntroState intro;
    // The language menu and the look tracks.
    LookPagesState look_pages;
    // Asks the window for another frame.
    std::function<void()> on_redraw;
    // The problem reading the settings at start-up; failed saves go to the
    // shell's settings-save error, which the banner shows.
    std::optional<std::string> settings_error;
    // The environment's start variables, read once as the window opened.
    StartVariables start;
    appearance::WindowAppearance window_appearance = appearance::WindowAppearance::Dark;
    appearance::Palette palette;
    // Set by whatever changes the settings behind the palette; the next frame recomputes it.
    bool palette_dirty = false;
    // The look last handed to the glass state.
    colour::GlassLook look;
    float scale_factor = 1;
    // The window's content size in logical px, as of this frame.
    std::array<double, 2> viewport{};
    std::shared_ptr<scene::Backdrop> scene;
    AnimationStore animations;
    GlassHooks glass;
    // Told each recomputed palette, so the widgets built outside the frame follow it.
    std::function<void(const appearance::Palette&)> palette_changed;

    // The shell: the page shown, the jobs' answers and the pump's duties.
    Shell shell;
    ShellHooks shell_hooks;
    // This window run's session report (none in tests that keep no report),
    // and the benchmark mode's script while `start.bench` is set.
    std::unique_ptr<perf::PerfSession> perf_session;
    std::optional<perf::BenchScript> bench_script;
    // While the script scrolls, the versions list moves 24 px further each frame.
    bool bench_scrolling() const { return bench_script && bench_script->phase() == perf::BenchPhase::Scrolling; }
    // One run of the message pump; the window calls it every 80 ms. The
    // session's upkeep and the benchmark script's step come first.
    bool pump();
    void switch_page(Page page);

    explicit Launcher(Clock clock);

    ChoiceContext choice_context() override;
    void redraw() override;
    void set_mods_kind(std::uint8_t kind) override;
    void set_server_tab(std::uint8_t tab) override;
    void clear_armed_key() override;
    void set_create_difficulty(std::string_view value) override;
    void set_consent_choice(std::uint8_t kind, bool on) override;
    // "Send nothing" and "Save choices": the answer stored through `save_consent`;
    // the first answer also marks the ping notice seen in the settings.
    void save_collection_choice(const std::array<bool, 4>& choices);
    // "View what would be sent" and "Hide what would be sent".
    void toggle_consent_preview();
    // The first-start question shows once the intro is over, until it is answered.
    bool consent_question_shown() const { return intro.phase == IntroState::Phase::Finished && !consent_answered; }

    // The pages' controls. These are defined beside the page handlers (module
    // page_handlers), which reach the back end, so the window module links none
    // of it until its pages call them.
    std::shared_ptr<page_handlers::PageState> page_state;  // made on first use
    // The work other page modules own; without one, only a redraw.
    std::shared_ptr<page_handlers::PageOperations> page_operations;
    // The folders and list readers of the run; without them nothing is read,
    // removed or searched.
    std::shared_ptr<page_handlers::PageBackEnd> page_back_end;
    page_handlers::PageState& page();
    // The instance dialog and Mojang's version list (made on first use).
    std::shared_ptr<new_instance::DialogState> instance_dialog;

    void install_shown_project(const content::ModrinthHit& project, installed::Kind kind);
    void update_row(installed::Kind kind, std::string project_id);
    void update_all();
    void import_modpack();
    void see_all_screenshots();
    void find_mods();
    void arm_server_removal(std::size_t index);
    void confirm_server_removal();
    // The removal's answer, once it came, handed to the Multiplayer tab.
    void take_server_removal();
    void keep_server();
    void toggle_add_server();
    void keep_screenshot();
    void edit_name_skin(std::string name);
    void new_game_name();
    void open_pack(const std::string& name);
    void port_selected_pack();
    void remove_imported_pack(const std::string& name);
    void remove_installed_pack(const installed::InstalledPack& pack);
    void play(const page_handlers::PlayRequest& request);
    void switch_native_mod(const page_handlers::NativeRow& row);
    void remove_native_mod(const page_handlers::NativeRow& row);
    void open_partner();
    void reload_lists();
    void palette_search_mods();
    void take_palette_answers();

private:
    page_handlers::PageOperations& page_operations_or_idle();
    std::shared_ptr<ChoiceServices> idle_services_;
};

// What the backdrop draws this frame.
struct FrameLook {
    // The animated scene when the palette is dark and glass, else the sky layer.
    bool show_scene = false;
    bool performance = false;
    std::optional<std::uint32_t> tint;
    float blur = 0;
    // Pointer moves over the window ease the scene's parallax.
    bool follows_pointer = true;
};

// Whose frame is prepared: the launcher's main window, or the installer's,
// which has no performance setting and leaves the scene's parallax still.
enum class FrameOwner : std::uint8_t { MainWindow, Installer };

// The pages a benchmark run cycles through: those the navigation shows now,
// Wardrobe and Shop while the cosmetics or a claim are offered.
std::vector<Page> bench_pages(const Shell& shell);
// The palette for the settings as the window shows them now.
appearance::Palette compute_palette(const Launcher& launcher);

// The backdrop's tint: the accent moved 42 % toward neutral grey in OKLab, for
// a dark palette whose accent is not the default violet; none otherwise.
std::optional<std::uint32_t> scene_tint(const appearance::Palette& palette);

// Called once at the start of every frame, before anything is painted. When the
// scene shows, its bake and glass-still steps run here, so the glass state's
// frame begins with this frame's still. The installer's frame shows the scene
// whenever its palette is dark, with the look's own blur and performance off.
FrameLook prepare_frame(Launcher& launcher, FrameOwner owner = FrameOwner::MainWindow);

}  // namespace launcher_view
