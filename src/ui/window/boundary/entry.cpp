// The module's one exported function: the window's whole run.
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QQmlApplicationEngine>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtQml>

#include <cstdio>
#include <fstream>
#include <thread>

#include "appearance/appearance.hpp"
#include "design_sample/design_sample.hpp"
#include "glass/glass.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "page_handlers/page_state.hpp"
#include "scene/glass_still.hpp"
#include "platform/files.hpp"
#include "platform/memory.hpp"
#include "platform/signals.hpp"
#include "settings/settings.hpp"
#include "settings/writer.hpp"
#include "window/overlays/build_log_view.hpp"
#include "window/overlays/consent_view.hpp"
#include "window/overlays/screenshot_viewer_view.hpp"
#include "window/overlays/splash_view.hpp"
#include "window/start/app_actions.hpp"
#include "window/start/application.hpp"
#include "window/shell/backdrop_item.hpp"
#include "window/start/frame_driver.hpp"
#include "window/shared/kit_views.hpp"
#include "window/shell/launcher_choices.hpp"
#include "shell_messages/settings_calls.hpp"
#include "window/start/program.hpp"
#include "window/start/scene_graph_failure.hpp"
#include "window/mods/flat_pages_view.hpp"
#include "window/overlays/palette_view.hpp"
#include "window/overlays/row_menu_view.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "glass_toast/glass_toast.hpp"
#include "window/home/home_hero_view.hpp"
#include "window/home/home_lists_view.hpp"
#include "window/home/home_overview_view.hpp"
#include "window/home/home_screenshots_view.hpp"
#include "window/home/home_view.hpp"
#include "window/home/home_worlds_view.hpp"
#include "window/home/packs_view.hpp"
#include "window/settings/settings_view.hpp"
#include "window/versions/versions_view.hpp"
#include "window/shop/shop_view.hpp"
#include "window/wardrobe/wardrobe_view.hpp"
#include "new_instance/new_instance.hpp"
#include "window/dialogs/instance/instance_dialog_view.hpp"
#include "window/shell/shell_view.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "window/start/portal.hpp"
#include "window/design_sample/design_sample_view.hpp"
#include "window/shared/field_actions.hpp"
#include "window/start/fonts.hpp"
#include "window/settings/look_pages_view.hpp"
#include "window/start/message_pump.hpp"
#include "window/shared/look_types.hpp"
#include "window/shared/qml_views.hpp"
#if defined(TORVANE_TEST_HOOKS)
#include "window/gallery/gallery_run.hpp"
#endif
#include "window/start/start_messages.hpp"
#include "window/start/start_variables.hpp"
#include "window/test_hooks/test_clicks.hpp"
#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_pointer.hpp"
#include "window/boundary/window.hpp"
#include "window/boundary/redraw.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

std::optional<std::string_view> start_name(const launcher_view::StartVariables& variables) {
    if (!variables.page.name) return std::nullopt;
    return *variables.page.name;
}

// The look TORVANE_LAUNCHER_APPEARANCE asks for over the settings.
std::optional<std::string_view> asked_look(const launcher_view::StartVariables& variables) {
    if (!variables.appearance) return std::nullopt;
    return *variables.appearance;
}

// The shell's start: the program's record of the files, the start page and the
// selection settled against the installed builds (the file is not rewritten).
// Asked for once, before the page loads (the first frame's bake needs the settings).
struct FirstState {
    base::Result<json::Value> reply;
    appearance::WindowAppearance appearance = appearance::WindowAppearance::Dark;
    // The environment's start variables, read once at the entry.
    launcher_view::StartVariables variables;
};

void start_shell(const FirstState& first, launcher_view::Launcher& launcher) {
    launcher_view::WindowState state;
    if (first.reply) {
        if (auto read = launcher_view::read_window_state(*first.reply)) state = std::move(*read);
    } else {
        launcher.settings_error = first.reply.error().message();
    }
    launcher.settings = std::move(state.settings);
    launcher.settings.selected = launcher_view::settled_selection(launcher.settings.selected, state.installed_versions);
    auto& shell = launcher.shell;
    shell.installed_versions = std::move(state.installed_versions);
    shell.cosmetics = state.cosmetics;
    shell.relocation_error = state.relocation_error;
    shell.relocation_backup = state.relocation_backup;
    shell.data_location_problem = state.data_location_problem;
    shell.self_update = state.self_update;
    if (state.update_block == "managed") shell.update_block = launcher_view::UpdateBlock::Managed;
    if (state.update_block == "location") shell.update_block = launcher_view::UpdateBlock::Location;
    shell.downloads_folder = state.downloads_folder;
    launcher.consent_answered = state.consent_answered;
    launcher.ping_explanation = std::move(state.ping_explanation);
    if (state.launcher_update_failure)
        shell.update_notice = {launcher_view::UpdateNotice::State::Failed, {}, 0, *state.launcher_update_failure};
    const auto page = start_name(launcher.start);
    shell.page = launcher_view::start_page(page, state);
    shell.home_tab = launcher_view::start_home_tab(page);
    launcher_view::start_mods_kind(shell.mods, page);
    if (launcher.start.page.getting_ready()) {
        // The preparing look with no job behind it, a Play waiting.
        shell.prepare.preparing = true;
        shell.prepare.preview = true;
        shell.prepare.play_after = launcher_view::PlayAsk{};
    }
}

