// The agent on libcurl: one share handle (connection pool, DNS and TLS
// sessions) per agent, one multi handle per request so the body can be
// pulled chunk by chunk by the caller. libcurl is opened on the first request.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "base/text.hpp"
#include "build_info/build_info.hpp"
#include "http_agent/curl_library.hpp"
#include "http_agent/http_agent.hpp"
#include "http_agent/text.hpp"
#include "i18n/i18n.hpp"
#include "platform/environment.hpp"

namespace http_agent {

std::string launcher_user_agent() {
    return fmt::format("{}/{} torvane-launcher/{} ({}/{}/{})", TORVANE_REPOSITORY_OWNER,
                       TORVANE_REPOSITORY_NAME, build_info::version, TORVANE_REPOSITORY_HOST,
                       TORVANE_REPOSITORY_OWNER, TORVANE_REPOSITORY_NAME);
}

std::string launcher_repository() {
    return fmt::format("{}/{}", TORVANE_REPOSITORY_OWNER, TORVANE_REPOSITORY_NAME);
}

// read_timeout limits silence, not the whole transfer: send() turns it into libcurl's low-speed
// window, so a long download that keeps moving is not cut off by it.
AgentConfig launcher_agent_config() {
    AgentConfig config;
    config.user_agent = launcher_user_agent();
    config.connect_timeout = std::chrono::seconds(15);
    config.read_timeout = std::chrono::seconds(60);
    return config;
}

namespace {

// What a failure means to a player, for a window in another language: libcurl
// words its own messages in English only (the command line keeps them).
std::optional<std::string_view> failure_meaning(CURLcode result) {
    // The texts double as keys for i18n::translate(). The list also decides what counts as a
    // connection fault, so a code added here changes the error kind that failure() reports.
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "The server's address could not be found";
        case CURLE_COULDNT_CONNECT: return "The server could not be reached";
        case CURLE_OPERATION_TIMEDOUT: return "The server took too long to answer";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return "The secure connection to the server could not be made";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return "The connection to the server broke off";
        default: return std::nullopt;
    }
}

bool connection_fault(CURLcode result) { return failure_meaning(result).has_value(); }

// The service a player knows a host by, for the line said while it keeps them waiting.
std::string service_name(std::string_view host) {
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"api.github.com", "GitHub"},          {"github.com", "GitHub"},
        {"codeload.github.com", "GitHub"},     {"raw.githubusercontent.com", "GitHub"},
        {"objects.githubusercontent.com", "GitHub"}, {"launcher.torvane.net", "Torvane's mirror of GitHub"},
        {"piston-meta.mojang.com", "Mojang"},  {"launchermeta.mojang.com", "Mojang"},
        {"resources.download.minecraft.net", "Mojang"}, {"sessionserver.mojang.com", "Mojang"},
        {"api.modrinth.com", "Modrinth"},      {"cdn.modrinth.com", "Modrinth"},
        {"meta.fabricmc.net", "Fabric"},       {"meta.quiltmc.org", "Quilt"},
        {"torvane.net", "Torvane's registry"},
    };
    // Only exact names match; any other host, a further subdomain included, is shown as it is.
    for (const auto& [name, service] : known)
        if (host == name) return std::string(service);
    return std::string(host);
}

// How long a request may keep the player waiting before a line says so.
constexpr auto waiting_note_after = std::chrono::seconds(10);

// Covers the same codes as failure_meaning(), but names the host and tells a proxy's address from
// the server's. The advice is joined on without a separator, so it has to bring its own.
std::optional<std::string> plain_failure(CURLcode result, std::string_view host) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return fmt::format("{}'s address could not be found{}", host, advice::offline);
        case CURLE_COULDNT_RESOLVE_PROXY:
            return fmt::format("the proxy's address could not be found{}", advice::proxy);
        case CURLE_COULDNT_CONNECT:
            return fmt::format("{} could not be reached{}", host, advice::offline_or_down);
        case CURLE_OPERATION_TIMEDOUT:
            return fmt::format("{} took too long to answer{}", host, advice::later);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return fmt::format("the secure connection to {} could not be made{}", host, advice::secure);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return fmt::format("the connection to {} broke off{}", host, advice::again);
        default: return std::nullopt;
    }
}

