// Vanilla's own data generator in reports mode (registries, commands, item
// components, biome parameter tables) when its outputs are missing or the
// server jar changed; items.json from the item reports; the creative
// inventory export.
#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "torvane-prepare/exports.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/text.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
    // The error-code overload does not throw; a path that cannot be examined answers false, like a
    // missing one.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The child runs with `datagen` as its folder and is told to write to the relative "out", so the
// reports land in datagen/out/reports, where `item_exports_job` looks for them. Changing either
// the folder or the "--output" value means changing that path too.
base::Result<void> run_data_generator(Run& run, const fs::path& datagen) {
    TORVANE_TRY(mkdir(datagen));
    const fs::path log_path = datagen / "datagen.log";
    TORVANE_TRY_ASSIGN(auto log, run.log_file(log_path));
    std::vector<std::string> args;
    // With a class path at hand, the generator's main class is started directly. Otherwise the
    // server jar is started with `-jar`, and the system property names the main class; it stands
    // before `-jar` because Java passes whatever follows the jar to the program.
    if (run.server_from_client())
        args = {"-cp", run.server_classpath(), "net.minecraft.data.Main", "--reports", "--output", "out"};
    else
        args = {"-DbundlerMainClass=net.minecraft.data.Main", "-jar", arg(run.lock().artifact_folder / "jars/server.jar"),
                "--reports", "--output", "out"};
    if (auto ran = run.jdk().run_java(args, datagen, log, run.limits().child); !ran)
        return base::fail(fmt::format("{} in the data generator; see {}", ran.error().message(), base::display(log_path)));
    return {};
}

// Builds one object from the per-item reports, keyed by file name: stone.json becomes
// "minecraft:stone", holding just that report's "components".
base::Result<void> write_items(const fs::path& reports, const fs::path& out) {
    TORVANE_TRY_ASSIGN(auto files, json_files(reports / "minecraft/components/item"));
    pyjson::Object items;
    for (const auto& file : files) {
        const std::string name = base::lossy_text(file.stem().native());
        TORVANE_TRY_ASSIGN(auto report, read_json(file));
        const pyjson::Value* components = report.get("components");
        // An item without components fails the step instead of being left out. The output is
        // written after the loop, so no shortened items.json replaces the old one.
        if (!components) return base::fail(fmt::format("{} has no components", base::display(file)));
        items.insert(fmt::format("minecraft:{}", name), *components);
    }
    return write_text(out / "items.json", pyjson::dumps(pyjson::Value(std::move(items)), pyjson::SPACED));
}

base::Result<void> copy_biome_parameters(const fs::path& reports, const fs::path& out) {
    const fs::path target = out / "biome-parameters";
    // Made first because `copy_file` expects the destination's folder to exist.
    TORVANE_TRY(mkdir(target));
    TORVANE_TRY_ASSIGN(auto files, json_files(reports / "biome_parameters/minecraft"));
    for (const auto& file : files) TORVANE_TRY(torvane_prepare::copy_file(file, target / file.filename()));
    return {};
}

}  // namespace

base::Result<pool::StepOutput> item_exports_job(Run& run) {
    const fs::path& out = run.out();
    const fs::path datagen = run.local() / "datagen";
    const fs::path reports = datagen / "out/reports";

    run.tick();
    static constexpr std::string_view reports_kept[] = {"registries.json", "commands.json"};
    // The reports count as present only if all three files are regular files and the server jar is
    // the one last recorded. The file tests come first, so a missing output settles the matter
    // without asking about the jar.
    const bool generated = is_file(out / "items.json") && missing_report_files(out, reports_kept).empty() &&
                           server_jar_unchanged(run);
    if (!generated) {
        run.log("Running vanilla's data generator reports");
        const auto start = std::chrono::steady_clock::now();
        // The copies wait for the generator to succeed; if it fails, the files already in `out`
        // stay as they were.
        TORVANE_TRY(run_data_generator(run, datagen));
        TORVANE_TRY(torvane_prepare::copy_file(reports / "registries.json", out / "registries.json"));
        TORVANE_TRY(torvane_prepare::copy_file(reports / "commands.json", out / "commands.json"));
        TORVANE_TRY(write_items(reports, out));
        TORVANE_TRY(copy_biome_parameters(reports, out));
        run.log(fmt::format("Ran the data generator{}", took(start)));
    }
    for (const char* name : {"registries.json", "commands.json"}) {
        std::error_code error;
        // A report that is not in the generator's folder is passed over without an error, as that
        // folder need not hold anything when the run was skipped.
        if (is_file(reports / name) && (!fs::exists(out / name, error) || !server_jar_unchanged(run)))
            TORVANE_TRY(torvane_prepare::copy_file(reports / name, out / name));
    }

    run.tick();
    TORVANE_TRY_ASSIGN(auto creative,
                       export_stamped(run, {"the creative inventory", "creative-inventory.json",
                                            {"VanillaCreativeTabsExporter.java", "ParityData.java"},
                                            "creative_exporters_sha256", "server_sha256", "creative-inventory/classes",
                                            "2G", std::nullopt, "creative-export.log"}));
    // The stamp goes back under the key that was given to `export_stamped`; the two must stay the
    // same text.
    return pool::StepOutput{{"creative_exporters_sha256", std::move(creative)}};
}

}  // namespace torvane_prepare
