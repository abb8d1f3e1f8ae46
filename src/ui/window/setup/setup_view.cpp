/*
 * Runs the setup and uninstall window, from creating the application to its exit code, and turns
 * the state model's flat list of elements into the rows QML draws. A click goes to the state
 * model, and the effect it returns decides between a redraw, the folder picker, the job and
 * quitting. The job's messages are decoded in post_to_setup_inbox and sent into a channel under
 * the inbox's mutex; a timer on the window's thread drains that channel into the state. Questions
 * to the program go through the start record, and a missing answer leaves the window usable with
 * defaults or its present state.
 */
#include "window/setup/setup_view.hpp"

#include <QColor>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "settings/settings.hpp"
#include "shell_messages/setup_calls.hpp"
#include "window/start/app_actions.hpp"
#include "window/start/application.hpp"
#include "window/shell/backdrop_item.hpp"
#include "window/start/fonts.hpp"
#include "window/start/frame_driver.hpp"
#include "window/shared/kit_views.hpp"
#include "window/shared/look_types.hpp"
#include "window/shared/qml_views.hpp"
#include "window/start/pointer_state.hpp"
#include "window/start/portal.hpp"
#include "window/start/program.hpp"
#include "window/start/start_messages.hpp"
#include "qt_kit/kit_bridge.hpp"
#if defined(TORVANE_TEST_HOOKS)
#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_pointer.hpp"
#include "window/test_hooks/test_env.hpp"
#endif

