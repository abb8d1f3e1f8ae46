// The players' head pictures the window shows beside their names.
#include <algorithm>

#include "account/file.hpp"
#include "account/game_session.hpp"
#include "account/players.hpp"
#include "account_service/account_service.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/files.hpp"
#include "settings/settings.hpp"
#include "torvane-protocol/offline_uuid.hpp"

namespace account_service {

std::string offline_head_id(std::string_view name) { return torvane_protocol::offline_player_uuid(name).text(); }

std::vector<std::string> offline_uuid_texts(const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    texts.reserve(names.size());
    for (const auto& name : names) texts.push_back(offline_head_id(name));
    return texts;
}

std::optional<HeadMade> account_head(const Context& context, std::string_view uuid,
                                     const std::optional<std::filesystem::path>& game_files) {
    const auto accounts = account::load_accounts(context.folders);
    const auto saved = std::ranges::find(accounts.accounts, uuid, &account::Account::uuid);
    if (saved == accounts.accounts.end()) return std::nullopt;
    auto session = context.http ? context.http : std::make_shared<http_agent::Session>([&folders = context.folders] {
        return settings::load_settings(folders).proxy;
    });
    auto found = heads::player_head(*session, *saved, context.folders.launcher_home() / "profile-heads",
                                    game_files.value_or(std::filesystem::path()));
    return HeadMade{saved->uuid, found.head, found.unreachable};
}

HeadMade offline_head(const Context& context, std::string_view name,
                      const std::optional<std::filesystem::path>& game_files) {
    HeadMade head{offline_head_id(name), std::nullopt, false};
    // Only a name of the name rule has a skin file: nothing else becomes a path.
    // The file counts only while the name's look says to use it: "Default skin"
    // keeps the file but turns it off.
    if (account::is_valid_player_name(name) && account::look_of(account::load_accounts(context.folders), name).skin) {
        const auto skin =
            skins::offline_texture_paths(skins::offline_skins_dir(context.folders.launcher_home()), name).first;
        if (auto bytes = platform::read_bytes(skin)) head.head = heads::head_from_skin(*bytes);
    }
    if (!head.head && game_files) head.head = heads::default_skin_for_uuid(*game_files, head.id);
    return head;
}

}  // namespace account_service
