/*
 * Finds or builds the compiled exporter classes of one version. A key is hashed from the settings,
 * the parity sources and the lock; a folder is accepted when its manifest carries that key and its
 * class files still have the recorded digests. The shipped folder is tried first, then the cached
 * one; otherwise both sides are compiled in a private folder that is renamed into the cache. The
 * manifest is written after both sides have compiled and validated, so a build that failed earlier
 * has none and cannot pass the check.
 */
#include "torvane-prepare/exporters.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/constants.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/run.hpp"
#include "torvane-prepare/text.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

// Used as bytes for the key, not as settings to act on. Changing one character, even in a comment,
// changes the key of each version that falls back to this text, and bundles stored under the old
// key no longer match.
const std::string_view builtin_exporter_settings_source = R"(//! The exporter bundle: the parity sources compiled against the pinned jars.

/// The compiler settings every bundle key starts with.
pub const SETTINGS: &str = "exporters-v1 --release -proc:none -encoding UTF-8";

/// The parity sources, relative to the version's root.
pub const PARITY: &str = "mods/torvane/src/test/java/dev/torvanelab/parity";

/// Entry classes of the server side, in compile order.
pub const SERVER: [&str; 15] = [
    "VanillaHeightmapOracle",
    "VanillaBlockLandingOracle",
    "VanillaEntityAttributeOracle",
    "VanillaPlayerHealthOracle",
    "VanillaDamageSourceOracle",
    "VanillaCollisionOracle",
    "VanillaFaceVisibilityOracle",
    "VanillaGameplayFactsExporter",
    "VanillaEntityTypesExporter",
    "VanillaBlockBehaviourExporter",
    "VanillaCommandParseOracle",
    "VanillaCreativeTabsExporter",
    "VanillaSimpleBlockOracle",
    "VanillaStructureBlockExporter",
    "PrepareWorker",
];

/// Entry classes of the client side, in compile order.
pub const CLIENT: [&str; 4] = [
    "VanillaBlockStateBindingOracle",
    "VanillaEntityModelExporter",
    "VanillaMobDataExporter",
    "PrepareWorker",
];
)";

// Each name becomes a "{name}.java" argument for javac. PrepareWorker stands in both lists because
// each side's own copy is started to validate that side's classes.
const std::array<std::string_view, 15> server_exporters = {
    "VanillaHeightmapOracle",      "VanillaBlockLandingOracle",    "VanillaEntityAttributeOracle",
    "VanillaPlayerHealthOracle",   "VanillaDamageSourceOracle",    "VanillaCollisionOracle",
    "VanillaFaceVisibilityOracle", "VanillaGameplayFactsExporter", "VanillaEntityTypesExporter",
    "VanillaBlockBehaviourExporter", "VanillaCommandParseOracle",  "VanillaCreativeTabsExporter",
    "VanillaSimpleBlockOracle",    "VanillaStructureBlockExporter", "PrepareWorker",
};
const std::array<std::string_view, 4> client_exporters = {"VanillaBlockStateBindingOracle",
                                                          "VanillaEntityModelExporter", "VanillaMobDataExporter",
                                                          "PrepareWorker"};

namespace {

std::string system_error_text(const std::error_code& error) { return base::system_text(error.value()); }

base::Result<void> remove_tree(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) return base::fail(system_error_text(error), error.value());
    return {};
}

// Asks about the path itself and does not follow a link, so a dangling link counts as present and
// is cleared before its name is used again. A status that cannot be read counts as absent.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string slashed(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Appends to `files` while descending, in whatever order the directory gives; `bundle_files` sorts
// once at the end. On an error `files` may already hold part of the tree.
base::Result<void> list_into(const fs::path& dir, std::vector<fs::path>& files) {
    std::error_code error;
    fs::directory_iterator it(dir, error), end;
    if (error) return base::fail(fmt::format("{}: {}", base::display(dir), system_error_text(error)), error.value());
    for (; it != end; it.increment(error)) {
        if (error) return base::fail(system_error_text(error), error.value());
        std::error_code kind_error;
        // Links are listed as files, never entered.
        if (it->is_directory(kind_error) && !it->is_symlink(kind_error)) TORVANE_TRY(list_into(it->path(), files));
        else files.push_back(it->path());
    }
    // A failed increment makes the iterator equal to `end`, which leaves the loop; this check
    // tells a broken listing from a finished one.
    if (error) return base::fail(system_error_text(error), error.value());
    return {};
}

