// The one shared HTTP agent: every web request of the launcher goes through
// here, so the user agent, time-outs, proxies, endpoint overrides and
// connection pools are decided in one place.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "json/value.hpp"

// ---------------------------------------------------------------- service base URLs

// Every web service the launcher talks to, by base URL. TORVANE_ENDPOINT_OVERRIDES
// can point any of them elsewhere (a mirror, a test fake).
namespace endpoints {
inline constexpr std::string_view github_api = "https://api.github.com";
inline constexpr std::string_view launcher_service = "https://launcher.torvane.net";
inline constexpr std::string_view github_mirror = "https://launcher.torvane.net/github/public";
// Files of a repository's branches as GitHub serves them raw.
inline constexpr std::string_view github_raw = "https://raw.githubusercontent.com";
// Mojang: the version list and pinned version files, the asset objects, and
// the Java runtime index.
inline constexpr std::string_view mojang_meta = "https://piston-meta.mojang.com";
inline constexpr std::string_view mojang_resources = "https://resources.download.minecraft.net";
inline constexpr std::string_view mojang_launcher_meta = "https://launchermeta.mojang.com";
// Players' profiles (Mojang's session server) and their skin textures.
inline constexpr std::string_view mojang_session = "https://sessionserver.mojang.com";
inline constexpr std::string_view mojang_textures = "http://textures.minecraft.net";
// The game's web site: the mod registry's pages, its small API and its index.
inline constexpr std::string_view torvane_site = "https://torvane.net";
inline constexpr std::string_view mod_index = "https://torvane.net/mods/index.json";
// Torvane's cosmetics service (the catalogue, the wardrobe, the shop's checkout).
inline constexpr std::string_view cosmetics_api = "https://cosmetics.torvane.net";
// Modrinth's v2 API and web site; GitHub's web pages and source archives.
inline constexpr std::string_view modrinth_api = "https://api.modrinth.com/v2";
inline constexpr std::string_view modrinth_site = "https://modrinth.com";
inline constexpr std::string_view github_web = "https://github.com";
inline constexpr std::string_view github_archive = "https://codeload.github.com";
// The repositories native builds take the game's source and the mixins tool from (owner/name).
inline constexpr std::string_view game_source_repository = "torvane-rust/torvane";
inline constexpr std::string_view mixins_repository = "torvane-rust/torvane-mixins";
// The Rust project's distribution server, where the pinned toolchain comes from.
inline constexpr std::string_view rust_dist = "https://static.rust-lang.org";
// The content browser's file servers: verified downloads come only from
// these (checked against the original address, before any override).
inline constexpr std::string_view modrinth_files = "https://cdn.modrinth.com/";
inline constexpr std::string_view curseforge_edge_files = "https://edge.forgecdn.net/";
inline constexpr std::string_view curseforge_media_files = "https://mediafilez.forgecdn.net/";
// Where a port may download the files its pack names: Modrinth's file host,
// GitHub, its raw files and GitLab.
inline constexpr std::array<std::string_view, 4> port_download_prefixes = {
    "https://cdn.modrinth.com/", "https://github.com/", "https://raw.githubusercontent.com/", "https://gitlab.com/"};
// The game's two mod repositories on GitHub, whose release downloads are
// file servers of their own (owner/name; build settings to confirm).
inline constexpr std::string_view game_mods_repo = "torvane/torvane-mods";
inline constexpr std::string_view game_native_mods_repo = "torvane/native-mods";
// The picture hosts the content browser fetches from (host and path prefix).
inline constexpr std::string_view modrinth_images = "https://cdn.modrinth.com/";
inline constexpr std::string_view curseforge_images = "https://media.forgecdn.net/";
inline constexpr std::string_view curseforge_thumbnails = "https://edge.forgecdn.net/";
inline constexpr std::string_view fabric_loader_images = "https://raw.githubusercontent.com/FabricMC/fabric-loader/";
inline constexpr std::string_view forge_images = "https://files.minecraftforge.net/static/images/";
inline constexpr std::string_view game_mods_pages = "https://torvane.github.io/torvane-mods/";
inline constexpr std::string_view game_mods_pages_mirror = "https://torvane-mods.github.io/torvane-mods/";
// Microsoft sign-in: the identity platform's OAuth base for personal accounts,
// Xbox Live user authentication, XSTS authorization and the Minecraft services.
inline constexpr std::string_view microsoft_oauth = "https://login.microsoftonline.com/consumers/oauth2/v2.0";
inline constexpr std::string_view xbox_user = "https://user.auth.xboxlive.com/user/authenticate";
inline constexpr std::string_view xsts = "https://xsts.auth.xboxlive.com/xsts/authorize";
inline constexpr std::string_view minecraft_services = "https://api.minecraftservices.com";
// Mod loaders: Fabric's and Quilt's metadata, Maven Central, and the Forge
// and NeoForge repositories with Forge's promotions.
inline constexpr std::string_view fabric_meta = "https://meta.fabricmc.net";
inline constexpr std::string_view quilt_meta = "https://meta.quiltmc.org";
inline constexpr std::string_view fabric_maven = "https://maven.fabricmc.net";
inline constexpr std::string_view quilt_maven = "https://maven.quiltmc.org";
inline constexpr std::string_view maven_central = "https://repo1.maven.org";
inline constexpr std::string_view forge_maven = "https://maven.minecraftforge.net";
inline constexpr std::string_view forge_files = "https://files.minecraftforge.net";
inline constexpr std::string_view neoforge_maven = "https://maven.neoforged.net";
}  // namespace endpoints

