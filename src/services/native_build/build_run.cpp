/*
 * Turns a build request into an installed game version by running eight phases in a fixed order on
 * one Run object. The phases share the object's members: staging yields mods and dependencies,
 * these yield the revisions and the tag, and the tag decides in the planning phase whether the run
 * stops at an installed build or goes on to patch, compile and install. A phase returns nothing to
 * go on, or a result that ends the run, so a later phase may rely on what the earlier ones set.
 * Work happens in subfolders of the build root's native folder, and the mods are built from staged
 * copies rather than from the folder the request names.
 */
#include "native_build/build_run.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "game_builds/game_commands.hpp"
#include "json/codec.hpp"
#include "native_mods/api_workspace.hpp"
#include "native_mods/arch_check.hpp"
#include "native_mods/build_cache.hpp"
#include "native_mods/build_folders.hpp"
#include "native_mods/build_install.hpp"
#include "native_mods/build_records.hpp"
#include "native_mods/build_steps.hpp"
#include "native_mods/cargo_commands.hpp"
#include "native_mods/compile_step.hpp"
#include "native_mods/crate_download.hpp"
#include "native_mods/dependencies.hpp"
#include "native_mods/dependency_error.hpp"
#include "native_mods/game_revision.hpp"
#include "native_mods/isolate.hpp"
#include "native_mods/native_crates.hpp"
#include "native_mods/native_mods_json.hpp"
#include "native_mods/overlaps.hpp"
#include "native_mods/post_build.hpp"
#include "native_mods/source_listing.hpp"
#include "native_mods/staging.hpp"
#include "native_mods/step_runner.hpp"
#include "native_mods/toolchain_install.hpp"
#include "native_mods/trait_injections.hpp"
#include "platform/log_file.hpp"
#include "toml/value.hpp"

namespace native_build {
namespace fs = std::filesystem;
namespace nm = native_mods;
using shared_enums::Profile;

namespace {

// The overload for an error keeps only its message. Where the caller must also know the kind of
// failure, as with a version mismatch, RunFailed is built directly instead.
nm::RunFailed failed(std::string text) { return nm::RunFailed{std::move(text)}; }
nm::RunFailed failed(const base::Error& error) { return nm::RunFailed{error.message()}; }

// A missing path is not an error here, and a removal that fails does not throw, so this can also
// run on paths where another error is already being returned.
void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Any profile but Release maps to the fast folder, so Performance gives "fast". The name is a
// subfolder of the cargo target folder and must agree with the profile the compile was run with.
std::string_view profile_folder(Profile profile) { return profile == Profile::Release ? "release" : "fast"; }

template <class T>
std::string json_text(const T& value) {
    return json::to_string(value);
}

// An absent value becomes a bare JSON null, while a present one goes through the codec and brings
// its own quotes. That is why the format strings put no quotes around their placeholders.
std::string optional_text(const std::optional<std::string>& text) { return text ? json_text(*text) : "null"; }

// The two vectors run in parallel: dependencies[i] belongs to mods[i]. The digests are keyed by
// mod id instead, and may lack an entry for a mod.
struct Staged {
    std::vector<nm::NativeModInput> mods;
    std::vector<std::vector<nm::Dependency>> dependencies;  // per mod
    std::map<std::string, std::string> digests;
};

// The native-mods.json of a build, its members in their fixed order.
struct BuildRecordText {
    std::string base, torvane;
    std::optional<std::string> base_torvane;
    std::vector<std::string> pinned_by;
    bool on_base = false;
    std::string mixins;
    std::optional<std::uint32_t> hooks;
    Profile profile = Profile::Performance;
    bool server = false;
    std::optional<std::string> rust_target;
    std::vector<nm::NativeModInput> mods;
    // Borrowed, not owned. It must be set before text() is called and must outlive that call.
    const std::map<std::string, std::string>* digests = nullptr;
    std::vector<nm::LeftOut> left_out;

