// Real git repositories made with the system's git, for fakes that answer
// as GitHub does from a repository's own commits, files and archives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct GitCommit {
    std::vector<std::pair<std::string, std::string>> files;  // written (or replaced) by the commit
    std::string date;                                        // committer date, "2026-01-01T00:00:00Z"
};

// A bare repository at `bare`, one commit per entry, each on the last; their ids in order.
std::vector<std::string> make_bare_repository(const std::filesystem::path& bare, const std::vector<GitCommit>& commits);

// git with the given arguments in `folder`; its standard output as text, or none when it failed.
std::optional<std::string> git_output(const std::filesystem::path& folder, const std::vector<std::string>& args);

// `git archive --format=tar.gz` of a revision, each path under `prefix`; none when it failed.
std::optional<std::string> git_archive(const std::filesystem::path& bare, const std::string& revision,
                                       const std::string& prefix);

}  // namespace support
