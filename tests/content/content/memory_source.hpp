// A content source in memory for the install tests.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/progress.hpp"
#include "content/sources.hpp"
#include "platform/files.hpp"

namespace testing_sources {

namespace fs = std::filesystem;
using content::ModrinthFile;
using content::ModrinthHit;
using content::ModrinthVersion;
using installed::Kind;

// A content source in memory: downloads write the file's name as its bytes.
class MemorySource : public content::ModSource {
public:
    // Keyed by project id. add() fills this map and versions_of under the same id, and project()
    // answers with a failure for an id that is missing here.
    std::map<std::string, ModrinthHit> projects;
    // versions() reads this with at(), which throws std::out_of_range for an unknown id, so a
    // project put into projects by hand needs an entry here too, even an empty one.
    std::map<std::string, std::vector<ModrinthVersion>> versions_of;
    std::set<std::string> failing;  // file names whose download fails
    std::map<std::string, std::string> bytes;  // a file's bytes by name; else its name
    // Guards downloaded alone, and is mutable because download() is const. The other fields are
    // read without it, so a test has to fill them before downloads start on several threads.
    mutable std::mutex mutex;
    mutable std::vector<std::string> downloaded;
    bool reports = false;  // each download tells its progress once, done

    // Both map keys are taken from hit.id before hit is moved from. Adding an id again replaces
    // the project and its versions.
    void add(ModrinthHit hit, std::vector<ModrinthVersion> versions) {
        versions_of[hit.id] = std::move(versions);
        projects[hit.id] = std::move(hit);
    }
    content::SourceId source() const override { return content::SourceId::Modrinth; }
    base::Result<std::vector<ModrinthHit>> search(const content::ModSearch&) const override { return {}; }
    base::Result<ModrinthHit> project(std::string_view id) const override {
        auto it = projects.find(std::string(id));
        if (it == projects.end()) return base::fail(fmt::format("No project {}.", id));
        return it->second;
    }
    base::Result<std::vector<ModrinthVersion>> versions(const ModrinthHit& hit) const override {
        return versions_of.at(hit.id);
    }
    base::Result<content::ModrinthDetails> details(const ModrinthHit&) const override { return {}; }
    base::Result<content::FilterChoices> categories(Kind) const override { return {}; }
    // The name is logged before the failure check, so downloaded lists attempts, failed ones
    // included, in the order they took the lock. Progress is told before that check as well.
    base::Result<fs::path> download(const ModrinthFile& file, const fs::path& folder,
                                        const base::Progress& progress) const override {
        {
            std::lock_guard lock(mutex);
            downloaded.push_back(file.filename);
        }
        if (reports) progress(1.0f);
        // Returning before create_directories means a failing download leaves no folder or file
        // behind.
        if (failing.contains(file.filename)) return base::fail("The download failed.");
        fs::create_directories(folder);
        auto body = bytes.find(file.filename);
        TORVANE_TRY(platform::write_atomically(folder / file.filename,
                                               body == bytes.end() ? file.filename : body->second));
        return folder / file.filename;
    }
};

inline ModrinthHit hit(std::string id, Kind kind, std::vector<std::string> loaders = {}) {
    ModrinthHit h;
    h.id = id;
    h.slug = id;
    h.title = "Title " + id;
    h.page = "https://modrinth.com/project/" + id;
    h.kind = kind;
    h.versions = {"26.3"};
    h.categories = std::move(loaders);
    return h;
}

// An id of "v1" gives the version number "v1.0" and one primary file. The sha512 has a digest's
// length of 128 characters but is not computed from the bytes that MemorySource writes.
inline ModrinthVersion version(std::string id, std::string file, std::vector<std::string> loaders,
                        std::vector<std::string> deps = {}, std::vector<std::string> games = {"26.3"}) {
    ModrinthVersion v;
    v.id = id;
    v.version_number = id + ".0";
    v.game_versions = std::move(games);
    v.loaders = std::move(loaders);
    ModrinthFile f;
    f.url = "https://cdn.modrinth.com/data/" + file;
    f.filename = file;
    f.sha512 = std::string(128, 'a');
    f.primary = true;
    v.files = {f};
    v.dependencies = std::move(deps);
    return v;
}

// Every entry below `root` by relative path: a file's bytes, or "<dir>";
// hidden ones too, so a lock file left behind shows.
inline std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    // A missing root and an empty one both give an empty map, so comparing trees can't tell them
    // apart.
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        auto rel = fs::relative(e.path(), root).string();
        out[rel] = e.is_regular_file() ? platform::read_bytes(e.path()).value() : "<dir>";
    }
    return out;
}

}  // namespace testing_sources