    // Puts the JSON together by hand so that the member order stays fixed. Doubled braces in the
    // format strings come out as single ones.
    std::string text() const {
        std::string mods_text = "[";
        for (std::size_t i = 0; i < mods.size(); ++i) {
            const auto digest = digests->find(mods[i].id);
            // The comma is written before an entry, and only from the second one on, so one mod
            // gives [a], two give [a,b] and none gives []. A mod with no stored digest gets null
            // for its sha256.
            mods_text += fmt::format("{}{{\"id\":{},\"version\":{},\"sha256\":{}}}", i ? "," : "", json_text(mods[i].id),
                                     json_text(mods[i].version),
                                     digest == digests->end() ? "null" : json_text(digest->second));
        }
        mods_text += "]";
        return fmt::format(
            "{{\"base\":{},\"torvane\":{},\"base_torvane\":{},\"pinned_by\":{},\"on_base\":{},\"torvane_mixins\":{},"
            "\"hooks\":{},\"rust\":{},\"profile\":{},\"target\":{},\"rust_target\":{},\"mods\":{},\"left_out\":{}}}",
            json_text(base), json_text(torvane), optional_text(base_torvane), json_text(pinned_by),
            on_base ? "true" : "false", json_text(mixins), hooks ? std::to_string(*hooks) : "null",
            json_text(std::string(nm::pinned_rust_version)), json_text(std::string(nm::profile_name(profile))),
            json_text(std::string(server ? "server" : "client")), optional_text(rust_target), mods_text,
            json_text(left_out));
    }
};

// Steps 9 to 12: each mod copied into mods.incoming and read from there.
base::Result<Staged> stage_mods(std::vector<nm::NativeModInput> found, const fs::path& incoming) {
    Staged staged;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Checked before the copy because the id names the target folder: two mods with one id
        // would be copied into the same place. Comparing with the earlier entries is enough, so
        // the third mod is held against the first and the second.
        for (std::size_t j = 0; j < i; ++j)
            if (found[j].id == found[i].id) return base::fail(fmt::format("Duplicate native mod id {}.", found[i].id));
        TORVANE_TRY(nm::copy_mod_sources(found[i], incoming / found[i].id));
    }
    // The record's digest covers a mixin's whole bundle, more than is copied
    // and built: a file of it that can't be read leaves the digest out
    // (null in the record) instead of stopping the build.
    for (const auto& mod : found)
        if (auto digest = nm::native_mod_source_digest(mod)) staged.digests[mod.id] = std::move(*digest);
    // Must come after the digest loop, which reads the folders as they were found. From here on
    // folder names the staged copy, so the manifests below are read from it.
    for (auto& mod : found) mod.folder = incoming / mod.id;
    for (const auto& mod : found) {
        TORVANE_TRY_ASSIGN(auto manifest, nm::read_toml_file(mod.folder / nm::mixin_manifest_file));
        auto dependencies = nm::parse_dependency_table(mod.id, manifest.find("dependencies"));
        if (!dependencies) return base::fail(nm::dependency_error_text(dependencies.error()));
        // Pushed in the order of found, which keeps the index the same as the mod's. The vector is
        // moved into the result only after this loop is done with it.
        staged.dependencies.push_back(std::move(*dependencies));
    }
    staged.mods = std::move(found);
    return staged;
}

// One run, in the order a build goes: each phase either hands its results on
// in the members below or ends the run with its result.
class Run {
public:
    // Only references to the request and the context are kept, so both must outlive the run.
    // Members are initialised in the order they are declared, which is why root_, native_, github_
    // and lookups_ must stay declared in that order: each is built from the ones before it.
    Run(const BuildRequest& request, const BuildContext& context)
        : request_(request),
          context_(context),
          root_(context.folders.build_root()),
          native_(root_ / "native"),
          github_{context.session, context.web, context.repositories, native_},
          lookups_(nm::github_revision_lookups(github_)) {}

