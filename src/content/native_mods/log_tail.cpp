/*
 * Reads the log in one go, counts its lines, then walks it once more, passing over the early lines
 * and copying the rest. A missing file is told apart from a failed read.
 */
#include "native_mods/log_tail.hpp"

#include <algorithm>
#include <string_view>

#include "platform/files.hpp"

namespace native_mods {

LogTail read_log_tail(const std::filesystem::path& path) {
    auto read = platform::read_text(path, LOG_READ_LIMIT);
    if (!read) {
        if (read.error().not_found()) return LogMissing{};
        return LogFailed{read.error().message()};
    }
    LogLoaded loaded;
    loaded.text = std::move(*read);
    const std::string_view text = loaded.text;
    const auto feeds = static_cast<std::size_t>(std::ranges::count(text, '\n'));
    // A last line with no line feed counts as well: "a\nb" and "a\nb\n" both have two lines, an
    // empty text none.
    loaded.total_lines = feeds + (!text.empty() && !text.ends_with('\n') ? 1 : 0);
    std::size_t skip = loaded.total_lines > LOG_TAIL_LINES ? loaded.total_lines - LOG_TAIL_LINES : 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (skip > 0) {
            --skip;
        } else {
            auto line = text.substr(start, end - start);
            // An unfinished last line keeps its carriage return.
            if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
            loaded.lines.push_back(std::make_shared<const std::string>(line));
        }
        start = end + 1;
    }
    return loaded;
}

}  // namespace native_mods