// The error text with any proxy credentials masked, should the client echo them.
std::string scrub(std::string message, const std::optional<Proxy>& proxy) {
    if (!proxy) return message;
    for (const auto* secret : {&proxy->password, &proxy->user}) {
        // An empty secret would match at every position and the loop below would never end.
        if (!*secret || (*secret)->empty()) continue;
        // The search goes on behind the three stars just written. Without that step a secret made
        // of stars would be found again in its own mask, without end.
        for (auto at = message.find(**secret); at != std::string::npos; at = message.find(**secret, at + 3))
            message.replace(at, (*secret)->size(), "***");
    }
    return message;
}

// SSL_CERT_FILE adds a CA file to the system's trusted roots (test fakes,
// private mirrors); verification itself is never turned off.
CURLcode add_extra_ca(CURL*, void* ssl_ctx, void* api) {
    // libcurl calls this while it sets up a TLS context. The functions come from the CurlApi table
    // given as callback data, as the library is opened at run time. A file that does not load adds
    // no roots and the request goes on, so a server that depends on it fails verification.
    auto file = platform::env::text("SSL_CERT_FILE");
    if (file && !file->empty()) {
        const auto& curl = *static_cast<const CurlApi*>(api);
        X509_STORE* store = curl.ssl_ctx_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
        curl.x509_store_load_file(store, file->c_str());
    }
    return CURLE_OK;
}

std::string authority(std::string_view url) {
    auto scheme = url_scheme(url).value_or("");
    auto rest = url.substr(scheme.empty() ? 0 : scheme.size() + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    return text::lower(scheme) + "://" + text::lower(rest);
}

}  // namespace

// What all requests of one agent share. Each Stream holds a reference to it, so it outlives the
// agent while a response is still being read.
struct Agent::Pool {
    AgentConfig config;
    std::mutex start_mutex;
    const CurlApi* curl = nullptr;
    CURLSH* share = nullptr;
    // One mutex for each kind of shared data, indexed by libcurl's own number for that kind.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    explicit Pool(AgentConfig c) : config(std::move(c)) {}
    ~Pool() {
        // A share handle exists only after start() has set curl, so the pointer needs no check of
        // its own.
        if (share) curl->share_cleanup(share);
    }

    // The share handle, made on the pool's first request (which may be the
    // process's first, and so loads libcurl).
    base::Result<void> start() {
        // Requests on several threads may arrive here first at the same time. The share pointer
        // marks a finished start, so after a failure the next request tries again.
        std::lock_guard lock(start_mutex);
        if (share) return {};
        TORVANE_TRY_ASSIGN(curl, curl_api());
        share = curl->share_init();
        if (!share) return base::fail("the HTTP client could not start");
        // The lock callbacks are set before any data is shared, since requests on different
        // threads use the handle at the same time.
        curl->share_setopt(share, CURLSHOPT_LOCKFUNC, &Pool::lock);
        curl->share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Pool::unlock);
        curl->share_setopt(share, CURLSHOPT_USERDATA, this);
        // Every request has its own multi handle, and without this its connections would end with
        // it instead of serving the next request.
        curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        return {};
    }
    // libcurl keeps the address of this object for the lock callbacks, so it must neither be
    // copied nor moved.
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Shared and exclusive access are treated alike: the mutex is exclusive either way.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<Pool*>(self)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Pool*>(self)->locks[data].unlock();
    }
};

// The state of one request. libcurl's callbacks fill it: on_header() collects the head and
// on_body() appends to the buffer, from which Response::read() takes. They hold its address, so it
// stays in one place on the heap while the Response that owns it may move.
struct Response::Stream {
    std::shared_ptr<void> pool;  // keeps the share handle alive while the request runs
    const CurlApi* curl = nullptr;
    // Kept only so that failure() can mask its credentials.
    std::optional<Proxy> proxy;
    std::string host;  // the request's own, before any override: what a message names
    bool follow = false;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    std::string upload;  // the request body, alive as long as the transfer
    std::array<char, CURL_ERROR_SIZE> error{};

    // Stays 0 until a final head has arrived or the transfer has ended.
    int status = 0;
    Headers headers;
    bool head_done = false;
    std::string buffer;
    // Bytes before this position have been read; the unread ones run from here to the end of the
    // buffer.
    std::size_t offset = 0;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // The easy handle leaves the multi handle before either is cleaned up, and the header list
    // goes after the easy handle that points to it. The pool, a member, is released only after
    // this body has run.
    ~Stream() {
        if (multi && easy) curl->multi_remove_handle(multi, easy);
        if (easy) curl->easy_cleanup(easy);
        if (multi) curl->multi_cleanup(multi);
        if (header_list) curl->slist_free_all(header_list);
    }

