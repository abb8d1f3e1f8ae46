// The one reader of environment variables.
//
// The rule for every reader: a variable that is unset or set to the empty
// string is absent. `text` also treats a value that is not valid UTF-8 as
// absent, since such a value cannot be shown or compared as text. `bytes` and
// `path` take the value's bytes as they are (a path may be any bytes here).
// `absolute_path` is absent unless the value is an absolute path, as the XDG
// rules ask of their variables. The exceptions, `text_if_set` and
// `bytes_if_set`, are for the few variables whose empty value means something
// (NO_PROXY set to "" turns off the lower-case no_proxy).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::env {

std::optional<std::string> text(const char* name);
std::optional<std::string> text_if_set(const char* name);
std::optional<std::string> bytes_if_set(const char* name);
std::optional<std::string> bytes(const char* name);
std::optional<std::filesystem::path> path(const char* name);
std::optional<std::filesystem::path> absolute_path(const char* name);

}  // namespace platform::env
