// A player signed in for real before a cosmetics page opens: the device code
// against the fake Microsoft services, the tokens in a real Secret Service,
// and the fake cosmetics service signing in only a server id the session
// server saw joined.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/fake_cosmetics.hpp"
#include "support/fake_microsoft.hpp"
#include "support/keyring.hpp"

namespace window_test {

// Signs Alex, the fake Microsoft services' player, in through the program's
// "account sign-in" under `home` and returns the window's variables for that
// sign-in; TORVANE_NO_KEYCHAIN maps to `left_out`, the test's value for a
// variable to leave out.
std::map<std::string, std::string> cosmetics_signed_in(const std::filesystem::path& home,
                                                       const support::KeyringSession& keyring,
                                                       support::FakeMicrosoft& microsoft,
                                                       support::FakeCosmetics& cosmetics, const std::string& left_out);

}  // namespace window_test
