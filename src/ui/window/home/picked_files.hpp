// The files a file picker hands back or a drop brings (the Worlds tab's data
// packs, the Packs tab's packs, a file dropped on the window): the chosen
// files as local paths.
#pragma once

#include <QList>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

namespace window::picked_files {

// A local file's path in the file system's own bytes: the address's bytes as
// the file manager or the picker encoded them, so a name that is not UTF-8
// still names the file (toLocalFile() would give U+FFFD in its place).
std::string local_path(const QUrl& url);
// The local files among `files`, each by local_path.
std::vector<std::filesystem::path> local_files(const QList<QUrl>& files);

}  // namespace window::picked_files