namespace http_agent {

// ---------------------------------------------------------------- URLs and proxies

// The text before the first "://", or none.
std::optional<std::string_view> url_scheme(std::string_view url);
// The host part of a URL, brackets of an IPv6 literal kept; possibly empty.
std::string_view url_host(std::string_view url);
// The address with any user information shown as "***", for messages.
std::string redact_proxy_url(std::string_view address);

struct Proxy {
    enum class Protocol { Http, Socks4, Socks4a, Socks5 };
    Protocol protocol = Protocol::Http;
    // "socks5h://": the proxy resolves the name, so no lookup leaks locally.
    bool remote_dns = false;
    std::string host;
    std::uint16_t port = 80;
    std::optional<std::string> user;
    std::optional<std::string> password;

    // "scheme://host:port" without the credentials, for the HTTP client.
    std::string address() const;
    bool operator==(const Proxy&) const = default;
};

// The parsed proxy, or what is wrong with the address.
base::Result<Proxy> parse_proxy_address(std::string_view address);
// Whether the URL's host goes without a proxy (loopback, NO_PROXY/no_proxy).
bool no_proxy_applies(std::string_view url);
// The trimmed proxy that the environment gives for a scheme, or none.
std::optional<std::string> proxy_from_env(std::string_view scheme);
// Checks a typed `proxy` setting; the failure message redacts credentials.
base::Result<void> validate_proxy_address(std::string_view text);

// ---------------------------------------------------------------- agents

struct AgentConfig {
    std::string user_agent;                          // empty: none sent
    std::chrono::milliseconds connect_timeout{0};   // 0: the client's default
    // The longest wait for data on an open connection (a low-speed limit,
    // never a limit on the whole request); 0: none.
    std::chrono::seconds read_timeout{0};
    int max_redirects = 10;
    // Redirects may lead to HTTPS addresses only.
    bool https_redirects_only = false;
    std::optional<Proxy> proxy;
    // The longest the whole exchange may take, body included; 0: no limit.
    std::chrono::milliseconds total_timeout{0};
};

// "{owner}/{name} torvane-launcher/{version} ({host}/{owner}/{name})".
std::string launcher_user_agent();
// The launcher's user agent, 15 s to connect, 60 s to read, no proxy.
AgentConfig launcher_agent_config();

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "GET";
    std::string url;
    Headers headers;
    // Sent as "Authorization: Bearer {token}" only while the request still
    // goes to the URL's own scheme, host and port (never after a rewrite).
    std::optional<std::string> bearer_token;
    // Sent as the request body (with the caller's Content-Type header).
    std::optional<std::string> body;
    // The caller already ran `url` through TORVANE_ENDPOINT_OVERRIDES and
    // checked where it leads: it is sent as it stands, never rewritten again.
    bool url_is_final = false;
    // The longest from sending to the answer's head, connecting included
    // (0: the agent's time-outs alone). A body already flowing is never cut by it.
    std::chrono::milliseconds answer_timeout{0};
};

