/*
 * Undoes the URL's percent encoding on raw bytes, without a trip through Unicode text.
 */
#include "window/home/picked_files.hpp"

#include <QByteArray>
#include <QFile>

namespace window::picked_files {

std::string local_path(const QUrl& url) {
    // The fully encoded path is plain ASCII, so Latin-1 loses nothing: "/a%FF" becomes "/a" and
    // the byte 0xFF.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A file on another host, as toLocalFile() names it.
    if (!url.host().isEmpty()) path.prepend(QFile::encodeName(QStringLiteral("//") + url.host()));
    return path.toStdString();
}

std::vector<std::filesystem::path> local_files(const QList<QUrl>& files) {
    std::vector<std::filesystem::path> paths;
    for (const auto& file : files)
        if (file.isLocalFile()) paths.emplace_back(local_path(file));
    return paths;
}

}  // namespace window::picked_files
