// Personal data out of free text before it can leave the machine: known
// private names, home folders' user names, e-mail and IP addresses, UUIDs,
// the system user's name, and sign-in secrets (the game's command line in a
// log carries its access token). A pure text transformation that never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telemetry {

class Scrubber {
public:
    // The user name from USER, USERNAME or LOGNAME (the first longer than two
    // bytes once trimmed), and TORVANE_GITHUB_TOKEN as a private name.
    static Scrubber from_env();
    // A name of more than two bytes once trimmed, hidden wherever it occurs;
    // longer names are replaced first.
    Scrubber& with_private(std::string name);
    Scrubber& with_user(std::optional<std::string> user);

    std::string scrub(std::string_view text) const;

    const std::vector<std::string>& private_names() const { return private_; }

private:
    std::vector<std::string> private_;
    std::optional<std::string> user_;
};

}  // namespace telemetry
