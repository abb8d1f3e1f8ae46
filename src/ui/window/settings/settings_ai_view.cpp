// The settings' AI part: the No AI switch and the AI clients it sets up.
#include "window/settings/settings_view.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"
#include "launcher_view/versions/versions.hpp"
#include "settings_page/settings_page.hpp"
#include "shell_messages/settings_calls.hpp"
#include "shell_messages/settings_requests.hpp"

namespace window {
namespace {

// Builds the map QML draws the AI section from and carries out that section's clicks. The client
// list and the No AI flag are read through the shell call hook and kept in the view, so drawing
// uses the last answer and does not ask again. A click changes the shared `agents_` state, starts
// a job or emits a signal. The end of a job is left in the Launcher's shell, where the next build
// of the map takes it and turns it into the status line.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void SettingsView::read_agents() const {
    // Set before anything can fail, so after this call the optional holds a list, if only an empty
    // one; `agents_click` dereferences it on that ground. A failed call leaves `no_ai_` at its
    // former value.
    agent_clients_.emplace();
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::Agents{});
    if (!answer) return;
    no_ai_ = answer->no_ai;
    for (auto& c : answer->clients) {
        agents::AgentClient client{std::move(c.id), std::move(c.name), std::move(c.file), std::move(c.config), std::nullopt};
        // Only a client that came with arguments gets an add command; a missing program becomes an
        // empty string.
        if (c.args) client.add = agents::AddCommand{c.program.value_or(""), std::move(*c.args)};
        agent_clients_->push_back(std::move(client));
    }
}

QVariantMap SettingsView::ai() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // Not asked yet: no clients.
    static const std::vector<agents::AgentClient> none;
    const auto& clients = agent_clients_ ? *agent_clients_ : none;
    // A task that ended while the page was away is taken now.
    if (auto done = std::exchange(live->shell.agent_task_done, std::nullopt)) {
        agents_page::Status status{done->ok, done->sentence};
        // A test's status is built from its tool count, or from its sentence as the error when
        // there is no count.
        if (done->test)
            status = agents_page::test_status(done->tools ? base::Result<std::size_t>(static_cast<std::size_t>(*done->tools))
                                                          : base::Result<std::size_t>(base::fail(done->sentence)));
        agents_page::finish_task(agents_, std::move(status));
    }
    const auto t = [](std::string_view text) { return q(i18n::translate(text)); };
    const auto row = agents_page::no_ai_row(no_ai_);
    QVariantMap out{{"noAi", QVariantMap{{"title", t(row.title)}, {"description", t(row.description)}, {"on", row.on}}}};
    const auto block = agents_page::agents_block(agents_, no_ai_, clients);
    // Without a block the map holds `noAi` alone, with no `block` key.
    if (!block) return out;
    const auto button = [&](const agents_page::Button& b) { return QVariantMap{{"id", q(b.id)}, {"label", t(b.label)}}; };
    const auto lines = [](const agents_page::CodeBox& box) {
        QStringList out;
        for (const auto& line : box.lines) out.append(q(line));
        return out.join(QLatin1Char('\n'));
    };
    QVariantList chooser;
    for (const auto& c : block->chooser) chooser.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"chosen", c.chosen}});
    QVariantMap b{{"heading", t(block->heading)},
                  {"paragraph", t(block->paragraph)},
                  {"chooser", chooser},
                  {"configIntro", q(block->config_intro)},
                  {"config", lines(block->config)},
                  {"copyConfig", button(block->copy_config)},
                  {"test", button(block->test)},
                  {"docsId", q(block->docs_id)},
                  {"docsText", t(block->docs_text)}};
    // These four keys exist only together with a command; `add` and `copy_command` are
    // dereferenced unchecked, so the block must set them whenever it sets `command`.
    if (block->command) {
        b["commandIntro"] = q(block->command_intro.value_or(""));
        b["command"] = lines(*block->command);
        b["add"] = button(*block->add);
        b["copyCommand"] = button(*block->copy_command);
    }
    if (block->status)
        b["status"] = QVariantMap{{"ok", block->status->ok}, {"sentence", q(block->status->sentence.value_or(""))}};
    out["block"] = b;
    return out;
}

// An AI section click; false when the id is none of its.
bool SettingsView::agents_click(const std::string& id) {
    if (id != "no-ai" && !id.starts_with("agent-")) return false;
    auto live = launcher_.lock();
    if (!live) return true;
    if (!agent_clients_) read_agents();
    const auto& hooks = live->shell_hooks;
    const auto& clients = *agent_clients_;
    // The remembered position may lie past a list that has since shrunk: position 5 with 3 clients
    // gives 2. For an empty list the 0 is no valid index, hence the empty checks below.
    const std::size_t chosen = clients.empty() ? 0 : std::min(agents_.agent_client, clients.size() - 1);
    if (id == "no-ai") {
        base::Result<void> saved = {};
        if (auto answer = shell_messages::call(hooks.call, shell_messages::SetNoAi{!no_ai_}); !answer)
            saved = base::fail(answer.error().message());
        agents_page::no_ai_saved(agents_, saved);
        // What is drawn is what the file says now.
        read_agents();
    } else if (id == "agent-add" || id == "agent-test") {
        // When `begin_task` refuses, the click is still handled but starts nothing.
        if (clients.empty() || !agents_page::begin_task(agents_)) return true;
        auto started = id == "agent-add"
                           ? launcher_view::start_job(hooks, shell_messages::AgentAdd{clients[chosen].id})
                           : launcher_view::start_job(hooks, shell_messages::AgentTest{});
        // A job that never started is ended here, with its error as the status.
        if (!started) agents_page::finish_task(agents_, {false, started.error().message()});
    } else if (id == "agent-copy-command" || id == "agent-copy-config") {
        if (clients.empty()) return true;
        const auto text = id == "agent-copy-config" ? std::optional(clients[chosen].config)
                                                    : agents::agent_command_text(clients[chosen]);
        // A client may have no command to copy; leaving before `copy_pressed` keeps the state
        // unchanged when nothing is copied.
        if (!text) return true;
        agents_page::copy_pressed(agents_, id);
        emit copyRequested(q(*text));
    } else if (id == "agent-docs") {
        // Trailing slashes are dropped so the joined path has just one; with no website known, no
        // link is opened.
        std::string site = live->shell.links ? live->shell.links->website : std::string();
        while (site.ends_with('/')) site.pop_back();
        if (!site.empty()) emit openLink(q(site + "/docs/agents"));
    } else {
        // The ids are matched by the client's name, not its `id`; an unknown `agent-` id selects
        // nothing yet counts as handled.
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (id == "agent-client-" + clients[i].name) agents_page::select_client(agents_, i);
    }
    return true;
}

}  // namespace window
