// Tailscale's status program (the scripted stand-in), its API (a fake
// service on 127.0.0.1) and the pure rules about invitations and access.
#include <gtest/gtest.h>

#include "account/secret_store.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "json/writer.hpp"
#include "support/fake_http.hpp"
#include "support/keyring.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "tailscale/tailscale.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tailscale;

// Takes the value without checking for a parse error, so pass only valid JSON.
json::Value parsed(std::string_view text) { return json::parse(text).value(); }
// Writes without spaces and in the order the value holds its members, so comparing the text also
// checks that order.
std::string compact(const json::Value& v) {
    json::Writer w;
    w.value(v);
    return w.take();
}

TEST(TailscaleStatus, TheStatesOfTheAnswer) {
    // The expected device differs from the answer below in two ways: both dots at the end of the
    // DNS name are gone, and the 5 among the addresses is skipped.
    const Device box{"n1", "box", "box.tail.ts.net", {"fd7a::1", "100.1.2.3"}, "tail", true};
    const std::string running = R"({"BackendState": "Running", "Self": {"ID": "n1", "HostName": "box",
        "DNSName": "box.tail.ts.net..", "TailscaleIPs": ["fd7a::1", 5, "100.1.2.3"]},
        "CurrentTailnet": {"Name": "tail", "MagicDNSEnabled": true}})";
    struct Case {
        std::string json;
        Status status;
    };
    // Running without a "Self" is still Connected, just with no device. The sign-in address is
    // kept when it is https, and the http one is dropped. A state without wording of its own goes
    // into the sentence in lower case, so an absent state leaves the gap in "Tailscale is .".
    const std::vector<Case> cases = {
        {running, Connected{box}},
        {R"({"BackendState": "Running"})", Connected{}},
        {R"({"BackendState": "NeedsLogin", "AuthURL": "https://login.example/a"})", SignInNeeded{"https://login.example/a"}},
        {R"({"BackendState": "NoState", "AuthURL": "http://x"})", SignInNeeded{}},
        {R"({"BackendState": "Stopped"})", NotRunning{"Tailscale is switched off."}},
        {R"({"BackendState": "Starting"})", NotRunning{"Tailscale is starting."}},
        {"{}", NotRunning{"Tailscale is ."}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_tailscale_status(parsed(c.json)), c.status) << c.json;

    // 25565 is the port Minecraft clients assume, so it is left out of the address and any other
    // port is appended.
    EXPECT_EQ(tailscale_join_address(box, 25566), "box.tail.ts.net:25566");
    EXPECT_EQ(tailscale_join_address(box, 25565), "box.tail.ts.net");
    Device plain = box;
    // Without MagicDNS the name is no use to a friend, so the IPv4 address takes its place, even
    // though an IPv6 address comes first in the list.
    plain.magic_dns = false;
    EXPECT_EQ(tailscale_join_address(plain, 25565), "100.1.2.3");
    // A device with neither name nor address still gives a text, ":25570", so the result alone
    // doesn't prove that there is something to join.
    EXPECT_EQ(tailscale_join_address(Device{}, 25570), ":25570");
    EXPECT_FALSE(tailscale_ipv4_address(Device{"", "", "", {"fd7a::1"}, "", false}));
}

TEST(TailscaleStatus, TheProgramIsFoundAndAsked) {
    support::TempDir temp;
    support::Scripted program{temp / "script"};
    support::ScopedEnv env{{"SCRIPTED_PROGRAM", program.variable()},
                           {"TORVANE_LAUNCHER_TAILSCALE", (temp / "missing").string()},
                           {"PATH", (temp / "bin").string()}};
    // A working program is on PATH from here on, so the failures that follow can only come from
    // the variable.
    program.install_as(temp / "bin/tailscale");
    EXPECT_FALSE(find_tailscale_exe());
    EXPECT_EQ(tailscale_status(), Status{NotInstalled{}});
    // Set at all, the variable is the only candidate: an empty value names no
    // file, and bytes that are not UTF-8 are a path like any other.
    const fs::path odd = temp / "\xff\xfe";
    // The order of the rows matters: the second needs the odd folder to be missing, and the third
    // creates it by installing the program inside.
    for (const auto& [value, found] : {std::pair<std::string, std::optional<fs::path>>{"", std::nullopt},
                                       {odd.string(), std::nullopt},
                                       {(odd / "tailscale").string(), odd / "tailscale"}}) {
        if (found) program.install_as(*found);
        env.set("TORVANE_LAUNCHER_TAILSCALE", value);
        EXPECT_EQ(find_tailscale_exe(), found) << value;
    }
    // No value removes the variable, which is different from the empty value tried above, and
    // brings the search of PATH back.
    env.set("TORVANE_LAUNCHER_TAILSCALE", std::nullopt);
    // A folder called "tailscale" in the first PATH entry must not be taken for the program; the
    // search goes on to the next entry.
    fs::create_directories(temp / "first/tailscale");
    env.set("PATH", (temp / "first").string() + ":" + (temp / "bin").string());
    EXPECT_EQ(find_tailscale_exe(), temp / "bin/tailscale");
    EXPECT_EQ(tailscale_candidates("/a:/b/"), (std::vector<fs::path>{"/a/tailscale", "/b/tailscale"}));
    // A shell reads an empty part of PATH as the current folder. This text has three of them, one
    // before "/a" and two after it, and none becomes a candidate.
    EXPECT_EQ(tailscale_candidates(":/a::"), (std::vector<fs::path>{"/a/tailscale"})) << "never the current folder";

    // The exit code of 1 doesn't matter as long as the output is readable JSON.
    program.answer(R"({"status": {"stdout": "{\"BackendState\": \"Starting\"}", "exit": 1}})");
    EXPECT_EQ(tailscale_status(), Status{NotRunning{"Tailscale is starting."}});
    EXPECT_EQ(program.args().back(), (std::vector<std::string>{"status", "--json"}));
    // When the output can't be parsed, the first line of the error output that isn't blank is
    // shown, without its surrounding spaces and line ending; "more" is left out.
    program.answer(R"({"status": {"stdout": "not json", "stderr": "\n  \r\n  failed to connect  \r\nmore\n"}})");
    EXPECT_EQ(tailscale_status(), Status{NotRunning{"failed to connect"}});
    // Linux has no Tailscale app to start: the one answer of a failed start.
    EXPECT_EQ(open_tailscale_app(), "Tailscale's app didn't open: start it from your applications.");
}

// Gives each test its own fake service and a client that talks to it. The order of the members
// matters: the service must exist before its address goes into the environment, and members are
// destroyed in reverse, so the variable is restored before the service ends.
class TailscaleApi : public ::testing::Test {
protected:
    support::FakeHttp service;
    support::ScopedEnv env{{"TORVANE_TAILSCALE_API", service.url("//")}};
    // The line break at the end stands for a pasted token. It must be trimmed, as the
    // Authorization check below shows, because a header value can't contain one.
    Api api{"tskey-api-abc\n"};
};

TEST_F(TailscaleApi, RequestsAndTheirFailures) {
    service.route("GET", "/api/v2/tailnet/-/acl", support::Reply{200, {{"ETag", "\"e1\""}}, R"({"acls": []})"});
    auto read = read_access_controls(api);
    ASSERT_TRUE(read) << read.error().message();
    // The quotes are part of an ETag and are kept, since the same text goes back unchanged in
    // If-Match.
    EXPECT_EQ(read->etag, "\"e1\"");
    const auto request = service.requests().back();
    EXPECT_EQ(request.header("Authorization"), "Bearer tskey-api-abc");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_FALSE(request.header("If-Match"));

    struct Case {
        int status;
        std::string body;
        std::string error;
    };
    // A 401 ignores the service's own message, a 403 puts it in brackets unless it is empty, and a
    // 412 means that the ETag sent no longer matches. Other failures quote the message, or the
    // status number if the body isn't JSON. A 200 with an unreadable body is a failure too,
    // reported in the JSON reader's words.
    const std::vector<Case> cases = {
        {401, R"({"message": "m"})",
         "Tailscale didn't accept the access token: it may have expired. Make a new one and paste it again."},
        {403, R"({"message": "m"})", "This access token may not do that (m). Make one as an admin of your tailnet."},
        {403, R"({"message": ""})", "This access token may not do that. Make one as an admin of your tailnet."},
        {412, R"({"message": "m"})", "The access controls changed meanwhile: look again before changing them."},
        {500, R"({"message": "down"})", "Tailscale says: down"},
        {500, "<html>", "Tailscale answered 500."},
        {200, "word", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases) {
        // Routing the same method and path again replaces the answer for the next request.
        service.route("POST", "/api/v2/tailnet/-/acl", support::Reply{c.status, {}, c.body});
        auto written = write_access_controls(api, parsed("{}"), "\"e1\"");
        ASSERT_FALSE(written) << c.status;
        EXPECT_EQ(written.error().message(), c.error) << c.status << c.body;
    }
    EXPECT_EQ(service.requests().back().header("If-Match"), "\"e1\"");

    // Validation reports a bad rule with status 200 and a message in the body, so the status alone
    // doesn't mean success. The empty body of a 204 does.
    service.route("POST", "/api/v2/tailnet/-/acl/validate", support::Reply{200, {}, R"({"message": "bad rule"})"});
    EXPECT_EQ(validate_access_controls(api, parsed("{}")).error().message(), "Tailscale wouldn't take the change: bad rule");
    service.route("POST", "/api/v2/tailnet/-/acl/validate", support::Reply{204, {}, ""});
    EXPECT_TRUE(validate_access_controls(api, parsed("{}")));

    // A plain-http service elsewhere never gets the token.
    support::ScopedEnv far{{"TORVANE_TAILSCALE_API", "http://example.invalid"}};
    // This needs a new client, made while the second address is set. The .invalid ending is
    // reserved and never resolves, and the text searched for shows that the address itself was
    // refused.
    EXPECT_NE(read_access_controls(Api{"t"}).error().message().find("neither https nor this computer"), std::string::npos);
}

TEST_F(TailscaleApi, DeviceInvitations) {
    service.route("POST", "/api/v2/device/n1/device-invites",
                  support::Reply{200, {}, R"([{"id": 42, "inviteUrl": "https://x/i", "email": "", "accepted": "true",
                                               "acceptedBy": {"loginName": ""}}, {"id": "second"}])"});
    // The answer is read leniently: the number 42 becomes the text "42", "accepted" given as the
    // text "true" doesn't count as true, and only the first invitation in the list is used. The
    // spaces around the email are trimmed before it is sent.
    auto made = create_device_invite(api, "n1", "  friend@example.com ");
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ(*made, (DeviceInvite{"42", "https://x/i", std::nullopt, "", false, ""}));
    EXPECT_EQ(service.requests().back().body,
              R"([{"multiUse":false,"allowExitNode":false,"email":"friend@example.com"}])");
    // An email of blanks only is the same as none, so the field is left out rather than sent
    // empty.
    ASSERT_TRUE(create_device_invite(api, "n1", "   "));
    EXPECT_EQ(service.requests().back().body, R"([{"multiUse":false,"allowExitNode":false}])");

    // An empty list and a bare object both hold no first element to return, so a 200 is not enough
    // here.
    for (const char* answer : {"[]", R"({"id": "1"})"}) {
        service.route("POST", "/api/v2/device/n1/device-invites", support::Reply{200, {}, answer});
        EXPECT_EQ(create_device_invite(api, "n1", std::nullopt).error().message(), "Tailscale made no invitation.");
    }
    service.route("GET", "/api/v2/device/n1/device-invites", support::Reply{200, {}, R"([{}, {"id": "b"}])"});
    auto listed = list_device_invites(api, "n1");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    // An element without an id stays in the list, with the missing value written out as "null".
    EXPECT_EQ((*listed)[0].id, "null");
    service.route("GET", "/api/v2/device/n1/device-invites", support::Reply{200, {}, "null"});
    EXPECT_TRUE(list_device_invites(api, "n1")->empty());
    service.route("DELETE", "/api/v2/device-invites/42", support::Reply{200, {}, ""});
    EXPECT_TRUE(revoke_device_invite(api, "42"));

    // An id from an answer stays one segment of the invitations' path.
    service.route("DELETE", "/api/v2/tailnet/-/acl", support::Reply{200, {}, ""});
    (void)revoke_device_invite(api, "../tailnet/-/acl");
    // The path is checked as the service received it. Joined as it stands, this id would climb out
    // of the invitations' folder and arrive at the access controls, for which a DELETE route was
    // set up just above.
    EXPECT_NE(service.requests().back().path, "/api/v2/tailnet/-/acl");
    EXPECT_TRUE(service.requests().back().path.starts_with("/api/v2/device-invites/"));
    (void)list_device_invites(api, "n1/../../tailnet/-/acl?x=");
    EXPECT_TRUE(service.requests().back().path.starts_with("/api/v2/device/"));
    // The "?" in the id must not start a query either; it has to travel as part of the path.
    EXPECT_TRUE(service.requests().back().query.empty());
}

TEST_F(TailscaleApi, TheDefaultRulesAreLimitedOnlyAfterValidation) {
    service.route("GET", "/api/v2/tailnet/-/acl",
                  support::Reply{200, {{"ETag", "\"e7\""}},
                                 R"({"groups": {"g": []}, "acls": [{"action": "accept", "src": ["*"], "dst": ["*:*"]}],
                                     "tagOwners": {}})"});
    service.route("POST", "/api/v2/tailnet/-/acl/validate", support::Reply{200, {}, R"({"message": "no"})"});
    service.route("POST", "/api/v2/tailnet/-/acl", support::Reply{200, {}, "{}"});
    auto read = read_access_controls(api).value();
    // Only rules in the default state can be limited, so this must hold before the limit is built.
    ASSERT_EQ(acl_state(read.body, "100.1.2.3", 25566), AclState::Default);
    const auto limited = limit_to_minecraft(read.body, "100.1.2.3", 25566).value();

    // The change is validated first and written only if that succeeds. After the refusal the last
    // request is still the validation.
    EXPECT_EQ(change_access_controls(api, limited, read.etag, "Limited.").error().message(),
              "Tailscale wouldn't take the change: no");
    EXPECT_EQ(service.requests().back().path, "/api/v2/tailnet/-/acl/validate") << "nothing written";

    service.route("POST", "/api/v2/tailnet/-/acl/validate", support::Reply{200, {}, "{}"});
    EXPECT_EQ(change_access_controls(api, limited, read.etag, "Limited.").value(), "Limited.");
    // Kept in a variable because "write" refers to an element of it.
    const auto requests = service.requests();
    const auto& write = requests.back();
    EXPECT_EQ(requests[requests.size() - 2].path, "/api/v2/tailnet/-/acl/validate");
    EXPECT_EQ(write.path, "/api/v2/tailnet/-/acl");
    EXPECT_EQ(write.header("If-Match"), "\"e7\"");
    // "groups" and "tagOwners" keep their content and their place around the rules. The "*" source
    // becomes members and tagged devices, and a second rule lets shared users reach this one
    // address and port.
    EXPECT_EQ(write.body, R"({"groups":{"g":[]},"acls":[{"action":"accept","src":["autogroup:member","autogroup:tagged"],)"
                          R"("dst":["*:*"]},{"action":"accept","src":["autogroup:shared"],"dst":["100.1.2.3:25566"]}],)"
                          R"("tagOwners":{}})");
}

TEST(TailscaleAccess, DefaultAndLimitedShapes) {
    const std::string address = "100.1.2.3";
    // "users" and "ports" are accepted as other spellings of "src" and "dst", and neither the
    // unknown key nor the empty "grants" keeps this from being the default.
    const auto policy = parsed(R"({"groups": {}, "acls": [{"action": "accept", "users": ["*"], "ports": ["*:*"],
                                   "extra": 1}], "grants": [], "ssh": []})");
    EXPECT_EQ(acl_state(policy, address, 25565), AclState::Default);
    auto limited = limit_to_minecraft(policy, address, 25565);
    ASSERT_TRUE(limited);
    EXPECT_EQ(compact(*limited),
              R"({"groups":{},"acls":[{"action":"accept","src":["autogroup:member","autogroup:tagged"],"dst":["*:*"]},)"
              R"({"action":"accept","src":["autogroup:shared"],"dst":["100.1.2.3:25565"]}],"grants":[],"ssh":[]})");
    EXPECT_EQ(acl_state(*limited, address, 25565), AclState::Limited);
    // The limit is recognised only for the port it was made with; for 25570 the same rules count
    // as the user's own.
    EXPECT_EQ(acl_state(*limited, address, 25570), AclState::Own);
    // Limiting works from the default state only, so a second attempt fails instead of adding the
    // rule twice.
    EXPECT_FALSE(limit_to_minecraft(*limited, address, 25565));
    auto back = remove_limit(*limited, address, 25565);
    ASSERT_TRUE(back);
    // Removing the limit restores the meaning, not the first text: the rule now uses "src" and
    // "dst", and the extra key is gone.
    EXPECT_EQ(compact(*back),
              R"({"groups":{},"acls":[{"action":"accept","src":["*"],"dst":["*:*"]}],"grants":[],"ssh":[]})");

    // The same limit written as grants, with the port under "ip" instead of in "dst". The order of
    // keys and of sources doesn't matter.
    const auto grants = parsed(R"({"grants": [{"src": ["autogroup:tagged", "autogroup:member"], "dst": ["*"], "ip": ["*"]},
                                   {"ip": ["tcp:25565"], "src": ["autogroup:shared"], "dst": ["100.1.2.3"]}]})");
    EXPECT_EQ(acl_state(grants, address, 25565), AclState::Limited);
    struct Case {
        const char* json;
        AclState state;
    };
    // Near misses, each of which must count as the user's own rules so that they aren't rewritten:
    // a grant beside the default rule, a destination of one port, one source too many, an unknown
    // key in a grant, or no object at all.
    const std::vector<Case> cases = {
        {R"({})", AclState::Own},
        {R"({"acls": [{"action": "accept", "src": ["*"], "dst": ["*:*"]}], "grants": [{}]})", AclState::Own},
        {R"({"acls": [{"action": "accept", "src": ["*"], "dst": ["*:25565"]}]})", AclState::Own},
        {R"({"grants": [{"src": ["autogroup:member", "autogroup:tagged", "x"], "dst": ["*"], "ip": ["*"]},
                        {"src": ["autogroup:shared"], "dst": ["100.1.2.3"], "ip": ["tcp:25565"]}]})", AclState::Own},
        {R"({"grants": [{"src": ["autogroup:member", "autogroup:tagged"], "dst": ["*"], "ip": ["*"]},
                        {"src": ["autogroup:shared"], "dst": ["100.1.2.3"], "ip": ["tcp:25565"], "x": 1}]})", AclState::Own},
        {R"([1])", AclState::Own},
    };
    for (const auto& c : cases) EXPECT_EQ(acl_state(parsed(c.json), address, 25565), c.state) << c.json;
    // The text is meant to be pasted into the policy file, which allows comments; the comma at its
    // end lets another rule follow.
    EXPECT_EQ(manual_share_rule(address, 25565),
              "// Friends this computer is shared with reach only the Minecraft server.\n"
              "// Replace \"*\" with these two in the rule that lets everyone reach everything:\n"
              "//   \"src\": [\"autogroup:member\", \"autogroup:tagged\"]\n"
              "{\"action\": \"accept\", \"src\": [\"autogroup:shared\"], \"dst\": [\"100.1.2.3:25565\"]},");
}

