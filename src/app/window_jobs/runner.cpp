/*
 * Runs a window job by its table entry and carries its answers back through a gate that can be
 * shut. `Post` encodes each typed message, picks the channel from the message's type and hands
 * both to the lambda from `run_job`, which forwards them to `PostGate`. The gate's mutex orders
 * attaching, posting and closing, so a job still running after `close` gets false from its posts.
 */
#include <optional>

#include "platform/threads.hpp"
#include "window_jobs/request_of.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

void PostGate::attach(Raw post, void* inbox) {
    std::lock_guard lock(mutex_);
    // Closing is final: a late attach leaves the pointers null.
    if (closed_) return;
    post_ = post;
    inbox_ = inbox;
}

bool PostGate::post(std::string_view channel, std::string_view json) {
    // Copied because a view need not end in a null byte, which `c_str` guarantees.
    const std::string name(channel);
    // Held through the call, so `close` returns only once no post is in the window.
    std::lock_guard lock(mutex_);
    if (closed_ || !post_) return false;
    return post_(inbox_, name.c_str(), json.data(), json.size());
}

bool PostGate::closed() {
    std::lock_guard lock(mutex_);
    return closed_;
}

void PostGate::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    post_ = nullptr;
    inbox_ = nullptr;
}

bool Post::operator()(const shell_messages::JobMessage& message) const {
    return raw_ && raw_("job", shell_messages::encode(message));
}

bool Post::operator()(const shell_messages::BrowserMessage& message) const {
    return raw_ && raw_(shell_messages::browser_channel, shell_messages::encode(message));
}

bool Post::operator()(const shell_messages::ServerMsg& message) const {
    return raw_ && raw_(shell_messages::servers_channel, shell_messages::encode(message));
}

bool Post::operator()(const shell_messages::SharingMessage& message) const {
    return raw_ && raw_(shell_messages::sharing_channel, shell_messages::encode(message));
}

bool Post::operator()(const shell_messages::GithubMessage& message) const {
    return raw_ && raw_(shell_messages::github_channel, shell_messages::encode(message));
}

// The first entry wins on a duplicate name, and the result points into `table`, so the table must
// outlive it.
const Job* find(std::span<const Job> table, std::string_view name) {
    for (const auto& job : table)
        if (job.name == name) return &job;
    return nullptr;
}

void run_job(const Job& job, const Context& context, const json::Value& request, const std::shared_ptr<PostGate>& gate) {
    // The lambda holds its own share of the gate, keeping it alive while `post` exists.
    const Post post([gate](std::string_view channel, const std::string& json) { return gate->post(channel, json); });
    // A request that does not read is the window's mistake, not a crash: its
    // job ends with why, and no crash report is written.
    std::optional<std::string> refused;
    const bool finished = platform::run_guarded(std::string(job.name), [&] {
        try {
            job.run(context, request, post);
        } catch (const RequestDoesNotRead& wrong) {
            refused = wrong.what();
        }
    });
    // A refused request also counts as finished, since its exception was caught inside the guarded
    // body.
    if (finished && !refused) return;
    const std::string sentence = refused ? *refused
                                         : "The launcher hit an internal error while working on this; "
                                           "the crash report says what happened.";
    // These run outside the guard, so a failure handler must not throw.
    if (job.failed) post(job.failed(request, sentence));
    if (job.browser_failed) post(job.browser_failed(request, sentence));
    if (job.server_failed) post(job.server_failed(request, sentence));
    if (job.sharing_failed) post(job.sharing_failed(request, sentence));
    if (job.github_failed) post(job.github_failed(request, sentence));
}

}  // namespace window_jobs
