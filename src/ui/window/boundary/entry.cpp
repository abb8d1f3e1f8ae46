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
#include "run_context/start_page.hpp"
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
#include "window/home/home_view.hpp"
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
#include "window/test_hooks/test_clicks.hpp"
#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_pointer.hpp"
#include "window/boundary/window.hpp"

namespace window {
namespace {

std::optional<std::string_view> start_name(const QByteArray& value) {
    if (!qEnvironmentVariableIsSet("TORVANE_LAUNCHER_PAGE")) return std::nullopt;
    return std::string_view(value.constData(), static_cast<std::size_t>(value.size()));
}

// The shell's start: the program's record of the files, the start page and the
// selection settled against the installed builds (the file is not rewritten).
// Asked for once, before the page loads (the first frame's bake needs the settings).
struct FirstState {
    base::Result<json::Value> reply;
    appearance::WindowAppearance appearance = appearance::WindowAppearance::Dark;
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
    const QByteArray page = qgetenv("TORVANE_LAUNCHER_PAGE");
    shell.page = launcher_view::start_page(start_name(page), state);
    shell.home_tab = launcher_view::start_home_tab(start_name(page));
    launcher_view::start_mods_kind(shell.mods, start_name(page));
    if (run_context::start_page_is_getting_ready()) {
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

// The session report of this run and, when `TORVANE_LAUNCHER_BENCH` is set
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
    if (qEnvironmentVariableIsSet("TORVANE_LAUNCHER_BENCH")) {
        launcher.bench_script.emplace(std::filesystem::path(qgetenv("TORVANE_LAUNCHER_BENCH").toStdString()),
                                      perf::Clocks{});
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

std::shared_ptr<launcher_view::Launcher> make_launcher(const Start& start, const FirstState& first,
                                                       const QQuickWindow& shown, JobInbox& inbox, JobAnswers answers,
                                                       std::shared_ptr<settings::Writer>& writer) {
    auto launcher = std::make_shared<launcher_view::Launcher>(launcher_view::steady_clock());
    start_shell(first, *launcher);
    writer = make_settings_writer(start, launcher->settings, shown, launcher);
    launcher->shell.job_receiver = std::move(answers.job);
    launcher->shell.browser_receiver = std::move(answers.browser);
    launcher->shell.servers_receiver = std::move(answers.servers);
    launcher->shell.sharing_receiver = std::move(answers.sharing);
    launcher->shell.github_receiver = std::move(answers.github);
    // The project page to open once its row is among the first results.
    if (const QByteArray project = qgetenv("TORVANE_LAUNCHER_PROJECT"); !project.isEmpty())
        launcher->shell.browser.start_project = project.toStdString();
    auto& hooks = launcher->shell_hooks;
    hooks.clock = launcher_view::steady_clock();
    // The jobs and calls run the program's services on settings.json: the
    // settings saved before them are written first (no wait when none is
    // queued), so the program sees the player's changes in their order.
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
    // Queued for the writer: the window goes on at once, and a failure comes
    // back through the pump's thread to the save line.
    launcher->save_settings = [writer](const settings::Settings& record) -> base::Result<void> {
        writer->submit(record);
        return {};
    };
    // The pump's saves go through the same writer, so it knows what was last sent.
    hooks.save_settings = launcher->save_settings;
    launcher->save_consent = [at = &start](const std::array<bool, 4>& choices) {
        return consent_saved_through(*at, choices);
    };
    launcher->read_consent_preview = [at = &start]() -> base::Result<std::pair<std::string, std::string>> {
        TORVANE_TRY_ASSIGN(auto answer, called_through(*at, shell_messages::ConsentPreview{}));
        return std::pair(std::move(answer.header), std::move(answer.json));
    };
    start_measuring(start, *launcher);
    hooks.record = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](std::string_view key, double ms) {
        if (auto live = held.lock(); live && live->perf_session) live->perf_session->add_sample(key, ms);
    };
    // The start-up check of the releases and the launcher's own update.
    launcher_view::refresh_release_list(launcher->shell, hooks);
    launcher_view::fetch_community_links(hooks);
    launcher_view::start_up_checks(hooks);
    launcher_view::start_telemetry(hooks);
    launcher_view::start_auto_updates(hooks, std::nullopt);
    // The founder-set claim windows, asked at once and every 1800 s after.
    launcher_view::start_claim_refresh(launcher->shell, hooks);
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
    const QString name = qEnvironmentVariable("TORVANE_TEST_PAGE");
    static const QRegularExpression page_name(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!page_name.match(name).hasMatch()) return {};
    return QUrl(QStringLiteral("qrc:/window/settings/controls/%1.qml").arg(name));
}

// TORVANE_TEST_WINDOW_PLAY=<instance id> (empty: the selected one) starts
// that game through the pages' play, as the Play button will.
void play_for_test(launcher_view::Launcher& launcher) {
    if (!qEnvironmentVariableIsSet("TORVANE_TEST_WINDOW_PLAY")) return;
    page_handlers::PlayRequest request;
    const auto id = qEnvironmentVariable("TORVANE_TEST_WINDOW_PLAY").toStdString();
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
    const QString asked = qEnvironmentVariable("TORVANE_TEST_WINDOW_BUILD_LOG");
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
    const QString file = qEnvironmentVariable("TORVANE_TEST_WINDOW_BUILD_LOG_PARSE");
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
    const QString asked = qEnvironmentVariable("TORVANE_TEST_FIRST_START");
    if (asked == QLatin1String("skip") || asked == QLatin1String("ask")) launcher_view::finish_intro(launcher.intro);
    if (asked == QLatin1String("skip")) launcher.consent_answered = true;
}

// TORVANE_TEST_WINDOW_SCREENSHOT=<n> opens the screenshot viewer on the
// selected instance's picture n, as the Screenshots tab's tile does.
void screenshot_for_test(launcher_view::Launcher& launcher) {
    bool number = false;
    const int index = qEnvironmentVariableIntValue("TORVANE_TEST_WINDOW_SCREENSHOT", &number);
    if (number && index >= 0) launcher.shell.overlays.screenshot = static_cast<std::size_t>(index);
}

// TORVANE_TEST_TOTAL_MEMORY_MB=<n> stands for the computer's memory, so the
// memory sliders' scale does not depend on the machine running the test.
void total_memory_for_test(launcher_view::Launcher& launcher) {
    bool number = false;
    const auto mb = qEnvironmentVariable("TORVANE_TEST_TOTAL_MEMORY_MB").toUInt(&number);
    if (number && mb > 0) new_instance::state_of(launcher).memory.total_mb = mb;
}

void load_test_catalogue() {
    const QString setting = qEnvironmentVariable("TORVANE_TEST_CATALOGUE");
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
    const auto palette = appearance::compute_palette(settings, first.appearance);
    if (!palette.dark || !palette.glass) return;
    const bool performance = settings.performance.value_or(false);
    const auto* screen = QGuiApplication::primaryScreen();
    const scene::BakeArgs args{1180, 760, static_cast<float>(screen ? screen->devicePixelRatio() : 1.0),
                               launcher_view::scene_tint(palette), performance};
    BackdropItem::start_first_bake(args, performance ? std::nullopt : std::optional(palette.look.blur));
}

int run(const Start& start) {
    if (!start_matches(start)) return 1;
    const auto app = make_application();
    // Quit and Close Window exist before any window opens.
    install_app_actions(*app, {.shutdown = [at = &start] {
        if (at->shutdown) at->shutdown(at->program);
    }});
    // Benchmark mode draws as fast as it can: no wait for the screen's refresh.
    if (qEnvironmentVariableIsSet("TORVANE_LAUNCHER_BENCH")) {
        auto format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);
        QSurfaceFormat::setDefaultFormat(format);
    }
    BackdropItem::set_thread_starter(start.start_thread);
    const FirstState first{read_first_state(start), window_appearance()};
    start_first_bake(first);
    // The look the frame step will compute, for the kit's first bindings.
    const appearance::Palette start_palette = appearance::compute_palette(first_settings(first), first.appearance);
    // The page's own texts are looked up as it loads: in the settings' language
    // already. Worked out on a short thread, as the first state is read.
    i18n::Language language = i18n::english;
    std::thread([&] { language = static_cast<i18n::Language>(first_settings(first).interface_language()); }).join();
    i18n::set_language(language);
    // However the window ends, no first bake outlives it.
    struct FirstBakeWait {
        ~FirstBakeWait() { BackdropItem::finish_first_bake(); }
    } first_bake_wait;
    if (const auto failed = register_fonts()) {
        fonts_failed(start, *failed);
        return 1;
    }
    qmlRegisterType<BackdropItem>("Torvane.Window", 1, 0, "Backdrop");
    register_look_types();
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
    // The start page is chosen once, before the first page is built.
    const QByteArray page_name = qgetenv("TORVANE_LAUNCHER_PAGE");
    const bool sample_start = design_sample::is_specimen_start(
        qEnvironmentVariableIsSet("TORVANE_LAUNCHER_PAGE")
            ? std::optional<std::string_view>(std::string_view(page_name.constData(), page_name.size()))
            : std::nullopt);
    // The jobs' answers: the inbox outlives the window's last post (`end_posts` below).
    auto [inbox, answers] = make_inbox();
    // Rung by the jobs' answers from their first on; the pump comes later.
    const auto bell = std::make_shared<MessagePump::Bell>();
    inbox.posted = [bell] { bell->ring(); };
    QQmlApplicationEngine engine;
    // Each view reaches QML once, as the singleton named after its class.
    auto* shell_view = qml_view("ShellView", new ShellView({}, &engine));
    auto* flat_pages = qml_view("FlatPagesView", new FlatPagesView(&engine));
    auto* palette_view = qml_view("PaletteView", new PaletteView(&engine));
    auto* row_menu = qml_view("RowMenuView", new RowMenuView(&engine));
    auto* build_log = qml_view("BuildLogView", new BuildLogView(&engine));
    auto* home_view = qml_view("HomeView", new HomeView(&engine));
    auto* packs_view = qml_view("PacksView", new PacksView(&engine));
    auto* versions_view = qml_view("VersionsView", new VersionsView(&engine));
    auto* wardrobe_view = qml_view("WardrobeView", new WardrobeView(&engine));
    auto* shop_view = qml_view("ShopView", new ShopView(&engine));
    auto* settings_view = qml_view("SettingsView", new SettingsView(&engine));
    auto* instance_dialog = qml_view("InstanceDialogView", new InstanceDialogView(&engine));
    engine.addImageProvider(QStringLiteral("instance-icons"), instance_dialog->icon_provider());
    shell_view->set_icons(instance_dialog->icons());
    home_view->set_icons(instance_dialog->icons());
    flat_pages->set_icons(instance_dialog->icons());
    if (start.launcher_root) home_view->set_launcher_root(start.launcher_root);
    auto* splash_view = qml_view("SplashView", new SplashView(&engine));
    auto* consent_view = qml_view("ConsentView", new ConsentView(&engine));
    auto* viewer = qml_view("ScreenshotViewerView", new ScreenshotViewerView(&engine));
    // Made before the page and owned by the engine; null shows the normal window.
    QPointer<DesignSampleView> sample = sample_start ? new DesignSampleView(start_palette, &engine) : nullptr;
    auto* window_start = qml_view("WindowStart", new WindowStart(&engine));
    window_start->test_page = page;
    window_start->design_sample = sample.data();
    // Until the pages exist, the empty window says so and where the work is.
    window_start->empty_page_note =
        QStringLiteral("The launcher's pages are not built yet; run torvane-launcher --help to see what it can do.");
    start_kit_look(engine, start_palette);
    engine.load(QUrl(QStringLiteral("qrc:/window/shell/Main.qml")));
    auto roots = engine.rootObjects();
    auto* shown = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    end_start_messages();
    if (!shown) {
        print_error("the window could not open: its page failed to load");
        return 1;
    }
    watch_scene_graph(*shown, start);
    show_app_menus(engine, *shown);
    // The start's short-lived work (the page's compilation, the first bake and
    // its blur, the first frame's pictures) leaves freed blocks resident: once
    // the first frame and what it puts off are made, they go back.
    auto trim = std::make_shared<QMetaObject::Connection>();
    *trim = QObject::connect(shown, &QQuickWindow::frameSwapped, shown, [trim, shown] {
        QObject::disconnect(*trim);
        // Queued behind the page's own step after its first frame, which makes the frame and its page.
        QMetaObject::invokeMethod(shown, [] { platform::return_free_memory(); }, Qt::QueuedConnection);
    });
    std::shared_ptr<settings::Writer> settings_writer;
    const auto launcher = make_launcher(start, first, *shown, inbox, std::move(answers), settings_writer);
#if defined(TORVANE_TEST_HOOKS)
    play_for_test(*launcher);
    build_log_for_test(*launcher);
    build_log_parse_for_test(*build_log);
    first_start_for_test(*launcher);
    screenshot_for_test(*launcher);
    total_memory_for_test(*launcher);
#endif
    shell_view->attach(launcher);
    flat_pages->hosted = [shell = QPointer<ShellView>(shell_view)] {
        return shell ? shell->hosted_servers() : std::vector<launcher_view::HostedServer>();
    };
    flat_pages->attach(launcher);
    palette_view->attach(launcher);
    // Ctrl+K and Escape change the shell's flag: the palette follows at once.
    QObject::connect(shell_view, &ShellView::changed, palette_view, &PaletteView::refresh);
    row_menu->call = [&start](std::string_view name, const json::Value& request) {
        return called_through(start, name, request);
    };
    row_menu->attach(launcher);
    QObject::connect(shell_view, &ShellView::changed, row_menu, &RowMenuView::refresh);
    build_log->call = row_menu->call;
    palette_view->call = row_menu->call;
    palette_view->play_selected = [home = QPointer<HomeView>(home_view)] {
        if (home) home->play_if_ready();
    };
    flat_pages->call = row_menu->call;
    build_log->reveal = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](const std::filesystem::path& file) {
        auto revealed = reveal_in_file_manager(file);
        if (auto live = held.lock(); live && !revealed) live->toasts->show(revealed.error().message());
    };
    build_log->attach(launcher);
    viewer->reveal = build_log->reveal;
    home_view->reveal = build_log->reveal;
    viewer->attach(launcher);
    // Left, Right and Escape move and close it.
    QObject::connect(shell_view, &ShellView::changed, viewer, &ScreenshotViewerView::refresh);
    QObject::connect(shell_view, &ShellView::changed, build_log, &BuildLogView::refresh);
    home_view->attach(launcher);
    packs_view->call = row_menu->call;
    packs_view->attach(launcher);
    versions_view->attach(launcher);
    wardrobe_view->attach(launcher);
    shop_view->attach(launcher);
    settings_view->attach(launcher);
    instance_dialog->attach(launcher);
    launcher->field_actions = std::make_shared<WindowFieldActions>(launcher);
    // The palette's "New instance" and Escape change the overlay flag the dialog follows.
    QObject::connect(palette_view, &PaletteView::changed, instance_dialog, &InstanceDialogView::refresh);
    QObject::connect(shell_view, &ShellView::changed, instance_dialog, &InstanceDialogView::refresh);
    shell_view->attach_program(start);
    // The specimen page takes none of the window's keys (the palette, Escape).
    if (!sample_start) {
        shell_view->watch_keys(*shown);
        // Watched after the shell's keys, so the waiting splash takes a key first.
        splash_view->watch_keys(*shown);
    }
    consent_view->attach(launcher);
    QObject::connect(splash_view, &SplashView::finished, consent_view, &ConsentView::refresh);
    // The design sample shows neither the splash nor the question.
    if (sample_start) launcher_view::finish_intro(launcher->intro);
    splash_view->attach(launcher);
    // The pump, on its clock (launcher_view::PumpClock); a toast shown from any thread wakes it.
    auto* pump = new MessagePump(bell, launcher, shown);
    launcher->toasts->add_wake([bell] { bell->ring(); });
    // The partner card's shown seconds, counted every 10 s until the counter ends.
    auto* partner_timer = new QTimer(shown);
    partner_timer->setInterval(10'000);
    QObject::connect(partner_timer, &QTimer::timeout, partner_timer,
                     [partner_timer, held = std::weak_ptr<launcher_view::Launcher>(launcher)] {
                         auto live = held.lock();
                         if (!live || !launcher_view::partner_tick(live->shell, live->settings, live->shell_hooks))
                             partner_timer->stop();
                     });
    partner_timer->start();
    auto* frames = new FrameDriver(*shown, shown->findChild<BackdropItem*>(QStringLiteral("backdrop")), launcher);
    // The engine owns both widget singletons; guarded in case it drops them first.
    QPointer<qt_kit::Kit> kit = engine.singletonInstance<qt_kit::Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit"));
    QPointer<KitViews> widgets = engine.singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets"));
    QPointer<LookPagesView> pages = &look_pages;
    frames->launcher().palette_changed = [kit, widgets, sample, pages](const appearance::Palette& palette) {
        // `Widgets` first: bindings woken by the kit's change (`Kit.glass ? Widgets.iconButton(…)`) build with it.
        if (widgets) widgets->set_palette(palette);
        if (kit) kit->set_palette(palette);
        if (sample) sample->set_palette(palette);
        // Out of the frame step: the pages' items change after this frame is drawn.
        if (pages) QMetaObject::invokeMethod(pages, [pages] { if (pages) pages->refresh(); }, Qt::QueuedConnection);
    };
    frames->launcher().palette_changed(frames->launcher().palette);
    // A new count of queued telemetry items is found as a frame begins; the
    // pane shows it in the next one.
    frames->launcher().outbox_count_changed = [settings = QPointer<SettingsView>(settings_view)] {
        if (settings)
            QMetaObject::invokeMethod(settings, [settings] { if (settings) settings->refresh_if_shown(); },
                                      Qt::QueuedConnection);
    };
    // The kit's clicks change this Launcher and its toasts are the pump's.
    if (kit) kit->use_launcher(launcher);
    // The palette's game folder: made when missing, then opened with its toast (a failure is the opener's to tell).
    palette_view->open_folder = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](const std::filesystem::path& folder) {
        auto live = held.lock();
        if (!live) return;
        struct XdgOpener final : glass_toast::PathOpener {
            bool open(const std::filesystem::path& path) override {
                return desktop_seams::open_made_folder(path).has_value();
            }
        } opener;
        glass_toast::open_path_with_toast(*live->toasts, opener, folder, glass_toast::home_from_environment());
    };
    // The row menu's instance folder, made and opened the same way.
    row_menu->open_folder = palette_view->open_folder;
    home_view->open_folder = palette_view->open_folder;
    packs_view->open_folder = palette_view->open_folder;
    packs_view->packs_changed = [home = QPointer<HomeView>(home_view)] {
        if (home) home->packs_changed();
    };
    settings_view->open_folder = palette_view->open_folder;
    settings_view->settings_written = [writer = settings_writer] { return writer->wait_until_written(); };
    flat_pages->open_made_folder = palette_view->open_folder;
    // The open server's folder, opened as it is (a missing one is the opener's to tell).
    flat_pages->open_folder = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](const std::filesystem::path& folder) {
        auto live = held.lock();
        if (!live) return;
        struct XdgOpener final : glass_toast::PathOpener {
            bool open(const std::filesystem::path& path) override { return desktop_seams::open_folder(path).has_value(); }
        } opener;
        glass_toast::open_path_with_toast(*live->toasts, opener, folder, glass_toast::home_from_environment());
    };
    build_log->open_file = [held = std::weak_ptr<launcher_view::Launcher>(launcher)](const std::filesystem::path& file) {
        auto live = held.lock();
        if (!live) return;
        struct XdgOpener final : glass_toast::PathOpener {
            bool open(const std::filesystem::path& path) override { return desktop_seams::open_folder(path).has_value(); }
        } opener;
        glass_toast::open_path_with_toast(*live->toasts, opener, file, glass_toast::home_from_environment());
    };
    // The viewer's Open hands the picture to the desktop the same way.
    viewer->open_file = build_log->open_file;
    home_view->open_file = build_log->open_file;
    // Weakly: the Launcher owns this call, and the kit keeps the Launcher past the window.
    frames->launcher().on_redraw = [held = std::weak_ptr<launcher_view::Launcher>(launcher), kit, widgets,
                                    window = QPointer<QQuickWindow>(shown), shell = QPointer<ShellView>(shell_view),
                                    flat = QPointer<FlatPagesView>(flat_pages),
                                    palette = QPointer<PaletteView>(palette_view),
                                    menu = QPointer<RowMenuView>(row_menu),
                                    log = QPointer<BuildLogView>(build_log),
                                    home = QPointer<HomeView>(home_view),
                                    packs = QPointer<PacksView>(packs_view),
                                    versions = QPointer<VersionsView>(versions_view),
                                    wardrobe = QPointer<WardrobeView>(wardrobe_view),
                                    shop = QPointer<ShopView>(shop_view),
                                    settings_page = QPointer<SettingsView>(settings_view),
                                    dialog = QPointer<InstanceDialogView>(instance_dialog),
                                    asked = QPointer<ConsentView>(consent_view),
                                    shots = QPointer<ScreenshotViewerView>(viewer),
                                    pump = QPointer<MessagePump>(pump), sample_start] {
        // Home's items, made when the shell's refresh opens the page, read the
        // program's answers asked here; the specimen shows no page to ask for.
        if (home && !sample_start) home->ask_program();
        if (settings_page && !sample_start) settings_page->ask_program();
        // The shell's change refreshes the palette, row menu, viewer, build log
        // and dialog (connected above), so each is refreshed once a redraw.
        if (shell) {
            shell->refresh();
        } else {
            if (palette) palette->refresh();
            if (menu) menu->refresh();
            if (shots) shots->refresh();
            if (log) log->refresh();
            if (dialog) dialog->refresh();
        }
        if (flat) flat->refresh();
        if (home) home->refresh();
        if (packs) packs->refresh();
        if (versions) versions->refresh_if_shown();
        if (wardrobe) wardrobe->refresh_if_shown();
        if (shop) shop->refresh_if_shown();
        if (settings_page) settings_page->refresh_if_shown();
        if (asked) asked->refresh();
        if (auto live = held.lock(); live && widgets) show_launcher_choices(live, *widgets);
        if (kit) kit->launcher_redrawn();
        if (window) window->update();
        // What changed may start a duty on the clock (the Servers page's polls).
        if (pump) pump->wake();
    };
    if (widgets) show_launcher_choices(launcher, *widgets);
    // Tab turns the focus rings on, any press off, all over the window.
    if (widgets) widgets->watch(shown);
    look_pages.attach(launcher, start.launcher_root ? std::filesystem::path(start.launcher_root) : std::filesystem::path(),
                      *shown);
    // The picture is copied by the program, as `settings background` copies it.
    look_pages.set_picture_import([at = &start](const std::filesystem::path& picture) -> base::Result<std::string> {
        TORVANE_TRY_ASSIGN(auto answer,
                           shell_messages::call([at](std::string_view name,
                                                     const json::Value& request) { return called_through(*at, name, request); },
                                                shell_messages::ImportBackground{picture.string()}));
        if (answer.name.empty()) return base::fail("the launcher gave no name for the picture");
        return std::move(answer.name);
    });
    // The start pages that name the instance dialog open it over Home, once
    // every view follows the launcher.
    const QByteArray start_page = qgetenv("TORVANE_LAUNCHER_PAGE");
    new_instance::open_start_dialog(*launcher, start_name(start_page));
    launcher->redraw();
    follow_system_appearance(*frames, *shown);
#if defined(TORVANE_TEST_HOOKS)
    if (!arm_test_pointer(*shown, [pages] { return pages && pages->importing(); })) arm_test_grab(*shown);
    arm_test_clicks(*shown, widgets, kit, launcher);
    arm_frame_timing(*shown);
    arm_close_facts(*shown);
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
