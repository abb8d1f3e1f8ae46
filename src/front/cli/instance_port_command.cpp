// The `instance` subcommands that move instances in and out of the launcher
// or change how they start: export, launch, shortcut, import, others and
// copy-from, each its service's outcome printed.
#include <cstdio>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "cli/instance_command.hpp"
#include "cli/modpack_command.hpp"
#include "cli/output.hpp"
#include "import/port_texts.hpp"
#include "instance_service/instance_service.hpp"
#include "ports/import_pack.hpp"
#include "launch_options/options.hpp"
#include "platform/signals.hpp"

namespace cli {
namespace {

using I = InstanceCommand;
using instance_service::Instances;

// Converts a path that may hold invalid text. JSON takes the result as it is; lines for the
// terminal pass it through `shown_text` as well.
std::string shown(const std::filesystem::path& path) { return base::lossy_text(path.string()); }

// Prints the result of an import, which may be one of several things depending on the file.
// `std::visit` picks the overload by type, so each kind of result needs one here or the call does
// not compile.
struct Printed {
    // Set once when the visitor is made and read by every overload to choose the form of output.
    bool json;

    // JSON is the usual instance object with `selected` written as false. The text form ends in
    // the command to use next: `play` for a Java instance, `instance select` for another, with the
    // name in quotes because it may contain spaces.
    base::Result<void> operator()(const instance_service::ImportedInstance& made) const {
        if (json) print_json(instance_json(made.instance, false));
        else if (made.java)
            print_line(fmt::format("Made the Java instance {} in {}: torvane-launcher play --instance \"{}\"",
                                   base::shown_text(made.instance.name), base::shown_text(shown(made.instance.folder)),
                                   base::shown_text(made.instance.name)));
        else
            print_line(fmt::format("Made the instance {} in {}: torvane-launcher instance select \"{}\"",
                                   base::shown_text(made.instance.name), base::shown_text(shown(made.instance.folder)),
                                   base::shown_text(made.instance.name)));
        return {};
    }
    // Adding a pack does not turn it on, so the text names the command that does. JSON holds just
    // the names of the pack and the instance.
    base::Result<void> operator()(const instance_service::ImportedPack& added) const {
        if (json)
            print_json(json::Object{{"pack", added.pack}, {"instance", added.instance}});
        else
            print_line(fmt::format("Added {} to {}: turn it on with torvane-launcher packs on",
                                   base::shown_text(added.pack), base::shown_text(added.instance)));
        return {};
    }
    // The port's object as `modpack import` prints it.
    base::Result<void> operator()(const instance_service::ImportedPort& imported) const {
        if (json) {
            print_json(port_json(imported.port));
            return {};
        }
        // Two lines: a summary with its details in brackets, then the command that continues with
        // this port by its name.
        print_line(fmt::format("{} ({})\nPort and play it: torvane-launcher modpack port {}",
                               base::shown_text(imports::port_summary(imported.port)),
                               base::shown_text(ports::port_summary_lines(imported.port)),
                               base::shown_text(imported.port.name)));
        return {};
    }
    // The tag is the name under which the build can be found again; JSON gives it as "version".
    base::Result<void> operator()(const instance_service::ImportedBuild& build) const {
        if (json) print_json(json::Object{{"version", json::Value(build.tag)}});
        else print_line(fmt::format("Imported the build as {}, and selected it.", build.tag));
        return {};
    }
};

// The service decides from the file what was imported and answers with a variant; a failure
// returns before the visitor runs. `moving_line()` supplies the progress shown meanwhile.
base::Result<void> import_file(bool json, Instances& service, const I::Import& c) {
    TORVANE_TRY_ASSIGN(auto imported, service.import_file({.file = c.file,
                                                           .instance = c.instance,
                                                           .java = c.java,
                                                           .trust_unsigned = c.trust_unsigned},
                                                          moving_line()));
    return std::visit(Printed{json}, imported);
}

base::Result<void> export_instance(bool json, Instances& service, const I::Export& c) {
    // Ctrl-C stops the export, which takes its half-written archive back.
    const platform::StopOnSignals stop;
    // The progress carries the flag of `stop`, which is how the signal reaches the export. So
    // `stop` must be created before this call and live until it returns. The format is a choice of
    // two: everything other than Zip is written as Mrpack.
    TORVANE_TRY_ASSIGN(auto exported,
                       service.export_instance({.instance = c.instance,
                                                .worlds = c.world,
                                                .format = c.format == ExportFormatArg::Zip ? exports::Format::Zip
                                                                                           : exports::Format::Mrpack,
                                                .out = c.out,
                                                .force = c.force,
                                                .progress = percent_lines()
                                                                .labelled("Writing the archive")
                                                                .cancelled_by(stop.flag())}));
    // Refers into `exported`, which keeps the summary alive to the end of the function.
    const auto& summary = exported.summary;
    if (json) {
        json::Object o;
        o.emplace_back("path", shown(summary.path));
        o.emplace_back("copied", summary.copied);
        o.emplace_back("linked", summary.linked);
        json::Array names;
        // World names are made valid text for JSON here; the text form below uses `shown_text`
        // instead.
        for (const auto& w : summary.worlds) names.emplace_back(base::lossy_text(w));
        o.emplace_back("worlds", json::Value(std::move(names)));
        print_json(json::Value(std::move(o)));
        return {};
    }
    std::string listed;
    // The first world brings the heading and later ones a comma: worlds A and B give ", worlds: A,
    // B". Without worlds the string stays empty and the sentence closes right after the download
    // count.
    for (const auto& w : summary.worlds) listed += (listed.empty() ? ", worlds: " : ", ") + base::shown_text(w);
    print_line(fmt::format("Exported {} to {}: {} files, {} listed by their Modrinth download{}.",
                           base::shown_text(exported.instance.name), base::shown_text(shown(summary.path)),
                           summary.copied, summary.linked, listed));
    return {};
}

// Ties a switch of the launch options to the tool it depends on. Pointers to members let one loop
// print all rows, reading the same field from whichever objects it is given.
struct SwitchRow {
    std::string_view label;
    // The user's choice, as saved with the instance.
    bool launch_options::Options::*stored;
    // Whether the computer has what the switch needs; this is separate from the choice and does
    // not change it.
    bool launch::LinuxTools::*found;
};
// Serves the text form only. The JSON in `set_launch` names its members one by one, so a new
// switch has to be added in both places.
constexpr SwitchRow switch_rows[] = {
    {"gamemode:", &launch_options::Options::gamemode, &launch::LinuxTools::gamemode},
    {"mangohud:", &launch_options::Options::mangohud, &launch::LinuxTools::mangohud},
    {"gpu:", &launch_options::Options::dedicated_gpu, &launch::LinuxTools::gpu},
};

// Hands the options given on the command line to the service and then prints the whole resulting
// set, not just what changed. Lines reported during the work go through `progress_to_stderr`,
// apart from the outcome.
base::Result<void> set_launch(bool json, Instances& service, const I::Launch& c) {
    TORVANE_TRY_ASSIGN(auto launch, service.set_launch({.instance = c.instance,
                                                        .pre_launch = c.pre_launch,
                                                        .wrapper = c.wrapper,
                                                        .post_exit = c.post_exit,
                                                        .env = c.env,
                                                        .gamemode = c.gamemode,
                                                        .mangohud = c.mangohud,
                                                        .dedicated_gpu = c.dedicated_gpu},
                                                       [](std::string_view line) { progress_to_stderr(line); }));
    const auto& instance = launch.instance;
    const auto& tools = launch.tools;
    const launch_options::Options& o = instance.launch;
    if (json) {
        // The variables become members of an object, in their stored order, with the name as key.
        json::Object env;
        for (const auto& [name, value] : o.env) env.emplace_back(name, value);
        // What the computer offers is kept in an object of its own, next to the saved switches.
        // `tools.gpu` appears as "two_gpus", and "nvidia" has no counterpart in the text form.
        json::Object found;
        found.emplace_back("gamemode", tools.gamemode);
        found.emplace_back("mangohud", tools.mangohud);
        found.emplace_back("two_gpus", tools.gpu);
        found.emplace_back("nvidia", tools.nvidia);
        json::Object out;
        out.emplace_back("instance", instance.id);
        out.emplace_back("pre_launch", o.pre_launch);
        out.emplace_back("wrapper", o.wrapper);
        out.emplace_back("env", json::Value(std::move(env)));
        out.emplace_back("post_exit", o.post_exit);
        out.emplace_back("gamemode", o.gamemode);
        out.emplace_back("mangohud", o.mangohud);
        out.emplace_back("dedicated_gpu", o.dedicated_gpu);
        out.emplace_back("found", json::Value(std::move(found)));
        print_json(json::Value(std::move(out)));
        return {};
    }
    // The summary may be absent, in which case the first line says that nothing is set around the
    // game.
    std::string text = fmt::format("{}: {}\n", instance.name,
                                   launch_options::launch_options_summary(o).value_or("nothing around the game"));
    text += fmt::format("  pre-launch: {}\n  wrapper:    {}\n  env:        {}\n  post-exit:  {}\n", o.pre_launch,
                        o.wrapper, launch_options::format_launch_env(o.env), o.post_exit);
    // The label is padded to 11, the length of "pre-launch:", so the values line up with those
    // above. With gamemode on but its tool not found, the row reads "  gamemode:   on (not on this
    // computer)".
    for (const auto& row : switch_rows)
        text += fmt::format("  {:<11} {}{}\n", row.label, o.*row.stored ? "on" : "off",
                            tools.*row.found ? "" : " (not on this computer)");
    print_text(text);
    return {};
}

// Makes or removes shortcuts depending on `c.remove`. The service answers with the instance and
// the paths concerned, and those paths mean "made" or "moved to the trash" according to the same
// flag.
base::Result<void> shortcut(bool json, Instances& service, const I::Shortcut& c) {
    TORVANE_TRY_ASSIGN(auto made, service.shortcut(c.instance, c.remove));
    const auto& [instance, paths] = made;
    // JSON has the same shape for both actions. A removal that found nothing shows as an empty
    // "paths" array, not as an error.
    if (json) {
        json::Array listed;
        for (const auto& p : paths) listed.emplace_back(shown(p));
        json::Object o;
        o.emplace_back("instance", instance.id);
        o.emplace_back("paths", json::Value(std::move(listed)));
        print_json(json::Value(std::move(o)));
        return {};
    }
    // Without this case, removing a shortcut that does not exist would print nothing at all.
    if (c.remove && paths.empty()) {
        print_line(fmt::format("{} has no shortcut.", base::shown_text(instance.name)));
        return {};
    }
    for (const auto& p : paths) print_line(fmt::format("{}: {}", c.remove ? "Moved to the trash" : "Made", base::shown_text(shown(p))));
    return {};
}

// Lists the instances of other launchers, looking in the folder if one was given. The service is
// taken as const: listing goes through its const interface.
base::Result<void> list_others(bool json, const Instances& service, const I::Others& c) {
    TORVANE_TRY_ASSIGN(auto found, service.others(c.folder));
    if (json) {
        json::Array listed;
        for (const auto& f : found) listed.push_back(imports::other_instance_json(f));
        print_json(json::Value(std::move(listed)));
        return {};
    }
    // Finding nothing is a success with a message of its own; in JSON it is an empty array,
    // returned above.
    if (found.empty()) {
        print_line("No other launcher's instance found.");
        return {};
    }
    std::string text;
    for (const auto& f : found) {
        // The order of the tests matters: `minecraft` is read only once it is known to be set, and
        // the loader's version likewise. Version 1.20.1 alone gives "Minecraft 1.20.1"; with
        // loader kind Fabric and version 0.15.7 it gives "Minecraft 1.20.1 with Fabric 0.15.7". If
        // the version was not recorded, the text tells how to supply it when copying.
        std::string description = !f.minecraft ? "Minecraft version not recorded: copy-from --minecraft <version>"
                                  : !f.loader_version
                                      ? fmt::format("Minecraft {}", *f.minecraft)
                                      : fmt::format("Minecraft {} with {} {}", *f.minecraft, f.loader_kind, *f.loader_version);
        text += fmt::format("{}  ({}, {})\n    {}\n", base::shown_text(f.name), f.source, base::shown_text(description),
                            base::shown_text(shown(f.game_dir)));
    }
    print_text(text);
    return {};
}

// Copies an instance of another launcher and prints the new one like any other instance, with its
// selected mark.
base::Result<void> copy_from(bool json, Instances& service, const I::CopyFrom& c) {
    auto copied = service.copy_from({.name = c.name, .folder = c.folder, .as = c.new_name, .minecraft = c.minecraft});
    // The error is handled by hand rather than passed on by the macro, so that a taken name can
    // get its hint. The name given to the hint is the one the copy would have had: the new name if
    // there is one, else the source's.
    if (!copied) return base::fail(copy_from_error_hint(c.new_name.value_or(c.name), copied.error()));
    const auto& from = copied->from;
    // Printed in text mode only, so that JSON output stays a single value. The line reads
    // `*from.loader_version`, so `loader_waits` may be set only when the source's loader version
    // is known.
    if (!json && copied->loader_waits)
        print_line(fmt::format("{} {} isn't installed for it yet: its mods are copied and wait for it.",
                               base::shown_text(from.loader_kind), base::shown_text(*from.loader_version)));
    const auto& [instance, selected] = copied->shown;
    if (json) print_json(instance_json(instance, selected));
    else print_text(instance_lines(instance, selected));
    return {};
}

}  // namespace

// Each `get_if` gives null unless the variant holds that type, so at most one branch runs and
// their order does not matter. A type that matches none of them reaches the error at the end.
base::Result<void> run_instance_port_command(const InstanceCommand& command, bool json, Instances& service) {
    if (const auto* c = std::get_if<I::Import>(&command.value)) return import_file(json, service, *c);
    if (const auto* c = std::get_if<I::Export>(&command.value)) return export_instance(json, service, *c);
    if (const auto* c = std::get_if<I::Launch>(&command.value)) return set_launch(json, service, *c);
    if (const auto* c = std::get_if<I::Shortcut>(&command.value)) return shortcut(json, service, *c);
    if (const auto* c = std::get_if<I::Others>(&command.value)) return list_others(json, service, *c);
    if (const auto* c = std::get_if<I::CopyFrom>(&command.value)) return copy_from(json, service, *c);
    // Indexed by the position of the type in the whole variant, so it also has to name the
    // subcommands served by `run_instance_command`, in the order in which the variant declares
    // them. A new alternative needs its word at the same position, or the message would name
    // another subcommand or read past the end.
    static constexpr std::string_view names[] = {
        "list",   "create", "versions", "java",   "loader",   "rename", "delete", "icon",     "group",
        "select", "version", "export",  "launch", "shortcut", "import", "others", "copy-from"};
    return base::fail(
        fmt::format("`instance {}` is not available in this build yet", names[command.value.index()]));
}

}  // namespace cli
