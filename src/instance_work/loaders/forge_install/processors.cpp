// The install profile's data table and its client processors, run one after
// another with the chosen Java and checked by the digests they declare.
#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "forge_install/forge_install.hpp"
#include "platform/process.hpp"

namespace forge_install {
namespace fs = std::filesystem;
namespace {

struct Processor {
    std::string name;
    fs::path jar;
    std::vector<fs::path> classpath;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> outputs;
};

std::string processor_name(std::string_view coordinate) {
    auto first = coordinate.find(':');
    if (first == std::string_view::npos) return std::string(coordinate);
    auto second = coordinate.find(':', first + 1);
    return std::string(coordinate.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                    : second - first - 1));
}

base::Result<std::string> main_class(const fs::path& jar) {
    const auto shown = base::display(jar);
    auto archive = mojang::ZipReader::open(jar);
    if (!archive) return base::fail(archive.error().message());
    auto manifest = archive->read("META-INF/MANIFEST.MF");
    if (!manifest) return base::fail(fmt::format("{}: {}", shown, manifest.error().message()));
    if (!*manifest) return base::fail(fmt::format("{}: no META-INF/MANIFEST.MF", shown));
    std::string text = base::lossy_text(**manifest);
    for (const auto line : base::split_lines(text))
        if (line.starts_with("Main-Class:"))
            return std::string(base::unicode::trim(line.substr(std::string_view("Main-Class:").size())));
    return base::fail(fmt::format("{} names no Main-Class", shown));
}

std::string status_of(const platform::ExitStatus& status) {
    if (status.signal != 0) return platform::status_text(status);
    if (status.code < 0) return fmt::format("exit code: 0x{:x}", static_cast<unsigned>(status.code));
    return fmt::format("exit code: {}", status.code);
}

base::Result<std::vector<Processor>> collect(const json::Value& profile, const fs::path& libraries,
                                                 const ProcessorData& table) {
    std::vector<Processor> kept;
    const json::Value* processors = profile.find("processors");
    if (!processors || !processors->is_array()) return kept;
    for (const auto& entry : *processors->as_array()) {
        if (const json::Value* sides = entry.find("sides"); sides && sides->is_array()) {
            bool client = false;
            for (const auto& side : *sides->as_array())
                if (const auto* text = side.as_string(); text && *text == "client") client = true;
            if (!client) continue;
        }
        const json::Value* jar = entry.find("jar");
        if (!jar || !jar->is_string()) return base::fail("A processor names no jar");
        Processor p;
        if (const json::Value* outputs = entry.find("outputs"); outputs && outputs->is_object())
            for (const auto& [key, value] : *outputs->as_object()) {
                if (!value.is_string()) return base::fail("A processor's output has no sha1");
                TORVANE_TRY_ASSIGN(auto path, resolve_processor_value(key, table, libraries));
                TORVANE_TRY_ASSIGN(auto sha1, resolve_processor_value(*value.as_string(), table, libraries));
                p.outputs.emplace_back(std::move(path), std::move(sha1));
            }
        if (const json::Value* classpath = entry.find("classpath"); classpath && classpath->is_array())
            for (const auto& item : *classpath->as_array()) {
                if (!item.is_string()) return base::fail("Bad processor classpath");
                TORVANE_TRY_ASSIGN(auto file, content_shared::library_file(libraries, *item.as_string()));
                p.classpath.push_back(std::move(file));
            }
        if (const json::Value* args = entry.find("args"); args && args->is_array())
            for (const auto& item : *args->as_array()) {
                if (!item.is_string()) return base::fail("Bad processor argument");
                TORVANE_TRY_ASSIGN(auto arg, resolve_processor_value(*item.as_string(), table, libraries));
                p.args.push_back(std::move(arg));
            }
        p.name = processor_name(*jar->as_string());
        TORVANE_TRY_ASSIGN(p.jar, content_shared::library_file(libraries, *jar->as_string()));
        kept.push_back(std::move(p));
    }
    return kept;
}

}  // namespace

base::Result<std::string> resolve_processor_value(std::string_view text, const ProcessorData& table,
                                                      const fs::path& libraries) {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return std::string(text.substr(1, text.size() - 2));
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        TORVANE_TRY_ASSIGN(auto file, content_shared::library_file(libraries, text.substr(1, text.size() - 2)));
        return base::lossy_text(file.string());
    }
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto open = text.find('{', at);
        if (open == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        auto close = text.find('}', open + 1);
        if (close == std::string_view::npos) return base::fail(fmt::format("Bad processor argument {}", text));
        auto key = text.substr(open + 1, close - open - 1);
        auto found = table.find(std::string(key));
        if (found == table.end())
            return base::fail(fmt::format("A processor needs {{{}}}, which the installer lacks", key));
        out += found->second;
        at = close + 1;
    }
    return out;
}