std::vector<std::string> installed_through(const Start& start) {
    auto reply = called_through(start, shell_messages::InstalledVersions{});
    return reply ? std::move(*reply) : std::vector<std::string>{};
}

// The session report of this run and, when `TORVANE_LAUNCHER_BENCH` was set
// (even empty), the benchmark script writing to the file it names, the run
// then kept out of the session reports.
void start_measuring(const Start& start, launcher_view::Launcher& launcher) {
    perf::PerfSession::Setup setup;
    setup.folder = std::filesystem::path(start.launcher_root ? start.launcher_root : "") / "benchmarks";
    setup.process_start = start.started_ns
                              ? perf::Instant(std::chrono::nanoseconds(start.started_ns))
                              : std::chrono::steady_clock::now();
    // The probe runs on a thread of the program's, so a fault there ends in its crash report.
    setup.in_background = [starter = start.start_thread](std::function<void()> body) {
        auto* held = new std::function<void()>(std::move(body));
        const auto run = [](void* context) {
            std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(context));
            (*owned)();
        };
        if (starter)
            starter("machine-probe", run, held);
        else
            run(held);
    };
    launcher.perf_session = std::make_unique<perf::PerfSession>(std::move(setup));
    if (launcher.start.bench) {
        launcher.bench_script.emplace(*launcher.start.bench, perf::Clocks{});
        launcher.perf_session->stop_recording();
    }
}

// The window's settings writer. The program writes settings.json, under its
// lock on the data location; it gets only the choices changed since the last
// write that landed, so choices another run saved meanwhile stay as that run
// left them. Each outcome reaches the save line on the window's thread.
std::shared_ptr<settings::Writer> make_settings_writer(const Start& start, const settings::Settings& first,
                                                       const QQuickWindow& shown,
                                                       std::weak_ptr<launcher_view::Launcher> held) {
    auto write = [at = &start, saved = std::make_shared<settings::Settings>(first)](const settings::Settings& record) {
        auto sent = saved_through(*at, *saved, record);
        if (sent) *saved = record;
        return sent;
    };
    auto written = [window = QPointer<QQuickWindow>(const_cast<QQuickWindow*>(&shown)),
                    held = std::move(held)](const base::Result<void>& outcome) {
        // The writer ends before the window does: `window` is still there.
        if (!window) return;
        std::optional<std::string> error;
        if (!outcome) error = outcome.error().message();
        QMetaObject::invokeMethod(
            window.data(),
            [held, error = std::move(error)] {
                auto live = held.lock();
                if (!live || live->shell.settings_save_error == error) return;
                live->shell.settings_save_error = error;
                live->redraw();
            },
            Qt::QueuedConnection);
    };
    return std::make_shared<settings::Writer>(std::move(write), std::move(written));
}

// The jobs and calls run the program's services on settings.json: the
// settings saved before them are written first (no wait when none is
// queued), so the program sees the player's changes in their order.
void reach_program(launcher_view::ShellHooks& hooks, const Start& start, JobInbox& inbox,
                   const std::shared_ptr<settings::Writer>& writer) {
    hooks.start_job = [at = &start, inbox = &inbox, writer](std::string_view name, const json::Value& request) {
        (void)writer->wait_until_written();
        return job_started_through(*at, name, request, *inbox);
    };
    hooks.installed_versions = [at = &start] { return installed_through(*at); };
    // What this window saved last, while the disk does not hold it yet.
    hooks.load_settings = [at = &start, writer]() -> std::optional<settings::Settings> {
        if (auto unwritten = writer->unwritten()) return unwritten;
        auto reply = called_through(*at, shell_messages::WindowState{});
        if (!reply) return std::nullopt;
        auto state = launcher_view::read_window_state(*reply);
        return state ? std::optional(std::move(state->settings)) : std::nullopt;
    };
    hooks.call = [at = &start, writer](std::string_view name, const json::Value& request) {
        (void)writer->wait_until_written();
        return called_through(*at, name, request);
    };
}

// Quitting, minimising, the toasts and the redraw, on this window.
void reach_window(const std::shared_ptr<launcher_view::Launcher>& launcher, const QQuickWindow& shown) {
    auto& hooks = launcher->shell_hooks;
    hooks.quit = [] { QGuiApplication::quit(); };
    hooks.minimise = [window = QPointer<QQuickWindow>(const_cast<QQuickWindow*>(&shown))](bool minimise) {
        if (!window) return;
        if (minimise) {
            window->showMinimized();
            return;
        }
        window->showNormal();
        window->raise();
        window->requestActivate();
    };
    hooks.current_toast = [slot = launcher->toasts] { return slot->current(); };
    hooks.show_toast = [slot = launcher->toasts](std::string text) { slot->show(std::move(text)); };
    hooks.redraw = [held = std::weak_ptr<launcher_view::Launcher>(launcher)] {
        if (auto live = held.lock()) live->redraw();
    };
}