    // The unread bytes, 1 MiB, at which the transfer is paused. The test comes before the append,
    // so the buffer can exceed this by one piece.
    static constexpr std::size_t high_water = 1 << 20;

    static size_t on_body(char* data, size_t, size_t size, void* self) {
        auto* s = static_cast<Stream*>(self);
        // Body bytes can only follow a finished head, so waiting for the head is over as well.
        s->head_done = true;
        if (s->buffer.size() - s->offset >= high_water) {
            s->paused = true;
            // libcurl keeps the refused piece and delivers it again once read() resumes the
            // transfer, so nothing is lost.
            return CURL_WRITEFUNC_PAUSE;
        }
        // Space is reclaimed only when everything has been read, which avoids shifting unread
        // bytes on each call.
        if (s->offset > 0 && s->offset == s->buffer.size()) {
            s->buffer.clear();
            s->offset = 0;
        }
        s->buffer.append(data, size);
        return size;
    }

    static size_t on_header(char* data, size_t, size_t size, void* self) {
        auto* s = static_cast<Stream*>(self);
        std::string_view line(data, size);
        // A status line starts a new head. Those of interim answers and followed redirects are
        // dropped here, so only the last answer's headers remain.
        if (line.starts_with("HTTP/")) {
            s->headers.clear();
            return size;
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        // The empty line ends a head, but not always the final one. A 302 with a Location that is
        // being followed is passed over and the 200 after it counts; a 302 without a Location, or
        // with following off, is itself the answer. Codes below 200 are interim.
        if (line.empty()) {
            long code = 0;
            s->curl->easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &code);
            bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
            bool followed = redirect && s->follow && s->find("location");
            if (code >= 200 && !followed) {
                s->status = static_cast<int>(code);
                s->head_done = true;
            }
            return size;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return size;
        s->headers.emplace_back(std::string(line.substr(0, colon)),
                                std::string(base::trim_ascii(line.substr(colon + 1))));
        return size;
    }

    // With repeated headers the last one wins. The view points into the stored headers and is
    // valid only as long as they are.
    std::optional<std::string_view> find(std::string_view name) const {
        std::optional<std::string_view> found;
        for (const auto& [key, value] : headers)
            if (base::ascii_iequal(key, name)) found = value;
        return found;
    }

    // One round of the transfer: run what is ready, else wait a little.
    void pump(bool want_body) {
        int running = 0;
        curl->multi_perform(multi, &running);
        collect();
        // send() passes false and stops at the head; read() passes true and goes on until there
        // are bytes or the transfer ends.
        if (done || head_done_with_data() || (head_done && !want_body)) return;
        // Waits at most 200 ms, so that the loop in send() gets to look at its time limits even
        // when the server is silent.
        curl->multi_poll(multi, nullptr, 0, 200, nullptr);
        curl->multi_perform(multi, &running);
        collect();
    }
    // Looks only at unread bytes, whatever the state of the head.
    bool head_done_with_data() const { return offset < buffer.size(); }
    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            done = true;
            result = msg->data.result;
            // No final head was noted, for instance when the redirects ran out, so the last code
            // libcurl saw is taken; it is 0 if no answer came.
            if (status == 0) {
                long code = 0;
                curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
                status = static_cast<int>(code);
            }
        }
    }

    // What went wrong in words a player acts on, naming the request's own
    // host; the client's own words only for faults it alone can describe.
    base::Error failure() const {
        const auto kind = connection_fault(result) ? base::ErrorKind::NoConnection : base::ErrorKind::Other;
        // Other languages get the translated meaning, which names no host. Codes without a meaning
        // fall through to the texts below.
        if (i18n::current_language() != i18n::english)
            if (const auto meaning = failure_meaning(result)) return {kind, std::string(i18n::translate(*meaning))};
        if (auto plain = plain_failure(result, host)) return {kind, std::move(*plain)};
        // The buffer stays empty when libcurl had no detail to add; its general text for the code
        // is used then.
        std::string message = error[0] ? std::string(error.data()) : curl->easy_strerror(result);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return {kind, scrub(std::move(message), proxy)};
    }
};

