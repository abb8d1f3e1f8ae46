/*
 * Builds the address through QUrl, which percent-encodes a # in the path, so only the version can
 * form the fragment.
 */
#include "qt_kit/picture_address.hpp"

#include <QUrl>

namespace qt_kit {

QString picture_address(const std::optional<shell_messages::PictureFile>& file) {
    if (!file || file->path.empty()) return {};
    QUrl address = QUrl::fromLocalFile(QString::fromStdString(file->path));
    if (!file->version.empty()) address.setFragment(QString::fromStdString(file->version));
    return address.toString();
}

}  // namespace qt_kit