// Borrows its names, class list and classpath: the arrays are static, and the classpath strings
// belong to the run, which must outlive the compilation.
struct BundleSide {
    std::string_view name;
    const std::string_view* classes;
    std::size_t count;
    const std::string* classpath;
};

// Compiles one side into build/{name} and logs beside that folder, not in it. Any failure returns
// at once and leaves the private folder with its log in place.
base::Result<Done> compile_side(Run& run, const java::Jdk& jdk, const fs::path& build, const BundleSide& side) {
    run.log(fmt::format("Compiling {} exporters (shared helpers once)", side.name));
    const auto start = std::chrono::steady_clock::now();
    const fs::path classes = build / side.name;
    TORVANE_TRY(mkdir(classes));
    TORVANE_TRY_ASSIGN(auto log, run.log_file(build / fmt::format("{}.log", side.name)));
    // The entry classes are named one by one, while -sourcepath lets javac find and compile the
    // helpers they refer to.
    std::vector<std::string> args = {"-encoding", "UTF-8", "-cp", *side.classpath, "-sourcepath",
                                     arg(run.root() / java_source_folder), "-d", arg(classes)};
    for (std::size_t i = 0; i < side.count; ++i) args.push_back(arg(run.oracle(fmt::format("{}.java", side.classes[i]))));
    TORVANE_TRY(jdk.run_javac(run.java_major(), args, log, run.limits().child));
    // Starts the PrepareWorker just compiled, with the new classes ahead of the pinned jars on the
    // classpath. -Xverify:all makes the JVM verify the bytecode of the classes it loads, and a
    // failure here stops the bundle from being published.
    TORVANE_TRY(run.jdk().run_java({"-Xverify:all", "-cp",
                                    fmt::format("{}{}{}", arg(classes), platform::path_list_separator, *side.classpath),
                                    fmt::format("{}.PrepareWorker", parity_package), "validate", arg(classes)},
                                   run.local(), log, run.limits().child));
    run.log(fmt::format("Compiled {} exporters{}", side.name, took(start)));
    return Done{};
}

}  // namespace

// Each source goes in as name, NUL, length, NUL, bytes, so text cannot move from one file to the
// next without changing the key. A file a/B.java holding "x\r\ny" is hashed as "a/B.java", NUL,
// "3", NUL, "x\ny".
base::Result<std::string> bundle_key(const fs::path& root) {
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    hasher.update(exporter_settings);
    // At most 64 MiB (64 << 20 bytes) is accepted. A failed read is not an error here: the
    // built-in text takes its place.
    auto own = platform::read_bytes(root / exporter_settings_source, std::uint64_t{64} << 20);
    std::string settings = own && !utf8_error(*own) ? std::move(*own) : std::string(builtin_exporter_settings_source);
    std::erase(settings, '\r');
    hasher.update(settings);

    TORVANE_TRY_ASSIGN(auto files, bundle_files(root / parity_folder));
    std::vector<fs::path> sources;
    for (auto& file : files)
        if (file.extension() == ".java") sources.push_back(std::move(file));
    // Added after the sorted sources, so the lock is always hashed last, and a changed pin gives a
    // new key.
    sources.push_back(root / "research-lock.json");
    for (const auto& source : sources) {
        TORVANE_TRY_ASSIGN(auto bytes, read(source));
        std::erase(bytes, '\r');
        TORVANE_TRY_ASSIGN(auto name, relative_display(source, root));
        // Separators are made "/" so the key does not depend on the platform's own.
        hasher.update(slashed(std::move(name)));
        hasher.update(std::string_view("\0", 1));
        hasher.update(std::to_string(bytes.size()));
        hasher.update(std::string_view("\0", 1));
        hasher.update(bytes);
    }
    return hasher.finish_hex();
}

base::Result<std::vector<fs::path>> bundle_files(const fs::path& dir) {
    std::vector<fs::path> files;
    TORVANE_TRY(list_into(dir, files));
    sort_paths(files);
    return files;
}

