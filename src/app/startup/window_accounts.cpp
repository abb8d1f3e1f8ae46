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

// What a name's face is made from: its skin file, by when it was last
// written, so the window asks again for a face once the skin changes.
json::Value skin_source(const run_context::Folders& folders, const std::string& name) {
    if (!account::is_valid_player_name(name)) return json::Value();
    const auto skin = skins::offline_texture_paths(skins::offline_skins_dir(folders.launcher_home()), name).first;
    const auto info = platform::entry_info(skin);
    if (!info || info->kind != platform::EntryKind::File) return json::Value();
    return json::Value(std::to_string(info->modified_ns));
}

json::Value choice(std::string_view kind, std::string key, std::string name, bool chosen, json::Value source) {
    json::Object o;
    // An account's head is kept under its id, a name's under its offline-player id.
    o.emplace_back("head", kind == "microsoft" ? key : account_service::offline_head_id(name));
    o.emplace_back("source", std::move(source));
    o.emplace_back("kind", std::string(kind));
    o.emplace_back("key", std::move(key));
    o.emplace_back("name", std::move(name));
    o.emplace_back("chosen", chosen);
    return json::Value(std::move(o));
}

const json::String* text_field(const json::Value& record, std::string_view name) {
    const auto* field = record.find(name);
    return field ? field->as_string() : nullptr;
}

}  // namespace

json::Value account_choices(const run_context::Folders& folders) {
    const auto accounts = account::load_accounts(folders);
    const auto plays = account::active_player(accounts);
    const auto* online = std::get_if<account::Online>(&plays);
    const auto* offline = std::get_if<account::Offline>(&plays);
    const auto own_name = read_game_player_name(folders);
    const std::string game_name = own_name.value_or("Player");
    json::Array choices;
    for (const auto& saved : accounts.accounts)
        choices.push_back(choice("microsoft", saved.uuid, saved.name, online && online->uuid == saved.uuid,
                                 saved.skin ? json::Value(saved.skin->first) : json::Value()));
    for (const auto& name : accounts.offline) {
        auto entry = choice("offline", name, name, offline && offline->name == name, skin_source(folders, name));
        // The name's skin, arms and cape, for the skin chooser.
        const auto look = account::look_of(accounts, name);
        json::Object shown;
        shown.emplace_back("slim", look.model == shared_enums::Model::Slim);
        shown.emplace_back("skin", look.skin);
        shown.emplace_back("cape", look.cape);
        if (auto* fields = entry.as_object()) fields->emplace_back("look", json::Value(std::move(shown)));
        choices.push_back(std::move(entry));
    }
    auto game = choice("game", "", game_name, std::holds_alternative<account::Nobody>(plays), skin_source(folders, game_name));
    // "Player" stands in for a game that has no name of its own yet.
    if (auto* fields = game.as_object()) fields->emplace_back("known", own_name.has_value());
    choices.push_back(std::move(game));
    json::Object playing;
    if (online) {
        const auto* saved = account::selected_account(accounts);
        playing.emplace_back("kind", "microsoft");
        playing.emplace_back("name", saved ? saved->name : std::string());
        playing.emplace_back("head", saved ? saved->uuid : std::string());
    } else {
        playing.emplace_back("kind", offline ? "offline" : "game");
        playing.emplace_back("name", offline ? offline->name : game_name);
        playing.emplace_back("head", account_service::offline_head_id(offline ? offline->name : game_name));
    }
    json::Object state;
    state.emplace_back("choices", json::Value(std::move(choices)));
    state.emplace_back("playing", json::Value(std::move(playing)));
    // Whether this build can sign in with Microsoft at all.
    state.emplace_back("signInAvailable", account::msa_client_id().has_value());
    return json::Value(std::move(state));
}

base::Result<json::Value> choose_player(const run_context::Folders& folders, const json::Value& request) {
    const auto* kind = text_field(request, "kind");
    const auto* key = text_field(request, "key");
    if (!kind || (kind->view() != "game" && kind->view() != "no-account" && !key)) return base::fail("the window named no player to choose");
    const account_service::Context context{folders};
    if (kind->view() == "microsoft") {
        TORVANE_TRY(account_service::select(context, key->view()));
    } else if (kind->view() == "offline") {
        TORVANE_TRY(account_service::play_offline(context, std::string(key->view())));
    } else if (kind->view() == "game") {
        TORVANE_TRY(account_service::play_offline(context, std::nullopt));
    } else if (kind->view() == "no-account") {
        TORVANE_TRY(account_service::play_without_account(context));
    } else {
        return base::fail("the window named no player to choose");
    }
    return account_choices(folders);
}

// {"name", and one of "skin" or "cape" (a picture's path), "model" ("classic"
// or "slim"), "noSkin", "noCape"}: the offline name's look changed by the
// account service, as `account look` changes it; then who may play again.
base::Result<json::Value> change_offline_look(const run_context::Folders& folders, const json::Value& request) {
    const auto* name = text_field(request, "name");
    if (!name) return base::fail("the window named no offline name");
    skins::LookRequest look;
    look.name = std::string(name->view());
    if (const auto* skin = text_field(request, "skin")) look.file = std::filesystem::path(std::string(skin->view()));
    if (const auto* cape = text_field(request, "cape")) look.cape = std::filesystem::path(std::string(cape->view()));
    if (const auto* model = text_field(request, "model")) look.model = std::string(model->view());
    const auto flag = [&](std::string_view key) {
        const auto* value = request.find(key);
        return value && value->as_bool() && *value->as_bool();
    };
    look.no_skin = flag("noSkin");
    look.no_cape = flag("noCape");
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

json::Value offline_preview(const run_context::Folders& folders, const json::Value& request) {
    json::Object answer;
    const auto* name = text_field(request, "name");
    if (!name) return json::Value(std::move(answer));
    const auto accounts = account::load_accounts(folders);
    const auto preview = skins::look_preview(skins::offline_skins_dir(folders.launcher_home()), name->view(),
                                             account::look_of(accounts, name->view()));
    if (preview.skin) answer.emplace_back("skin", hex_of(*preview.skin));
    if (preview.cape) answer.emplace_back("cape", hex_of(*preview.cape));
    return json::Value(std::move(answer));
}

}  // namespace startup
