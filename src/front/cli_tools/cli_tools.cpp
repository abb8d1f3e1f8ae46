#include "cli_tools/cli_tools.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include <fmt/core.h>

#include "base/unicode.hpp"
#include "json/writer.hpp"
#include "platform/executable.hpp"
#include "platform/process.hpp"

namespace cli_tools {
namespace {

// The built-in catalogue has its own `play`, `server` and account tools; the
// rest would start a session inside a session or need a person at a terminal.
constexpr std::array<std::string_view, 13> left_out = {
    "mcp",         "no-ai",       "completions",  "agent-config",    "native-build",    "import-build",     "play",
    "server",      "account list", "account sign-in", "account session", "mods add-github", "mods update-github"};

// Forgetting an offline name deletes the skin and cape files the launcher kept
// for it; sending the player's data (turning it on, a log to the public paste
// service) is the player's choice, not an agent's.
constexpr std::array<std::string_view, 18> confirmed = {
    "remove",         "packs remove",          "mods remove",        "worlds delete",      "modpack remove",
    "worlds datapack-remove", "data delete",   "multiplayer remove", "servers forget",     "screenshots delete",
    "unshare-log",    "account sign-out",      "instance launch",    "instance delete",    "rust remove",
    "account forget-offline", "data allow", "share-log"};

// Confirmed tools whose work can be undone after all: their confirmation says
// what happens instead of "it cannot be undone".
struct Consequence {
    std::string_view tool;
    std::string_view agreed;  // after "true once the player agreed: "
    std::string_view does;    // after the tool's name, before ": ask the player"
};
constexpr std::array<Consequence, 8> consequences = {{
    {"instance delete", "the instance's folder goes to the Trash", "moves the instance's folder to the Trash"},
    {"packs remove", "the pack goes to the Trash", "moves the pack to the Trash"},
    {"worlds delete", "the world's folder goes to the Trash", "moves the world's folder to the Trash"},
    {"screenshots delete", "the screenshot goes to the Trash", "moves the screenshot to the Trash"},
    {"modpack remove", "the pack's folder goes to the Trash", "moves the pack's folder to the Trash"},
    {"worlds datapack-remove", "the data pack goes to the Trash", "moves the data pack to the Trash"},
    {"data allow", "sending this data is the player's choice", "turns on sending the player's data"},
    {"share-log", "the game's log goes to a public paste service, until unshare-log deletes it",
     "posts the game's log on a public paste service"},
}};

const Consequence& consequence_of(std::string_view path_text) {
    static constexpr Consequence lasting{"", "it cannot be undone", "cannot be undone"};
    for (const auto& entry : consequences)
        if (entry.tool == path_text) return entry;
    return lasting;
}

// Tools that need the word only when one of their options is given: one that
// destroys something, or one that has the launcher run a program, or hand
// one words, that the caller chose (a Java home, JVM or game arguments, an
// unsigned build). Such a program runs with the player's rights and sees the
// game's command line, the access token included. Files the caller names
// (a folder of mods, a pack, a skin) come in as the player's own, and what
// they hold runs or shows in the game. A licence is the player's to accept,
// and the player's data leaves only with their word: an agent only passes on
// their answer.
enum class Risk { Destroys, Runs, Agrees, Brings, Sends };
struct ConfirmedOption {
    std::string_view tool;
    std::string_view option;
    Risk risk;
    std::string_view agreed = {};  // in place of the risk's own words, after "true once the player agreed: "
    std::string_view does = {};    // likewise after "{tool} with {option} "
};
constexpr std::array<ConfirmedOption, 20> confirmed_options = {{
    {"instance export", "force", Risk::Destroys},
    {"instance java", "home", Risk::Runs},
    {"instance java", "args", Risk::Runs},
    {"instance import", "trust_unsigned", Risk::Runs},
    {"instance import", "file", Risk::Brings},
    {"game-args", "args", Risk::Runs},
    {"servers run", "args", Risk::Runs},
    {"servers create", "accept_eula", Risk::Agrees},
    {"data bug", "yes", Risk::Sends},
    {"data benchmark", "yes", Risk::Sends},
    {"native-cache", "clear", Risk::Destroys},
    {"instance shortcut", "remove", Risk::Destroys, "the instance's shortcuts go to the Trash",
     "moves the instance's shortcuts to the Trash"},
    {"desktop-entry", "remove", Risk::Destroys, "Torvane leaves the applications menu and is not added back",
     "takes Torvane out of the applications menu and stops adding it back"},
    {"instance copy-from", "folder", Risk::Brings},
    {"modpack import", "path", Risk::Brings},
    {"modpack port", "from", Risk::Brings},
    {"account skin", "file", Risk::Brings},
    {"account skin", "cape", Risk::Brings},
    // A shader pack's shaders run in the game, and a data pack's functions in the world.
    {"packs add", "file", Risk::Brings},
    {"worlds datapack-add", "file", Risk::Brings},
}};

std::string option_agreed(const ConfirmedOption& option, std::string_view named) {
    if (!option.agreed.empty()) return fmt::format("true once the player agreed: {}", option.agreed);
    switch (option.risk) {
        case Risk::Runs: return fmt::format("true once the player agreed to what {} runs", named);
        case Risk::Agrees: return fmt::format("true once the player agreed to the licence {} accepts", named);
        case Risk::Brings: return fmt::format("true once the player agreed to the files {} brings in", named);
        case Risk::Sends: return fmt::format("true once the player agreed to what {} sends", named);
        case Risk::Destroys: break;
    }
    return fmt::format("true once the player agreed to what {} does: it cannot be undone", named);
}

std::string option_refusal(const ConfirmedOption& option, std::string_view tool) {
    std::string_view does = option.does;
    if (does.empty()) switch (option.risk) {
            case Risk::Runs: does = "has the launcher run what you chose"; break;
            case Risk::Agrees: does = "accepts a licence for the player"; break;
            case Risk::Brings: does = "brings in files you chose as the player's own"; break;
            case Risk::Sends: does = "sends the player's data off this computer"; break;
            case Risk::Destroys: does = "cannot be undone"; break;
        }
    return fmt::format("{} with {} {}: ask the player, then call it with confirm: true", tool, option.option, does);
}

std::vector<const ConfirmedOption*> options_confirmed(std::string_view path_text) {
    std::vector<const ConfirmedOption*> found;
    for (const auto& entry : confirmed_options)
        if (entry.tool == path_text) found.push_back(&entry);
    return found;
}

// Given, for what the word is asked: a switch set to true, any other value present.
bool option_given(const json::Value& arguments, std::string_view option) {
    const json::Value* value = arguments.is_object() ? arguments.find(option) : nullptr;
    if (!value || value->is_null()) return false;
    const auto* on = value->as_bool();
    return !on || *on;
}

std::string joined_with_or(const std::vector<const ConfirmedOption*>& options) {
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i)
        text += fmt::format("{}{}", i == 0 ? "" : i + 1 == options.size() ? " or " : ", ", options[i]->option);
    return text;
}

constexpr std::array<std::string_view, 6> open_world = {"data bug",       "data send", "data allow",
                                                        "data benchmark", "share-log", "servers create"};

bool offered(const cli::Arg& arg) {
    return !arg.hidden && arg.id != "help" && arg.id != "version" && arg.id != "json";
}

bool is_integer_text(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string compact(const json::Value& value) {
    json::Writer writer;
    writer.value(value);
    return writer.take();
}

// The word a flag or option is given under.
std::string option_name(const cli::Arg& arg) { return arg.long_name.empty() ? arg.id : arg.long_name; }

json::Value property_of(const cli::Arg& arg) {
    std::string description = arg.help;
    if (arg.default_value)
        description = std::string(base::unicode::trim_start(fmt::format("{} (default {})", arg.help, *arg.default_value)));
    json::Value value;
    if (!arg.values.empty()) {
        json::Array names;
        for (const auto& possible : arg.values) names.emplace_back(possible.name);
        value = json::Object{{"type", "string"}, {"enum", std::move(names)}};
    } else if (arg.default_value && is_integer_text(*arg.default_value)) {
        value = json::Object{{"type", "integer"}};
    } else {
        value = json::Object{{"type", "string"}};
    }
    json::Value schema;
    if (!arg.takes_value())
        schema = json::Object{{"type", "boolean"}};
    else if (arg.multiple)  // an appending option, or a positional taking every remaining word
        schema = json::Object{{"type", "array"}, {"items", std::move(value)}};
    else
        schema = std::move(value);
    if (!description.empty()) schema.set("description", std::move(description));
    return schema;
}

void collect(const cli::Command& command, std::vector<std::string>& path, std::vector<CliTool>& out) {
    for (const auto& sub : command.subcommands) {
        path.push_back(sub.name);
        if (!sub.subcommands.empty()) {
            collect(sub, path, out);
        } else {
            CliTool tool{sub, {}, path};
            const std::string text = tool.path_text();
            if (std::find(left_out.begin(), left_out.end(), text) == left_out.end()) {
                std::string name;
                for (const auto& word : path) name += (name.empty() ? "" : "_") + word;
                std::replace(name.begin(), name.end(), '-', '_');
                tool.name = std::move(name);
                out.push_back(std::move(tool));
            }
        }
        path.pop_back();
    }
}

// The texts one value stands for, or the failure.
bool value_texts(const json::Value& value, std::vector<std::string>& texts, std::string& failure) {
    if (const auto* text = value.as_string()) {
        texts.push_back(*text);
    } else if (value.is_number()) {
        texts.push_back(compact(value));
    } else if (const auto* b = value.as_bool()) {
        texts.emplace_back(*b ? "true" : "false");
    } else if (const auto* items = value.as_array()) {
        for (const auto& item : *items) {
            if (item.is_null() || item.is_array() || item.is_object()) {
                failure = compact(item) + " is not a value";
                return false;
            }
            value_texts(item, texts, failure);
        }
    } else {
        failure = compact(value) + " is not a value";
        return false;
    }
    return true;
}

}  // namespace

std::string CliTool::path_text() const {
    std::string text;
    for (const auto& word : path) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::vector<CliTool> collect_cli_tools(const cli::Command& root) {
    std::vector<CliTool> out;
    std::vector<std::string> path;
    collect(root, path, out);
    return out;
}

std::vector<CliTool> list_cli_tools() { return collect_cli_tools(cli::build_tree(false)); }

bool needs_confirmation(std::string_view path_text) {
    return std::find(confirmed.begin(), confirmed.end(), path_text) != confirmed.end();
}

json::Value cli_tool_definition(const CliTool& tool) {
    json::Value properties = json::Object{};
    json::Array required;
    for (const auto& arg : tool.command.args) {
        if (!offered(arg)) continue;
        properties.set(arg.id, property_of(arg));
        if (arg.required) required.emplace_back(arg.id);
    }
    const std::string path = tool.path_text();
    const bool confirm = needs_confirmation(path);
    if (confirm) {
        properties.set("confirm", json::Object{{"type", "boolean"},
                                               {"description", fmt::format("true once the player agreed: {}",
                                                                           consequence_of(path).agreed)}});
        required.emplace_back("confirm");
    }
    const auto options = options_confirmed(path);
    if (!options.empty())
        properties.set("confirm", json::Object{{"type", "boolean"},
                                               {"description", option_agreed(*options.front(), joined_with_or(options))}});
    json::Value definition = json::Object{
        {"name", tool.name},
        {"description", fmt::format("{}. CLI: torvane-launcher {}", tool.command.about, path)},
        {"inputSchema", json::Object{{"type", "object"}, {"properties", std::move(properties)}, {"required", std::move(required)}}}};
    const bool reaches_out = std::find(open_world.begin(), open_world.end(), path) != open_world.end();
    // A consent asked of the player destroys nothing: it stays an open-world tool.
    const bool destroys_or_runs = std::any_of(options.begin(), options.end(), [](const ConfirmedOption* o) {
        return o->risk != Risk::Agrees && o->risk != Risk::Sends;
    });
    if ((confirm && !reaches_out) || destroys_or_runs || (!options.empty() && !reaches_out))
        definition.set("annotations", json::Object{{"destructiveHint", true}});
    else if (reaches_out)
        definition.set("annotations", json::Object{{"openWorldHint", true}});
    return definition;
}

Words call_words(const CliTool& tool, const json::Value& arguments) {
    Words out;
    if (needs_confirmation(tool.path_text())) {
        const auto* confirm = arguments.find("confirm");
        if (!confirm || *confirm != json::Value(true)) {
            out.failure = fmt::format("{} {}: ask the player, then call it with confirm: true", tool.name,
                                      consequence_of(tool.path_text()).does);
            return out;
        }
    }
    const auto* confirm = arguments.is_object() ? arguments.find("confirm") : nullptr;
    const bool agreed = confirm && *confirm == json::Value(true);
    for (const auto* option : options_confirmed(tool.path_text())) {
        if (agreed || !option_given(arguments, option->option)) continue;
        out.failure = option_refusal(*option, tool.name);
        return out;
    }
    out.words = tool.path;
    struct Positional {
        std::string id;
        std::vector<std::string> texts;
    };
    std::vector<Positional> ordinary, last;
    for (const auto& arg : tool.command.args) {
        if (!offered(arg)) continue;
        const json::Value* value = arguments.is_object() ? arguments.find(arg.id) : nullptr;
        if (!value || value->is_null()) {
            if (arg.required) {
                out.failure = arg.id + " is required";
                return out;
            }
            continue;
        }
        if (!arg.takes_value()) {
            const auto* on = value->as_bool();
            if (!on) {
                out.failure = arg.id + " is true or false";
                return out;
            }
            if (*on) out.words.push_back("--" + option_name(arg));
            continue;
        }
        std::vector<std::string> texts;
        if (!value_texts(*value, texts, out.failure)) return out;
        for (const auto& text : texts)
            if (text.find('\0') != std::string::npos) {
                out.failure = arg.id + " holds a NUL byte";
                return out;
            }
        if (arg.positional())
            (arg.last ? last : ordinary).push_back({arg.id, std::move(texts)});
        else
            for (auto& text : texts) out.words.push_back("--" + option_name(arg) + "=" + text);
    }
    // Positionals keep their definition order, which is the tree's position order.
    const auto dashed = [](const Positional& p) {
        return std::any_of(p.texts.begin(), p.texts.end(), [](const std::string& t) { return t.starts_with("-"); });
    };
    const auto first_dashed = std::find_if(ordinary.begin(), ordinary.end(), dashed);
    if (first_dashed != ordinary.end()) {
        // "--" keeps a value that starts with "-" from reading as an option; a
        // command with words after "--" already has no place left for it.
        if (!last.empty()) {
            out.failure = first_dashed->id + " cannot start with \"-\"";
            return out;
        }
        out.words.push_back("--");
    }
    for (auto& p : ordinary)
        for (auto& text : p.texts) out.words.push_back(std::move(text));
    if (!last.empty()) {
        out.words.push_back("--");
        for (auto& p : last)
            for (auto& text : p.texts) out.words.push_back(std::move(text));
    }
    return out;
}

Outcome run_cli_tool(const CliTool& tool, const json::Value& arguments, const std::filesystem::path& program) {
    auto words = call_words(tool, arguments);
    if (!words.failure.empty()) return {true, std::move(words.failure)};
    std::filesystem::path exe = program;
    if (exe.empty()) {
        const auto& own = platform::executable_path();
        if (!own) return {true, own.error().message()};
        exe = *own;
    }
    platform::Command command;
    command.argv = {exe.string(), "--json"};
    for (auto& word : words.words) command.argv.push_back(std::move(word));
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Null;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(command));
    if (!finished) return {true, "Could not run torvane-launcher: " + finished.error().message()};
    const auto out = base::unicode::trim(finished->out);
    const auto err = base::unicode::trim(finished->err);
    std::string text;
    if (!out.empty() && !err.empty())
        text = fmt::format("{}\n{}", out, err);
    else if (!out.empty() || !err.empty())
        text = std::string(out.empty() ? err : out);
    else
        text = "Done.";
    return {!finished->status.success(), std::move(text)};
}

}  // namespace cli_tools