namespace window {
namespace {

using setup_page::Colour;
using setup_page::Element;
using setup_page::ElementKind;
using setup_page::Style;

// The length comes from the view, so text with no terminating zero converts correctly.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// Text not marked for translation is shown exactly as the state model gave it.
QString shown(const Element& e) { return e.translate ? q(i18n::translate(e.text)) : q(e.text); }

const char* style_name(Style style) {
    switch (style) {
    case Style::NightDisplay: return "night-display";
    case Style::NightTitle: return "night-title";
    case Style::NightUi: return "night-ui";
    case Style::NightCaption: return "night-caption";
    case Style::Micro: return "micro";
    }
    // Reached only by a value that no case names, so the caller still gets a usable style.
    return "night-ui";
}

QColor colour_of(const appearance::Palette& palette, Colour colour) {
    const auto& c = palette.colours;
    colour::Colour rgb = c.text;
    switch (colour) {
    case Colour::Text: rgb = c.text; break;
    case Colour::Secondary: rgb = c.text_secondary; break;
    case Colour::Faint: rgb = c.text_muted; break;
    case Colour::Warning: rgb = c.warning; break;
    case Colour::Danger: rgb = c.danger; break;
    }
    // The top byte is filled with full alpha: 0x102030 becomes 0xff102030, an opaque colour.
    return QColor::fromRgb(static_cast<QRgb>(0xff000000u | rgb));
}

// Names the tests and the grab find the texts by, from what each says.
QString text_name(const setup_page::SetupPhase& phase, const Element& e, int item) {
    // The order of these tests decides the name: in the working phase each text is a step whatever
    // its look, and style is tested before colour, so a Micro text in the warning colour is
    // "not-removed-0" and not "not-removed".
    if (std::holds_alternative<setup_page::phase::Working>(phase)) return QStringLiteral("setup-step");
    if (e.style == Style::NightTitle) return QStringLiteral("setup-heading");
    if (e.style == Style::Micro) return QStringLiteral("not-removed-%1").arg(item);
    if (e.colour == Colour::Warning) return QStringLiteral("not-removed");
    if (e.colour == Colour::Danger) return QStringLiteral("setup-message");
    return QStringLiteral("setup-prompt");
}

// Receives the refusal text from start_job. The sink must be a std::string; the bytes are copied
// into it, replacing what it held.
void keep_text(void* sink, const char* text, std::size_t size) {
    static_cast<std::string*>(sink)->assign(text, size);
}

}  // namespace

// Progress is looked at first, then done, then failed, so a message carrying several of them
// counts as the first of these. One that carries none gives nullopt, as unreadable JSON does.
std::optional<setup_page::SetupMessage> read_setup_message(std::string_view json) {
    auto read = json::decode_text<shell_messages::SetupJobMessage>(json);
    if (!read) return std::nullopt;
    if (const auto& progress = read->progress) {
        // The number is checked before the cast, so no value above RemovingData becomes a
        // SetupStep; such a message is dropped whole.
        if (progress->step > static_cast<std::uint64_t>(setup_page::SetupStep::RemovingData)) return std::nullopt;
        return setup_page::message::Progress{static_cast<setup_page::SetupStep>(progress->step),
                                             static_cast<float>(progress->fraction)};
    }
    if (read->done) return setup_page::message::Done{std::move(*read->done)};
    if (read->failed) return setup_page::message::Failed{std::move(*read->failed)};
    return std::nullopt;
}

// The result tells whether a job's channel is still there, not whether the message was understood:
// an unreadable message is dropped and still returns true.
bool post_to_setup_inbox(void* inbox, const char*, const char* json, std::size_t size) {
    auto& to = *static_cast<SetupInbox*>(inbox);
    auto message = read_setup_message(std::string_view(json, size));
    // Taken after decoding, so the lock is held only for the check and the send. start_job and the
    // destructor change the channel under the same mutex, so it cannot be reset between the two.
    std::lock_guard lock(to.mutex);
    if (!to.channel) return false;
    if (message) to.channel->send(std::move(*message));
    return true;
}

// The timer is only prepared here; start_job starts it, so nothing is polled before there is a
// job.
SetupView::SetupView(const Start& start, setup_page::Setup state, QObject* parent)
    : QObject(parent), start_(start), state_(std::move(state)) {
    drain_timer_.setInterval(80);
    connect(&drain_timer_, &QTimer::timeout, this, &SetupView::drain);
}

// Waits for a post that is holding the lock, then drops the channel. The mutex is a member too, so
// posts must have ended before this object goes: run_setup_window calls end_posts before its
// engine, the view's parent, is destroyed.
SetupView::~SetupView() {
    std::lock_guard lock(inbox_.mutex);
    inbox_.channel.reset();
}

// The blocks carry finished colours, so QML has to read them again after a palette change.
void SetupView::set_palette(const appearance::Palette& palette) {
    palette_ = palette;
    emit changed();
}

QString SetupView::choose_label() const { return q(i18n::translate("Choose")); }

// Builds the whole list anew on each read, from the state's current view. Some rows take several
// elements, so the index also moves inside the loop body.
QVariantList SetupView::blocks() const {
    const auto view = state_.view();
    const auto& content = view.content;
    QVariantList out;
    int item = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const auto& e = content[i];
        // A folder row is a text, a Micro text and a button in succession. The size check covers
        // both look-aheads, and the match comes before the switch, which would otherwise give the
        // three elements rows of their own.
        if (e.kind == ElementKind::Text && i + 2 < content.size() && content[i + 1].kind == ElementKind::Text &&
            content[i + 1].style == Style::Micro && content[i + 2].kind == ElementKind::Button) {
            // The caption over the folder, then its button, on one row.
            out.push_back(QVariantMap{{"kind", "folder"},
                                      {"caption", shown(e)},
                                      {"captionColour", colour_of(palette_, e.colour)},
                                      {"path", shown(content[i + 1])},
                                      {"pathColour", colour_of(palette_, content[i + 1].colour)},
                                      {"button", QVariantMap{{"id", q(content[i + 2].id)},
                                                             {"label", shown(content[i + 2])}}}});
            // Steps over the path and the button; the loop's own increment passes the caption. A
            // folder row starting at 3 sets the index to 5, and the next element read is 6.
            i += 2;
            continue;
        }
        switch (e.kind) {
        case ElementKind::Text:
            out.push_back(QVariantMap{{"kind", "text"},
                                      {"name", text_name(state_.phase(), e, item)},
                                      {"text", shown(e)},
                                      {"style", style_name(e.style)},
                                      {"colour", colour_of(palette_, e.colour)}});
            // Counted after the name is made, so the first Micro text is "not-removed-0" and the
            // next "not-removed-1".
            if (e.style == Style::Micro) ++item;
            break;
        case ElementKind::Switch:
            out.push_back(QVariantMap{{"kind", "switch"},
                                      {"id", q(e.id)},
                                      {"title", shown(e)},
                                      {"detail", e.detail.empty() ? QString() : q(i18n::translate(e.detail))},
                                      {"on", e.on},
                                      {"titleColour", colour_of(palette_, Colour::Text)},
                                      {"detailColour", colour_of(palette_, Colour::Faint)}});
            break;
        case ElementKind::Progress:
            out.push_back(QVariantMap{{"kind", "progress"}, {"fraction", static_cast<double>(e.fraction)}});
            break;
        case ElementKind::Button:
        case ElementKind::AccentButton: {
            // Buttons side by side share one row, aligned to the right.
            QVariantList buttons;
            for (; i < content.size() &&
                   (content[i].kind == ElementKind::Button || content[i].kind == ElementKind::AccentButton);
                 ++i)
                buttons.push_back(QVariantMap{{"id", q(content[i].id)},
                                              {"label", shown(content[i])},
                                              {"accent", content[i].kind == ElementKind::AccentButton}});
            // The inner loop stops one past the last button and the outer loop adds one again.
            // With buttons at 4 and 5 it stops at 6, goes back to 5, and the outer loop continues
            // at 6. The case is entered on a button, so at least one step was made and the index
            // cannot fall below zero.
            --i;
            out.push_back(QVariantMap{{"kind", "buttons"}, {"buttons", buttons}});
            break;
        }
        }
    }
    return out;
}