// The settings' and the data question's saves, and the question's preview.
void reach_saves(launcher_view::Launcher& launcher, const Start& start, const std::shared_ptr<settings::Writer>& writer) {
    // Queued for the writer: the window goes on at once, and a failure comes
    // back through the pump's thread to the save line.
    launcher.save_settings = [writer](const settings::Settings& record) -> base::Result<void> {
        writer->submit(record);
        return {};
    };
    // The pump's saves go through the same writer, so it knows what was last sent.
    launcher.shell_hooks.save_settings = launcher.save_settings;
    launcher.save_consent = [at = &start](const std::array<bool, 4>& choices) {
        return consent_saved_through(*at, choices);
    };
    launcher.read_consent_preview = [at = &start]() -> base::Result<std::pair<std::string, std::string>> {
        TORVANE_TRY_ASSIGN(auto answer, called_through(*at, shell_messages::ConsentPreview{}));
        return std::pair(std::move(answer.header), std::move(answer.json));
    };
}

void start_first_jobs(launcher_view::Launcher& launcher) {
    auto& hooks = launcher.shell_hooks;
    // The start-up check of the releases and the launcher's own update.
    launcher_view::refresh_release_list(launcher.shell, hooks);
    launcher_view::fetch_community_links(hooks);
    launcher_view::start_up_checks(hooks);
    launcher_view::start_telemetry(hooks);
    launcher_view::start_auto_updates(hooks, std::nullopt);
    // The founder-set claim windows, asked at once and every 1800 s after.
    launcher_view::start_claim_refresh(launcher.shell, hooks);
}

std::shared_ptr<launcher_view::Launcher> make_launcher(const Start& start, const FirstState& first,
                                                       const QQuickWindow& shown, JobInbox& inbox, JobAnswers answers,
                                                       std::shared_ptr<settings::Writer>& writer) {
    auto launcher = std::make_shared<launcher_view::Launcher>(launcher_view::steady_clock());
    launcher->start = first.variables;
    start_shell(first, *launcher);
    writer = make_settings_writer(start, launcher->settings, shown, launcher);
    launcher->shell.job_receiver = std::move(answers.job);
    launcher->shell.browser_receiver = std::move(answers.browser);
    launcher->shell.servers_receiver = std::move(answers.servers);
    launcher->shell.sharing_receiver = std::move(answers.sharing);
    launcher->shell.github_receiver = std::move(answers.github);
    // The project page to open once its row is among the first results.
    if (launcher->start.project) launcher->shell.browser.start_project = *launcher->start.project;
    auto& hooks = launcher->shell_hooks;
    hooks.clock = launcher_view::steady_clock();
    reach_program(hooks, start, inbox, writer);
    reach_window(launcher, shown);
    reach_saves(*launcher, start, writer);
    start_measuring(start, *launcher);
    hooks.record = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](std::string_view key, double ms) {
        if (auto live = held.lock(); live && live->perf_session) live->perf_session->add_sample(key, ms);
    };
    start_first_jobs(*launcher);
    // The pages reach the program through the same start record.
    launcher->page_back_end = back_end_through(start);
    // A game starts with the settings the window shows.
    launcher->page_back_end->play = [play = std::move(launcher->page_back_end->play),
                                     writer](const page_handlers::PlayRequest& request) {
        (void)writer->wait_until_written();
        return play(request);
    };
    launcher->window_appearance = first.appearance;
    launcher->scale_factor = static_cast<float>(shown.effectiveDevicePixelRatio());
    launcher->palette = launcher_view::compute_palette(*launcher);
    drive_glass_state(*launcher);
    return launcher;
}

#if defined(TORVANE_TEST_HOOKS)
// Test builds: TORVANE_TEST_PAGE=<name> shows settings/controls/<name>.qml on the
// page, and TORVANE_TEST_CATALOGUE=<code>=<file> replaces that language's
// catalogue, so window tests see translated texts.
QUrl test_page() {
    const QString name = test_env::text("TORVANE_TEST_PAGE");
    static const QRegularExpression page_name(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!page_name.match(name).hasMatch()) return {};
    return QUrl(QStringLiteral("qrc:/window/settings/controls/%1.qml").arg(name));
}

// TORVANE_TEST_WINDOW_PLAY=<instance id> (empty: the selected one) starts
// that game through the pages' play, as the Play button will.
void play_for_test(launcher_view::Launcher& launcher) {
    if (!test_env::is_set("TORVANE_TEST_WINDOW_PLAY")) return;
    page_handlers::PlayRequest request;
    const auto id = test_env::text("TORVANE_TEST_WINDOW_PLAY").toStdString();
    if (!id.empty()) request.instance = id;
    launcher.play(request);
    if (const auto& message = launcher.page().play_message) std::fprintf(stderr, "play: %s\n", message->c_str());
}

// TORVANE_TEST_WINDOW_BUILD_LOG opens the native build log view at the start
// ("open"), with a native folder that could not be made ("folder-error"), or
// after a build that could not start ("refused"), or starts the selected
// instance's native build as the trust dialog's Build does, leaving the view
// closed ("build").
void build_log_for_test(launcher_view::Launcher& launcher) {
    const QString asked = test_env::text("TORVANE_TEST_WINDOW_BUILD_LOG");
    if (asked.isEmpty()) return;
    if (asked == QLatin1String("build")) {
        launcher_view::ask_native_build(launcher.shell, {});
        launcher_view::start_instance_build(launcher.shell, launcher.shell_hooks, false,
                                            launcher.settings.instance.value_or("torvane"));
        return;
    }
    launcher.shell.overlays.build_log_open = true;
    if (asked == QLatin1String("folder-error")) launcher.shell.overlays.native_folder_error = "the folder is read-only";
    if (asked == QLatin1String("refused")) launcher.shell.native.log_reason = "The build could not start.";
}

