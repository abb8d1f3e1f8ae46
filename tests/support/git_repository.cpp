/*
 * Runs the system's git as a child process to build bare repositories from lists of commits and to
 * read output and archives back from them. Every call gets the same small fixed environment, with
 * HOME set to the folder git works in. While a repository is being built, a failing git command
 * throws; in the two query functions it becomes none instead. git_archive is a layer on git_output
 * that passes the result through a temporary file.
 */
#include "support/git_repository.hpp"

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

#include "support/process.hpp"

namespace support {
namespace fs = std::filesystem;
namespace {

std::map<std::string, std::string> git_environment(const fs::path& home) {
    return {{"PATH", "/usr/bin:/bin"}, {"HOME", home.string()}, {"GIT_CONFIG_NOSYSTEM", "1"}, {"TZ", "UTC"},
            {"LC_ALL", "C"}};
}

std::string run_git(const fs::path& folder, const std::vector<std::string>& args,
                    std::map<std::string, std::string> env = {}) {
    std::vector<std::string> full = {"-C", folder.string()};
    full.insert(full.end(), args.begin(), args.end());
    auto merged = git_environment(folder);
    // A map's insert keeps keys that are already there, so `env` can add the commit dates but
    // cannot replace PATH or HOME.
    merged.insert(env.begin(), env.end());
    auto ran = run_program("/usr/bin/git", full, merged);
    if (ran.exit_code != 0) throw std::runtime_error("git " + args.front() + " failed: " + ran.err);
    return ran.out;
}

}  // namespace

std::optional<std::string> git_output(const fs::path& folder, const std::vector<std::string>& args) {
    std::vector<std::string> full = {"-C", folder.string()};
    full.insert(full.end(), args.begin(), args.end());
    auto ran = run_program("/usr/bin/git", full, git_environment(folder));
    if (ran.exit_code != 0) return std::nullopt;
    return ran.out;
}

std::optional<std::string> git_archive(const fs::path& bare, const std::string& revision, const std::string& prefix) {
    // Through a file: the program runner's output is text, and an archive is not.
    static std::atomic<int> serial{0};
    // The counter gives each call in this process its own file: for /t/r.git the first is
    // /t/r.git.archive.1.tar.gz.
    const fs::path file = bare.string() + ".archive." + std::to_string(++serial) + ".tar.gz";
    if (!git_output(bare, {"archive", "--format=tar.gz", "--prefix=" + prefix, "--output=" + file.string(), revision}))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code error;
    fs::remove(file, error);
    return bytes;
}

std::vector<std::string> make_bare_repository(const fs::path& bare, const std::vector<GitCommit>& commits) {
    const fs::path work = bare.string() + ".work";
    fs::create_directories(work);
    run_git(work, {"init", "-q", "-b", "main"});
    std::vector<std::string> ids;
    for (const auto& commit : commits) {
        // The work tree carries over from one commit to the next, so an entry adds or replaces
        // files and never deletes one.
        for (const auto& [name, bytes] : commit.files) {
            fs::create_directories((work / name).parent_path());
            std::ofstream(work / name, std::ios::binary) << bytes;
        }
        run_git(work, {"add", "-A"});
        // ids.size() counts the commits already made, so the messages run "commit 0", "commit 1"
        // and so on. --allow-empty gives an entry without changes its own commit, which keeps the
        // ids in step with `commits`.
        run_git(work, {"-c", "user.name=Test", "-c", "user.email=test@example.com", "commit", "-q", "--allow-empty",
                       "-m", "commit " + std::to_string(ids.size())},
                {{"GIT_AUTHOR_DATE", commit.date}, {"GIT_COMMITTER_DATE", commit.date}});
        auto id = run_git(work, {"rev-parse", "HEAD"});
        // The 40 hex digits of a SHA-1 id, without the newline git prints after them.
        ids.push_back(id.substr(0, 40));
    }
    run_git(work.parent_path(), {"clone", "-q", "--bare", work.string(), bare.string()});
    fs::remove_all(work);
    return ids;
}

}  // namespace support
