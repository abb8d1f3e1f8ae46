/*
 * Puts text or pictures on the system clipboard and opens paths with the desktop's default
 * handler.
 */
#include "qt_kit/qt_desktop.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>

namespace qt_kit {

void QtClipboard::put(const glass_toast::ClipItem& item) {
    QClipboard* board = QGuiApplication::clipboard();
    if (!board) return;
    if (const auto* text = std::get_if<std::string>(&item)) {
        board->setText(QString::fromStdString(*text));
        return;
    }
    const auto& picture = std::get<glass_toast::Picture>(item);
    // Four bytes per pixel, multiplied as size_t so that large sides don't overflow int: 2 by 3
    // pixels need 24 bytes. A negative side would wrap here, but the next check rejects it, along
    // with a buffer that is too short to read.
    const auto need = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < need) return;
    // A deep copy: the clipboard outlives the caller's bytes.
    const QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888);
    board->setImage(image.copy());
}

bool QtOpener::open(const std::filesystem::path& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

}  // namespace qt_kit