    RunResult run();

private:
    using Ended = std::optional<RunResult>;

    // For a phase, nullopt means go on and a value is the result of the whole run. patch_source
    // follows the same convention but is called by prepare_source, not by the loop in run().
    Ended open_build();
    Ended stage_found_mods();
    Ended choose_mods();
    Ended choose_revisions();
    Ended plan();
    Ended prepare_source();
    Ended patch_source(const std::string& key);
    Ended compile();
    Ended install();

    // The sink is optional; with none set, progress is dropped.
    void send(nm::BuildProgress step) const {
        if (context_.sink) context_.sink(step);
    }
    // Whole seconds since the Run was constructed, rounded down, so 59.9 seconds gives 59. The
    // steady clock keeps the figure right when the system time is changed during a build.
    std::uint64_t seconds() const {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count());
    }
    nm::OutputFolders outputs() const { return {context_.folders.versions(), root_}; }
    // The view points into target_, which is set once in open_build and must not be replaced while
    // a view is in use. An empty result stands for a build without a cross target.
    std::optional<std::string_view> triple() const {
        return target_.cross_target ? std::optional<std::string_view>(*target_.cross_target) : std::nullopt;
    }

    const BuildRequest& request_;
    const BuildContext& context_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    fs::path root_, native_;
    nm::GithubContext github_;
    nm::RevisionLookups lookups_;

    // What the phases hand on, in the order they are set.
    fs::path base_folder_, incoming_;
    nm::BuildTarget target_;
    // log_ holds the open log and log_fd_ is the number taken from it, for the steps that are
    // given the log as a plain descriptor. The number is valid only while log_ is open, and is -1
    // until open_build has run.
    platform::FileDescriptor log_;
    int log_fd_ = -1;
    nm::BaseVersion base_;
    Staged staged_;
    std::vector<nm::LeftOut> left_out_;
    // mods_ keeps the order the mods were staged in, without those left out, and ordered_ holds
    // the same mods in dependency order. dependencies_ matches mods_ index by index, and order_ is
    // the result ordered_ was made from.
    std::vector<nm::NativeModInput> mods_, ordered_;
    std::vector<std::vector<nm::Dependency>> dependencies_;
    std::vector<std::size_t> order_;
    // base_revision_ stays empty when the base's revision can't be looked up. note_ is set when
    // mods are pinned to other revisions than the one built, and is reused in the texts of later
    // failures.
    std::optional<std::string> base_revision_, note_;
    std::string revision_, mixins_, tag_;
    std::vector<std::string> pinned_by_;
    nm::Record record_;
    fs::path output_;
    nm::BuildPlan plan_;
    std::optional<nm::InstalledToolchain> toolchain_;
    fs::path source_, stage_new_, workspace_, target_dir_, program_;
    bool generated_ = false;
    // The profile the compile really uses, which can differ from the requested one. The tag, the
    // plan and the stored build record go by the request; the cargo command, its output folder and
    // native-mods.json go by this.
    Profile built_profile_ = Profile::Performance;
};

RunResult Run::run() {
    // The order is a dependency chain, not a preference: for example, plan needs the tag from
    // choose_revisions, and compile needs stage.new from prepare_source. The first phase that
    // returns a value stops the loop.
    for (auto phase : {&Run::open_build, &Run::stage_found_mods, &Run::choose_mods, &Run::choose_revisions, &Run::plan,
                       &Run::prepare_source, &Run::compile, &Run::install})
        if (auto ended = (this->*phase)()) return std::move(*ended);
    // Reached only if no phase ended the run. install returns a value on each of its paths, so
    // this is a fallback that keeps the function total.
    return failed("the build ended without a result");
}

