// Errors as player sentences, system error texts, and the propagation macros.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "base/expected.hpp"

namespace base {

// What a failure is, for callers that act on it; the sentence beside it is
// only for the player and is never compared.
enum class ErrorKind {
    Other,
    NotFound,       // a file that is not there (the system's ENOENT)
    TooLarge,       // more than a reader's limit (EFBIG)
    HttpStatus,     // a web service answered with an error status: `http_status()`
    NoConnection,   // a web service could not be reached or stopped answering
    Cancelled,      // stopped by the player or the caller
    LockBusy,       // another holder has the lock
    LockFailed,     // the lock could not be taken for another reason
    SignInExpired,  // the saved sign-in can no longer be used: signing in again mends it
    NameTaken,      // the name is another's of the same kind already
    VersionMismatch,  // made for other versions of the game: the player may go on anyway
    // A command line's reading into its record: the parser's tree and the
    // reading disagree (a subcommand or an argument the parse did not give).
    MissingSubcommand,
    UnrecognisedSubcommand,
    MissingArgument,
};

// The one sentence a player sees, ready to show, and its kind. `os_code`
// keeps the system error number of a file-system failure (0 otherwise);
// an error made from one alone takes its kind from it (ENOENT, EFBIG).
class [[nodiscard]] Error {
public:
    Error() = default;
    explicit Error(std::string message, int os_code = 0)
        : message_(std::move(message)), os_code_(os_code), kind_(kind_of_os_code(os_code)) {}
    Error(ErrorKind kind, std::string message, int os_code = 0)
        : message_(std::move(message)), os_code_(os_code), kind_(kind) {}
    static Error http(int status, std::string message) {
        Error error(ErrorKind::HttpStatus, std::move(message));
        error.http_status_ = status;
        return error;
    }

    const std::string& message() const { return message_; }
    int os_code() const { return os_code_; }
    ErrorKind kind() const { return kind_; }
    // The status a web service answered with, for `ErrorKind::HttpStatus`; 0 otherwise.
    int http_status() const { return http_status_; }
    bool not_found() const { return kind_ == ErrorKind::NotFound; }

    // The same failure inside a caller's sentence: `wrap("Cannot read {}")`
    // style callers format themselves; this keeps the kind and the codes.
    Error with_message(std::string message) const {
        Error error = *this;
        error.message_ = std::move(message);
        return error;
    }

private:
    static ErrorKind kind_of_os_code(int code);

    std::string message_;
    int os_code_ = 0;
    ErrorKind kind_ = ErrorKind::Other;
    int http_status_ = 0;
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
inline unexpected<Error> fail(ErrorKind kind, std::string message) {
    return unexpected<Error>(Error(kind, std::move(message)));
}
inline unexpected<Error> fail(Error error) {
    return unexpected<Error>(std::move(error));
}

// "{system message} (os error {code})", as the system words it.
std::string system_text(int code);
// "{path}: {system text}".
std::string path_error_text(const std::filesystem::path& path, int code);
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

// Declares or assigns `target` from a successful result, or returns its error:
//     TORVANE_TRY_ASSIGN(auto text, read_text(path));
#define TORVANE_TRY_ASSIGN(target, ...)                                                        \
    target = ({                                                                                \
        auto torvane_try_result_ = (__VA_ARGS__);                                              \
        if (!torvane_try_result_) return ::base::unexpected(std::move(torvane_try_result_).error()); \
        std::move(*torvane_try_result_);                                                       \
    })
