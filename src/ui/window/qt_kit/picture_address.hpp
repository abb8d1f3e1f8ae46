// The address a page's QML reads a picture-cache file at. A fresh download
// of a stale picture is written over the old file under the same name, and
// Qt Quick's pictures read a source once: the count of replacements rides in
// the address's fragment, so each one is another source, read again on the
// next frame, while the file read stays the one the cache names.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qt_kit {

// Files replaced during the run, with how often (`BrowserState::replaced_pictures`).
using ReplacedPictures = std::map<std::string, std::uint32_t>;

// How often the file was replaced; 0 without a file.
std::uint32_t replacements(const std::optional<std::string>& file, const ReplacedPictures& replaced);

// The file's address ("file:///…", "#N" once it was replaced N times), empty without a file.
QString picture_address(const std::optional<std::string>& file, const ReplacedPictures& replaced);

}  // namespace qt_kit