// These members are defined here because the unique_ptr needs the complete Stream type to destroy
// it.
Response::Response(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {}
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

int Response::status() const { return stream_->status; }
const Headers& Response::headers() const { return stream_->headers; }
std::optional<std::string_view> Response::header(std::string_view name) const {
    return stream_->find(name);
}

// Gives at least one byte unless the body has ended, which is reported as 0; `out` must therefore
// not be empty, or the caller would take its 0 for the end.
base::Result<std::size_t> Response::read(std::span<char> out) {
    auto& s = *stream_;
    while (s.offset == s.buffer.size() && !s.done) {
        if (s.paused) {
            // Cleared before the call, because easy_pause() may run on_body() at once, and that
            // may pause again.
            s.paused = false;
            s.curl->easy_pause(s.easy, CURLPAUSE_CONT);
            // The kept piece may already have been delivered inside easy_pause(), and then there
            // is no need to wait for the network.
            if (s.offset < s.buffer.size()) break;
        }
        s.pump(true);
    }
    if (s.offset < s.buffer.size()) {
        auto n = std::min(out.size(), s.buffer.size() - s.offset);
        std::memcpy(out.data(), s.buffer.data() + s.offset, n);
        s.offset += n;
        return n;
    }
    // A failure is reported only after all bytes that did arrive have been handed out.
    if (s.result != CURLE_OK) return base::fail(s.failure());
    return std::size_t{0};
}

base::Result<std::string> Response::read_all(std::size_t limit) {
    std::string body;
    std::array<char, 65536> chunk;
    while (true) {
        auto n = read(chunk);
        TORVANE_TRY(n);
        if (*n == 0) return body;
        // Tested before the append, so the body never grows past the limit. A body of exactly
        // `limit` bytes passes: with a limit of 10, 8 + 2 is accepted and 8 + 3 is refused.
        if (body.size() + *n > limit) return base::fail(too_large_text(stream_->host, limit), EFBIG);
        body.append(chunk.data(), *n);
    }
}

std::string too_large_text(std::string_view host, std::size_t limit) {
    // Whole mebibytes are shown as such: 8388608 reads "8 MiB", while 1500000 is given in bytes.
    if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0)
        return i18n::translate_with("{host} answered with more than {count} MiB",
                                    {{"host", host}, {"count", std::to_string(limit >> 20)}});
    return i18n::translate_with("{host} answered with more than {count} bytes",
                                {{"host", host}, {"count", std::to_string(limit)}});
}

Agent::Agent(AgentConfig config) : pool_(std::make_shared<Pool>(std::move(config))) {}

const AgentConfig& Agent::config() const { return pool_->config; }

base::Result<Response> Agent::get(std::string_view url) const {
    Request request;
    request.url = std::string(url);
    return send(request);
}