// The only test here on the Secret Service: libsecret keeps its first bus for the process.
TEST(TailscaleToken, KeptInTheCredentialStoreAndReadOncePerRun) {
    support::KeyringSession keyring;
    // Held to the end of the test, so that everything below runs inside the session.
    auto inside = keyring.enter();
    account::StoreMutex mutex;
    account::SystemSecretStore store(account::secret_service_backend(), keyring.home() / "lock", mutex);
    // Reads the entry with a separate tool, so the checks don't depend on the store under test.
    auto stored = [&] {
        return keyring.secret_tool({"lookup", "service", std::string(account::credential_service), "account",
                                    std::string(token_key)});
    };

    ApiTokenSlot page;
    // The panel checks the beginning every Tailscale key has; the store keeps what it let through.
    EXPECT_EQ(page.save(store, "tskey-auth-k1").value(), std::nullopt);
    EXPECT_EQ(stored().out, "tskey-auth-k1");
    EXPECT_EQ(page.save(store, " tskey-api-k123\n").value(), std::nullopt) << "the system store needs no notice";
    EXPECT_EQ(stored().out, "tskey-api-k123");
    EXPECT_EQ(page.token(), "tskey-api-k123");
    // The keyring's file is encrypted: no file of the session holds the token.
    for (const auto& entry : fs::recursive_directory_iterator(keyring.home())) {
        // Folders and other entries that aren't regular files can't be read as bytes.
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(platform::read_bytes(entry.path())->find("tskey-api-k123"), std::string::npos) << entry.path();
    }

    // A later run reads it at its first status check only.
    ApiTokenSlot next_run;
    EXPECT_EQ(next_run.after_status_check(store), "tskey-api-k123");
    // Changes the store behind the slot's back: the old token in the next check shows that the
    // slot answers from its own copy.
    ASSERT_TRUE(store.set(token_key, "tskey-api-other"));
    EXPECT_EQ(next_run.after_status_check(store), "tskey-api-k123");

    EXPECT_EQ(next_run.forget(store), token_forgotten_text);
    // The lookup tool exits with 1 when it finds no entry, so the token is gone from the store and
    // not just from the slot.
    EXPECT_EQ(stored().exit_code, 1);
    EXPECT_EQ(next_run.after_status_check(store), std::nullopt);

    // The token is saved before the keyring is locked, so the empty answer below comes from the
    // lock and not from a missing entry.
    ASSERT_TRUE(save_api_token(store, "tskey-api-k9"));
    keyring.lock();
    ApiTokenSlot locked;
    EXPECT_EQ(locked.after_status_check(store), std::nullopt) << "a failed read is no token";

    account::MemorySecretStore memory;
    // A store that lasts only for this run returns a notice to show, where the system store
    // returned none.
    EXPECT_EQ(save_api_token(memory, "tskey-api-m").value(), token_kept_for_run_text);
    EXPECT_EQ(read_api_token(memory), "tskey-api-m");
}

// A store whose writes fail, as a locked or broken keychain's do.
class RefusingStore final : public account::SecretStore {
public:
    // Reading succeeds but finds nothing, so a token returned after a failed save can only come
    // from the slot's own copy.
    base::Result<std::optional<std::string>> get(std::string_view) override { return std::optional<std::string>{}; }
    base::Result<void> set(std::string_view, std::string_view) override { return base::fail("the keychain is locked"); }
    base::Result<void> remove(std::string_view) override { return {}; }
    bool keeps_across_runs() const override { return true; }
    std::optional<std::filesystem::path> lock_file() const override { return std::nullopt; }
    account::StoreMutex& lock() override { return mutex_; }

private:
    account::StoreMutex mutex_;
};

// The failed write is reported, and the token still serves this run: no
// later status check reads the store over it.
TEST(TailscaleToken, AFailedStoreWriteStillKeepsTheTokenForTheRun) {
    RefusingStore store;
    ApiTokenSlot page;
    const auto saved = page.save(store, " tskey-api-k7\n");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(), "the keychain is locked");
    EXPECT_EQ(page.token(), "tskey-api-k7");
    EXPECT_EQ(page.after_status_check(store), "tskey-api-k7");
}

}  // namespace