// The state model alone knows what an id means; this only carries out the effect it returns.
// Effects that change what is drawn must end in changed(), or QML keeps the old blocks.
void SetupView::click(const QString& id) {
    switch (state_.click(id.toStdString())) {
    case setup_page::Effect::None: return;
    case setup_page::Effect::Redraw: emit changed(); return;
    case setup_page::Effect::ChooseFolder:
        if (const auto answer = test_env::file_dialog_answer()) {
            if (!answer->isEmpty()) folderPicked(answer->front());
            return;
        }
        // The page opens the picker, and its answer comes back through folderPicked.
        emit pickFolder();
        return;
    case setup_page::Effect::StartJob: start_job(); return;
    case setup_page::Effect::Quit: QGuiApplication::quit(); return;
    case setup_page::Effect::LaunchAndQuit:
        // A launcher that does not start changes nothing: the window quits anyway.
        (void)called_through(start_, shell_messages::SetupLaunch{});
        QGuiApplication::quit();
        return;
    }
}

void SetupView::folderPicked(const QUrl& folder) {
    if (folder.isEmpty() || !folder.isLocalFile()) return;
    // The state takes the folder from the program's answer, which need not be the one picked.
    // Without an answer the earlier folder stays.
    auto answer = called_through(start_, shell_messages::SetupFolder{folder.toLocalFile().toStdString()});
    if (!answer) return;
    state_.folder_chosen(std::filesystem::path(answer->folder));
    emit changed();
}

bool SetupView::primaryButtonHeld() const { return primary_button_held(); }

// Starts the job with the options as they stand now, and makes a refusal look to the rest of the
// window like a job that failed.
void SetupView::start_job() {
    auto channel = state_.start();
    {
        // The channel goes into the inbox before the job starts; a first message posted at once
        // would otherwise find no channel and be turned away.
        std::lock_guard lock(inbox_.mutex);
        inbox_.channel = channel;
    }
    const auto& options = state_.options();
    const std::string request = json::to_string(shell_messages::SetupJob{
        state_.uninstall(), options.install_folder.string(), options.desktop_shortcut, options.remove_data});
    const std::string job(shell_messages::SetupJob::job);
    std::string refusal;
    // A start record without start_job, or one that refuses, sends Failed through the same channel
    // the job would use. The refusal text stays empty when start_job is missing.
    if (!start_.start_job ||
        !start_.start_job(start_.program, job.c_str(), request.data(), request.size(), post_to_setup_inbox, &inbox_,
                          keep_text, &refusal))
        channel->send(setup_page::message::Failed{refusal});
    // Needed after a refusal too, since its Failed message is waiting in the channel for the next
    // drain.
    drain_timer_.start();
    emit changed();
}

// Messages taken in one tick cause a single redraw, and none when the channel was empty. The timer
// stops once the state reports the end of the job.
void SetupView::drain() {
    bool finished = false;
    const bool taken = state_.drain(finished);
    if (finished) drain_timer_.stop();
    if (taken) emit changed();
}

namespace {

// The settings as the program reads them, when the file changed since `stamp`.
std::optional<settings::Settings> changed_settings(const Start& start, std::optional<std::string>& stamp) {
    auto answer = called_through(start, shell_messages::SetupSettings{stamp});
    if (!answer) return std::nullopt;
    // Kept even when no settings came along, so the next question is asked against the newest
    // stamp.
    stamp = answer->stamp;
    if (!answer->settings) return std::nullopt;
    auto decoded = settings::Settings::from_value(*answer->settings);
    // Settings that do not decode become the defaults here, because nullopt tells the callers that
    // there is nothing new to take.
    return decoded ? std::move(*decoded) : settings::Settings{};
}

// Without an answer the window still opens, with no installed folder and an empty default folder.
setup_page::Setup first_state(const Start& start, bool uninstall) {
    const auto answer = called_through(start, shell_messages::SetupState{});
    std::optional<std::filesystem::path> installed;
    if (answer && answer->installed_folder) installed = std::filesystem::path(*answer->installed_folder);
    return setup_page::Setup(uninstall, installed, answer ? std::filesystem::path(answer->default_folder) : std::filesystem::path());
}

void take_settings(launcher_view::Launcher& launcher, settings::Settings settings) {
    launcher.settings = std::move(settings);
    // The language is read from the launcher, so the settings must be moved in first.
    i18n::set_language(static_cast<i18n::Language>(launcher.settings.interface_language()));
    launcher.palette_dirty = true;
}

}  // namespace

