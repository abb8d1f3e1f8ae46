// The game-build commands: each reads its record, calls the release and
// install services of the game builds and prints the outcome.
#include "cli/versions_command.hpp"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "build_service/build_service.hpp"
#include "cli/output.hpp"
#include "game_builds/release_notes.hpp"

namespace cli {

// Hands the call's folders and HTTP side to the base and adds no state of its own, so a handler
// can pass this object wherever the service takes its own Releases.
Releases::Releases(const Invocation& call) : build_service::Releases(call.folders, call.http) {}

namespace {

void out(std::string_view line) { print_line(line, stdout); }

// The switch has no default case, which lets a compiler warn when a new BuildState lacks a text.
// The return after it covers a value outside the enumerators and gives an empty text.
std::string_view state_text(build_service::BuildState state) {
    switch (state) {
    case build_service::BuildState::NotPrepared: return "not prepared";
    case build_service::BuildState::Prepared: return "prepared";
    case build_service::BuildState::NoSounds: return "prepared, no sounds (prepare again)";
    }
    return "";
}

base::Result<void> list_installed(const run_context::Folders& folders, bool json) {
    const auto [installed, selected] = build_service::installed(folders);
    if (json) {
        // With nothing installed this stays an empty array, and "selected" is null when no version
        // is chosen, so both keys are present in every case.
        json::Array tags;
        for (const auto& tag : installed) tags.emplace_back(tag);
        print_json(json::Object{{"installed", json::Value(std::move(tags))},
                                {"selected", selected ? json::Value(*selected) : json::Value(nullptr)}});
        return {};
    }
    if (installed.empty()) out("No version is installed.");
    // The selected version gets "*" and the others a space, which keeps the tags in one column. If
    // the selected tag is not among the installed ones, no row is marked.
    for (const auto& tag : installed)
        out(fmt::format("{} {}  {}", selected && *selected == tag ? "*" : " ", tag,
                        state_text(build_service::build_state(folders, tag))));
    return {};
}

}  // namespace

// Whether the release is installed comes from the caller, as it is not read from the release.
// "available_here" is true exactly when the release carries an asset.
json::Value release_json(const game_builds::Release& release, bool installed) {
    return json::Object{{"tag", json::Value(release.tag)},
                        {"name", json::Value(release.title)},
                        {"date", json::Value(release.date)},
                        {"prerelease", json::Value(release.prerelease)},
                        {"available_here", json::Value(release.asset.has_value())},
                        {"installed", json::Value(installed)}};
}

base::Result<void> run_versions(const CliCommand::Versions& command, const Invocation& call) {
    // Checked before a Releases object is built, because the installed list needs just the
    // folders.
    if (command.installed) return list_installed(call.folders, call.json);
    Releases releases(call);
    // A failure returns from here, before anything is printed, so the code below can rely on
    // having the list.
    TORVANE_TRY_ASSIGN(auto list, build_service::releases(call.folders, releases));
    if (call.json) {
        json::Array objects;
        for (const auto& [release, installed] : list) objects.push_back(release_json(release, installed));
        print_json(json::Value(std::move(objects)));
        return {};
    }
    for (const auto& [release, installed] : list) {
        // Installed is tested first, so an installed release that has no asset is still shown as
        // "installed". A blank status means there is a build that is not installed yet.
        const std::string_view status = installed        ? "installed"
                                        : !release.asset ? "no build for this platform"
                                                         : "";
        // Tags are padded to 15 characters, so a tag of 5 gets 10 spaces. A longer tag is not cut
        // and pushes its row to the right.
        out(fmt::format("{:<15} {}  {}", release.tag, release.date, status));
    }
    return {};
}

base::Result<void> run_install(const CliCommand::Install& command, const Invocation& call) {
    Releases releases(call);
    // Held through a shared pointer so that copies of the callback below keep updating one and the
    // same progress state.
    auto percent = std::make_shared<PercentProgress>(new_percent_progress(fmt::format("Installing {}", command.tag)));
    TORVANE_TRY_ASSIGN(auto placed,
                       build_service::install(call.folders, releases, command.tag,
                                            [](std::string_view line) { progress_to_stderr(line); },
                                            [percent](const base::ProgressReport& report) {
                                                // A report may come without a fraction; it is
                                                // skipped, since reading an empty optional is
                                                // undefined behaviour.
                                                if (report.fraction) (*percent)(*report.fraction);
                                            }));
    // The tag printed is the one the service returned, not the argument as typed. The prepared
    // flag decides whether the message names the prepare command as the next step.
    const auto& [tag, prepared] = placed;
    if (call.json) {
        print_json(json::Object{{"installed", json::Value(tag)}, {"prepared", json::Value(prepared)}});
        return {};
    }
    out(prepared ? fmt::format("Installed {}. It is prepared already, from another installed version.", tag)
                 : fmt::format("Installed {}. Prepare it next: torvane-launcher prepare --version {}", tag, tag));
    return {};
}

// Success is reported only after the service has returned without an error.
base::Result<void> run_remove(const CliCommand::Remove& command, const Invocation& call) {
    TORVANE_TRY(build_service::remove(call.folders, command.tag));
    if (call.json) print_json(json::Object{{"removed", json::Value(command.tag)}});
    else out(fmt::format("Removed {}.", command.tag));
    return {};
}

// Runs from a path the user gives, so it builds no Releases object. Unlike run_install, its
// messages also say that the build is now selected.
base::Result<void> run_import_build(const CliCommand::ImportBuild& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto placed,
                       build_service::import_build(call.folders, {.path = command.path,
                                                                .version = command.version,
                                                                .trusted = command.trust_unsigned}));
    const auto& [tag, prepared] = placed;
    if (call.json) {
        print_json(json::Object{{"imported", json::Value(tag)}, {"prepared", json::Value(prepared)}});
        return {};
    }
    out(prepared ? fmt::format("Imported {} and selected it. It is prepared already, from another installed version.", tag)
                 : fmt::format("Imported {} and selected it. Prepare it next: torvane-launcher prepare --version {}", tag,
                               tag));
    return {};
}

base::Result<void> run_notes(const CliCommand::Notes& command, const Invocation& call) {
    Releases releases(call);
    TORVANE_TRY_ASSIGN(auto release, build_service::release(releases, command.tag));
    // JSON carries the notes exactly as the release holds them. This branch returns before the
    // conversion below, so a conversion error cannot affect it.
    if (call.json) {
        print_json(json::Object{{"tag", json::Value(release.tag)},
                                {"name", json::Value(release.title)},
                                {"date", json::Value(release.date)},
                                {"notes", json::Value(release.notes)}});
        return {};
    }
    TORVANE_TRY_ASSIGN(auto notes, game_builds::release_notes_text(release.notes));
    // A release with an empty title uses its tag as the heading, so the tag then appears on both
    // the first and the second line.
    print_text(fmt::format("{}\n{}  {}\n\n{}\n", release.title.empty() ? release.tag : release.title, release.tag,
                           release.date, notes));
    return {};
}

}  // namespace cli