// A live response: status and headers are in, the body streams on demand.
class Response {
public:
    struct Stream;
    explicit Response(std::unique_ptr<Stream> stream);
    Response(Response&&) noexcept;
    Response& operator=(Response&&) noexcept;
    ~Response();

    int status() const;
    const Headers& headers() const;
    // The last header of that name (ASCII case-insensitive).
    std::optional<std::string_view> header(std::string_view name) const;
    // Up to `buffer.size()` bytes of the body; 0 at its end. A failure is the
    // HTTP client's description (cut-off body, time-out).
    base::Result<std::size_t> read(std::span<char> buffer);
    // The rest of the body; past `limit` bytes it fails with "{host} answered
    // with more than {N} MiB" (os code EFBIG), the host being the request's own.
    base::Result<std::string> read_all(std::size_t limit);

private:
    std::unique_ptr<Stream> stream_;
};

// How much of an answer is held in memory, by what it is, so that an endless
// or huge answer fails instead of taking all memory.
namespace body_limit {
// A sign-in or paste answer, a profile, a checksum file.
inline constexpr std::size_t small = std::size_t{1} << 20;
// A service's JSON answer: a search, a release or version list, an index.
inline constexpr std::size_t api = std::size_t{32} << 20;
// A game, library or Java runtime file checked in memory before it is written.
inline constexpr std::size_t game_file = std::size_t{512} << 20;
}  // namespace body_limit

// "{host} answered with more than {N} MiB" ({N} bytes below 1 MiB).
std::string too_large_text(std::string_view host, std::size_t limit);

// A handle on one agent: copies share its settings and its connection pool.
class Agent {
public:
    explicit Agent(AgentConfig config);

    const AgentConfig& config() const;
    // Sends the request (after TORVANE_ENDPOINT_OVERRIDES) and returns once
    // the response head is in, whatever its status. A failure is the HTTP
    // client's description of a connection-level fault, credentials redacted.
    base::Result<Response> send(const Request& request) const;
    base::Result<Response> get(std::string_view url) const;

    bool same_agent(const Agent& other) const { return pool_ == other.pool_; }

private:
    struct Pool;
    std::shared_ptr<Pool> pool_;
};

// ---------------------------------------------------------------- the session

// The HTTP state of one run: the `proxy` setting, the pack-porting tool's
// override, the shared agent table and the warning about an unusable proxy.
// Start-up makes one and passes it down; a test makes its own. Thread-safe.
class Session {
public:
    using SettingSource = std::function<std::optional<std::string>()>;
    using WarningSink = std::function<void(std::string_view line)>;