// The base version checked, the native folder made and the build log opened.
Run::Ended Run::open_build() {
    if (auto prepared = game_builds::require_prepared_version(context_.folders, request_.base); !prepared)
        return failed(prepared.error());
    base_folder_ = context_.folders.version(request_.base);
    auto target = nm::check_native_build_architecture(base_folder_);
    if (!target) return failed(target.error());
    target_ = std::move(*target);
    std::error_code ec;
    // This also creates the build root when it is missing, and it comes before the log is opened
    // at a path derived from that root.
    fs::create_directories(native_, ec);
    if (ec) return failed(base::file_error(native_, ec.value()).message());
    auto log = platform::open_log_for_appending(nm::build_log_path(root_));
    if (!log) return failed(log.error());
    log_ = std::move(*log);
    log_fd_ = log_.get();
    incoming_ = native_ / "mods.incoming";
    // A run that fails leaves its staged mods behind, so leftovers are cleared here, before
    // anything new is copied in.
    remove_quietly(incoming_);
    return std::nullopt;
}

Run::Ended Run::stage_found_mods() {
    auto found = nm::find_native_mod_root(request_.mods_folder);
    if (!found) return failed(found.error());
    // Every mod found, on every attempt: the log shows each attempt's mods as
    // they were given, before any is left out.
    for (const auto& warning : nm::hook_overlap_warnings(*found)) nm::log_build_warning(root_, warning);

    // stay_on_base is only a placeholder here; choose_revisions sets it from the request and the
    // record. The record stays empty when no native-mods.json could be read for the base, and the
    // run goes on without it.
    base_ = nm::BaseVersion{.tag = request_.base, .record = std::nullopt, .stay_on_base = false};
    if (auto record = nm::read_native_mods_json(base_folder_, request_.base))
        base_.record = nm::BaseVersion::NativeRecord{record->base, record->torvane, record->base_torvane, record->on_base};

    auto staged = stage_mods(std::move(*found), incoming_);
    if (!staged) return failed(staged.error());
    staged_ = std::move(*staged);
    return std::nullopt;
}

// Who is left out, and the mods that are built, in their own order.
Run::Ended Run::choose_mods() {
    left_out_ = nm::leave_out_dependents(request_.left_out, nm::dependency_nodes(staged_.mods, staged_.dependencies));
    // Mods and dependencies are cut together so that their indexes still match.
    auto kept = nm::drop_left_out_bundles(staged_.mods, staged_.dependencies, left_out_);
    mods_ = std::move(kept.mods);
    dependencies_ = std::move(kept.dependencies);
    // Also the outcome when mods were found but all of them were left out. It is a result of its
    // own rather than a failure, and comes before any revision is looked up.
    if (mods_.empty()) return nm::NothingToBuild{};
    // The nodes are made anew from the kept mods, because dropping one shifts the rest: with a, b
    // and c staged and b left out, c moves from index 2 to 1. An order worked out from the staged
    // list would not fit mods_.
    auto order = nm::resolve_dependency_order(nm::dependency_nodes(mods_, dependencies_));
    if (!order) return failed(nm::dependency_error_text(order.error()));
    order_ = std::move(*order);
    ordered_ = nm::mods_in_order(mods_, order_);
    return std::nullopt;
}