base::Result<ProcessorData> build_processor_data(const json::Value& profile, const Installer& installer,
                                                     std::string_view minecraft, const fs::path& folder,
                                                     const fs::path& work) {
    const std::string mc(minecraft);
    ProcessorData table = {
        {"SIDE", "client"},
        {"MINECRAFT_JAR", base::lossy_text((folder / "versions" / mc / (mc + ".jar")).string())},
        {"MINECRAFT_VERSION", mc},
        {"ROOT", base::lossy_text(folder.string())},
        {"INSTALLER", base::lossy_text(installer.path.string())},
        {"LIBRARY_DIR", base::lossy_text((folder / "libraries").string())},
    };
    const json::Value* data = profile.find("data");
    if (!data || !data->is_object()) return table;
    for (const auto& [key, value] : *data->as_object()) {
        const json::Value* client = value.find("client");
        if (!client || !client->is_string()) continue;
        const std::string& c = *client->as_string();
        std::string resolved;
        if (c.starts_with('/')) {
            std::string_view entry = c;
            while (entry.starts_with('/')) entry.remove_prefix(1);
            auto bytes = content_shared::read_zip_entry(installer, entry);
            if (!bytes) return base::fail(fmt::format("The installer has no {}", c));
            TORVANE_TRY_ASSIGN(auto relative, mojang::checked_version_path(entry));
            TORVANE_TRY(mojang::write_via_partial(work / relative, *bytes));
            resolved = base::lossy_text((work / relative).string());
        } else {
            TORVANE_TRY_ASSIGN(resolved, resolve_processor_value(c, {}, folder / "libraries"));
        }
        table[key] = std::move(resolved);
    }
    return table;
}

std::string processor_failure(std::string_view name, const std::string& status, std::string_view err,
                              std::string_view out) {
    std::string both = std::string(err) + std::string(out);
    std::vector<std::string_view> lines;
    std::string_view rest = both;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    std::size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
    std::vector<std::string_view> tail(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    return fmt::format("{} failed ({}):\n{}", name, status, fmt::join(tail, "\n"));
}

base::Result<void> run_processors(const json::Value& profile, const fs::path& folder, const fs::path& java,
                                      const base::Progress& progress, const ProcessorData& table,
                                      const std::set<fs::path>& checked) {
    const fs::path libraries = folder / "libraries";
    TORVANE_TRY_ASSIGN(auto processors, collect(profile, libraries, table));
    const std::size_t total = processors.size();
    for (std::size_t i = 0; i < total; ++i) {
        const Processor& p = processors[i];
        bool done = !p.outputs.empty();
        for (const auto& [path, sha1] : p.outputs) done = done && mojang::file_sha1(path) == sha1;
        if (done) continue;
        if (progress) progress(fmt::format("Patching Minecraft ({}/{}: {})", i + 1, total, p.name));

        // Only code whose bytes were checked runs: the jar and its class path
        // must be libraries the installer listed with a digest, carried, or
        // listed only on the loader's repository or Maven Central.
        std::vector<fs::path> code = {p.jar};
        code.insert(code.end(), p.classpath.begin(), p.classpath.end());
        for (const auto& file : code)
            if (!checked.contains(file))
                return base::fail(fmt::format("{} runs {}, which the installer lists without a sha1",
                                                  p.name, base::display(file)));
        std::vector<std::string> parts;
        for (const auto& file : code) parts.push_back(base::lossy_text(file.string()));
        TORVANE_TRY_ASSIGN(auto main, main_class(p.jar));

        platform::Command command;
        command.argv = {java.string(), "-cp", fmt::format("{}", fmt::join(parts, mojang::classpath_separator)), main};
        command.argv.insert(command.argv.end(), p.args.begin(), p.args.end());
        command.environment = platform::inherited_environment();
        command.folder = folder;
        command.out = command.err = platform::Stdio::Pipe;
        auto ran = platform::run(std::move(command));
        if (!ran) return base::fail(fmt::format("{}: {}", base::display(java), ran.error().message()));
        if (!ran->status.success())
            return base::fail(processor_failure(p.name, status_of(ran->status), ran->err, ran->out));
        for (const auto& [path, sha1] : p.outputs) {
            auto have = mojang::file_sha1(path);
            if (have == sha1) continue;
            std::error_code ec;
            fs::remove(path, ec);
            return base::fail(fmt::format("{} made {} with sha1 {}, not {}", p.name, path,
                                              have ? *have : std::string("(missing)"), sha1));
        }
    }
    return {};
}

}  // namespace forge_install
