#include <gtest/gtest.h>

#include <string>

#include "support/scoped.hpp"
#include "torvane-telemetry/scrub.hpp"

namespace {

telemetry::Scrubber scrubber(std::optional<std::string> user, std::initializer_list<const char*> names = {}) {
    telemetry::Scrubber s;
    s.with_user(std::move(user));
    for (const char* n : names) s.with_private(n);
    return s;
}

TEST(Scrubber, PersonalDataBecomesItsPlaceholder) {
    struct Case {
        std::optional<std::string> user;
        std::string text;
        std::string scrubbed;
    };
    const std::string uuid = "123e4567-E89B-12d3-a456-426614174000";
    const Case cases[] = {
        {"alice", R"(C:\Users\alice\AppData)", R"(C:\Users\<user>\AppData)"},
        {std::nullopt, R"(C:\Users\John Smith\Desktop)", R"(C:\Users\<user>\Desktop)"},
        {std::nullopt, "/home/a/home/b", "/home/<user>/home/<user>"},
        {std::nullopt, "/Users/", "/Users/"},
        {std::nullopt, R"(C:\users\bob)", R"(C:\users\bob)"},
        {"bob", "Bob's log, bobby and <bob>", "<user>'s log, bobby and <bob>"},
        {"user", "<user> and user", "<user> and <user>"},
        {std::nullopt, "mail alice@example.com now", "mail <email> now"},
        {std::nullopt, "mail alice@example.com.", "mail <email>."},
        {std::nullopt, "mailto:alice@example.com", "mailto:<email>"},
        {std::nullopt, "a@host and a@b.c stay", "a@host and a@b.c stay"},
        {std::nullopt, "192.168.0.1:25565 and addr:10.0.0.5", "<ip> and addr:<ip>"},
        {std::nullopt, "1.2.3.4:123456", "<ip>:123456"},
        {std::nullopt, "256.1.1.1 1.2.3.4.5 a1.2.3.4 1.2.3.4a 1.2.3.4:80x",
         "256.1.1.1 1.2.3.4.5 a1.2.3.4 1.2.3.4a 1.2.3.4:80x"},
        {std::nullopt, "2a02:c7f:8::12 fe80::1 ::1 12:34:56 1:2:3:4:5:6:7:8 aa:bb:cc:dd:ee:ff",
         "<ip> fe80::1 ::1 12:34:56 <ip> aa:bb:cc:dd:ee:ff"},
        {std::nullopt, uuid + " 123e4567e89b12d3a456426614174000 123e4567e89b12d3a4564266141740001",
         "<uuid> <uuid> 123e4567e89b12d3a4564266141740001"},
        {std::nullopt, "--accessToken abc.def --uuid x", "--accessToken <token> --uuid <uuid>"},
        {std::nullopt, "token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig end", "token <token> end"},
    };
    for (const auto& c : cases) EXPECT_EQ(scrubber(c.user).scrub(c.text), c.scrubbed) << c.text;
}

// Secrets told by their shape alone, and the look-alikes a log is full of.
TEST(Scrubber, SecretsByTheirShapeAndWhatOnlyLooksLikeThem) {
    struct Case {
        std::string text, scrubbed;
    };
    const Case cases[] = {
        {"key wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY set", "key <token> set"},
        {"\"wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY\"", "\"<token>\""},
        // A commit, a longer or shorter run, and a Java class path of the same length stay.
        {"at 3f786850e387550fdab836ed7e6dc881de23001b", "at 3f786850e387550fdab836ed7e6dc881de23001b"},
        {"wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEYX wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKE",
         "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEYX wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKE"},
        {"Lcom/mojang/blaze3d/systems/RenderSystem;", "Lcom/mojang/blaze3d/systems/RenderSystem;"},
        {"padded wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY==", "padded wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY=="},
        {"https://alex:Hunter2-Pass@git.example.org/o/r.git", "https://alex:<token>@git.example.org/o/r.git"},
        {"https://ghp_16C7e42F292c6912E7710c838347Ae178B4a@github.com/o/r", "https://<token>@github.com/o/r"},
        {"https://x-access-token:gho_AbCdEfGhIjKlMnOpQrStUvWxYz01@github.com/o/r",
         "https://x-access-token:<token>@github.com/o/r"},
        {"https://example.org/a@b and https://alex@example.org/", "https://example.org/a@b and https://<email>/"},
    };
    for (const auto& c : cases) EXPECT_EQ(telemetry::Scrubber().scrub(c.text), c.scrubbed) << c.text;
}

// A home reached through a link is printed under either of its paths.
TEST(Scrubber, EveryPathOfTheHomeFolder) {
    telemetry::Scrubber s;
    s.with_home("/srv/kim").with_home("/data/people/kim-real/");
    EXPECT_EQ(s.scrub("/srv/kim/a and /data/people/kim-real/b and C:\\srv\\kim"), "~/a and ~/b and C:~");
}

TEST(Scrubber, PrivateNamesLongestFirstAnywhere) {
    auto s = scrubber(std::nullopt, {"Steve", "St", "  x ", "Steve Base", "Steve"});
    EXPECT_EQ(s.private_names(), (std::vector<std::string>{"Steve Base", "Steve"}));
    EXPECT_EQ(s.scrub("Steve Base: Steve joined Steveston"), "<private>: <private> joined <private>ston");
    // Names go first: a name as an address's local part leaves no address.
    EXPECT_EQ(scrubber(std::nullopt, {"alice"}).scrub("alice@example.com"), "<private>@example.com");
}

TEST(Scrubber, FromTheEnvironment) {
    support::ScopedEnv env{{"USER", " ab "}, {"USERNAME", "kim"}, {"LOGNAME", "zed"}, {"TORVANE_GITHUB_TOKEN", "ghp_secret1"}};
    EXPECT_EQ(telemetry::Scrubber::from_env().scrub("Kim ghp_secret1"), "<user> <token>");
}

}  // namespace