// TORVANE_TEST_WINDOW_BUILD_LOG_PARSE=<file>: each parse of the build log
// adds a line to the file naming the thread it ran on ("window" or "pool").
void build_log_parse_for_test(BuildLogView& view) {
    const QString file = test_env::text("TORVANE_TEST_WINDOW_BUILD_LOG_PARSE");
    if (file.isEmpty()) return;
    view.parse = [file = std::filesystem::path(file.toStdString()), window = QThread::currentThread()](std::string text) {
        std::ofstream(file, std::ios::app) << (QThread::currentThread() == window ? "window" : "pool") << '\n';
        return native_log_page::parse_build_log(std::move(text));
    };
}

// TORVANE_TEST_FIRST_START: "skip" opens past the splash with the data
// question answered, "ask" past the splash with the question as the consent
// record has it; unset, the window starts as a first start does.
void first_start_for_test(launcher_view::Launcher& launcher) {
    const QString asked = test_env::text("TORVANE_TEST_FIRST_START");
    if (asked == QLatin1String("skip") || asked == QLatin1String("ask")) launcher_view::finish_intro(launcher.intro);
    if (asked == QLatin1String("skip")) launcher.consent_answered = true;
}

// TORVANE_TEST_WINDOW_SCREENSHOT=<n> opens the screenshot viewer on the
// selected instance's picture n, as the Screenshots tab's tile does.
void screenshot_for_test(launcher_view::Launcher& launcher) {
    bool number = false;
    const int index = test_env::int_value("TORVANE_TEST_WINDOW_SCREENSHOT", &number);
    if (number && index >= 0) launcher.shell.overlays.screenshot = static_cast<std::size_t>(index);
}

// TORVANE_TEST_TOTAL_MEMORY_MB=<n> stands for the computer's memory, so the
// memory sliders' scale does not depend on the machine running the test.
void total_memory_for_test(launcher_view::Launcher& launcher) {
    bool number = false;
    const auto mb = test_env::text("TORVANE_TEST_TOTAL_MEMORY_MB").toUInt(&number);
    if (number && mb > 0) new_instance::state_of(launcher).memory.total_mb = mb;
}

void load_test_catalogue() {
    const QString setting = test_env::text("TORVANE_TEST_CATALOGUE");
    const auto equals = setting.indexOf(QLatin1Char('='));
    if (equals <= 0) return;
    const auto language = i18n::language_from_code(setting.left(equals).toStdString());
    auto text = platform::read_text(setting.mid(equals + 1).toStdString());
    if (language && text) i18n::testing::replace_catalogue(*language, std::move(*text));
}
#endif

// The program's state read before the page loads, on a short thread of its
// own: made on this thread before the engine had loaded Qt's plugins, the
// program's first read left LeakSanitizer's record of this thread's dynamic
// thread-local blocks unreadable at exit (its tracer crashed in every flat look).
base::Result<json::Value> read_first_state(const Start& start) {
    std::optional<base::Result<json::Value>> reply;
    std::thread([&] { reply = called_through(start, "window-state", json::Value(json::Object{})); }).join();
    return std::move(*reply);
}

settings::Settings first_settings(const FirstState& first) {
    settings::Settings settings;
    if (first.reply)
        if (auto read = launcher_view::read_window_state(*first.reply)) settings = std::move(read->settings);
    return settings;
}

// The window opens at its QML size; the first frame's backdrop is baked for
// it while the page loads, from the same settings the frame step reads.
void start_first_bake(const FirstState& first) {
    const settings::Settings settings = first_settings(first);
    const auto palette = appearance::compute_palette(settings, first.appearance, asked_look(first.variables));
    if (!palette.dark || !palette.glass) return;
    const bool performance = settings.performance.value_or(false);
    const auto* screen = QGuiApplication::primaryScreen();
    const scene::BakeArgs args{1180, 760, static_cast<float>(screen ? screen->devicePixelRatio() : 1.0),
                               launcher_view::scene_tint(palette), performance};
    BackdropItem::start_first_bake(args, performance ? std::nullopt : std::optional(palette.look.blur));
}

// Quit and Close Window exist before any window opens; benchmark mode draws as
// fast as it can, with no wait for the screen's refresh.
void prepare_application(QGuiApplication& app, const Start& start, const launcher_view::StartVariables& variables) {
    install_app_actions(app, {.shutdown = [at = &start] {
        if (at->shutdown) at->shutdown(at->program);
    }});
    if (variables.bench) {
        auto format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);
        QSurfaceFormat::setDefaultFormat(format);
    }
    BackdropItem::set_thread_starter(start.start_thread);
}

// The page's own texts are looked up as it loads: in the settings' language
// already. Worked out on a short thread, as the first state is read.
void set_first_language(const FirstState& first) {
    i18n::Language language = i18n::english;
    std::thread([&] { language = static_cast<i18n::Language>(first_settings(first).interface_language()); }).join();
    i18n::set_language(language);
}

