// Personal data and secrets out of a text before it can leave the machine
// (a bug report, its log, a benchmark report, a shared log): the one scrubber
// of every such text. Known secrets and the sign-in, cloud and API keys found
// by their place or shape; the home folder wherever it is; known private
// names, exactly and as whole words in any letter case; known server
// addresses and the ones a log names; home folders' user names; e-mail and
// IP addresses, UUIDs, the system user's name. A pure text transformation
// that never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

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
    // A secret this run holds (a token of at least eight bytes), hidden as
    // "<token>" wherever it stands, before anything else is looked at.
    Scrubber& with_secret(std::string secret);
    // The home folder, written "~" in both slash styles, wherever it lies and
    // whatever its name. Called again for each other path of the same folder
    // (its real path when it is reached through a link): each is hidden.
    Scrubber& with_home(std::string home);
    // A server address the player uses (a host, with or without its port), hidden as "<server>".
    Scrubber& with_server(std::string address);

    std::string scrub(std::string_view text) const;

    const std::vector<std::string>& private_names() const { return private_; }

private:
    std::vector<std::string> private_;
    std::optional<std::string> user_;
    std::vector<std::string> secrets_;
    std::vector<std::string> servers_;
    std::vector<std::string> homes_;  // longest first
};

// The secrets found by their place or shape, each hidden as "<token>"
// ("<uuid>", "<xuid>" for a command line's ids, "<server>" for the server it
// joins): --accessToken values, the game's session, Bearer tokens, JWTs, AWS
// access key ids, GitHub and Tailscale keys, and JSON or key=value members
// named like a token ("accessToken", "refresh_token", "aws_secret_access_key"...),
// AWS secret keys standing alone, and the password of a URL's user part.
std::string scrub_secrets(std::string_view text);
// Every text of a JSON value scrubbed, member names too; of two names that
// scrub to one, the first member stays.
void scrub_json(const Scrubber& scrubber, json::Value& value);
// Each name hidden as `mask` where it stands as a whole word, letter case ignored.
std::string mask_words(std::string_view text, const std::vector<std::string>& names, std::string_view mask);

// `t` with every occurrence of each of `known`, in turn and left to right,
// replaced by `mask`; empty texts are skipped.
std::string replace_known(std::string_view t, const std::vector<std::string>& known, std::string_view mask);

}  // namespace telemetry