    // `proxy_setting` gives the `proxy` setting the first time it is needed
    // (start-up passes the settings.json reader); none: no setting.
    // `warn` takes warning lines; none: standard error.
    explicit Session(SettingSource proxy_setting = {}, WarningSink warn = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    struct State;  // opaque: the session's functions below reach it

private:
    friend struct SessionAccess;
    std::unique_ptr<State> state_;
};

// The proxy, or none when the address is unusable; then the session's one
// warning line (once per session) says why, credentials redacted.
std::optional<Proxy> parse_proxy_url(Session& session, std::string_view address);
// One agent per purpose label and proxy text, shared by everyone asking.
Agent shared_http_agent(Session& session, std::string_view purpose, std::optional<std::string_view> proxy);
// The proxy text for a URL: no-proxy rules, then the session's `proxy`
// setting, then the environment.
std::optional<std::string> proxy_for_url(Session& session, std::string_view url);
// `config` with the proxy chosen for `url` added, when there is a usable one.
AgentConfig agent_builder_with_proxy(Session& session, AgentConfig config, std::string_view url);
// Makes a new `proxy` setting the current proxy for this run.
void set_session_proxy(Session& session, std::optional<std::string_view> value);
// The pack-porting tool's proxy override; a change empties the agent table.
void set_port_proxy(Session& session, std::optional<std::string_view> value);
// The pack-porting tool's agent for a URL (label "port-pack").
Agent shared_port_agent(Session& session, std::string_view url);
// How long a lookup of GitHub's answers (releases, tags, revisions) may keep
// the player waiting for an answer to begin, GitHub and its mirror together:
// 30 s unless start-up sets another. Downloads keep the agent's time-outs.
std::chrono::milliseconds lookup_budget(Session& session);
void set_lookup_budget(Session& session, std::chrono::milliseconds budget);

// ---------------------------------------------------------------- endpoint overrides

// The URL after TORVANE_ENDPOINT_OVERRIDES (longest matching prefix), or the
// URL itself. Fails when the variable names a file that can't be read.
base::Result<std::string> rewrite_url(std::string_view url);

// ---------------------------------------------------------------- GitHub and plain GETs

struct WebSettings {
    std::string api = std::string(endpoints::github_api);  // no trailing "/"
    std::string game_repo = "torvane/torvane";             // owner/name
    std::string mirror = std::string(endpoints::github_mirror);
    std::filesystem::path launcher_home;  // the cache lives in {home}/cache/github
    std::chrono::milliseconds connect_timeout = std::chrono::seconds(15);
    std::chrono::seconds read_timeout{60};
    // Seconds since the Unix epoch.
    std::function<std::uint64_t()> now;
    // A plain GET takes `shared_agent_for`'s agent instead of a fresh one: a
    // download of many files from one host keeps its connections.
    bool reuse_connections = false;
};

// "torvane-launcher/{version}".
std::string backend_user_agent();
// The launcher's own repository, "owner/name" (a build setting).
std::string launcher_repository();
// A fresh agent for one request to `url`: user agent, time-outs, its proxy.
Agent http_agent_for(Session& session, std::string_view url, const WebSettings& settings);
// The agent `http_agent_for` would build, from the run's table: one per
// time-outs and proxy, shared by everyone asking.
Agent shared_agent_for(Session& session, std::string_view url, const WebSettings& settings);
// A GET whose response is any status below 400.
base::Result<Response> http_get(Session& session, std::string_view url, const WebSettings& settings);

bool github_rate_limited(int status, const Headers& headers);

struct FetchOutcome {
    enum class Kind { NotModified, NotFound, RateLimited, Failed, Fresh };
    Kind kind = Kind::Failed;
    std::string message;  // Failed
    std::optional<std::string> etag;  // Fresh
    json::Value body;                 // Fresh
};
// Sorts a call that gave no response below 400: a connection failure (the
// error) or an answer of 400 or more.
FetchOutcome classify_github_failure(std::string_view url, const base::Result<Response>& call);

// Whether the on-disk copy may answer. A measurement of the fetch itself asks
// GitHub (and the mirror) every time and fails when neither answers.
enum class KeptCopy { Allowed, Never };
// The parsed answer of a GitHub REST address, through the on-disk ETag cache
// and the mirror.
base::Result<json::Value> github_get_cached(Session& session, std::string_view url,
                                               const WebSettings& settings, KeptCopy kept_copy = KeptCopy::Allowed);
// The same, saying whether the answer is the saved copy because neither
// GitHub nor the mirror could be read (the player is offline, or both failed).
struct GithubAnswer {
    json::Value body;
    bool offline = false;
};
base::Result<GithubAnswer> github_get_or_saved(Session& session, std::string_view url, const WebSettings& settings,
                                              KeptCopy kept_copy = KeptCopy::Allowed);
void save_kept(const std::filesystem::path& file, std::string_view url, std::string_view etag,
               const json::Value& body, std::uint64_t saved);

// ---------------------------------------------------------------- downloads

// Fetches `url` into `destination`, accepted only when its SHA-256 equals
// `expected_sha256` (letter case ignored). `expected_size` 0: use
// Content-Length for progress. Never leaves a part file behind. With
// `exact_size` (a pinned size) a body of another length is refused as a
// mismatch, one running past it as soon as it does.
base::Result<void> download_with_sha256(Session& session, std::string_view url, std::uint64_t expected_size,
                                            std::string_view expected_sha256,
                                            const std::filesystem::path& destination,
                                            const base::Progress& progress,
                                            const WebSettings& settings,
                                            std::optional<std::uint64_t> exact_size = std::nullopt);

}  // namespace http_agent
