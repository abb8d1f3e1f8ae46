#include "startup/window_accounts.hpp"

#include <variant>

#include "account/file.hpp"
#include "account/players.hpp"
#include "account/commands.hpp"
#include "account_service/account_service.hpp"
#include "platform/entries.hpp"
#include "skins/skins.hpp"
#include "startup/startup.hpp"

namespace startup {
namespace {

namespace sm = shell_messages;

// What a name's face is made from: its skin file, by when it was last
// written, so the window asks again for a face once the skin changes; none
// while the name's look leaves the file unused, so turning the skin off or on
// asks again too.
std::optional<std::string> skin_source(const run_context::Folders& folders, const account::Accounts& accounts,
                                       const std::string& name) {
    if (!account::is_valid_player_name(name) || !account::look_of(accounts, name).skin) return std::nullopt;
    const auto skin = skins::offline_texture_paths(skins::offline_skins_dir(folders.launcher_home()), name).first;
    const auto info = platform::entry_info(skin);
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    return std::to_string(info->modified_ns);
}

sm::PlayerChoice choice(std::string_view kind, std::string key, std::string name, bool chosen,
                        std::optional<std::string> source) {
    sm::PlayerChoice row;
    // An account's head is kept under its id, a name's under its offline-player id.
    row.head = kind == "microsoft" ? key : account_service::offline_head_id(name);
    row.source = std::move(source);
    row.kind = std::string(kind);
    row.key = std::move(key);
    row.name = std::move(name);
    row.chosen = chosen;
    return row;
}

}  // namespace

sm::AccountsReply account_choices(const run_context::Folders& folders) {
    const auto accounts = account::load_accounts(folders);
    const auto plays = account::active_player(accounts);
    const auto* online = std::get_if<account::Online>(&plays);
    const auto* offline = std::get_if<account::Offline>(&plays);
    const auto own_name = read_game_player_name(folders);
    const std::string game_name = own_name.value_or("Player");
    sm::AccountsReply state;
    for (const auto& saved : accounts.accounts)
        state.choices.push_back(choice("microsoft", saved.uuid, saved.name, online && online->uuid == saved.uuid,
                                       saved.skin ? std::optional(saved.skin->first) : std::nullopt));
    for (const auto& name : accounts.offline) {
        auto entry = choice("offline", name, name, offline && offline->name == name, skin_source(folders, accounts, name));
        // The name's skin, arms and cape, for the skin chooser.
        const auto look = account::look_of(accounts, name);
        entry.look = sm::PlayerLook{look.model == shared_enums::Model::Slim, look.skin, look.cape};
        state.choices.push_back(std::move(entry));
    }
    auto game = choice("game", "", game_name, std::holds_alternative<account::Nobody>(plays), skin_source(folders, accounts, game_name));
    // "Player" stands in for a game that has no name of its own yet.
    game.known = own_name.has_value();
    state.choices.push_back(std::move(game));
    if (online) {
        const auto* saved = account::selected_account(accounts);
        state.playing = {"microsoft", saved ? saved->name : std::string(), saved ? saved->uuid : std::string()};
    } else {
        state.playing = {offline ? "offline" : "game", offline ? offline->name : game_name,
                         account_service::offline_head_id(offline ? offline->name : game_name)};
    }
    // Whether this build can sign in with Microsoft at all.
    state.sign_in_available = account::msa_client_id().has_value();
    return state;
}

base::Result<sm::AccountsReply> choose_player(const run_context::Folders& folders, const sm::ChoosePlayer& request) {
    const auto& kind = request.kind;
    const auto& key = request.key;
    if (!kind || (*kind != "game" && *kind != "no-account" && !key)) return base::fail("the window named no player to choose");
    const account_service::Context context{folders};
    if (*kind == "microsoft") {
        TORVANE_TRY(account_service::play_account(context, *key));
    } else if (*kind == "offline") {
        TORVANE_TRY(account_service::play_offline(context, *key));
    } else if (*kind == "game") {
        TORVANE_TRY(account_service::play_offline(context, std::nullopt));
    } else if (*kind == "no-account") {
        TORVANE_TRY(account_service::play_without_account(context));
    } else {
        return base::fail("the window named no player to choose");
    }
    return account_choices(folders);
}

// The offline name's look changed by the account service, as `account look`
// changes it; then who may play again.
base::Result<sm::AccountsReply> change_offline_look(const run_context::Folders& folders, const sm::OfflineLook& request) {
    if (!request.name) return base::fail("the window named no offline name");
    skins::LookRequest look;
    look.name = *request.name;
    if (request.skin) look.file = std::filesystem::path(*request.skin);
    if (request.cape) look.cape = std::filesystem::path(*request.cape);
    if (request.model) look.model = *request.model;
    look.no_skin = request.no_skin.value_or(false);
    look.no_cape = request.no_cape.value_or(false);
    TORVANE_TRY(account_service::set_look(account_service::Context{folders}, look));
    return account_choices(folders);
}

namespace {

std::string hex_of(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const auto byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

}  // namespace

sm::OfflinePreviewReply offline_preview(const run_context::Folders& folders, const sm::OfflinePreview& request) {
    sm::OfflinePreviewReply answer;
    if (!request.name) return answer;
    const auto accounts = account::load_accounts(folders);
    const auto preview = skins::look_preview(skins::offline_skins_dir(folders.launcher_home()), *request.name,
                                             account::look_of(accounts, *request.name));
    if (preview.skin) answer.skin = hex_of(*preview.skin);
    if (preview.cape) answer.cape = hex_of(*preview.cape);
    return answer;
}

}  // namespace startup
