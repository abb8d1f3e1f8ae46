#include "launcher_view/shell/launcher.hpp"

#include <fmt/format.h>

#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/versions/versions.hpp"
#include "launcher_view/wardrobe/wardrobe_window.hpp"

#include "glass_ui/glass_ui.hpp"
#include "i18n/i18n.hpp"
#include "scene/glass_still.hpp"
#include "shell_messages/startup_calls.hpp"

namespace launcher_view {
namespace {

constexpr colour::Colour neutral_grey = 0x767676;

// The pages behind these are not in the window yet; the palette is the Launcher's own.
class IdleServices final : public ChoiceServices {
public:
    explicit IdleServices(Launcher& launcher) : launcher_(launcher) {}
    void reset_pack_list() override {}
    void refetch_releases() override {}
    void start_mod_search() override {}
    std::string server_setting_text(std::string_view section, std::string_view key) override {
        return launcher_view::server_setting_text(launcher_.shell.servers, fmt::format("{}.{}", section, key));
    }
    // The open server's page records it and saves it, as its own Save does.
    void set_server_setting(std::string_view dotted_key, std::string_view value) override {
        launcher_view::set_server_setting(launcher_.shell, launcher_.shell_hooks, dotted_key, std::string(value));
    }
    base::Result<void> store_skin_model(bool) override { return {}; }
    void recompute_palette() override {
        launcher_.palette = compute_palette(launcher_);
        launcher_.palette_dirty = false;
        if (launcher_.palette_changed) launcher_.palette_changed(launcher_.palette);
    }

private:
    Launcher& launcher_;
};

}  // namespace

Launcher::Launcher(Clock clock)
    : animations(std::move(clock)), idle_services_(std::make_shared<IdleServices>(*this)) {}

ChoiceContext Launcher::choice_context() {
    // A failed save shows in the settings-save banner, which offers the retry.
    return ChoiceContext{settings,      save_settings, pages, services ? *services : *idle_services_,
                         palette_dirty, shell.settings_save_error};
}

bool Launcher::pump() {
    if (perf_session) {
        perf_session->tick();
        if (bench_script) {
            using Code = perf::BenchAction::Code;
            const auto action = bench_script->step(*perf_session);
            if (action.code == Code::NextPage) {
                const auto pages = bench_pages(shell);
                switch_page(pages[action.switches % pages.size()]);
            } else if (action.code == Code::ScrollPage) {
                switch_page(Page::Versions);
            } else if (action.code == Code::Finish && shell_hooks.quit) {
                shell_hooks.quit();
            }
        }
    }
    return launcher_view::pump(shell, settings, shell_hooks, palette.glass);
}

void Launcher::switch_page(Page page) {
    launcher_view::switch_page(shell, page);
    redraw();
}

void Launcher::redraw() {
    if (on_redraw) on_redraw();
}

void Launcher::set_mods_kind(std::uint8_t kind) {
    if (mods_kind_chosen)
        mods_kind_chosen(kind);
    else
        choose_mods_kind(shell.mods, kind);
}

void Launcher::set_server_tab(std::uint8_t tab) { pages.server_tab = tab; }

void Launcher::clear_armed_key() { pages.server_armed_key.reset(); }

void Launcher::set_create_difficulty(std::string_view value) {
    if (pages.create_server) pages.create_server->difficulty = value;
}

void Launcher::set_consent_choice(std::uint8_t kind, bool on) { consent_choices[kind & 3] = on; }

void Launcher::save_collection_choice(const std::array<bool, 4>& choices) {
    consent_choices = choices;
    if (save_consent) {
        // A later success keeps an earlier failure's line: the pane shows what went wrong.
        if (auto saved = save_consent(choices); !saved)
            consent_error = i18n::translate_with("Could not save your choice: {error}", {{"error", saved.error().message()}});
        else
            consent_answered = true;
    }
    if (!settings.ping_notice_seen) {
        settings.ping_notice_seen = true;
        if (save_settings) {
            auto saved = save_settings(settings);
            shell.settings_save_error = saved ? std::nullopt : std::optional(saved.error().message());
        }
    }
    // An open preview never shows a state from before the change.
    consent_preview.reset();
}

void Launcher::toggle_consent_preview() {
    if (consent_preview) {
        consent_preview.reset();
        return;
    }
    if (!read_consent_preview) return;
    auto preview = read_consent_preview();
    consent_preview = preview ? std::move(*preview)
                              : std::pair<std::string, std::string>(preview.error().message(), std::string());
}

std::vector<Page> bench_pages(const Shell& shell) { return shown_nav_pages(cosmetics_offered(shell)); }

appearance::Palette compute_palette(const Launcher& launcher) {
    const auto& asked = launcher.start.appearance;
    return appearance::compute_palette(launcher.settings, launcher.window_appearance,
                                       asked ? std::optional<std::string_view>(*asked) : std::nullopt);
}

std::optional<std::uint32_t> scene_tint(const appearance::Palette& palette) {
    if (!palette.dark || palette.look.accent == colour::default_accent) return std::nullopt;
    return colour::mix_oklab(palette.look.accent, neutral_grey, 0.58F);
}

namespace {

// The data collection pane's count of queued items, taken as a frame begins
// rather than while the pane draws; the program answers from a cache that
// only lists the outbox again when the folder changed.
void count_outbox(Launcher& launcher) {
    if (!launcher.shell_hooks.call) return;
    const auto answer = shell_messages::call(launcher.shell_hooks.call, shell_messages::OutboxCount{});
    if (!answer || answer->waiting == launcher.outbox_waiting) return;  // the pane keeps what it last showed
    launcher.outbox_waiting = answer->waiting;
    if (launcher.outbox_count_changed) launcher.outbox_count_changed();
}

}  // namespace

FrameLook prepare_frame(Launcher& launcher, FrameOwner owner) {
    const bool installer = owner == FrameOwner::Installer;
    if (launcher.perf_session) launcher.perf_session->on_frame();
    if (launcher.palette_dirty) {
        launcher.palette_dirty = false;
        launcher.palette = compute_palette(launcher);
        if (launcher.palette_changed) launcher.palette_changed(launcher.palette);
    }
    const auto& palette = launcher.palette;
    const bool performance = !installer && launcher.settings.performance.value_or(false);
    glass_ui::set_frame_look(palette);
    if (launcher.glass.set_flags) launcher.glass.set_flags(!palette.dark, performance);
    if (launcher.glass.set_look) launcher.glass.set_look(palette.look);
    launcher.look = palette.look;

    FrameLook frame;
    frame.show_scene = palette.dark && (installer || palette.glass);
    frame.performance = performance;
    frame.tint = scene_tint(palette);
    frame.blur = performance ? 0.0F : palette.look.blur;
    frame.follows_pointer = !installer;
    if (launcher.scene) {
        // The installer never tells the scene, which keeps its performance off.
        if (!installer) launcher.scene->set_performance(performance);
        // The still takes a new tint at once; the scene re-bakes its own later.
        launcher.scene->set_tint_and_blur(frame.tint, frame.blur, scene::set_current_still_tint);
        if (frame.show_scene && launcher.viewport[0] > 0 && launcher.viewport[1] > 0)
            launcher.scene->prepare_frame(launcher.viewport[0], launcher.viewport[1], launcher.scale_factor);
    }
    // The Versions page's sizes are asked for here, never while it draws.
    if (launcher.shell.page == Page::Versions) request_build_sizes(launcher.shell, launcher.shell_hooks);
    if (launcher.shell.page == Page::Settings) count_outbox(launcher);
    // Animations not read in the frame before are dropped before this one reads them.
    launcher.animations.begin_frame();
    if (launcher.glass.begin_frame) launcher.glass.begin_frame();
    return frame;
}

}  // namespace launcher_view