// The game and mixins revisions, the build's tag and the record it is planned by.
Run::Ended Run::choose_revisions() {
    // Staying on the base carries over: a base whose own record was built that way keeps the new
    // build there too, even if the request doesn't ask for it.
    base_.stay_on_base = request_.on_base || (base_.record && base_.record->on_base);
    auto choice = nm::choose_native_game_revision(nm::mods_without_hook_points(mods_), base_, lookups_);
    if (!choice) return failed(choice.error());
    // With no pin behind the choice, the chosen revision is the base's own. Otherwise the base's
    // is looked up separately, and a failed lookup doesn't stop the build: the revision is left
    // empty and recorded as null.
    if (choice->pinned_by.empty()) base_revision_ = choice->revision;
    else if (auto looked = nm::base_game_revision(base_, lookups_)) base_revision_ = *looked;
    auto game = nm::fit_native_mods_to_revision(mods_, choice->revision, nm::api_mods_may_follow(mods_),
                                                base_.base_tag(), lookups_);
    if (!game) return failed(game.error());
    revision_ = *game;
    pinned_by_ = choice->pinned_by;
    // The list names the mods whose pins decided the revision, so it is emptied when they did not.
    // If a mod's pin chose A but the fit moved the build to B, or if the result is the base's own
    // revision, no mod is to be credited with it.
    if ((base_revision_ && revision_ == *base_revision_) || revision_ != choice->revision) pinned_by_.clear();
    note_ = nm::foreign_pins_note(mods_, revision_);
    // The mismatch kind lets the caller tell this refusal from other failures. A request that
    // allows mismatches, or a build that stays on the base, gets past it with the warning below.
    if (note_ && !request_.allow_version_mismatch && !base_.stay_on_base)
        return nm::RunFailed{fmt::format("Made for other Torvane versions: {}.", *note_), base::ErrorKind::VersionMismatch};
    if (note_)
        nm::log_build_warning(root_, fmt::format("Some mods were made for other Torvane versions ({}). Building anyway on {}.",
                                                 *note_, revision_.substr(0, 7)));
    // Comes before the tag and the digests, so both are worked out from mods already stamped with
    // the revision. The mods' folders are the staged copies by now.
    for (const auto* mod : nm::mods_to_stamp(mods_, revision_))
        if (auto pinned = nm::pin_mixin_revision(*mod, revision_); !pinned) return failed(pinned.error());
    auto mixins = nm::choose_mixins_revision(mods_, [this](std::string_view commit) {
        return nm::commit_date(github_, github_.repositories.mixins, commit);
    });
    if (!mixins) return failed(mixins.error());
    mixins_ = *mixins;
    // Uses the requested profile, since the effective one is known only once the workspace has
    // been prepared. plan() looks for an installed build under this tag, so whatever must lead to
    // a separate build has to be among these arguments.
    auto tag = nm::native_build_tag(revision_, mixins_, request_.profile, request_.server, target_.cross_target, mods_);
    if (!tag) return failed(tag.error());
    tag_ = *tag;
    record_ = nm::Record{revision_, mixins_, {}};
    // Here a digest that can't be made ends the run, unlike in stage_mods, because this record is
    // what later builds are compared with. The digests from staging only go into native-mods.json.
    for (const auto& mod : mods_) {
        auto digest = nm::native_mod_digest(mod);
        if (!digest) return failed(digest.error());
        record_.mods[mod.id] = *digest;
    }
    return std::nullopt;
}

// The plan; an installed build is done.
Run::Ended Run::plan() {
    output_ = nm::build_output_dir(outputs(), request_.server, tag_);
    const bool installed = nm::build_installed(output_);
    // Looked up by server, profile and target, the same three that compile() stores the record
    // under. A change to one call needs the same change in the other.
    const auto previous = nm::previous_build_record(native_, request_.server, request_.profile, triple());
    plan_ = nm::plan_build(installed, previous, record_);
    // Sent before the early return, so the caller hears the plan even when nothing has to be
    // built.
    send({nm::BuildProgress::Planned{plan_, request_.profile}});
    if (!installed) return std::nullopt;
    nm::mark_build_used(output_);
    remove_quietly(incoming_);
    // Reports the requested profile, because the effective one is worked out only in compile(),
    // which this path never reaches.
    return BuildOutcome{tag_, left_out_, plan_, seconds(), request_.profile, output_};
}

