// Archives and trees the import and export tests build for themselves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace import_test {

struct Entry {
    std::string name;
    std::string content;
    enum Kind { File, Link, Folder } kind = File;
};

// A zip file of the entries in this order, Deflate; a link entry carries a
// Unix mode of a symbolic link with `content` as its target.
void write_zip(const std::filesystem::path& file, const std::vector<Entry>& entries);
std::string zip_bytes(const std::vector<Entry>& entries);

// Every regular file under `root` with its content, paths relative, sorted.
std::vector<std::pair<std::string, std::string>> tree_of(const std::filesystem::path& root);

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, std::string_view content);

}  // namespace import_test
