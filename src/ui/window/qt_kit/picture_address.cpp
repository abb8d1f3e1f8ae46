#include "qt_kit/picture_address.hpp"

#include <QUrl>

namespace qt_kit {

std::uint32_t replacements(const std::optional<std::string>& file, const ReplacedPictures& replaced) {
    if (!file) return 0;
    const auto found = replaced.find(*file);
    return found == replaced.end() ? 0 : found->second;
}

QString picture_address(const std::optional<std::string>& file, const ReplacedPictures& replaced) {
    if (!file) return {};
    QUrl address = QUrl::fromLocalFile(QString::fromStdString(*file));
    if (const auto times = replacements(file, replaced)) address.setFragment(QString::number(times));
    return address.toString();
}

}  // namespace qt_kit
