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

void player_heads(const Context& context, const std::vector<HeadWanted>& wanted,
                  const std::optional<std::filesystem::path>& game_files,
                  const std::function<bool(const HeadMade&)>& made) {
    const auto accounts = account::load_accounts(context.folders);
    const auto files = game_files.value_or(std::filesystem::path());
    std::vector<std::string> names;
    for (const auto& one : wanted)
        if (!one.account) names.push_back(one.key);
    const auto name_ids = offline_uuid_texts(names);
    std::size_t next_name = 0;
    std::shared_ptr<http_agent::Session> session;
    for (const auto& one : wanted) {
        HeadMade head;
        if (one.account) {
            const auto saved = std::ranges::find(accounts.accounts, one.key, &account::Account::uuid);
            if (saved == accounts.accounts.end()) continue;
            if (!session) {
                session = context.http ? context.http
                                       : std::make_shared<http_agent::Session>([&folders = context.folders] {
                                             return settings::load_settings(folders).proxy;
                                         });
            }
            auto found = heads::player_head(*session, *saved, context.folders.launcher_home() / "profile-heads", files);
            head = {saved->uuid, found.head, found.unreachable};
        } else if (one.key.empty()) {
            // No name: the default head, kept under no id.
            ++next_name;
            if (game_files) head.head = heads::default_head(*game_files);
        } else {
            head.id = name_ids[next_name++];
            // Only a name of the name rule has a skin file: nothing else becomes a path.
            if (account::is_valid_player_name(one.key)) {
                const auto skin = skins::offline_texture_paths(skins::offline_skins_dir(context.folders.launcher_home()),
                                                               one.key)
                                      .first;
                if (auto bytes = platform::read_bytes(skin)) head.head = heads::head_from_skin(*bytes);
            }
            if (!head.head && game_files) head.head = heads::default_skin_for_uuid(*game_files, head.id);
        }
        if (!made(head)) return;
    }
}

}  // namespace account_service