base::Result<pyjson::Object> bundle_outputs(const fs::path& dir) {
    TORVANE_TRY_ASSIGN(auto files, bundle_files(dir));
    // Cuts the source folder and the one separator after it from the parity folder, leaving the
    // package path. This relies on `parity_folder` starting with `java_source_folder`.
    const std::string server_prefix = fmt::format("server/{}/", slashed(std::string(parity_folder.substr(java_source_folder.size() + 1))));
    const std::string client_prefix = fmt::format("client/{}/", slashed(std::string(parity_folder.substr(java_source_folder.size() + 1))));
    pyjson::Object outputs;
    for (const auto& file : files) {
        // The compiler logs and manifest.json lie in the same folder and are passed over, so
        // writing the manifest does not change the map it records.
        if (file.extension() != ".class") continue;
        TORVANE_TRY_ASSIGN(auto relative, relative_display(file, dir));
        std::string name = slashed(std::move(relative));
        if (!name.starts_with(server_prefix) && !name.starts_with(client_prefix))
            return base::fail(fmt::format("Non-Torvane class in exporter bundle: {}", name));
        TORVANE_TRY_ASSIGN(auto sha, digest(file, "sha256"));
        outputs.insert(name, pyjson::Value(std::move(sha)));
    }
    return outputs;
}

// Hashes the class files afresh and compares the whole map, so a changed, missing or added class
// makes the bundle invalid. The key is compared first, which spares that hashing when the folder
// belongs to other sources.
bool bundle_valid(const fs::path& dir, std::string_view key) {
    auto manifest = read_json(dir / "manifest.json");
    if (!manifest || !manifest->as_object()) return false;
    const pyjson::Value* stored_key = manifest->get("key");
    if (!stored_key || !stored_key->as_str() || *stored_key->as_str() != key) return false;
    auto outputs = bundle_outputs(dir);
    // An empty bundle is refused even if its manifest also lists no classes.
    if (!outputs || outputs->empty()) return false;
    const pyjson::Value* classes = manifest->get("classes");
    return classes && classes->eq(pyjson::Value(std::move(*outputs)));
}

bool exporter_bundle_current(const fs::path& root) {
    auto key = bundle_key(root);
    return key && bundle_valid(root / "exporters", *key);
}

base::Result<fs::path> build_exporter_bundle(Run& run) {
    TORVANE_TRY_ASSIGN(const std::string key, bundle_key(run.root()));
    const fs::path shipped = run.root() / "exporters";
    if (bundle_valid(shipped, key)) return shipped;
    const fs::path cached = run.local() / "exporters" / key;
    if (bundle_valid(cached, key)) return cached;

    // The process id keeps two preparers out of each other's folder while they build the same key.
    // A folder already there under this name is removed, so old class files cannot enter the new
    // manifest.
    const fs::path build = run.local() / "exporters" / fmt::format(".{}-{}", key, platform::own_pid());
    if (present(build)) TORVANE_TRY(remove_tree(build));
    TORVANE_TRY(mkdir(build));
    TORVANE_TRY_ASSIGN(const java::Jdk jdk, java::find(run.java_major(), {run.jdk().home()}));

    const std::vector<BundleSide> sides = {
        {"server", server_exporters.data(), server_exporters.size(), &run.server_classpath()},
        {"client", client_exporters.data(), client_exporters.size(), &run.client_classpath()},
    };
    TORVANE_TRY(pool::map(sides, [&](const BundleSide& side) { return compile_side(run, jdk, build, side); }));

    TORVANE_TRY_ASSIGN(auto outputs, bundle_outputs(build));
    pyjson::Object manifest;
    manifest.insert("key", pyjson::Value(key));
    manifest.insert("classes", pyjson::Value(std::move(outputs)));
    TORVANE_TRY(write_json(build / "manifest.json", pyjson::Value(std::move(manifest))));

    // Checked again because compiling takes long enough for another process to finish first.
    if (bundle_valid(cached, key)) {
        // Another preparer published the same bundle meanwhile: its copy stands.
        TORVANE_TRY(remove_tree(build));
        return cached;
    }
    // Whatever stands here has just failed the check, and a rename does not replace a folder that
    // has content, so it is removed first.
    if (present(cached)) TORVANE_TRY(remove_tree(cached));
    std::error_code error;
    // Both names share one parent folder, so this is a rename and not a copy: the bundle appears
    // under its key complete with its manifest.
    fs::rename(build, cached, error);
    if (error) return base::fail(system_error_text(error), error.value());
    return cached;
}

}  // namespace torvane_prepare
