/*
 * Signs the player in through the launcher's command line, then ties the fake cosmetics service to
 * the joins the fake Microsoft services recorded. The returned variables let a window find the
 * same sign-in.
 */
#include "cosmetics_sign_in.hpp"

#include <gtest/gtest.h>

#include "data_roots.hpp"
#include "local_github.hpp"

namespace window_test {

std::map<std::string, std::string> cosmetics_signed_in(const std::filesystem::path& home,
                                                       const support::KeyringSession& keyring,
                                                       support::FakeMicrosoft& microsoft,
                                                       support::FakeCosmetics& cosmetics, const std::string& left_out) {
    auto env = keyring.environment();
    for (const auto& [name, value] : data_roots(home.string())) env[name] = value;
    for (const auto& [name, value] : microsoft.environment(home)) env[name] = value;
    env["PATH"] = "/usr/bin:/bin";
    const auto ran = run_program(support::launcher_path(), {"account", "sign-in"}, env);
    // A failed expectation does not stop the function, so the caller still gets its variables.
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "Signed in as Alex.\n");
    // The lambda holds `microsoft` by reference, so it must outlive the check. Requests are read
    // at each call, so joins made later count.
    cosmetics.set_join_check([&microsoft](std::string_view server_id) {
        for (const auto& join : microsoft.requests(support::SignInRoute::Join))
            if (join.body.find(server_id) != std::string::npos) return true;
        return false;
    });
    // Built afresh, without the data roots or PATH used above.
    auto extra = keyring.environment();
    for (const auto& [name, value] : microsoft.environment(home)) extra[name] = value;
    extra["TORVANE_NO_KEYCHAIN"] = left_out;
    return extra;
}

}  // namespace window_test
