// A real Secret Service for one test: a private session bus (dbus-run-session
// with its own configuration, no activation) running gnome-keyring-daemon,
// unlocked with a password so its keyring file is encrypted, and a HOME and
// XDG folders of its own. A daemon that does not come up throws, which fails
// the test.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/scoped.hpp"

namespace support {

class KeyringSession {
public:
    KeyringSession();
    ~KeyringSession();
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    const std::filesystem::path& home() const { return home_.path(); }
    // HOME, the XDG folders and the bus address: what a client needs.
    const std::map<std::string, std::string>& environment() const { return environment_; }
    // The same variables set in this process for a scope (libsecret in the test itself).
    std::unique_ptr<ScopedEnv> enter() const;
    // `secret-tool` with the session's environment; `input` is the secret to store.
    Ran secret_tool(const std::vector<std::string>& args, const std::string& input = "") const;
    // Locks the login keyring, as a screen lock would.
    void lock() const;

private:
    // The login keyring's Locked property as the service has it; none while it has no login keyring.
    std::optional<bool> login_locked() const;

    TempDir home_;
    std::map<std::string, std::string> environment_;
    std::uint32_t session_pid_ = 0;
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace support
