/*
 * Carries the window's requests to the program behind it through the function pointers in Start,
 * and brings the answers back. Both cross as JSON text with a length; a callback copies each reply
 * into a string of the caller, and when the program returns false that string is the reason. Calls
 * are answered before they return, while jobs answer later, through post_to_inbox into the
 * channels that make_inbox creates. back_end_through wraps the calls for the pages, and its three
 * list readers share one read of the program's lists during a reload.
 */
#include "window/start/program.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "shell_messages/account_calls.hpp"
#include "shell_messages/mod_calls.hpp"
#include "shell_messages/start_entries.hpp"
#include "torvane-telemetry/choices.hpp"

namespace window {
namespace {

// The sink is a std::string living in the calling function, so the program must reply before its
// own function returns. The text is copied by its size and need not end in a zero or outlive the
// callback; a second reply replaces the first.
void keep_reply(void* sink, const char* text, std::size_t size) {
    static_cast<std::string*>(sink)->assign(text, size);
}

using Call = bool (*)(void*, const char*, std::size_t, Reply, void*);

// The words only build the error texts: with the defaults and "the settings" they give "this
// launcher cannot save the settings from the window" and "the settings could not be saved". A
// reason sent by the program takes the place of the second.
base::Result<void> call(const Start& start, Call with, std::string_view json, std::string_view what,
                            std::string_view verb = "save", std::string_view done = "saved") {
    if (!with) return base::fail(fmt::format("this launcher cannot {} {} from the window", verb, what));
    std::string refusal;
    if (with(start.program, json.data(), json.size(), keep_reply, &refusal)) return {};
    return base::fail(refusal.empty() ? fmt::format("{} could not be {}", what, done) : refusal);
}

}  // namespace

base::Result<void> saved_through(const Start& start, const settings::Settings& before,
                                 const settings::Settings& after) {
    // What is sent is the difference between the two records, not the whole of `after`; if it
    // cannot be made, the program is not called.
    TORVANE_TRY_ASSIGN(const auto changed, settings::changed_members(before, after));
    json::Writer w;
    w.value(changed);
    return call(start, start.save_settings, w.str(), "the settings");
}

base::Result<shell_messages::WindowLists> lists_read_through(const Start& start) {
    if (!start.read_lists) return base::fail("this launcher cannot read its lists from the window");
    // One string serves both outcomes: the lists' JSON when the program returns true, its reason
    // when it returns false.
    std::string text;
    if (!start.read_lists(start.program, keep_reply, &text))
        return base::fail(text.empty() ? std::string("the lists could not be read") : text);
    auto value = json::parse(text);
    if (!value) return base::fail("the program sent lists that are not JSON: " + value.error().text());
    // Text that parses may still have the wrong shape, so this step has an error of its own, apart
    // from the one for broken JSON.
    auto lists = json::from_value<shell_messages::WindowLists>(std::move(*value));
    if (!lists) return base::fail("the program sent lists that do not read: " + lists.error().text());
    return std::move(*lists);
}

base::Result<void> pack_removed_through(const Start& start, shell_messages::ListedPackKind kind,
                                        const std::filesystem::path& folder) {
    return call(start, start.remove_pack, json::to_string(shell_messages::PackRemoval{kind, folder.string()}),
                "the modpack", "remove", "removed");
}

base::Result<void> played_through(const Start& start, const page_handlers::PlayRequest& request) {
    const shell_messages::PlayCall asked{request.instance, request.version, request.world, request.server,
                                         request.account};
    return call(start, start.play, json::to_string(asked), "the game", "start", "started");
}

namespace {

// One read of the program's lists record shared by the three readers of a
// reload, which asks for the ports, then the packs, then the instances: the
// ports reader reads it, the instances reader lets it go. A reader with no
// read held reads afresh.
struct SharedLists {
    // A failed read is held like a good one, so the packs and instances of the same reload come
    // back empty without asking the program again.
    std::optional<base::Result<shell_messages::WindowLists>> held;
};
// Fresh replaces what is held, Shared uses it and leaves it, and Last takes it away.
enum class ListRead { Fresh, Shared, Last };

// One list of the program's lists record, each item made by `make`.
template <class T, class Row, class F>
std::vector<T> listed(const Start& start, SharedLists& shared, ListRead how,
                      std::vector<Row> shell_messages::WindowLists::*list, F make) {
    std::vector<T> out;
    // In a reload the ports read the record, and the packs and instances find it held: one call to
    // the program for three lists. Instances asked for alone find nothing held and read for
    // themselves.
    if (how == ListRead::Fresh || !shared.held) shared.held = lists_read_through(start);
    std::optional<base::Result<shell_messages::WindowLists>> last;
    // Moved into a local, so the record lives until the rows below are made while the shared
    // holder is already empty for the next reload.
    if (how == ListRead::Last) last = std::exchange(shared.held, std::nullopt);
    const auto& lists = last ? *last : *shared.held;
    // A failed read gives an empty list; its error text goes no further than this.
    if (!lists) return out;
    for (const auto& row : (*lists).*list) out.push_back(make(row));
    return out;
}

instances::InstanceKind kind_of(std::string_view word) {
    using K = instances::InstanceKind;
    // A kind missing from this list would be read as a Folder even if kind_word has a word for it,
    // so a new kind has to be added here too.
    for (auto kind : {K::Home, K::Folder, K::Port, K::Pack})
        if (instances::kind_word(kind) == word) return kind;
    return K::Folder;
}

}  // namespace

// The functions stored here hold `start` by reference, so it must outlive the back end and every
// copy of them. The shared lists are owned by the three readers together.
std::shared_ptr<page_handlers::PageBackEnd> back_end_through(const Start& start) {
    auto back_end = std::make_shared<page_handlers::PageBackEnd>();
    auto& readers = back_end->readers;
    auto shared = std::make_shared<SharedLists>();
    readers.ports = [&start, shared] {
        return listed<ports::Port>(start, *shared, ListRead::Fresh, &shell_messages::WindowLists::ports,
                                   [](const shell_messages::PortListing& row) {
                                       ports::Port port;
                                       port.name = row.name;
                                       port.dir = row.dir;
                                       // The title is kept only when it says more than the name: a
                                       // port "abc" titled "abc" leaves pack.name unset.
                                       if (row.title != port.name) port.pack.name = row.title;
                                       port.pack.loader = row.loader;
                                       return port;
                                   });
    };
    readers.home_packs = [&start, shared] {
        return listed<installed::InstalledPack>(start, *shared, ListRead::Shared, &shell_messages::WindowLists::home_packs,
                                                [](const shell_messages::HomePackListing& row) {
                                                    installed::InstalledPack pack;
                                                    pack.folder = row.folder;
                                                    pack.record.id = row.id;
                                                    pack.record.name = row.name;
                                                    pack.record.version = row.version;
                                                    return pack;
                                                });
    };
    readers.instances = [&start, shared] {
        return listed<instances::ListedInstance>(
            start, *shared, ListRead::Last, &shell_messages::WindowLists::instances,
            [](const shell_messages::InstanceListing& row) {
                instances::ListedInstance instance;
                instance.id = row.id;
                instance.name = row.name;
                instance.kind = kind_of(row.kind);
                instance.path = row.path;
                instance.folder = row.folder;
                instance.group = row.group;
                instance.version = row.version;
                instance.played_secs = row.played_secs;
                instance.last_played = row.last_played;
                // A part that does not read is left out, as the pages show an instance without it.
                if (row.java)
                    if (auto read = json::from_value<instances::JavaGame>(json::Value(*row.java)))
                        instance.java = std::move(*read);
                if (row.icon)
                    if (auto read = json::from_value<instances::InstanceIcon>(json::Value(*row.icon)))
                        instance.icon = std::move(*read);
                return instance;
            });
    };
    back_end->remove_port = [&start](const std::filesystem::path& folder) {
        return pack_removed_through(start, shell_messages::ListedPackKind::Port, folder);
    };
    back_end->remove_home_pack = [&start](const std::filesystem::path& folder) {
        return pack_removed_through(start, shell_messages::ListedPackKind::Home, folder);
    };
    back_end->play = [&start](const page_handlers::PlayRequest& request) { return played_through(start, request); };
    back_end->switch_native_mod = [&start](const std::filesystem::path& folder, const page_handlers::NativeRow& row,
                                           bool on) -> base::Result<void> {
        // Only the success of the call matters to the page; the content of the answer is dropped.
        TORVANE_TRY(called_through(start, shell_messages::SwitchNativeMod{folder.string(), row.id, on, row.from_github}));
        return {};
    };
    back_end->remove_native_mod = [&start](const std::filesystem::path& folder,
                                           const page_handlers::NativeRow& row) -> base::Result<void> {
        TORVANE_TRY(called_through(start, shell_messages::RemoveNativeMod{folder.string(), row.id, row.file, row.from_github}));
        return {};
    };
    back_end->new_offline_name = [&start]() -> base::Result<std::string> {
        TORVANE_TRY_ASSIGN(auto answer, called_through(start, shell_messages::NewOfflineName{}));
        // An empty name in a readable answer is still a failure, so a caller that gets a value can
        // use it without testing for empty.
        if (answer.name.empty()) return base::fail("the launcher gave no offline name");
        return std::move(answer.name);
    };
    return back_end;
}

base::Result<void> consent_saved_through(const Start& start, const std::array<bool, 4>& choices) {
    // Filled by position: the array's order has to match the order of the members of Choices, or a
    // consent would be saved under another choice without an error from the compiler.
    const telemetry::Choices record{choices[0], choices[1], choices[2], choices[3]};
    return call(start, start.save_consent, json::to_string(record), "the consent choices");
}

base::Result<json::Value> called_through(const Start& start, std::string_view name, const json::Value& request) {
    if (!start.call) return base::fail("this launcher cannot answer the window");
    json::Writer w;
    w.value(request);
    // A string_view need not end in a zero, but the name crosses as a bare C string without a
    // size, so it is copied into a string first.
    const std::string named(name);
    std::string reply;
    if (!start.call(start.program, named.c_str(), w.str().data(), w.str().size(), keep_reply, &reply))
        return base::fail(reply.empty() ? fmt::format("the launcher could not answer {}", name) : reply);
    // A true return is not enough: the reply must also parse as JSON, or the call fails with the
    // name of the request in its error.
    auto value = json::parse(reply);
    if (!value) return base::fail(fmt::format("the launcher's answer to {} is not JSON: {}", name, value.error().text()));
    return std::move(*value);
}

// Each channel is split in two: the sending ends go into the inbox that jobs post to, the
// receiving ends into the answers the window reads. The inbox's last member starts empty, so posts
// are queued without notice until a `posted` function is set.
std::pair<JobInbox, JobAnswers> make_inbox() {
    auto [job, job_answers] = shell_messages::make_channel<shell_messages::JobMessage>();
    auto [browser, browser_answers] = shell_messages::make_channel<shell_messages::BrowserMessage>();
    auto [servers, server_answers] = shell_messages::make_channel<shell_messages::ServerMsg>();
    auto [sharing, sharing_answers] = shell_messages::make_channel<shell_messages::SharingMessage>();
    auto [github, github_answers] = shell_messages::make_channel<shell_messages::GithubMessage>();
    return {JobInbox{std::move(job), std::move(browser), std::move(servers), std::move(sharing), std::move(github), {}},
            JobAnswers{std::move(job_answers), std::move(browser_answers), std::move(server_answers),
                       std::move(sharing_answers), std::move(github_answers)}};
}

namespace {

// False is returned only when a channel's send refuses the message. One that cannot be decoded, or
// whose channel is unknown, counts as taken, so a job is not told to stop over it.
bool queued(const JobInbox& to, const char* channel, std::string_view text) {
    // A message this window cannot read is the program's fault, not the job's: dropped.
    if (std::string_view(channel) == "job") {
        auto message = shell_messages::decode(text);
        // When decoding fails, the left side is already true and send is not reached, so the empty
        // message is never dereferenced.
        return !message || to.job.send(std::move(*message));
    }
    if (std::string_view(channel) == shell_messages::browser_channel) {
        auto message = shell_messages::decode_browser(text);
        return !message || to.browser.send(std::move(*message));
    }
    if (std::string_view(channel) == shell_messages::servers_channel) {
        auto message = shell_messages::decode_servers(text);
        return !message || to.servers.send(std::move(*message));
    }
    if (std::string_view(channel) == shell_messages::sharing_channel) {
        auto message = shell_messages::decode_sharing(text);
        return !message || to.sharing.send(std::move(*message));
    }
    if (std::string_view(channel) == shell_messages::github_channel) {
        auto message = shell_messages::decode_github(text);
        return !message || to.github.send(std::move(*message));
    }
    return true;  // a channel this window does not read
}

}  // namespace

bool post_to_inbox(void* inbox, const char* channel, const char* json, std::size_t size) {
    auto& to = *static_cast<JobInbox*>(inbox);
    const bool taken = queued(to, channel, std::string_view(json, size));
    // Called after the message is queued, so whoever it wakes finds the message there. It runs on
    // the thread that posts, and also for a message that was dropped as unreadable.
    if (taken && to.posted) to.posted();
    return taken;
}

// Success means only that the job was started; its results arrive later through post_to_inbox. The
// program is given the inbox's bare address, so the inbox must neither move nor end while a job
// can still post to it.
base::Result<void> job_started_through(const Start& start, std::string_view name, const json::Value& request,
                                       JobInbox& inbox) {
    if (!start.start_job) return base::fail("this launcher cannot start the window's work");
    json::Writer w;
    w.value(request);
    const std::string named(name);
    std::string refusal;
    // Two callbacks with different lifetimes: post_to_inbox may be used after this call, but
    // keep_reply writes to the local `refusal` and may be used only during it.
    if (!start.start_job(start.program, named.c_str(), w.str().data(), w.str().size(), post_to_inbox, &inbox,
                         keep_reply, &refusal))
        return base::fail(refusal.empty() ? fmt::format("the launcher could not start {}", name) : refusal);
    return {};
}

}  // namespace window
