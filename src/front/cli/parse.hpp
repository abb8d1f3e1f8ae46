#pragma once
// Parsing the process arguments against the command tree.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tree.hpp"

namespace cli {

// The values found for one command on the chosen path, by argument id.
class Matches {
public:
    Matches() = default;
    explicit Matches(const Command& command);

    const Command& command() const { return *command_; }
    std::string_view name() const { return command_->name; }
    const Matches* subcommand() const { return sub_.get(); }

    // Reading an id the command does not define, or as the wrong kind, is a
    // fault of the program: it raises a platform fault, which ends in the crash report.
    bool flag(std::string_view id) const;
    std::optional<std::string> text(std::string_view id) const;
    std::vector<std::string> list(std::string_view id) const;
    std::uint64_t number(std::string_view id) const;
    std::optional<std::uint64_t> optional_number(std::string_view id) const;
    bool given(std::string_view id) const;

private:
    friend class Parser;
    const Arg& arg(std::string_view id, int& index) const;

    const Command* command_ = nullptr;
    std::vector<std::vector<std::string>> values_;  // per argument, in command-line order
    std::vector<unsigned> occurrences_;             // how often each was typed
    std::unique_ptr<Matches> sub_;
};

struct Parsed {
    bool json = false;
    Matches root;
};

enum class Outcome { Parsed, Help, Version, UsageError };

struct ParseResult {
    Outcome outcome = Outcome::Parsed;
    std::string text;  // help or version for stdout; the usage error for stderr
    Parsed parsed;
    int exit_code() const { return outcome == Outcome::UsageError ? 2 : 0; }
};

// `args` without the program name.
ParseResult parse(const Command& root, std::span<const std::string_view> args);

// "+"? digits only, no more than `max`; the failure names the reason.
std::optional<std::string> unsigned_error(std::string_view text, std::uint64_t max, std::uint64_t* out = nullptr);

}  // namespace cli
