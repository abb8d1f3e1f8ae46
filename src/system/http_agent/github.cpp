// Plain GETs and GitHub REST reads through an on-disk ETag cache and the mirror.

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "build_info/build_info.hpp"
#include "http_agent/http_agent.hpp"
#include "http_agent/github_cache.hpp"
#include "http_agent/text.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "base/text.hpp"

namespace http_agent {
namespace {

// How long a saved answer is served without asking GitHub again, counted from its last save or
// confirmation.
constexpr std::uint64_t fresh_seconds = 300;

std::uint64_t now_seconds(const WebSettings& settings) {
    // A clock supplied in the settings replaces the system's, which lets a caller control the age
    // of saved copies.
    if (settings.now) return settings.now();
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A system clock set before 1970 gives a negative count, which the unsigned cast would turn
    // into an enormous time.
    return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
}

bool is_api_url(std::string_view url, const WebSettings& settings) {
    // The slash must follow directly. Otherwise a longer host name that merely begins with the
    // API's text would match, and http_get would send it the GitHub token.
    return url.starts_with(settings.api) && url.substr(settings.api.size()).starts_with("/");
}

std::optional<std::string> github_token() {
    auto token = platform::env::text("TORVANE_GITHUB_TOKEN");
    // A variable set to nothing counts as unset, so no empty bearer token is sent.
    if (!token || token->empty()) return std::nullopt;
    return token;
}

// "{url} answered {status}", in the interface language.
std::string answered_text(std::string_view url, int status) {
    return i18n::translate_with("{url} answered {status}", {{"url", url}, {"status", std::to_string(status)}});
}

// Succeeds for any HTTP status, including 404 and 500; callers judge the status themselves. Only a
// request that got no response becomes NoConnection.
base::Result<Response> send_get(Session& session, std::string_view url, const WebSettings& settings,
                                    std::optional<std::string> token, Headers headers = {},
                                    std::chrono::milliseconds answer_timeout = {}) {
    Request request;
    request.url = std::string(url);
    request.headers = std::move(headers);
    request.bearer_token = std::move(token);
    request.answer_timeout = answer_timeout;
    // A broken overrides file is the player's setting, not a lost connection.
    if (auto rewritten = rewrite_url(url); !rewritten) return base::fail(rewritten.error());
    const auto agent = settings.reuse_connections ? shared_agent_for(session, url, settings)
                                                  : http_agent_for(session, url, settings);
    auto response = agent.send(request);
    if (!response)
        return base::fail(base::ErrorKind::NoConnection,
                          i18n::translate_with("No connection: {error}", {{"error", response.error().message()}}));
    return response;
}

// The early returns set a message and leave kind alone, so they rely on a default-constructed
// FetchOutcome counting as a failure.
FetchOutcome json_outcome(Response& response) {
    FetchOutcome outcome;
    auto body = response.read_all(body_limit::api);
    if (!body) {
        // An oversized body arrived over a working connection, so its message is not prefixed with
        // "No connection".
        outcome.message = body.error().kind() == base::ErrorKind::TooLarge
                              ? body.error().message()
                              : fmt::format("No connection: {}", body.error().message());
        return outcome;
    }
    auto value = json::parse(*body);
    if (!value) {
        outcome.message = json::to_error(value.error(), "Failed to read JSON: {}").message();
        return outcome;
    }
    outcome.kind = FetchOutcome::Kind::Fresh;
    if (auto etag = response.header("etag")) outcome.etag = std::string(*etag);
    outcome.body = std::move(*value);
    return outcome;
}

// Gives a copy only if it decodes and was saved for this very URL. A missing file or another URL's
// record is simply no copy; a file that can't be read or decoded is first handed to
// keep_unreadable.
std::optional<Kept> load_kept(const std::filesystem::path& file, std::string_view url) {
    auto content = platform::read_text(file);
    if (!content && content.error().not_found()) return std::nullopt;
    if (content)
        if (auto kept = json::decode_text<Kept>(*content)) {
            if (kept->url != url) return std::nullopt;
            return std::move(*kept);
        }
    // Kept aside before the next answer replaces it, as every record is.
    if (platform::holds_a_file_to_keep(file))
        (void)platform::keep_unreadable(file, content ? std::optional<std::string_view>(*content) : std::nullopt,
                                        "GitHub is asked again");
    return std::nullopt;
}

}  // namespace

std::string backend_user_agent() { return fmt::format("torvane-launcher/{}", build_info::version); }

Agent http_agent_for(Session& session, std::string_view url, const WebSettings& settings) {
    AgentConfig config;
    config.user_agent = backend_user_agent();
    config.connect_timeout = settings.connect_timeout;
    config.read_timeout = settings.read_timeout;
    return Agent(agent_builder_with_proxy(session, std::move(config), url));
}

// Goes straight to the network, without the saved copies that github_get_or_saved uses. On success
// the status is under 400 and the body is still unread, so the caller can stream it.
base::Result<Response> http_get(Session& session, std::string_view url, const WebSettings& settings) {
    bool api = is_api_url(url, settings);
    // The token goes only to the API's own URLs, not to other hosts a download may name.
    auto response = send_get(session, url, settings, api ? github_token() : std::nullopt);
    if (!response) return response;
    int status = response->status();
    if (status < 400) return response;
    // Tested before the general error, since a rate limit arrives as 403 or 429 and would
    // otherwise be shown as a bare status.
    if (api && github_rate_limited(status, response->headers()))
        return base::fail(std::string(i18n::translate("GitHub's rate limit was reached. Try again in a few minutes.")));
    return base::fail(base::Error::http(status, answered_text(url, status)));
}

bool github_rate_limited(int status, const Headers& headers) {
    if (status == 429) return true;
    // A 403 is ambiguous: it may also be a plain refusal. It counts as a rate limit only with a
    // remaining count of exactly "0" or a Retry-After header, so 403 with 57 requests left is not
    // one.
    if (status != 403) return false;
    std::optional<std::string_view> remaining, retry_after;
    for (const auto& [name, value] : headers) {
        if (base::ascii_iequal(name, "x-ratelimit-remaining")) remaining = value;
        if (base::ascii_iequal(name, "retry-after")) retry_after = value;
    }
    return remaining == "0" || retry_after.has_value();
}

// Meant for a call that failed or answered 400 or more; a good response passed here would be
// described as a failure. As in json_outcome, a case that sets only the message relies on the
// default kind.
FetchOutcome classify_github_failure(std::string_view url, const base::Result<Response>& call) {
    FetchOutcome outcome;
    if (!call) {
        // send_get has already put "No connection" into errors of this kind, so adding the prefix
        // again would double it.
        outcome.message = call.error().kind() == base::ErrorKind::NoConnection
                              ? call.error().message()
                              : fmt::format("No connection: {}", call.error().message());
        return outcome;
    }
    int status = call->status();
    if (status == 404) {
        outcome.kind = FetchOutcome::Kind::NotFound;
    } else if (github_rate_limited(status, call->headers())) {
        outcome.kind = FetchOutcome::Kind::RateLimited;
    } else {
        outcome.message = answered_text(url, status);
    }
    return outcome;
}

// Saving is best effort: a folder that can't be made or a failed write is ignored, and the lookup
// still returns its answer. The cost is only that the next lookup has to ask again.
void save_kept(const std::filesystem::path& file, std::string_view url, std::string_view etag,
               const json::Value& body, std::uint64_t saved) {
    if (!file.has_parent_path()) return;
    Kept kept{std::string(url), std::string(etag), saved, body};
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return;
    auto partial = file;
    // "ab12.json" is written by way of "ab12.partial" in the same folder, so each URL has its own
    // temporary file.
    partial.replace_extension("partial");
    (void)platform::write_atomically(file, json::to_string(kept), partial);
}

// Tries four sources in order: a saved copy still fresh, GitHub, the mirror, then the saved copy
// whatever its age. The flag in the answer is true only for that last case, when nobody could
// confirm the copy.
base::Result<GithubAnswer> github_get_or_saved(Session& session, std::string_view url, const WebSettings& settings,
                                              KeptCopy kept_copy) {
    const auto now = now_seconds(settings);
    // Hashing gives every URL a file name of fixed length without slashes or other characters a
    // path can't hold. load_kept compares the stored URL as well.
    const auto name = platform::digest::hex_of(platform::digest::Algorithm::sha256, url) + ".json";
    const auto file = settings.launcher_home / "cache" / "github" / name;
    // Without KeptCopy::Allowed the saved copy is out of play throughout: no early return, no ETag
    // and no fallback. A new answer is still saved for later lookups.
    auto kept = kept_copy == KeptCopy::Allowed ? load_kept(file, url) : std::nullopt;
    // A copy saved at 1000 is served up to 1299 and checked again from 1300. One stamped later
    // than now, as after the clock was set back, counts as stale.
    if (kept && now >= kept->saved && now - kept->saved < fresh_seconds) return GithubAnswer{kept->body, false};
    // Neither GitHub nor the mirror is asked through an overrides file that does not read.
    if (auto rewritten = rewrite_url(url); !rewritten) return base::fail(rewritten.error());

    // GitHub may take two thirds of the lookup's wait; the mirror gets what is
    // left, and never less than its third: an answer whose body GitHub
    // trickled past the budget, or a busy computer, would otherwise leave the
    // mirror no time to be asked at all.
    const auto budget = lookup_budget(session);
    // A steady clock, because a change of the system time during the request would distort the
    // time left for the mirror.
    const auto started = std::chrono::steady_clock::now();
    Headers headers;
    // Copies that came from the mirror are saved with an empty ETag, so they ask GitHub for a full
    // answer.
    if (kept && !kept->etag.empty()) headers.emplace_back("If-None-Match", kept->etag);
    // With a budget of 9000 ms GitHub gets 6000. A budget of zero stays zero.
    auto call = send_get(session, url, settings, github_token(), std::move(headers), budget - budget / 3);
    FetchOutcome outcome;
    // Must come before the test for under 400, which 304 also passes; its empty body would then
    // fail to parse as JSON.
    if (call && call->status() == 304)
        outcome.kind = FetchOutcome::Kind::NotModified;
    else if (call && call->status() < 400)
        outcome = json_outcome(*call);
    else
        outcome = classify_github_failure(url, call);

    std::string github_failure;
    switch (outcome.kind) {
        case FetchOutcome::Kind::Fresh:
            save_kept(file, url, outcome.etag.value_or(""), outcome.body, now);
            return GithubAnswer{std::move(outcome.body), false};
        case FetchOutcome::Kind::NotModified:
            if (kept) {
                // Saves the same body with the current time, so a confirmed copy is fresh for
                // another 300 seconds.
                save_kept(file, url, kept->etag, kept->body, now);
                return GithubAnswer{std::move(kept->body), false};
            }
            github_failure = "GitHub answered 304 without a saved copy";
            break;
        case FetchOutcome::Kind::NotFound:
            // A 404 is taken as GitHub's real answer, so neither the mirror nor the saved copy is
            // tried.
            return base::fail(fmt::format("{} answered 404", url));
        case FetchOutcome::Kind::RateLimited:
            github_failure = i18n::translate("GitHub's rate limit was reached for your network");
            break;
        case FetchOutcome::Kind::Failed:
            github_failure = std::move(outcome.message);
            break;
    }

    auto mirror_base = platform::env::text("TORVANE_GITHUB_MIRROR").value_or(settings.mirror);
    std::string_view rest = url.starts_with(settings.api) ? url.substr(settings.api.size()) : "";
    // The mirror serves only the game's repository. The slash after its name keeps out a
    // repository whose name merely starts the same way.
    bool applies = url.starts_with(settings.api) && rest.starts_with(fmt::format("/repos/{}/", settings.game_repo));
    if (!applies) {
        // No mirror for this URL, so an old copy is better than an error, and the flag tells the
        // caller so.
        if (kept) return GithubAnswer{std::move(kept->body), true};
        return base::fail(std::move(github_failure));
    }
    std::string_view base = mirror_base;
    while (base.ends_with('/')) base.remove_suffix(1);
    auto mirror_url = fmt::format("{}{}", base, rest);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // With a budget of 9000 ms, 4000 spent leaves 5000, while 8500 spent still gives the mirror
    // 3000, so the whole lookup can run past its budget. The floor of 1 ms matters for budgets
    // under 3 ms, where a third rounds down to zero.
    const auto left = std::max(budget - spent, std::max(budget / 3, std::chrono::milliseconds(1)));
    // The GitHub token is withheld from the mirror. A budget that isn't positive is passed on as
    // it is, without the floor above.
    auto mirror_call = send_get(session, mirror_url, settings, std::nullopt, {}, budget.count() > 0 ? left : budget);
    FetchOutcome mirrored = mirror_call && mirror_call->status() < 400 ? json_outcome(*mirror_call)
                                                                       : classify_github_failure(mirror_url, mirror_call);
    std::string mirror_failure;
    switch (mirrored.kind) {
        case FetchOutcome::Kind::Fresh:
            // Filed under GitHub's URL, so the next lookup finds it whichever server answered. The
            // ETag is left empty because a tag from the mirror must not be sent to GitHub.
            save_kept(file, url, "", mirrored.body, now);
            return GithubAnswer{std::move(mirrored.body), false};
        case FetchOutcome::Kind::NotFound:
            // Final as well, even with a saved copy at hand. The message names the URL the caller
            // asked for, not the mirror's.
            return base::fail(fmt::format("{} answered 404", url));
        case FetchOutcome::Kind::RateLimited:
            mirror_failure = i18n::translate("too many requests from this network");
            break;
        // Neither json_outcome nor classify_github_failure sets NotModified, so what lands here is
        // a failure with its message.
        default:
            mirror_failure = std::move(mirrored.message);
            break;
    }
    if (kept) return GithubAnswer{std::move(kept->body), true};
    // The sentence ends with what to do, so each failure says only what failed.
    return base::fail(i18n::translate_with(
        "{error}, and Torvane's mirror of GitHub couldn't help either ({mirror_error}). Try again in a few minutes.",
        {{"error", advice::without_advice(github_failure)}, {"mirror_error", advice::without_advice(mirror_failure)}}));
}

// Drops the flag for an unconfirmed copy, so a caller that must know whether the body may be out
// of date has to use github_get_or_saved.
base::Result<json::Value> github_get_cached(Session& session, std::string_view url, const WebSettings& settings,
                                           KeptCopy kept_copy) {
    TORVANE_TRY_ASSIGN(auto answer, github_get_or_saved(session, url, settings, kept_copy));
    return std::move(answer.body);
}

}  // namespace http_agent