// The window's typefaces and its own QML types; false (and said) when the
// typefaces did not register.
bool register_window_types(const Start& start) {
    if (const auto failed = register_fonts()) {
        fonts_failed(start, *failed);
        return false;
    }
    qmlRegisterType<BackdropItem>("Torvane.Window", 1, 0, "Backdrop");
    register_look_types();
    return true;
}

// The start page is chosen once, before the first page is built.
bool is_sample_start(const launcher_view::StartVariables& variables) {
    return design_sample::is_specimen_start(start_name(variables));
}

// The views QML reaches, each once as the singleton named after its class;
// the engine owns them.
struct Views {
    ShellView* shell = nullptr;
    FlatPagesView* flat_pages = nullptr;
    PaletteView* palette = nullptr;
    RowMenuView* row_menu = nullptr;
    BuildLogView* build_log = nullptr;
    HomeView* home = nullptr;
    PacksView* packs = nullptr;
    VersionsView* versions = nullptr;
    WardrobeView* wardrobe = nullptr;
    ShopView* shop = nullptr;
    SettingsView* settings = nullptr;
    InstanceDialogView* instance_dialog = nullptr;
    SplashView* splash = nullptr;
    ConsentView* consent = nullptr;
    ScreenshotViewerView* viewer = nullptr;
    // Null shows the normal window.
    QPointer<DesignSampleView> sample;
};

Views make_views(QQmlApplicationEngine& engine, const Start& start, bool sample_start,
                 const appearance::Palette& start_palette) {
    Views views;
    views.shell = qml_view("ShellView", new ShellView({}, &engine));
    views.flat_pages = qml_view("FlatPagesView", new FlatPagesView(&engine));
    views.palette = qml_view("PaletteView", new PaletteView(&engine));
    views.row_menu = qml_view("RowMenuView", new RowMenuView(&engine));
    views.build_log = qml_view("BuildLogView", new BuildLogView(&engine));
    views.home = qml_view("HomeView", new HomeView(&engine));
    // Home's parts, each its own singleton: the page asks the program for
    // them and publishes their values with its own, so they are not on the
    // redraw's list themselves.
    qml_view("HomeHeroView", &views.home->hero());
    qml_view("HomeOverviewView", &views.home->overview());
    qml_view("HomeListsView", &views.home->lists());
    qml_view("HomeWorldsView", &views.home->worlds());
    qml_view("HomeScreenshotsView", &views.home->screenshots());
    views.packs = qml_view("PacksView", new PacksView(&engine));
    views.versions = qml_view("VersionsView", new VersionsView(&engine));
    views.wardrobe = qml_view("WardrobeView", new WardrobeView(&engine));
    views.shop = qml_view("ShopView", new ShopView(&engine));
    views.settings = qml_view("SettingsView", new SettingsView(&engine));
    views.instance_dialog = qml_view("InstanceDialogView", new InstanceDialogView(&engine));
    engine.addImageProvider(QStringLiteral("instance-icons"), views.instance_dialog->icon_provider());
    views.shell->set_icons(views.instance_dialog->icons());
    views.home->set_icons(views.instance_dialog->icons());
    views.flat_pages->set_icons(views.instance_dialog->icons());
    if (start.launcher_root) views.home->set_launcher_root(start.launcher_root);
    views.splash = qml_view("SplashView", new SplashView(&engine));
    views.consent = qml_view("ConsentView", new ConsentView(&engine));
    views.viewer = qml_view("ScreenshotViewerView", new ScreenshotViewerView(&engine));
    // Made before the page.
    views.sample = sample_start ? new DesignSampleView(start_palette, &engine) : nullptr;
    return views;
}

// What the shell's page shows in place of the launcher: a test's page, the
// design sample, or the note of the empty window.
void describe_start(QQmlApplicationEngine& engine, const QUrl& test_page, DesignSampleView* sample) {
    auto* window_start = qml_view("WindowStart", new WindowStart(&engine));
    window_start->test_page = test_page;
    window_start->design_sample = sample;
    // Until the pages exist, the empty window says so and where the work is.
    window_start->empty_page_note =
        QStringLiteral("The launcher's pages are not built yet; run torvane-launcher --help to see what it can do.");
}

// The start's short-lived work (the page's compilation, the first bake and
// its blur, the first frame's pictures) leaves freed blocks resident: once
// the first frame and what it puts off are made, they go back.
void return_memory_after_first_frame(QQuickWindow& shown) {
    auto trim = std::make_shared<QMetaObject::Connection>();
    *trim = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [trim, window = &shown] {
        QObject::disconnect(*trim);
        // Queued behind the page's own step after its first frame, which makes the frame and its page.
        QMetaObject::invokeMethod(window, [] { platform::return_free_memory(); }, Qt::QueuedConnection);
    });
}

// The shell's page, loaded and shown; null (and said) when it failed to load.
QQuickWindow* load_main_page(QQmlApplicationEngine& engine, const Start& start) {
    engine.load(QUrl(QStringLiteral("qrc:/window/shell/Main.qml")));
    auto roots = engine.rootObjects();
    auto* shown = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    end_start_messages();
    if (!shown) {
        print_error("the window could not open: its page failed to load");
        return nullptr;
    }
    watch_scene_graph(*shown, start);
    show_app_menus(engine, *shown);
    return_memory_after_first_frame(*shown);
    return shown;
}

