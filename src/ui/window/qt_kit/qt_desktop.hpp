// The desktop behind the toast actions: Qt's clipboard (text, or a picture as
// image data) and the shell's default action for a path.
#pragma once

#include "glass_toast/glass_toast.hpp"

namespace qt_kit {

class QtClipboard : public glass_toast::SystemClipboard {
public:
    void put(const glass_toast::ClipItem& item) override;
};

class QtOpener : public glass_toast::PathOpener {
public:
    bool open(const std::filesystem::path& path) override;
};

}  // namespace qt_kit
