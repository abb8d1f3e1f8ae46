// The home page's Packs tab: the instance's resource and shader packs.
#include "window/home/home_view.hpp"
#include "window/home/picked_files.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QUrl>

#include "home/cards.hpp"
#include "home/hero.hpp"
#include "home/home.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "i18n/i18n.hpp"
#include "instances/list.hpp"
#include "launcher_view/flat_servers.hpp"
#include "launcher_view/native_build.hpp"
#include "launcher_view/side_list.hpp"
#include "launcher_view/top_bar.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "themes/background.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The file pickers' answers, shared with the other tab that picks files.
using picked_files::local_files;
using picked_files::test_dialog_answer;

// A clock set in the hooks replaces the steady clock, so the age of the pack list in packs()
// follows whichever time the launcher runs on.
launcher_view::Instant now_of(launcher_view::Launcher& live) {
    return live.shell_hooks.clock ? live.shell_hooks.clock() : std::chrono::steady_clock::now();
}

}  // namespace

namespace {

// The kind is part of the key because a resource pack and a shader pack may share a file name: a
// shader file "a.zip" gives "pack-shader-a.zip". Keys are compared whole and not split again, so a
// dash in the file name does no harm.
std::string pack_key(const shell_messages::PackRow& row) { return "pack-" + row.kind + "-" + row.file; }

}  // namespace

// Reading this value also refreshes the cached list that the click handlers look rows up in,
// although the method is const. Without a selected instance, or on another tab, the map holds only
// `shown` and nothing is asked.
QVariantMap HomeView::packs() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Packs) return {{"shown", false}};
    const auto now = now_of(*live);
    // The list is asked for again when there is none, when it belongs to another instance, or once
    // it is two seconds old: asked at 10.0 s, a read at 11.9 s reuses it and one at 12.0 s asks
    // anew.
    if (!packs_list_ || packs_list_->instance != instance->id || now - packs_list_->asked >= std::chrono::seconds(2)) {
        // The time is set before the call and the list is kept even when the call fails or there
        // is no hook, so a failure shows no rows and is retried after two seconds, not on every
        // read.
        Listed<shell_messages::PackRow> read{instance->id, {}, now};
        if (live->shell_hooks.call)
            if (auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::HomePacks{instance->id}))
                read.rows = std::move(answer->packs);
        packs_list_ = std::move(read);
    }
    QVariantList rows;
    for (const auto& row : packs_list_->rows) {
        const bool enabled = row.on;
        const auto key = pack_key(row);
        // At most one key is armed at a time, so `armed` compares the whole key. The icon arrives
        // as base64 text and goes to QML as a data URL; a pack without one gets an empty string.
        rows.append(QVariantMap{
            {"key", q(key)},
            {"title", q(row.title)},
            {"detail", q(home::pack_detail(row.kind == "shader", enabled, row.description))},
            {"on", enabled},
            {"armed", pack_armed_ == key},
            {"icon", row.icon ? q("data:image/png;base64," + *row.icon) : QString()}});
    }
    // The notice is a pair of the sentence and whether it tells of a failure; with no notice the
    // text is empty and the flag false.
    const auto count = packs_list_->rows.size();
    return {{"shown", true},
            {"count", static_cast<int>(count)},
            {"header", q(home::packs_header(count, instance->name))},
            {"notice", pack_notice_ ? q(pack_notice_->first) : QString()},
            {"noticeFailed", pack_notice_ && pack_notice_->second},
            {"running", live->shell.game.running.has_value()},
            {"runningNote",
             q(std::string(i18n::translate("The game is running: change packs in its own menus, or here once it is closed.")))},
            {"emptyText", q(std::string(i18n::translate("No resource packs. Find them on the Mods page under Modrinth.")))},
            {"folderLabel", q(std::string(i18n::translate("Open folder")))},
            {"addLabel", q(std::string(i18n::translate("Add pack\u2026")))},
            {"trashLabel", q(std::string(i18n::translate("Click again to remove")))},
            {"rows", rows}};
}

// The pointer leads into packs_list_, so it dies as soon as that list is reset or read again. It
// is null for a key no longer listed, and callers must finish with the row before they clear the
// list.
const shell_messages::PackRow* HomeView::pack_of(const QString& key) const {
    if (!packs_list_) return nullptr;
    for (const auto& row : packs_list_->rows)
        if (q(pack_key(row)) == key) return &row;
    return nullptr;
}

