// The address a page's QML reads a picture-cache file at. A fresh download
// of a stale picture is written over the old file under the same name, and
// Qt Quick's pictures read a source once (its image cache keys on the
// address): the file's version, as the cache read it, rides in the address's
// fragment, so a new picture in the file is another source, read again on
// the next frame, while the file read stays the one the cache names.
#pragma once

#include <QString>

#include <optional>

#include "shell_messages/picture_file.hpp"

namespace qt_kit {

// The file's address ("file:///…#{version}"), empty without a file.
QString picture_address(const std::optional<shell_messages::PictureFile>& file);

}  // namespace qt_kit
