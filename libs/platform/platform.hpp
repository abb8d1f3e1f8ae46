// The platform base: errors as player sentences, system error texts, files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/expected.hpp"
#include "platform/utf8.hpp"

namespace platform {

// The one sentence a player sees, ready to show. `os_code` keeps the system
// error number of a file-system failure (0 otherwise) so callers can tell
// "not found" apart without parsing the text.
class Error {
public:
    Error() = default;
    explicit Error(std::string message, int os_code = 0)
        : message_(std::move(message)), os_code_(os_code) {}

    const std::string& message() const { return message_; }
    int os_code() const { return os_code_; }
    bool not_found() const;

    // The same failure inside a caller's sentence: `wrap("Cannot read {}")`
    // style callers format themselves; this keeps the code.
    Error with_message(std::string message) const { return Error(std::move(message), os_code_); }

private:
    std::string message_;
    int os_code_ = 0;
};

template <class T>
using Result = expected<T, Error>;

inline unexpected<Error> fail(std::string message, int os_code = 0) {
    return unexpected<Error>(Error(std::move(message), os_code));
}
inline unexpected<Error> fail(Error error) {
    return unexpected<Error>(std::move(error));
}

// "{system message} (os error {code})", as the system words it.
std::string system_text(int code);
// "{path}: {system text}".
std::string file_error_text(const std::filesystem::path& path, int code);
Error file_error(const std::filesystem::path& path, int code);
// A path as the player sees it in messages.
std::string display(const std::filesystem::path& path);

// The text of a failed UTF-8 check of a whole file.
inline constexpr std::string_view not_utf8_text = "stream did not contain valid UTF-8";

Result<std::string> read_bytes(const std::filesystem::path& path);
// The file as text: "{path}: stream did not contain valid UTF-8" when it is not UTF-8.
Result<std::string> read_text(const std::filesystem::path& path);

// Writes to a temporary sibling, flushes it, renames it over `path` and
// flushes the folder, so the target is either old or new, never half-written.
// `temp` names the sibling; empty picks "{name}.{pid}.{n}.tmp".
Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const std::filesystem::path& temp = {});

}  // namespace platform

#include "platform/constants.hpp"
#include "platform/filesystem.hpp"
#include "platform/registry.hpp"
#include "platform/threads.hpp"
#include "platform/trash.hpp"
