// The program's back end as the window calls it: the start record's plain
// calls wrapped into the Launcher's C++ forms.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "json/value.hpp"
#include "page_handlers/page_handlers.hpp"
#include "settings/record.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/channel.hpp"
#include "shell_messages/github_message.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/server_message.hpp"
#include "shell_messages/sharing_message.hpp"
#include "shell_messages/start_entries.hpp"
#include "window/boundary/window.hpp"

namespace window {

// What a call replied, or that it failed without a word.
// The choices that differ between the two records, for the program to apply
// to the file as it is now.
base::Result<void> saved_through(const Start& start, const settings::Settings& before,
                                 const settings::Settings& after);
// The consent switches (performance, crashes, bugs, benchmarks) as the player's answer.
base::Result<void> consent_saved_through(const Start& start, const std::array<bool, 4>& choices);

// The lists the program reads now (ports, home packs, instances).
base::Result<shell_messages::WindowLists> lists_read_through(const Start& start);
// Removes the listed pack in `folder`: a port or a home pack.
base::Result<void> pack_removed_through(const Start& start, shell_messages::ListedPackKind kind,
                                        const std::filesystem::path& folder);

// Starts a game through the program's play service.
base::Result<void> played_through(const Start& start, const page_handlers::PlayRequest& request);

// The pages' back end as the program offers it through `start`: the lists it
// reads, the removals it makes and the games it starts.
std::shared_ptr<page_handlers::PageBackEnd> back_end_through(const Start& start);
// A named call of the program: its answer's JSON, or the sentence it refused with.
base::Result<json::Value> called_through(const Start& start, std::string_view name, const json::Value& request);
// A typed call of the program: the request record's call, its reply read into its record.
template <class Request>
base::Result<typename Request::Reply> called_through(const Start& start, const Request& request) {
    return shell_messages::call(
        [&start](std::string_view name, const json::Value& asked) { return called_through(start, name, asked); }, request);
}

// The window's end of the jobs' answers: decoded on the job's thread and
// queued for the pump by channel; refused once the pump's receiver is gone.
struct JobInbox {
    shell_messages::Sender<shell_messages::JobMessage> job;
    shell_messages::Sender<shell_messages::BrowserMessage> browser;
    shell_messages::Sender<shell_messages::ServerMsg> servers;
    shell_messages::Sender<shell_messages::SharingMessage> sharing;
    shell_messages::Sender<shell_messages::GithubMessage> github;
    // Called on the job's thread after each message queued, so a resting pump wakes.
    std::function<void()> posted;
};
// The pump's ends of the same channels.
struct JobAnswers {
    shell_messages::Receiver<shell_messages::JobMessage> job;
    shell_messages::Receiver<shell_messages::BrowserMessage> browser;
    shell_messages::Receiver<shell_messages::ServerMsg> servers;
    shell_messages::Receiver<shell_messages::SharingMessage> sharing;
    shell_messages::Receiver<shell_messages::GithubMessage> github;
};
std::pair<JobInbox, JobAnswers> make_inbox();
bool post_to_inbox(void* inbox, const char* channel, const char* json, std::size_t size);
// Starts the program's job `name`; its answers go to `inbox`.
base::Result<void> job_started_through(const Start& start, std::string_view name, const json::Value& request,
                                       JobInbox& inbox);

}  // namespace window