#if defined(TORVANE_TEST_HOOKS)
void apply_test_starts(launcher_view::Launcher& launcher, BuildLogView& build_log) {
    play_for_test(launcher);
    build_log_for_test(launcher);
    build_log_parse_for_test(build_log);
    first_start_for_test(launcher);
    screenshot_for_test(launcher);
    total_memory_for_test(launcher);
}
#endif

using ProgramCall = std::function<base::Result<json::Value>(std::string_view, const json::Value&)>;

ProgramCall program_call(const Start& start) {
    return [&start](std::string_view name, const json::Value& request) { return called_through(start, name, request); };
}

// The shell's view and the overlays that follow its change: the palette, the
// row menu, the build log and the screenshot viewer.
void attach_shell_and_overlays(const Views& views, const Start& start,
                               const std::shared_ptr<launcher_view::Launcher>& launcher) {
    views.shell->attach(launcher);
    views.flat_pages->hosted = [shell = QPointer<ShellView>(views.shell)] {
        return shell ? shell->hosted_servers() : std::vector<launcher_view::HostedServer>();
    };
    views.flat_pages->attach(launcher);
    views.palette->attach(launcher);
    // Ctrl+K and Escape change the shell's flag: the palette follows at once.
    QObject::connect(views.shell, &ShellView::changed, views.palette, &PaletteView::refresh);
    views.row_menu->call = program_call(start);
    views.row_menu->attach(launcher);
    QObject::connect(views.shell, &ShellView::changed, views.row_menu, &RowMenuView::refresh);
    views.build_log->call = views.row_menu->call;
    views.palette->call = views.row_menu->call;
    views.palette->play_selected = [home = QPointer<HomeView>(views.home)] {
        if (home) home->play_if_ready();
    };
    views.flat_pages->call = views.row_menu->call;
    views.build_log->reveal = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](const std::filesystem::path& file) {
        auto revealed = reveal_in_file_manager(file);
        if (auto live = held.lock(); live && !revealed) live->toasts->show(revealed.error().message());
    };
    views.build_log->attach(launcher);
    views.viewer->reveal = views.build_log->reveal;
    views.home->reveal = views.build_log->reveal;
    views.viewer->attach(launcher);
    // Left, Right and Escape move and close it.
    QObject::connect(views.shell, &ShellView::changed, views.viewer, &ScreenshotViewerView::refresh);
    QObject::connect(views.shell, &ShellView::changed, views.build_log, &BuildLogView::refresh);
}

// The pages, and the instance dialog over them.
void attach_pages(const Views& views, const std::shared_ptr<launcher_view::Launcher>& launcher) {
    views.home->attach(launcher);
    views.packs->call = views.row_menu->call;
    views.packs->attach(launcher);
    views.versions->attach(launcher);
    views.wardrobe->attach(launcher);
    views.shop->attach(launcher);
    views.settings->attach(launcher);
    views.instance_dialog->attach(launcher);
    launcher->field_actions = std::make_shared<WindowFieldActions>(launcher);
    // The palette's "New instance" and Escape change the overlay flag the dialog follows.
    QObject::connect(views.palette, &PaletteView::changed, views.instance_dialog, &InstanceDialogView::refresh);
    QObject::connect(views.shell, &ShellView::changed, views.instance_dialog, &InstanceDialogView::refresh);
}

// The window's keys, the splash and the first-start question.
void attach_first_start(const Views& views, const Start& start, const std::shared_ptr<launcher_view::Launcher>& launcher,
                        QQuickWindow& shown, bool sample_start) {
    views.shell->attach_program(start);
    // The specimen page takes none of the window's keys (the palette, Escape).
    if (!sample_start) {
        views.shell->watch_keys(shown);
        // Watched after the shell's keys, so the waiting splash takes a key first.
        views.splash->watch_keys(shown);
    }
    views.consent->attach(launcher);
    QObject::connect(views.splash, &SplashView::finished, views.consent, &ConsentView::refresh);
    // The design sample shows neither the splash nor the question.
    if (sample_start) launcher_view::finish_intro(launcher->intro);
    views.splash->attach(launcher);
}

void attach_views(const Views& views, const Start& start, const std::shared_ptr<launcher_view::Launcher>& launcher,
                  QQuickWindow& shown, bool sample_start) {
    attach_shell_and_overlays(views, start, launcher);
    attach_pages(views, launcher);
    attach_first_start(views, start, launcher, shown, sample_start);
}

// The pump, on its clock (launcher_view::PumpClock); a toast shown from any thread wakes it.
MessagePump* start_pump(const std::shared_ptr<MessagePump::Bell>& bell,
                        const std::shared_ptr<launcher_view::Launcher>& launcher, QQuickWindow& shown) {
    auto* pump = new MessagePump(bell, launcher, &shown);
    launcher->toasts->add_wake([bell] { bell->ring(); });
    return pump;
}

