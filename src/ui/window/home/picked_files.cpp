#include "window/home/picked_files.hpp"

namespace window::picked_files {

std::vector<std::filesystem::path> local_files(const QList<QUrl>& files) {
    std::vector<std::filesystem::path> paths;
    for (const auto& file : files)
        if (file.isLocalFile()) paths.emplace_back(file.toLocalFile().toStdString());
    return paths;
}

}  // namespace window::picked_files