// Returns 1 when the window could not be opened, otherwise the event loop's exit code. Objects
// captured by reference below are locals of this function, which outlive the event loop.
int run_setup_window(const Start& start, bool uninstall) {
    // Checked before anything else in the start record is used.
    if (!start_matches(start)) return 1;
    const auto app = make_application();
    // Quit and Close Window exist before any window opens.
    install_app_actions(*app, {.shutdown = [at = &start] {
        if (at->shutdown) at->shutdown(at->program);
    }});
    // Set before the page loads, since loading it can create a BackdropItem.
    BackdropItem::set_thread_starter(start.start_thread);
    if (const auto failed = register_fonts()) {
        fonts_failed(start, *failed);
        return 1;
    }
    qmlRegisterType<BackdropItem>("Torvane.Window", 1, 0, "Backdrop");
    register_look_types();

    // The look's frame state, as the main window keeps it: the settings'
    // palette, the glass state and the backdrop's scene.
    auto launcher = std::make_shared<launcher_view::Launcher>(launcher_view::steady_clock());
    // Starts empty, so the first question carries no stamp. The settings timer keeps using this
    // same variable by reference.
    std::optional<std::string> stamp;
    take_settings(*launcher, changed_settings(start, stamp).value_or(settings::Settings{}));
    launcher->window_appearance = window_appearance();
    // Computed here because the kit's look needs a palette before the page loads.
    launcher->palette = launcher_view::compute_palette(*launcher);
    drive_glass_state(*launcher);

    QQmlApplicationEngine engine;
    // The engine is the parent and deletes the view, so the callbacks below hold it through a
    // QPointer.
    auto* view = qml_view("SetupView", new SetupView(start, first_state(start, uninstall), &engine));
    // The title bar asks the shell whether a drag's button is still down.
    qml_view("ShellView", view);
    start_kit_look(engine, launcher->palette);
    engine.load(QUrl(QStringLiteral("qrc:/window/setup/SetupWindow.qml")));
    auto roots = engine.rootObjects();
    // Null both when the page gave no root object and when its root is not a window.
    auto* shown = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    end_start_messages();
    if (!shown) {
        print_error("the window could not open: its page failed to load");
        return 1;
    }
    show_app_menus(engine, *shown);
    auto* frames = new FrameDriver(*shown, shown->findChild<BackdropItem*>(QStringLiteral("backdrop")), launcher,
                                  launcher_view::FrameOwner::Installer);
    QPointer<qt_kit::Kit> kit = engine.singletonInstance<qt_kit::Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit"));
    QPointer<KitViews> widgets = engine.singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets"));
    frames->launcher().palette_changed = [kit, widgets, view = QPointer<SetupView>(view)](const appearance::Palette& palette) {
        // `Widgets` first: bindings woken by the kit's change build with it.
        if (widgets) widgets->set_palette(palette);
        if (kit) kit->set_palette(palette);
        if (view) view->set_palette(palette);
    };
    // Called once by hand, because the palette was computed before this callback existed.
    frames->launcher().palette_changed(launcher->palette);
    if (widgets) widgets->watch(shown);
    // Twice a second the settings file's stamp: a language or look another
    // launcher changed shows at the next frame.
    auto* settings_timer = new QTimer(shown);
    settings_timer->setInterval(500);
    QObject::connect(settings_timer, &QTimer::timeout, shown,
                     [&start, held = std::weak_ptr<launcher_view::Launcher>(launcher), &stamp,
                      view = QPointer<SetupView>(view), window = QPointer<QQuickWindow>(shown)] {
                         auto live = held.lock();
                         if (!live) return;
                         if (auto changed = changed_settings(start, stamp)) {
                             take_settings(*live, std::move(*changed));
                             // Texts are translated when the blocks are read, so a new language
                             // shows only after QML reads them again.
                             if (view) emit view->changed();
                         }
                         // Outside the check above: a frame is requested on each tick, whether the
                         // settings changed or not.
                         if (window) window->update();
                     });
    settings_timer->start();
    follow_system_appearance(*frames, *shown);
#if defined(TORVANE_TEST_HOOKS)
    if (!arm_test_pointer(*shown)) arm_test_grab(*shown);
    arm_close_facts(*shown);
#endif
    shown->requestActivate();
    const int code = QGuiApplication::exec();
    // No job's answer reaches this window's inbox from here on.
    if (start.end_posts) start.end_posts(start.program);
    return code;
}

}  // namespace window

// The entry point with C linkage; a null start record gives the same code, 1, as a window that
// could not open.
extern "C" Q_DECL_EXPORT int torvane_setup_window_run(const window::Start* start, bool uninstall) {
    return start ? window::run_setup_window(*start, uninstall) : 1;
}