// Returns as soon as the final head is in; the body is pulled later through Response::read(). An
// HTTP error status such as 404 is a success here, and the caller has to look at status().
base::Result<Response> Agent::send(const Request& request) const {
    const auto& config = pool_->config;
    auto target = request.url_is_final ? base::Result<std::string>(request.url) : rewrite_url(request.url);
    TORVANE_TRY(target);
    TORVANE_TRY(pool_->start());
    const CurlApi& curl = *pool_->curl;

    auto s = std::make_unique<Response::Stream>();
    s->pool = pool_;
    s->curl = &curl;
    s->follow = config.max_redirects > 0;
    // Taken from the address asked for, not the rewritten one.
    s->host = std::string(url_host(request.url));
    s->easy = curl.easy_init();
    s->multi = curl.multi_init();
    // An early return from here on frees whatever was made, through the Stream's destructor.
    if (!s->easy || !s->multi) return base::fail("the HTTP client could not start");
    CURL* e = s->easy;
    curl.easy_setopt(e, CURLOPT_SHARE, pool_->share);
    curl.easy_setopt(e, CURLOPT_URL, target->c_str());
    // Keeps libcurl to web addresses; it would otherwise accept other schemes it knows, such as
    // file.
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, config.https_redirects_only ? "https" : "http,https");
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, s->error.data());
    // Stops libcurl from using signals for time-outs, which does not work in a program with
    // several threads.
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Response::Stream::on_body);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Response::Stream::on_header);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, s.get());
    // A proxy answers CONNECT with a head of its own. If on_header() saw it, its 200 would be
    // taken for the server's answer.
    curl.easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &add_extra_ca);
    curl.easy_setopt(e, CURLOPT_SSL_CTX_DATA, &curl);
    // HEAD needs its own option: with only the method name changed, libcurl would wait for a body
    // that never comes.
    if (request.method == "HEAD")
        curl.easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (request.method != "GET")
        curl.easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // With following off, a redirect reaches the caller as an ordinary answer with its Location
    // header.
    if (s->follow) {
        curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(config.max_redirects));
    }
    if (!config.user_agent.empty()) curl.easy_setopt(e, CURLOPT_USERAGENT, config.user_agent.c_str());
    // The count is passed on as milliseconds here and for the total time, but as seconds for
    // read_timeout below. Zero leaves libcurl's default in place.
    if (config.connect_timeout.count() > 0)
        curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connect_timeout.count()));
    if (config.total_timeout.count() > 0)
        curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(config.total_timeout.count()));
    if (request.body) {
        // libcurl copies most string options but not POSTFIELDS, so the body is kept in the Stream
        // and its size given separately, which also allows zero bytes in it.
        s->upload = *request.body;
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s->upload.size()));
        curl.easy_setopt(e, CURLOPT_POSTFIELDS, s->upload.data());
    }
    if (config.read_timeout.count() > 0) {
        // Less than one byte a second over the whole window ends the transfer as timed out.
        curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(config.read_timeout.count()));
    }
    // The proxy is ours to choose: the client must not read the environment
    // itself, and a request rewritten to a loopback fake never uses one.
    curl.easy_setopt(e, CURLOPT_NOPROXY, "");
    // Asks about the rewritten address, the one the connection really goes to.
    if (config.proxy && !no_proxy_applies(*target)) {
        s->proxy = config.proxy;
        auto address = config.proxy->address();
        curl.easy_setopt(e, CURLOPT_PROXY, address.c_str());
        if (config.proxy->user) curl.easy_setopt(e, CURLOPT_PROXYUSERNAME, config.proxy->user->c_str());
        if (config.proxy->password)
            curl.easy_setopt(e, CURLOPT_PROXYPASSWORD, config.proxy->password->c_str());
    } else {
        curl.easy_setopt(e, CURLOPT_PROXY, "");
    }
    for (const auto& [name, value] : request.headers)
        s->header_list = curl.slist_append(s->header_list, fmt::format("{}: {}", name, value).c_str());
    // The token goes along only if rewriting left scheme, host and port unchanged. A request for
    // one host that is sent to another goes out without it.
    if (request.bearer_token && authority(*target) == authority(request.url))
        s->header_list =
            curl.slist_append(s->header_list, fmt::format("Authorization: Bearer {}", *request.bearer_token).c_str());
    // libcurl keeps the pointer, not a copy, so the list belongs to the Stream and is freed with
    // it.
    if (s->header_list) curl.easy_setopt(e, CURLOPT_HTTPHEADER, s->header_list);

    // The pool keeps this many idle connections; the client's default (four
    // per request handle) would drop connections that parallel jobs return.
    curl.multi_setopt(s->multi, CURLMOPT_MAXCONNECTS, 32L);
    curl.multi_add_handle(s->multi, e);
    // A service that takes the connection and then stays silent would keep
    // the player waiting for the whole read time-out without a word. There
    // is no log at this layer, so the line goes to standard error.
    // With a time-out on the answer, the line comes halfway through it.
    const auto started = std::chrono::steady_clock::now();
    const auto limit = request.answer_timeout;
    // A limit of 6 s puts the line at 3 s, one of 60 s at the usual 10 s; zero means no limit and
    // also gives 10 s.
    const auto note_after = limit.count() > 0 ? std::min<std::chrono::milliseconds>(waiting_note_after, limit / 2)
                                              : std::chrono::milliseconds(waiting_note_after);
    bool told = false;
    while (!s->head_done && !s->done) {
        s->pump(false);
        // Looked at again after the round, so an answer that came just in time is neither dropped
        // as late nor announced as awaited.
        if (s->head_done || s->done) break;
        const auto waited = std::chrono::steady_clock::now() - started;
        if (limit.count() > 0 && waited >= limit) {
            // libcurl has not failed by itself here, so the code is set by hand for failure() to
            // word. Returning then destroys the Stream, which ends the transfer.
            s->result = CURLE_OPERATION_TIMEDOUT;
            return base::fail(s->failure());
        }
        if (!told && waited >= note_after) {
            told = true;
            const std::string line = fmt::format("Still waiting for {} to answer\u2026\n", service_name(s->host));
            std::fputs(line.c_str(), stderr);
        }
    }
    // A transfer that broke after its head is still returned as a response; read() hands out what
    // arrived and then reports the error.
    if (s->done && s->result != CURLE_OK && !s->head_done) return base::fail(s->failure());
    return Response(std::move(s));
}

}  // namespace http_agent