// The partner card's shown seconds, counted every 10 s until the counter ends.
void count_partner_card(QQuickWindow& shown, const std::shared_ptr<launcher_view::Launcher>& launcher) {
    auto* partner_timer = new QTimer(&shown);
    partner_timer->setInterval(10'000);
    QObject::connect(partner_timer, &QTimer::timeout, partner_timer,
                     [partner_timer, held = std::weak_ptr<launcher_view::Launcher>(launcher)] {
                         auto live = held.lock();
                         if (!live || !launcher_view::partner_tick(live->shell, live->settings, live->shell_hooks))
                             partner_timer->stop();
                     });
    partner_timer->start();
}

// The frame step's palette reaches the widgets, the kit, the design sample and
// the look pages, the first one at once.
void follow_palette(launcher_view::Launcher& frame_launcher, QPointer<qt_kit::Kit> kit, QPointer<KitViews> widgets,
                    QPointer<DesignSampleView> sample, QPointer<LookPagesView> pages) {
    frame_launcher.palette_changed = [kit, widgets, sample, pages](const appearance::Palette& palette) {
        // `Widgets` first: bindings woken by the kit's change (`Kit.glass ? Widgets.iconButton(…)`) build with it.
        if (widgets) widgets->set_palette(palette);
        if (kit) kit->set_palette(palette);
        if (sample) sample->set_palette(palette);
        // Out of the frame step: the pages' items change after this frame is drawn.
        if (pages) QMetaObject::invokeMethod(pages, [pages] { if (pages) pages->refresh(); }, Qt::QueuedConnection);
    };
    frame_launcher.palette_changed(frame_launcher.palette);
}

// A new count of queued telemetry items is found as a frame begins; the
// pane shows it in the next one.
void follow_outbox(launcher_view::Launcher& frame_launcher, QPointer<SettingsView> settings) {
    frame_launcher.outbox_count_changed = [settings] {
        if (settings)
            QMetaObject::invokeMethod(settings, [settings] { if (settings) settings->refresh_if_shown(); },
                                      Qt::QueuedConnection);
    };
}

using PathAction = std::function<void(const std::filesystem::path&)>;

// Opens a folder or file on the desktop with its toast (a failure is the
// opener's to tell); `make_missing` makes a missing folder first.
PathAction toast_opener(std::weak_ptr<launcher_view::Launcher> held, bool make_missing) {
    return [held = std::move(held), make_missing](const std::filesystem::path& path) {
        auto live = held.lock();
        if (!live) return;
        struct XdgOpener final : glass_toast::PathOpener {
            bool make = false;
            bool open(const std::filesystem::path& path) override {
                return (make ? desktop_seams::open_made_folder(path) : desktop_seams::open_folder(path)).has_value();
            }
        } opener;
        opener.make = make_missing;
        glass_toast::open_path_with_toast(*live->toasts, opener, path, live->start.home);
    };
}

// The views' folders and files, opened on the desktop; a pack change recounts Home's tabs.
void hand_openers(const Views& views, const std::shared_ptr<launcher_view::Launcher>& launcher,
                  const std::shared_ptr<settings::Writer>& settings_writer) {
    // The palette's game folder and the row menu's instance folder: made when missing.
    const PathAction open_made = toast_opener(launcher, true);
    views.palette->open_folder = open_made;
    views.row_menu->open_folder = open_made;
    views.home->open_folder = open_made;
    views.packs->open_folder = open_made;
    views.packs->packs_changed = [home = QPointer<HomeView>(views.home)] {
        if (home) home->counts_changed();
    };
    views.settings->open_folder = open_made;
    views.settings->settings_written = [writer = settings_writer] { return writer->wait_until_written(); };
    views.flat_pages->open_made_folder = open_made;
    // The open server's folder and the build log's file, opened as they are
    // (a missing one is the opener's to tell).
    views.flat_pages->open_folder = toast_opener(launcher, false);
    views.build_log->open_file = toast_opener(launcher, false);
    // The viewer's Open hands the picture to the desktop the same way.
    views.viewer->open_file = views.build_log->open_file;
    views.home->open_file = views.build_log->open_file;
}

// What each redraw brings up to date, in its order.
Redraw redraw_of(const Views& views, std::weak_ptr<launcher_view::Launcher> launcher, QPointer<qt_kit::Kit> kit,
                 QPointer<KitViews> widgets, QQuickWindow& shown, MessagePump* pump, bool sample_start) {
    Redraw redraw;
    redraw.launcher = std::move(launcher);
    redraw.shell = FollowingView::of(views.shell);
    redraw.shell_followers = {FollowingView::of(views.palette), FollowingView::of(views.row_menu),
                              FollowingView::of(views.viewer), FollowingView::of(views.build_log),
                              FollowingView::of(views.instance_dialog)};
    redraw.pages = {FollowingView::of(views.flat_pages), FollowingView::of(views.home),
                    FollowingView::of(views.packs),      FollowingView::of(views.versions),
                    FollowingView::of(views.wardrobe),   FollowingView::of(views.shop),
                    FollowingView::of(views.settings),   FollowingView::of(views.consent)};
    // The specimen shows no page to ask for.
    redraw.ask_program = !sample_start;
    redraw.kit = std::move(kit);
    redraw.widgets = std::move(widgets);
    redraw.window = &shown;
    redraw.pump = pump;
    return redraw;
}

// The look pages follow the launcher; the picture they import is copied by
// the program, as `settings background` copies it.
void attach_look_pages(LookPagesView& look_pages, const Start& start,
                       const std::shared_ptr<launcher_view::Launcher>& launcher, QQuickWindow& shown) {
    look_pages.attach(launcher, start.launcher_root ? std::filesystem::path(start.launcher_root) : std::filesystem::path(),
                      shown);
    look_pages.set_picture_import([at = &start](const std::filesystem::path& picture) -> base::Result<std::string> {
        TORVANE_TRY_ASSIGN(auto answer, shell_messages::call(program_call(*at), shell_messages::ImportBackground{picture.string()}));
        if (answer.name.empty()) return base::fail("the launcher gave no name for the picture");
        return std::move(answer.name);
    });
}

// The start pages that name the instance dialog open it over Home, once
// every view follows the launcher.
void open_start_dialog(launcher_view::Launcher& launcher) {
    new_instance::open_start_dialog(launcher, start_name(launcher.start));
}

#if defined(TORVANE_TEST_HOOKS)
void arm_test_hooks(QQuickWindow& shown, QPointer<LookPagesView> pages, QPointer<KitViews> widgets,
                    QPointer<qt_kit::Kit> kit, const std::shared_ptr<launcher_view::Launcher>& launcher) {
    if (!arm_test_pointer(shown, [pages] { return pages && pages->importing(); })) arm_test_grab(shown);
    arm_test_clicks(shown, widgets, kit, launcher);
    arm_frame_timing(shown);
    arm_close_facts(shown);
}
#endif

int run(const Start& start) {
    if (!start_matches(start)) return 1;
    const auto app = make_application();
    // The environment's start variables, read here once for the whole window.
    const auto variables = read_start_variables();
    prepare_application(*app, start, variables);
    const FirstState first{read_first_state(start), window_appearance(), variables};
    start_first_bake(first);
    // The look the frame step will compute, for the kit's first bindings.
    const appearance::Palette start_palette =
        appearance::compute_palette(first_settings(first), first.appearance, asked_look(first.variables));
    set_first_language(first);
    // However the window ends, no first bake outlives it.
    struct FirstBakeWait {
        ~FirstBakeWait() { BackdropItem::finish_first_bake(); }
    } first_bake_wait;
    if (!register_window_types(start)) return 1;
    // Made before the engine, so no binding outlives it.
    LookPagesView look_pages;
    qmlRegisterSingletonInstance("Torvane.Window", 1, 0, "LookPages", &look_pages);
#if defined(TORVANE_TEST_HOOKS)
    if (const auto gallery = gallery_request()) return run_gallery(*gallery);
    load_test_catalogue();
    const QUrl page = test_page();
#else
    const QUrl page;
#endif
    const bool sample_start = is_sample_start(first.variables);
    // The jobs' answers: the inbox outlives the window's last post (`end_posts` below).
    auto [inbox, answers] = make_inbox();
    // Rung by the jobs' answers from their first on; the pump comes later.
    const auto bell = std::make_shared<MessagePump::Bell>();
    inbox.posted = [bell] { bell->ring(); };
    QQmlApplicationEngine engine;
    const Views views = make_views(engine, start, sample_start, start_palette);
    describe_start(engine, page, views.sample.data());
    start_kit_look(engine, start_palette);
    auto* shown = load_main_page(engine, start);
    if (!shown) return 1;
    std::shared_ptr<settings::Writer> settings_writer;
    const auto launcher = make_launcher(start, first, *shown, inbox, std::move(answers), settings_writer);
#if defined(TORVANE_TEST_HOOKS)
    apply_test_starts(*launcher, *views.build_log);
#endif
    attach_views(views, start, launcher, *shown, sample_start);
    auto* pump = start_pump(bell, launcher, *shown);
    count_partner_card(*shown, launcher);
    auto* frames = new FrameDriver(*shown, shown->findChild<BackdropItem*>(QStringLiteral("backdrop")), launcher);
    // The engine owns both widget singletons; guarded in case it drops them first.
    QPointer<qt_kit::Kit> kit = engine.singletonInstance<qt_kit::Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit"));
    QPointer<KitViews> widgets = engine.singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets"));
    follow_palette(frames->launcher(), kit, widgets, views.sample, &look_pages);
    follow_outbox(frames->launcher(), views.settings);
    // The kit's clicks change this Launcher and its toasts are the pump's.
    if (kit) kit->use_launcher(launcher);
    hand_openers(views, launcher, settings_writer);
    // Weakly: the Launcher owns this call, and the kit keeps the Launcher past the window.
    frames->launcher().on_redraw = [redraw = redraw_of(views, launcher, kit, widgets, *shown, pump, sample_start)] {
        redraw_window(redraw);
    };
    if (widgets) show_launcher_choices(launcher, *widgets);
    // Tab turns the focus rings on, any press off, all over the window.
    if (widgets) widgets->watch(shown);
    attach_look_pages(look_pages, start, launcher, *shown);
    open_start_dialog(*launcher);
    launcher->redraw();
    follow_system_appearance(*frames, *shown);
#if defined(TORVANE_TEST_HOOKS)
    arm_test_hooks(*shown, &look_pages, widgets, kit, launcher);
#endif
    // The new window comes to the front, taking the focus from the program it was started from.
    shown->requestActivate();
    const int code = QGuiApplication::exec();
    // The last settings the window showed are on disk before it ends; a later
    // save writes at once.
    settings_writer->finish();
    // No job's answer reaches this window's inbox from here on.
    if (start.end_posts) start.end_posts(start.program);
    return code;
}

}  // namespace
}  // namespace window

extern "C" Q_DECL_EXPORT int torvane_window_run(const window::Start* start) {
    return start ? window::run(*start) : 1;
}
