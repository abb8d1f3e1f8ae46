// Files dropped on the window, each imported as `instance import` imports it:
// one after the other in the order dropped, so two archives of one name get
// their names in that order too. A Java modpack and a game build are only
// told to the window, which imports them through its pages' own jobs.
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "instance_service/instance_service.hpp"
#include "shell_messages/content_requests.hpp"
#include "window_jobs/drop_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;
namespace fs = std::filesystem;

sm::DroppedKind dropped_kind(imports::ImportKind kind) {
    switch (kind) {
        case imports::ImportKind::ResourcePack: return sm::DroppedKind::ResourcePack;
        case imports::ImportKind::ShaderPack: return sm::DroppedKind::ShaderPack;
        case imports::ImportKind::InstanceArchive: return sm::DroppedKind::SharedInstance;
        case imports::ImportKind::JavaModpack: return sm::DroppedKind::JavaModpack;
        case imports::ImportKind::DataPack: return sm::DroppedKind::DataPack;
        case imports::ImportKind::GameBuild: return sm::DroppedKind::GameBuild;
    }
    return sm::DroppedKind::NotTold;
}

// A shared instance's import reports each step and whole per cents of a
// download, not every chunk.
class ImportProgress {
public:
    ImportProgress(const Post& post, std::atomic<bool>& gone) : post_(post), gone_(gone) {}
    void operator()(const base::ProgressReport& report) {
        const int per_cent = report.fraction ? static_cast<int>(std::lround(*report.fraction * 100)) : -1;
        if (report.text == text_ && per_cent == per_cent_) return;
        text_ = std::string(report.text);
        per_cent_ = per_cent;
        std::string line = text_;
        if (per_cent >= 0) line += (line.empty() ? "" : " ") + std::to_string(per_cent) + "%";
        if (!post_(sm::SharedImportProgress{std::move(line)})) gone_ = true;
    }

private:
    const Post& post_;
    std::atomic<bool>& gone_;
    std::string text_;
    int per_cent_ = -1;
};

// The name the notices give a file: its last component, empty when it has none.
std::string file_name(const fs::path& path) { return path.filename().string(); }

sm::DroppedFileDone import_one(instance_service::Instances& service, const fs::path& path, const Post& post,
                               std::atomic<bool>& gone) {
    sm::DroppedFileDone done;
    done.file = file_name(path);
    auto kind = service.classify(path);
    if (!kind) {
        done.error = kind.error().message();
        return done;
    }
    done.kind = dropped_kind(*kind);
    // A data pack belongs to a world: nothing is copied anywhere.
    if (*kind == imports::ImportKind::DataPack) return done;
    if (*kind == imports::ImportKind::JavaModpack || *kind == imports::ImportKind::GameBuild) {
        done.path = path.string();
        return done;
    }
    if (*kind == imports::ImportKind::InstanceArchive && !post(sm::SharedImportStarted{done.file})) {
        gone = true;
        return done;
    }
    ImportProgress progress(post, gone);
    auto imported = service.import_file({.file = path},
                                        base::Progress([&](const base::ProgressReport& r) { progress(r); }, &gone));
    if (!imported) {
        done.error = imported.error().message();
        return done;
    }
    std::visit(
        [&]<class I>(I& made) {
            if constexpr (std::is_same_v<I, instance_service::ImportedInstance>) {
                done.instance = made.instance.id;
                done.title = made.instance.name;
            } else if constexpr (std::is_same_v<I, instance_service::ImportedPack>) {
                done.instance = made.instance;
                done.title = made.title;
            } else if constexpr (std::is_same_v<I, instance_service::ImportedPort>) {
                // A Java modpack became a port, which plays as an instance of its own.
                done.instance = "port:" + made.port.name;
                done.title = made.port.display_name();
            } else {
                done.instance = made.tag;
            }
        },
        *imported);
    return done;
}

// What became of each file, then the drop's end. Once the window is gone the
// import under way stops and no further file is read.
void import_dropped_files(const Context& context, const sm::ImportDroppedFiles& job, const Post& post) {
    instance_service::Instances service(context.folders);
    std::atomic<bool> gone{false};
    for (const auto& path : job.paths) {
        auto done = import_one(service, fs::path(path), post, gone);
        if (gone || !post(done)) return;
    }
    post(sm::DropsEnded{std::nullopt});
}

sm::JobMessage import_dropped_files_failed(const json::Value&, std::string sentence) {
    return sm::DropsEnded{std::move(sentence)};
}

}  // namespace

const Job& drop_job() {
    static constexpr Job job = typed_job<sm::ImportDroppedFiles, import_dropped_files>(import_dropped_files_failed);
    return job;
}

}  // namespace window_jobs
