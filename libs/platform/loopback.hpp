// One request line to a program listening on 127.0.0.1, and its first answer
// line: how the launcher asks a local game whether it answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Connects within `connect_wait`, writes `line`, reads up to the first "\n"
// (at most 8 KiB) within `read_wait`. None on any failure.
std::optional<std::string> loopback_exchange(std::uint16_t port, std::string_view line,
                                             std::chrono::milliseconds connect_wait,
                                             std::chrono::milliseconds read_wait);

// A regular file (not a link) of this user that nobody else may write: what
// only this user can have put there.
bool is_own_private_file(const std::filesystem::path& path);

}  // namespace platform