// The toolchain and the game's source, patched when mods say so, in stage.new.
Run::Ended Run::prepare_source() {
    auto toolchain = nm::ensure_rust_toolchain(root_, context_.session, context_.web, context_.sink);
    if (!toolchain) return failed(toolchain.error());
    toolchain_ = std::move(*toolchain);
    send({nm::BuildProgress::DownloadingSource{revision_}});
    auto source = nm::game_source_at_revision(github_, revision_);
    if (!source) return failed(source.error());
    source_ = std::move(*source);
    stage_new_ = native_ / "stage.new";
    // A run that ended before compile() had taken the folder over leaves it behind, and old files
    // must not mix with this run's source.
    remove_quietly(stage_new_);
    // With no mixin among the mods the source is used as it came, and neither the mixins tool nor
    // the cache of patched sources is involved.
    if (std::ranges::none_of(mods_, [](const auto& mod) { return mod.mixin; })) {
        if (auto mirrored = nm::mirror_dir(source_, stage_new_); !mirrored) return failed(mirrored.error());
    } else {
        // The key is made from the mods in dependency order, the same order in which patch_source
        // stages them for the mixins tool.
        auto key = nm::patched_source_key(revision_, mixins_, request_.profile, ordered_);
        if (!key) return failed(key.error());
        if (auto ended = patch_source(*key)) return ended;
        if (auto touched = nm::touch_patched_source(native_, *key); !touched) return failed(touched.error());
    }
    // Must follow patch_source, which copies stage.new into the cache. Staged any earlier, the
    // native data would end up in the cached source; the same goes for the mod API workspace
    // generated below.
    if (auto data = nm::stage_native_data(mods_, stage_new_); !data) return failed(data.error());
    const bool with_crate = std::ranges::any_of(mods_, [](const auto& mod) { return mod.crate_dir.has_value(); });
    if (with_crate) {
        // Runs in the unpatched source. With --locked cargo stops instead of changing the lock
        // file, so the crates downloaded are the ones the game's own lock file names.
        auto fetch = nm::cargo_with_injections_command(root_, *toolchain_, source_, "fetch");
        fetch.argv.emplace_back("--locked");
        if (auto fetched = nm::download_game_crates(std::move(fetch), root_, log_fd_); !fetched)
            return failed(fetched.error());
    }
    auto generated = nm::generate_mod_api_workspace(stage_new_, mods_, dependencies_, order_);
    if (!generated) return failed(generated.error());
    generated_ = *generated;
    if (generated_) {
        auto metadata = nm::cargo_with_injections_command(root_, *toolchain_, stage_new_, "metadata");
        // With --offline cargo may not use the network, so the crates it resolves must be on disk
        // already. The format version is named to keep the layout of the JSON output fixed.
        for (const char* word : {"--offline", "--format-version", "1"}) metadata.argv.emplace_back(word);
        if (auto resolved = nm::resolve_trait_mod_crates(std::move(metadata), root_, log_fd_); !resolved)
            return failed(resolved.error());
    }
    return std::nullopt;
}

