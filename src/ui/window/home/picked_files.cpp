#include "window/home/picked_files.hpp"

#include <QLatin1String>
#include <QtGlobal>

namespace window::picked_files {

std::optional<QList<QUrl>> test_dialog_answer() {
#if defined(TORVANE_TEST_HOOKS)
    if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
        const auto answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
        QList<QUrl> files;
        if (answer != QLatin1String("cancel"))
            for (const auto& file : answer.split(QLatin1Char(':'), Qt::SkipEmptyParts)) files.append(QUrl::fromLocalFile(file));
        return files;
    }
#endif
    return std::nullopt;
}

std::vector<std::filesystem::path> local_files(const QList<QUrl>& files) {
    std::vector<std::filesystem::path> paths;
    for (const auto& file : files)
        if (file.isLocalFile()) paths.emplace_back(file.toLocalFile().toStdString());
    return paths;
}

}  // namespace window::picked_files
