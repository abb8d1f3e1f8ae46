#include "settings_page/account_section.hpp"

#include <charconv>

#include "i18n/i18n.hpp"

namespace settings_page {
namespace {

using launcher_view::PlayAsKind;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The index after PREFIX in ID, when ID is PREFIX and a number.
std::optional<std::size_t> index_after(const std::string& id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    std::size_t index = 0;
    const char* first = id.data() + prefix.size();
    const char* last = id.data() + id.size();
    const auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return index;
}

// The CHOICE-th entry of KIND, counted among that kind alone.
const launcher_view::PlayAsEntry* nth_of(const launcher_view::PlayAs& play_as, PlayAsKind kind, std::size_t nth) {
    for (const auto& entry : play_as.choices)
        if (entry.kind == kind && nth-- == 0) return &entry;
    return nullptr;
}

}  // namespace

AccountSection account_section(const launcher_view::PlayAs& play_as, const SignInNow& sign_in) {
    AccountSection out;
    std::size_t offline = 0, online = 0;
    for (const auto& entry : play_as.choices) {
        if (entry.kind == PlayAsKind::Microsoft) {
            NameRow row{entry.name, tr(entry.chosen ? "Microsoft account · plays" : "Microsoft account"), {}};
            const std::string index = std::to_string(online++);
            if (!entry.chosen) row.buttons.push_back({"microsoft-play-" + index, tr("Play as"), true});
            out.accounts.push_back(std::move(row));
            continue;
        }
        NameRow row;
        row.title = entry.name;
        if (entry.kind == PlayAsKind::Offline) {
            const std::string index = std::to_string(offline++);
            row.description = tr(entry.chosen ? "Offline name · plays" : "Offline name");
            if (!entry.chosen) row.buttons.push_back({"offline-play-" + index, tr("Play as"), true});
            row.buttons.push_back({"offline-forget-" + index, tr("Forget"), false});
        } else {
            row.description = tr(entry.chosen ? "Offline name · the game's own · plays" : "Offline name · the game's own");
            row.buttons.push_back({"game-name-new", tr("New name"), false});
        }
        out.names.push_back(std::move(row));
    }
    out.add_label = tr("Offline name");
    out.add_description =
        tr("Play offline under another name, and switch from the top bar. Online servers don't take offline names.");
    out.add_placeholder = tr("A name, 3 to 16 letters");
    out.add_button = tr("Add");

    out.card_title = tr(online == 0 ? "Play online with your Microsoft account" : "Another account");
    // A failed account action says why first, with or without a sign-in.
    if (sign_in.failure && !sign_in.working) {
        out.card_body = sign_in.failure;
        out.failed = true;
    } else if (!sign_in.configured) {
        out.card_body = tr("This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    } else if (sign_in.working && sign_in.code) {
        out.card_body = i18n::translate_with("Open {link} in your browser and enter this code:",
                                             {{"link", sign_in.link.value_or("")}});
        out.code = sign_in.code;
    } else if (sign_in.working) {
        out.card_body = tr("Asking Microsoft…");
    } else if (online > 0) {
        out.card_body = tr("Add another account.");
    }
    if (sign_in.configured) {
        if (!sign_in.working) out.sign_in = AccountButton{"glass-sign-in", tr("Sign in with Microsoft"), true};
        out.note = tr("Microsoft's own page opens in your browser. Torvane never sees your password.");
    }
    return out;
}

AccountAction account_action(const launcher_view::PlayAs& play_as, const std::string& id) {
    using Kind = AccountAction::Kind;
    if (id == "game-name-new") return {Kind::NewGameName, {}};
    if (id == "offline-add") return {Kind::Add, {}};
    if (id == "glass-sign-in") return {Kind::SignIn, {}};
    const auto named = [&](std::string_view prefix, PlayAsKind kind, Kind action) -> std::optional<AccountAction> {
        const auto index = index_after(id, prefix);
        if (!index) return std::nullopt;
        const auto* entry = nth_of(play_as, kind, *index);
        // A row the list no longer holds (changed meanwhile) does nothing.
        if (!entry) return AccountAction{};
        return AccountAction{action, entry->key};
    };
    if (auto a = named("offline-play-", PlayAsKind::Offline, Kind::PlayOffline)) return *a;
    if (auto a = named("offline-forget-", PlayAsKind::Offline, Kind::Forget)) return *a;
    if (auto a = named("microsoft-play-", PlayAsKind::Microsoft, Kind::PlayMicrosoft)) return *a;
    return {};
}

}  // namespace settings_page