// Asks for the opposite of the state in the cached list, which is what the row last showed. The
// answer becomes the notice, and the list is then dropped so that the new state is read back and
// not assumed.
void HomeView::switchPack(const QString& key) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto* row = pack_of(key);
    // The running game holds its packs: they change in its own menus.
    if (!instance || !row || live->shell.game.running || !live->shell_hooks.call) return;
    const bool turn_on = !row->on;
    // `on` and `remove` are both optional and a request sets just one of them: here the switch, in
    // removePack the removal.
    auto answer = shell_messages::call(live->shell_hooks.call,
                                       shell_messages::ChangePack{.instance = instance->id,
                                                                  .kind = row->kind,
                                                                  .file = row->file,
                                                                  .on = turn_on,
                                                                  .remove = std::nullopt});
    if (!answer)
        pack_notice_ = std::pair(answer.error().message(), true);
    else
        pack_notice_ = std::pair(
            i18n::translate_with(turn_on ? "{name} is on." : "{name} is off.", {{"name", answer->title}}), false);
    // A switch also takes back a removal waiting for its second click. The list goes only now,
    // after the last use of `row`, and without this the old state could show for up to two
    // seconds. Publishing comes last so that it works from the cleared state.
    pack_armed_.reset();
    packs_list_.reset();
    publish();
}

// Removal takes two clicks on the same pack: the first stores its key in pack_armed_, the second
// sends the request. Like switching, it does nothing while a game runs.
void HomeView::removePack(const QString& key) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto* row = pack_of(key);
    if (!instance || !row || live->shell.game.running || !live->shell_hooks.call) return;
    // A click on another pack moves the arming instead of removing: after A then B, only B is
    // armed and A stays; B once more removes B.
    if (pack_armed_ != key.toStdString()) {
        pack_armed_ = key.toStdString();
        publish();
        return;
    }
    auto answer = shell_messages::call(live->shell_hooks.call,
                                       shell_messages::ChangePack{.instance = instance->id,
                                                                  .kind = row->kind,
                                                                  .file = row->file,
                                                                  .on = std::nullopt,
                                                                  .remove = true});
    if (!answer)
        pack_notice_ = std::pair(answer.error().message(), true);
    else
        pack_notice_ = std::pair(i18n::translate_with("{name} moved to the trash.", {{"name", answer->title}}), false);
    // Disarmed after a failure too, so another try needs both clicks again.
    pack_armed_.reset();
    packs_list_.reset();
    publish();
}

// An answer prepared for tests takes the place of the system's picker and goes through
// packFilesChosen; otherwise the signal asks for the picker.
void HomeView::addPacks() {
    if (const auto answered = test_dialog_answer()) {
        packFilesChosen(*answered);
        return;
    }
    emit packFilesWanted();
}

void HomeView::packFilesChosen(const QList<QUrl>& files) {
    // A cancelled picker changes nothing.
    if (const auto paths = local_files(files); !paths.empty()) add_pack_files(paths);
}

// Adds the files one after another and stops at the first failure. Files added before it stay
// added, while the notice tells only the failure. The list must not be empty, or the success
// notice would name nothing; packFilesChosen sees to that.
void HomeView::add_pack_files(const std::vector<std::filesystem::path>& files) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || !live->shell_hooks.call) return;
    std::vector<std::string> added;
    std::optional<std::string> failure;
    for (const auto& file : files) {
        auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::AddPack{instance->id, file.string()});
        if (!answer) {
            failure = answer.error().message();
            break;
        }
        added.push_back(std::move(answer->title));
    }
    if (failure) {
        pack_notice_ = std::pair(std::move(*failure), true);
    } else {
        std::string names;
        // The separator goes before each name but the first: "A" and "B" give "A, B".
        for (const auto& name : added) names += (names.empty() ? "" : ", ") + name;
        pack_notice_ = std::pair(i18n::translate_with("Added {names}: turn it on below.", {{"names", names}}), false);
    }
    // The list is dropped after a failure as well, since earlier files of the same choice may
    // already be in place.
    pack_armed_.reset();
    packs_list_.reset();
    publish();
}

// Does nothing without a selected instance or while no open_folder callback is set.
void HomeView::openPacksFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && open_folder) open_folder(instance->folder / "resourcepacks");
}

}  // namespace window
