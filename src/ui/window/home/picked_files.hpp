// What a Home tab's file picker hands back (the Worlds tab's data packs, the
// Packs tab's packs): the chosen files as local paths.
#pragma once

#include <QList>
#include <QUrl>
#include <filesystem>
#include <vector>

namespace window::picked_files {

std::vector<std::filesystem::path> local_files(const QList<QUrl>& files);

}  // namespace window::picked_files
