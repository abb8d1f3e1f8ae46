// The Java command that starts Minecraft: Java Edition from a merged version file.
#include <charconv>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "build_info/build_info.hpp"
#include "mojang/mojang.hpp"

namespace mojang {
namespace {

// Absent members and members that are not text both come back as null. The pointer refers into the
// given value.
const json::String* string_member(const json::Value& value, std::string_view key) {
    const json::Value* member = value.find(key);
    return member ? member->as_string() : nullptr;
}

std::string path_text(const std::filesystem::path& path) { return base::lossy_text(path.native()); }

// Whether some rule object of the game arguments names the feature.
bool mentions_feature(const json::Value* game, std::string_view feature) {
    const json::Array* list = game ? game->as_array() : nullptr;
    if (!list) return false;
    for (const auto& element : *list) {
        const json::Value* rules = element.is_object() ? element.find("rules") : nullptr;
        const json::Array* array = rules ? rules->as_array() : nullptr;
        if (!array) continue;
        for (const auto& rule : *array) {
            const json::Value* features = rule.find("features");
            // Naming the feature is enough; neither the rule's action nor the feature's value is
            // looked at.
            if (features && features->is_object() && features->find(feature)) return true;
        }
    }
    return false;
}

std::optional<std::uint16_t> port_number(std::string_view text) {
    // from_chars does not accept a leading plus, so one is taken off first.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint16_t port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // "70000" does not fit 16 bits and "25565x" leaves a character over; both give nothing. Port 0
    // is accepted.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return port;
}

}  // namespace

std::vector<std::string> shown_arguments(const GameCommand& command) {
    std::vector<std::string> out;
    out.reserve(command.arguments.size());
    // Each argument is copied, so masking leaves the command itself with its real values.
    for (auto argument : command.arguments) {
        for (const auto& secret : command.secrets) {
            // An empty secret would match at each position and the search below would not end.
            if (secret.empty()) continue;
            // The search resumes after the three stars, so a secret that itself contains a star
            // cannot match inside its own mask.
            for (auto at = argument.find(secret); at != std::string::npos; at = argument.find(secret, at + 3))
                argument.replace(at, secret.size(), "***");
        }
        out.push_back(std::move(argument));
    }
    return out;
}

// Flattens a mixed list in its own order: a bare string is taken without conditions, while an
// object counts only if its rules allow it for this system and these features. Its value may be
// one string or a list of them. A null or non-array list gives no arguments.
std::vector<std::string> collect_rule_arguments(const json::Value* list, std::string_view os,
                                                std::span<const std::string_view> features) {
    std::vector<std::string> out;
    const json::Array* array = list ? list->as_array() : nullptr;
    if (!array) return out;
    for (const auto& element : *array) {
        if (const json::String* text = element.as_string()) {
            out.push_back(*text);
            continue;
        }
        if (!element.is_object() || !rules_allow(element.find("rules"), os, features)) continue;
        const json::Value* value = element.find("value");
        if (!value) continue;
        if (const json::String* text = value->as_string()) out.push_back(*text);
        else if (value->is_array()) extend_with_json_strings(out, *value);
    }
    return out;
}

// Makes a single pass from left to right. Inserted values are not scanned again, so a player name
// holding "${classpath}" stays as it is. An unknown name is copied through with its braces.
std::string substitute_placeholders(std::string_view text, const Placeholders& table) {
    std::string out;
    while (true) {
        auto open = text.find("${");
        if (open == std::string_view::npos) break;
        out.append(text.substr(0, open));
        auto close = text.find('}', open + 2);
        // Without a closing brace the rest is kept as written. The text before the opening was
        // already appended, so it is removed here to keep it from appearing twice.
        if (close == std::string_view::npos) {
            text.remove_prefix(open);
            break;
        }
        // In "a${x}b" the opening is at 1 and the brace at 4, so the name is the one byte at 3.
        auto name = text.substr(open + 2, close - open - 2);
        const std::string* value = nullptr;
        for (const auto& [key, replacement] : table)
            if (key == name) value = &replacement;
        if (value) out.append(*value);
        else out.append(text.substr(open, close - open + 1));
        text.remove_prefix(close + 1);
    }
    out.append(text);
    return out;
}

std::pair<std::string, std::uint16_t> split_server_address(std::string_view address) {
    constexpr std::uint16_t default_port = 25565;
    auto whole = std::pair{std::string(address), default_port};
    auto last = address.rfind(':');
    if (last == std::string_view::npos) return whole;
    // Several colons mean a bare IPv6 address unless a bracket closes just before the last one.
    // "::1" stays whole with the default port, while "[::1]:25570" goes on to be split.
    if (address.substr(0, last).find(':') != std::string_view::npos && (last == 0 || address[last - 1] != ']'))
        return whole;
    auto port = port_number(address.substr(last + 1));
    // If the part after the colon is no port, the whole text, colon included, becomes the host.
    if (!port) return whole;
    // Brackets only set the address apart from the port, so "[::1]:25570" gives the host "::1".
    auto host = address.substr(0, last);
    while (!host.empty() && (host.front() == '[' || host.front() == ']')) host.remove_prefix(1);
    while (!host.empty() && (host.back() == '[' || host.back() == ']')) host.remove_suffix(1);
    return {std::string(host), *port};
}

std::string replace_path_placeholder(std::string_view text, std::string_view replacement) {
    std::string out;
    for (auto at = text.find("${path}"); at != std::string_view::npos; at = text.find("${path}")) {
        out.append(text.substr(0, at)).append(replacement);
        // "${path}" is seven bytes long. The next search covers only the remaining text, so a
        // replacement that contains the placeholder is not expanded again.
        text.remove_prefix(at + 7);
    }
    out.append(text);
    return out;
}

// Builds the whole command from a merged version file. The two required members are checked first,
// before the class path, natives and assets steps, and a failing step returns its error. Arguments
// are gathered as templates in separate JVM and game lists and filled from one table only at the
// end.
base::Result<GameCommand> java_game_command(const json::Value& version, const JavaCommandInputs& in) {
    const json::String* id = string_member(version, "id");
    if (!id) return base::fail("The version file has no id");
    const json::String* main_class = string_member(version, "mainClass");
    if (!main_class) return base::fail("The version file has no mainClass");
    TORVANE_TRY_ASSIGN(auto classpath, java_classpath(version, in.minecraft, in.os));
    TORVANE_TRY(extract_natives(version, in.minecraft, in.os, in.natives_folder));
    TORVANE_TRY_ASSIGN(auto game_assets, game_assets_dir(version, in.minecraft, in.game_folder));

    const json::String* type = string_member(version, "type");
    const json::Value* asset_index = version.find("assetIndex");
    const json::String* index_id = asset_index ? string_member(*asset_index, "id") : nullptr;
    std::string joined;
    for (const auto& entry : classpath_texts(classpath)) {
        if (!joined.empty()) joined.append(classpath_separator);
        joined.append(entry);
    }
    // Absent inputs still get a row: the type falls back to "release", the asset index to "legacy"
    // and the resolution to empty text, so these placeholders are not left standing in the
    // arguments.
    const Placeholders table = {
        {"auth_player_name", in.player.name},
        {"auth_uuid", in.player.uuid},
        {"auth_access_token", in.player.access_token},
        {"auth_session", fmt::format("token:{}:{}", in.player.access_token, in.player.uuid)},
        {"auth_xuid", in.player.xuid},
        {"clientid", ""},
        {"user_type", "msa"},
        {"user_properties", "{}"},
        {"version_name", *id},
        {"version_type", type ? *type : std::string("release")},
        {"game_directory", path_text(in.game_folder)},
        {"assets_root", path_text(in.minecraft / "assets")},
        {"game_assets", path_text(game_assets)},
        {"assets_index_name", index_id ? *index_id : std::string("legacy")},
        {"natives_directory", path_text(in.natives_folder)},
        {"library_directory", path_text(in.minecraft / "libraries")},
        {"classpath_separator", std::string(classpath_separator)},
        {"classpath", joined},
        {"launcher_name", std::string(launcher_name)},
        {"launcher_version", std::string(build_info::version)},
        {"resolution_width", in.resolution ? std::to_string(in.resolution->first) : std::string()},
        {"resolution_height", in.resolution ? std::to_string(in.resolution->second) : std::string()},
        {"quickPlayMultiplayer", in.quick_play_server.value_or("")},
    };

    // These go ahead of the version's own arguments and are not run through the table. A memory_mb
    // of 4096 gives -Xmx4096M; the second switch turns off Log4j's lookups in message text. Java
    // takes the last -Xmx it is given, so one among the later JVM arguments overrides this.
    std::vector<std::string> leading = {fmt::format("-Xmx{}M", in.memory_mb), "-Dlog4j2.formatMsgNoLookups=true"};
    const json::Value* logging = version.find("logging");
    const json::Value* client = logging ? logging->find("client") : nullptr;
    const json::String* log_argument = client ? string_member(*client, "argument") : nullptr;
    const json::Value* log_file = client ? client->find("file") : nullptr;
    const json::String* log_id = log_file ? string_member(*log_file, "id") : nullptr;
    if (log_argument && log_id) {
        // The id comes from the version file and becomes part of a path, so it is checked first,
        // and a refusal fails the whole command.
        TORVANE_TRY_ASSIGN(auto relative, checked_version_path(*log_id));
        leading.push_back(
            replace_path_placeholder(*log_argument, path_text(in.minecraft / "assets" / "log_configs" / relative)));
    }

    std::vector<std::string> jvm, game;
    if (const json::String* old_style = string_member(version, "minecraftArguments")) {
        // The single-string form carries game arguments only, so the natives folder and class path
        // are supplied here.
        jvm.insert(jvm.end(), {"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"});
        // Split before substitution, so a game folder with a blank in its path remains one
        // argument.
        append_whitespace_words(game, *old_style);
    }
    // A feature is listed only when its input is given, which makes rules that ask for it match.
    std::vector<std::string_view> features;
    if (in.resolution) features.push_back("has_custom_resolution");
    if (in.quick_play_server) features.push_back("is_quick_play_multiplayer");
    const json::Value* arguments = version.find("arguments");
    const json::Value* game_list = arguments ? arguments->find("game") : nullptr;
    for (auto& a : collect_rule_arguments(arguments ? arguments->find("jvm") : nullptr, in.os, features))
        jvm.push_back(std::move(a));
    for (auto& a : collect_rule_arguments(game_list, in.os, features)) game.push_back(std::move(a));
    // If the version's own list names the feature, its rules decide these arguments, and adding
    // them here could pass them twice. Otherwise 1280 by 720 becomes --width 1280 --height 720.
    if (in.resolution && !mentions_feature(game_list, "has_custom_resolution"))
        game.insert(game.end(), {"--width", std::to_string(in.resolution->first), "--height",
                                 std::to_string(in.resolution->second)});
    if (in.quick_play_server && !mentions_feature(game_list, "is_quick_play_multiplayer")) {
        // These options take host and port separately: "localhost" becomes --server localhost
        // --port 25565.
        auto [host, port] = split_server_address(*in.quick_play_server);
        game.insert(game.end(), {"--server", host, "--port", std::to_string(port)});
    }

    GameCommand command{in.java, in.game_folder, std::move(leading), {}};
    for (const auto& item : jvm) command.arguments.push_back(substitute_placeholders(item, table));
    // Extra JVM arguments are added as given, without substitution. They must stand before the
    // main class, because Java hands everything after the class name to the program.
    command.arguments.insert(command.arguments.end(), in.extra_jvm_arguments.begin(), in.extra_jvm_arguments.end());
    command.arguments.push_back(*main_class);
    for (const auto& item : game) command.arguments.push_back(substitute_placeholders(item, table));
    // Recorded so that shown_arguments can mask the token wherever it occurs, also inside the
    // auth_session text: "token:abc:1" is shown as "token:***:1".
    if (!in.player.access_token.empty()) command.secrets.push_back(in.player.access_token);
    return command;
}

}  // namespace mojang
