// Errors as player sentences, system error texts, and the propagation macros.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "base/expected.hpp"

namespace base {

// The one sentence a player sees, ready to show. `os_code` keeps the system
// error number of a file-system failure (0 otherwise) so callers can tell
// "not found" apart without parsing the text.
class [[nodiscard]] Error {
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

// A value or the sentence saying why there is none. A thin type over
// `expected` only so that a dropped result is a compile error.
template <class T>
class [[nodiscard]] Result : public expected<T, Error> {
    using Base = expected<T, Error>;

public:
    using Base::Base;
    Result() = default;
    Result(const Base& other) : Base(other) {}
    Result(Base&& other) : Base(std::move(other)) {}
};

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

}  // namespace base

// Returns the error of a failed result from the enclosing function, which
// returns any `expected` with the same (or a convertible) error type:
//     TORVANE_TRY(written);          // a named result
//     TORVANE_TRY(save(settings));   // or a call
#define TORVANE_TRY(...)                                                                       \
    do {                                                                                       \
        auto&& torvane_try_result_ = (__VA_ARGS__);                                            \
        if (!torvane_try_result_)                                                              \
            return ::base::unexpected(                                                     \
                std::forward<decltype(torvane_try_result_)>(torvane_try_result_).error());     \
    } while (false)

// The value of a successful result, or a return of its error:
//     auto text = TORVANE_TRY_VALUE(read_text(path));
#define TORVANE_TRY_VALUE(...)                                                                 \
    ({                                                                                         \
        auto torvane_try_result_ = (__VA_ARGS__);                                              \
        if (!torvane_try_result_) return ::base::unexpected(std::move(torvane_try_result_).error()); \
        std::move(*torvane_try_result_);                                                       \
    })

// Declares or assigns `target` from a successful result, or returns its error:
//     TORVANE_TRY_ASSIGN(auto text, read_text(path));
#define TORVANE_TRY_ASSIGN(target, ...) target = TORVANE_TRY_VALUE(__VA_ARGS__)