// The mixins applied to the source once per key, and the patched source
// cached under it; a kept one is mirrored instead.
Run::Ended Run::patch_source(const std::string& key) {
    std::error_code ec;
    const auto entry = nm::patched_source_entry(native_, key);
    // symlink_status does not follow links, so a link in the entry's place doesn't count as a kept
    // source. A missing or unreadable entry gives false as well, and the source is then patched
    // anew.
    if (fs::is_directory(fs::symlink_status(entry, ec))) {
        send({nm::BuildProgress::ReusingPatchedSource{}});
        if (auto mirrored = nm::mirror_dir(entry, stage_new_); !mirrored) return failed(mirrored.error());
        return std::nullopt;
    }
    auto injections = nm::prepare_trait_injections(ordered_, source_);
    if (!injections) return failed(injections.error());
    auto clone_url = http_agent::rewrite_url(fmt::format("{}/{}", endpoints::github_web, github_.repositories.mixins));
    if (!clone_url) return failed(clone_url.error());
    auto tool = nm::install_mixins_tool(root_, *toolchain_, mixins_, *clone_url, log_fd_, context_.sink);
    if (!tool) return failed(tool.error());
    const auto mixins_incoming = native_ / "mixins.incoming";
    // The folder is only needed while the tool runs, so it is removed on both ways out: here when
    // staging fails, and after the tool has run, before its result is looked at.
    if (auto staged_mixins = nm::stage_mixin_sources(ordered_, mixins_incoming); !staged_mixins) {
        remove_quietly(mixins_incoming);
        return failed(staged_mixins.error());
    }
    send({nm::BuildProgress::ApplyingMixins{}});
    auto applied = nm::apply_mixins_step(
        nm::mixins_apply_command(root_, *toolchain_, *tool, source_, mixins_incoming, stage_new_), root_, log_fd_);
    remove_quietly(mixins_incoming);
    if (!applied) {
        auto text = nm::with_version_note(applied.error().message, note_, pinned_by_);
        // The end of the tool's log is searched for a mod to blame. Only when one is found and the
        // request allows isolating does the run end as a retry naming that mod; otherwise the same
        // text is returned as a plain failure.
        auto blamed = nm::find_failing_mod(applied.error().log_tail, ordered_);
        if (blamed && request_.isolate) return nm::Retry{{*blamed}, std::move(text), false};
        return failed(std::move(text));
    }
    // Done before the cache copy below, so a kept entry already contains the injections. That is
    // why the reuse path above can return right after mirroring.
    if (auto handed = nm::hand_injections_to_mod_api(stage_new_, *injections); !handed) return failed(handed.error());
    const auto parent = entry.parent_path();
    if (parent.empty()) return failed("invalid cache path");
    fs::create_directories(parent, ec);
    if (ec) return failed(base::file_error(parent, ec.value()).message());
    // The copy is made under a temporary name beside the entry and then renamed, so a run stopped
    // halfway leaves a .partial folder and not an incomplete entry that a later run would take as
    // finished. The next attempt with the same key removes it first.
    const auto partial = parent / fmt::format(".{}.partial", key);
    remove_quietly(partial);
    if (auto mirrored = nm::mirror_dir(stage_new_, partial); !mirrored) return failed(mirrored.error());
    fs::rename(partial, entry, ec);
    if (ec) return failed(base::file_error(entry, ec.value()).message());
    return std::nullopt;
}

// The compile, in the kept stage and target folders.
Run::Ended Run::compile() {
    auto workspace = nm::prepare_stage(native_);
    if (!workspace) return failed(workspace.error());
    workspace_ = std::move(*workspace);
    // Cargo works in the kept folder rather than in stage.new, which is built from nothing in each
    // run. Once mirrored, stage.new is no longer needed.
    if (auto mirrored = nm::mirror_dir(stage_new_, workspace_); !mirrored) return failed(mirrored.error());
    remove_quietly(stage_new_);
    if (generated_ || nm::has_native_crates(workspace_)) {
        send({nm::BuildProgress::CheckingCrates{}});
        std::vector<std::string> with_crates;
        for (const auto id : nm::api_crate_mod_ids(mods_)) with_crates.emplace_back(id);
        if (auto checked = nm::fetch_crates(root_, *toolchain_, source_, workspace_, with_crates, log_fd_); !checked)
            return failed(checked.error());
    }
    target_dir_ = native_ / "target";
    // A cross target gets a folder of its own, native/target/<triple>, so its output stays apart
    // from that of a build without one.
    if (target_.cross_target) target_dir_ /= *target_.cross_target;
    // Worked out from the prepared workspace, so this can't move ahead of the mirroring. The build
    // command and the program's path below must use the same value.
    built_profile_ = nm::effective_profile(workspace_, request_.profile);
    const std::string package = generated_ ? "torvane-native-game" : "torvane-client";
    std::vector<nm::ModLabel> labels;
    for (const auto& mod : mods_) labels.push_back({mod.id, mod.version});
    auto compiled = nm::compile_game_step(
        nm::cargo_build_command(root_, *toolchain_, workspace_, request_.server, target_dir_, built_profile_, package),
        nm::CompileStep{workspace_, source_, labels, built_profile_, log_fd_, nm::build_log_path(root_)}, context_.sink);
    if (!compiled) {
        auto result = nm::compile_failure_result(compiled.error(), note_, pinned_by_, mods_, request_.isolate);
        // An empty list means the failure could not be put down to mods, so it ends as a plain
        // failure. Otherwise the result names the mods to leave out, and the caller may try again
        // without them.
        if (result.left_out.empty()) return failed(std::move(result.text));
        return result;
    }
    // The server is the client's program built without its default features;
    // it takes the engine's name only where it is installed.
    program_ = target_dir_ / profile_folder(built_profile_) / nm::built_program_name(false);
    // Comes before the record is stored, so a program built for the wrong machine is not recorded
    // as a finished build.
    if (target_.machine)
        if (auto checked = nm::check_built_machine(program_, target_.machine); !checked) return failed(checked.error());
    // Stored only after a successful compile and before the install. A failed compile leaves the
    // previous record as it was, and a failed install still leaves one that matches what is in the
    // target folder.
    nm::store_build_record(native_, request_.server, request_.profile, triple(), record_);
    return std::nullopt;
}

