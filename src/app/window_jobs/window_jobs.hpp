// The window's background jobs by name: each runs on a thread of its own with
// a copy of its request and answers over the window's job channel.
#pragma once

#include <atomic>
#include <filesystem>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "community_links/community_links.hpp"
#include "run_context/folders.hpp"
#include "json/value.hpp"
#include "self_update/self_update.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/github_message.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/server_message.hpp"
#include "shell_messages/sharing_message.hpp"

namespace content {
struct RegistrySlots;
class ProjectIcons;
}
namespace tailscale {
class ApiTokenSlot;
}
namespace native_fit {
class Caches;
}

namespace window_jobs {

class RunningGames;
class WardrobeSessions;

// Sends one message on its channel (the main one, the browser's, the
// servers', the sharing or the GitHub one); false
// once the window is gone, and the job should end.
class Post {
public:
    using Raw = std::function<bool(std::string_view channel, const std::string& json)>;
    Post() = default;
    explicit Post(Raw raw) : raw_(std::move(raw)) {}
    bool operator()(const shell_messages::JobMessage& message) const;
    bool operator()(const shell_messages::BrowserMessage& message) const;
    bool operator()(const shell_messages::ServerMsg& message) const;
    bool operator()(const shell_messages::SharingMessage& message) const;
    bool operator()(const shell_messages::GithubMessage& message) const;

private:
    Raw raw_;
};

// The community links the window shows and may open: the built-in ones until
// the published ones come. Shared by the links job and the window's calls.
class LinksSlot {
public:
    community_links::Links get() const;
    void set(community_links::Links links);

private:
    mutable std::mutex mutex_;
    community_links::Links links_ = community_links::Links::built_in();
};

// The hosted servers this window started, by folder, stopped as it quits;
// shared by the server jobs, which may run side by side.
class StartedServers {
public:
    // False when the folder was noted already.
    bool add(const std::filesystem::path& folder);
    void remove(const std::filesystem::path& folder);
    // Every one, the record left empty.
    std::vector<std::filesystem::path> take();

private:
    std::mutex mutex_;
    std::vector<std::filesystem::path> folders_;
};

// The players' faces of this run by player text, as 512 hexadecimal digits
// (empty: none found): each is read from the game files the first time it is
// asked for and then kept, a face not found included, so the open server's
// polls read the disk once per player and a new run reads it again.
class PlayerFaces {
public:
    std::string face(const std::string& text, const std::function<std::string()>& read);

private:
    std::mutex mutex_;
    std::map<std::string, std::string> faces_;
};

// The sign-ins the window cancelled: every one numbered up to `up_to`. A
// sign-in waiting for the player stops at its next poll once it is among them.
struct SignInCancel {
    std::atomic<std::uint64_t> up_to{0};
    void cancel(std::uint64_t generation);
    bool cancelled(std::uint64_t generation) const { return generation != 0 && generation <= up_to.load(); }
};

// The image-request channel: the window's picture requests in the order it
// sent them, taken by the four image workers that its first request starts.
// The workers live as long as the channel is open (until the window goes) or
// until a post of theirs fails.
class PictureRequests {
public:
    static constexpr int workers = 4;
    using Request = shell_messages::ContentPicture;
    enum class Sent { first, queued, closed };
    // Queues the request; `first` for the channel's first, whose sender
    // starts the workers; `closed` once the window has gone.
    Sent send(Request request);
    // The next request, waiting for one; none once the channel is closed.
    std::optional<Request> receive();
    // The window is gone: what waits is dropped and every worker ends.
    void close();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Request> queue_;
    bool started_ = false;
    bool closed_ = false;
};

struct Context {
    const run_context::Folders& folders;
    // The run's one staged launcher update, applied as the program ends.
    self_update::PendingUpdate* pending_update = nullptr;
    // Where the running launcher's file is; none: this process's own.
    const self_update::LauncherPlace* place = nullptr;
    // Where the links job leaves what it fetched; none: nowhere.
    LinksSlot* links = nullptr;
    // True once the window has gone; a job that waits on the player stops then.
    std::function<bool()> window_gone = {};
    // Where a server job notes a server it started or stopped; none: nowhere.
    StartedServers* started_servers = nullptr;
    // The run's Tailscale access token, which only the sharing jobs read.
    tailscale::ApiTokenSlot* tailscale_token = nullptr;
    // The games this window started, which its Stop ends; none: nowhere.
    RunningGames* games = nullptr;
    // The image-request channel; none: a picture job fetches the one it was given.
    PictureRequests* pictures = nullptr;
    // The sign-ins the window cancelled; none: only the window's end cancels one.
    SignInCancel* sign_ins = nullptr;
    // The run's cosmetics sessions; none: each job signs in afresh.
    WardrobeSessions* wardrobe_sessions = nullptr;
    // The registry's index and ratings of this run, held on by a game's check
    // for revoked content that outlives its job; none: each job loads its own.
    std::shared_ptr<content::RegistrySlots> registry = nullptr;
    // The run's player faces; none: every read goes to the disk.
    PlayerFaces* faces = nullptr;
    // What the native fit lines learnt of the played games, kept for the
    // window's life; none: each job learns afresh.
    std::shared_ptr<native_fit::Caches> fit_caches = nullptr;
    // The Modrinth projects' icon addresses, read once for the window's life;
    // none: each listing and icon job reads the file.
    std::shared_ptr<content::ProjectIcons> project_icons = nullptr;
};

struct Job {
    std::string_view name;
    // The work; a fault escaping it is caught by the runner. The request is
    // as the window sent it: it crosses the window library's C boundary as
    // JSON text, parsed once by the runner; `typed_job` (window_jobs/request_of.hpp)
    // reads it into the job's record and hands the body that record.
    void (*run)(const Context& context, const json::Value& request, const Post& post) = nullptr;
    // The message that leaves the job's busy state when it faulted, on the
    // main channel or the browser's.
    shell_messages::JobMessage (*failed)(const json::Value& request, std::string sentence) = nullptr;
    shell_messages::BrowserMessage (*browser_failed)(const json::Value& request, std::string sentence) = nullptr;
    shell_messages::ServerMsg (*server_failed)(const json::Value& request, std::string sentence) = nullptr;
    shell_messages::SharingMessage (*sharing_failed)(const json::Value& request, std::string sentence) = nullptr;
    shell_messages::GithubMessage (*github_failed)(const json::Value& request, std::string sentence) = nullptr;
};

// The jobs the window may start.
std::span<const Job> jobs();
const Job* find(std::span<const Job> table, std::string_view name);

// A short call of the window that changes files, run on the window's thread:
// its answer's JSON, or the sentence it failed with.
struct Call {
    std::string_view name;
    base::Result<json::Value> (*run)(const Context& context, const json::Value& request) = nullptr;
};
std::span<const Call> calls();
const Call* find_call(std::span<const Call> table, std::string_view name);

// Where the jobs' answers go: the window's post and inbox, behind a lock, so
// that once the window has said it is going no answer reaches it.
class PostGate {
public:
    using Raw = bool (*)(void* inbox, const char* channel, const char* json, std::size_t size);
    void attach(Raw post, void* inbox);
    bool post(std::string_view channel, std::string_view json);
    bool closed();
    void close();

private:
    std::mutex mutex_;
    Raw post_ = nullptr;
    void* inbox_ = nullptr;
    bool closed_ = false;
};

// Runs `job` to its end on the calling thread: its posts go through `gate`; a
// fault is handed to the fault hook (the crash report) once and answered with
// the job's failure message.
void run_job(const Job& job, const Context& context, const json::Value& request, const std::shared_ptr<PostGate>& gate);

}  // namespace window_jobs