// Installs from a copy under the program's final name, so the file in the target folder stays as
// cargo left it. The programs for the post-build steps are built before the install begins, and a
// failure there ends the run with no version added.
Run::Ended Run::install() {
    const auto programs = native_ / "programs";
    const auto copied = programs / nm::built_program_name(request_.server);
    if (auto copy = nm::copy_file_into(program_, copied); !copy) return failed(copy.error());
    // Takes the address of the toolchain, which prepare_source has set by the time this phase
    // runs.
    nm::PostBuildContext post{root_, &*toolchain_, workspace_, target_dir_, built_profile_, log_fd_, context_.sink};
    auto post_programs = nm::build_post_build_programs(post);
    if (!post_programs) return failed(post_programs.error());
    send({nm::BuildProgress::Installing{}});
    BuildRecordText written{.base = base_.base_tag(),
                            .torvane = revision_,
                            .base_torvane = base_revision_,
                            .pinned_by = pinned_by_,
                            .on_base = base_.stay_on_base,
                            .mixins = mixins_,
                            .hooks = std::nullopt,
                            .profile = built_profile_,
                            .server = request_.server,
                            .rust_target = target_.cross_target,
                            .mods = mods_,
                            .digests = &staged_.digests,
                            .left_out = left_out_};
    // The first mod with a value wins and later ones are not looked at: with none, 3 and 4 in the
    // list, 3 is recorded. If no mod has one, the record says null.
    for (const auto& mod : mods_)
        if (mod.hooks_api) {
            written.hooks = mod.hooks_api;
            break;
        }
    // The callback holds references to post and post_programs, so the install must finish within
    // this function. It is given the folder of the version to run the steps on.
    nm::BuildInstall install{base_folder_, tag_, copied, request_.server, written.text(),
                             [&](const fs::path& version) { return nm::run_post_build_steps(post, *post_programs, version); }};
    if (auto done = nm::install_build_version(outputs(), install); !done) return failed(done.error());
    // The working copies are kept until the install has succeeded. The staged mods of a failed run
    // are cleared by the next open_build.
    remove_quietly(programs);
    remove_quietly(incoming_);
    return BuildOutcome{tag_, left_out_, plan_, seconds(), built_profile_, output_};
}

}  // namespace

RunResult run_native_build(const BuildRequest& request, const BuildContext& context) {
    // The temporary Run lives until run() has returned, which covers the borrowed request and
    // context. Its members, the log descriptor among them, are released when the statement ends.
    return Run(request, context).run();
}

}  // namespace native_build
