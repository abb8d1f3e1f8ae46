// The calls the program's start-up answers itself: the window's own failures,
// the launcher's update and the data folder's fixes (each ending in a
// restart), what the window reads as it opens, the data collection's facts,
// who may play and their offline looks, and the side list's servers and links.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"

namespace shell_messages {

// Written as null when it holds nothing, where the window has always read a null.
inline constexpr json::FieldOptions null_when_none{json::Presence::Optional, false, json::Write::Always};

// The scene graph could not start: the program starts once more with the
// software renderer unless that was tried; `relaunched` when it did.
struct Relaunched {
    bool relaunched = false;
};
struct WindowFailed {
    static constexpr std::string_view call = "window-failed";
    using Reply = Relaunched;
    std::optional<std::string> error = std::nullopt;
};
// A part of the window's own could not start: the crash report's message.
struct WindowFault {
    static constexpr std::string_view call = "window-fault";
    using Reply = Done;
    std::optional<std::string> error = std::nullopt;
};

// A restart started: the window quits next.
struct Quit {
    bool quit = false;
};
// The staged update applied with a restart, or the launcher started again.
struct UpdateLauncher {
    static constexpr std::string_view call = "update-launcher";
    using Reply = Quit;
};
// location.json checked again, then a restart on it.
struct RetryDataLocation {
    static constexpr std::string_view call = "retry-data-location";
    using Reply = Quit;
};
// location.json set aside, then a restart on the default folder.
struct UseDefaultDataLocation {
    static constexpr std::string_view call = "use-default-data-location";
    using Reply = Quit;
};
// The website's install page in the browser.
struct OpenInstallDocs {
    static constexpr std::string_view call = "open-install-docs";
    using Reply = Done;
};

// Whether the stored consent answers the data-collection question, and the
// always-on ping's explanation the question shows.
struct ConsentQuestion {
    bool answered = false;
    std::string ping;
};
// What the window reads as it opens: the settings record as settings.json
// holds it, the installed builds, the data notices, whether the wardrobe and
// the launcher's update are offered, and why the launcher cannot replace
// itself ("managed", "location") with the downloads folder as the player reads it.
struct WindowStateReply {
    std::optional<json::Value> settings = std::nullopt;
    std::vector<std::string> installed_versions;
    bool data_location_problem = false;
    std::optional<std::string> relocation_error = std::nullopt;
    std::optional<std::string> relocation_backup = std::nullopt;
    bool cosmetics = false;
    bool self_update = false;
    std::optional<std::string> launcher_update_failure = std::nullopt;
    ConsentQuestion consent;
    std::optional<std::string> launcher_update_block = std::nullopt;
    std::optional<std::string> downloads_folder = std::nullopt;
    // The first other launcher's Minecraft folder here, asked only while the settings name none.
    std::optional<std::string> detected_minecraft_dir = std::nullopt;
};
struct WindowState {
    static constexpr std::string_view call = "window-state";
    using Reply = WindowStateReply;
};

// The installed game builds' tags.
struct InstalledVersions {
    static constexpr std::string_view call = "installed-versions";
    using Reply = std::vector<std::string>;
};

// What would be sent now, as the data command shows it.
struct ConsentPreviewReply {
    std::string header;
    std::string json;
};
struct ConsentPreview {
    static constexpr std::string_view call = "consent-preview";
    using Reply = ConsentPreviewReply;
};

// The data collection pane's line: the consent record, whether sending is
// off, the four choices in the record's order (performance, crashes, bugs,
// benchmarks).
struct CollectionFactsReply {
    std::uint64_t version = 0;
    std::string install_id;
    std::array<bool, 4> choices{};
    bool off = false;
};
struct CollectionFacts {
    static constexpr std::string_view call = "collection-facts";
    using Reply = CollectionFactsReply;
};

// How many telemetry items wait in the outbox.
struct OutboxCountReply {
    std::uint64_t waiting = 0;
};
struct OutboxCount {
    static constexpr std::string_view call = "outbox-count";
    using Reply = OutboxCountReply;
};

struct SideLinks {
    std::string discord;
    std::string sponsor;
    std::string website;
};
// The side list's community links shown (the built-in ones until the
// published ones were fetched); its hosted servers come from a job.
struct SideListReply {
    SideLinks links;
};
struct SideList {
    static constexpr std::string_view call = "side-list";
    using Reply = SideListReply;
};
// One of the side list's links, opened as it is.
struct OpenLink {
    static constexpr std::string_view call = "open-link";
    using Reply = Done;
    std::optional<std::string> link = std::nullopt;
};

// The stats page the live count opens, and whether the player has answered
// the data-collection question.
struct HomeFactsReply {
    std::optional<std::string> stats_page = std::nullopt;
    bool consent_answered = false;
};
struct HomeFacts {
    static constexpr std::string_view call = "home-facts";
    using Reply = HomeFactsReply;
};
// The stats page of the web site shown, in the browser.
struct OpenStats {
    static constexpr std::string_view call = "open-stats";
    using Reply = Done;
};

// An offline name's skin, arms and cape, for the skin chooser.
struct PlayerLook {
    bool slim = false;
    bool skin = false;
    bool cape = false;
};
// Who may play: `kind` "microsoft", "offline" or "game"; `head` the id its
// face is kept under; `source` what the face is made from; `known` false
// while the game names no player of its own ("Player" stands in).
struct PlayerChoice {
    std::string head;
    std::optional<std::string> source = std::nullopt;
    std::string kind;
    std::string key;
    std::string name;
    bool chosen = false;
    std::optional<PlayerLook> look = std::nullopt;
    std::optional<bool> known = std::nullopt;
};
struct PlayingNow {
    std::string kind;
    std::string name;
    std::string head;
};
// Every saved account, every offline name, then the game's own name; who
// plays now, and whether this build can sign in with Microsoft at all.
struct AccountsReply {
    std::vector<PlayerChoice> choices;
    PlayingNow playing;
    bool sign_in_available = false;
};
struct Accounts {
    static constexpr std::string_view call = "accounts";
    using Reply = AccountsReply;
};
// One of those choices plays from now on (`kind` "no-account": the account
// steps back to the remembered offline name).
struct ChoosePlayer {
    static constexpr std::string_view call = "choose-player";
    using Reply = AccountsReply;
    std::optional<std::string> kind = std::nullopt;
    std::optional<std::string> key = std::nullopt;
};
// An offline name's look changed: a skin or cape picture's path, the arms
// ("classic" or "slim"), or the skin or cape taken off.
struct OfflineLook {
    static constexpr std::string_view call = "offline-look";
    using Reply = AccountsReply;
    std::optional<std::string> name = std::nullopt;
    std::optional<std::string> skin = std::nullopt;
    std::optional<std::string> cape = std::nullopt;
    std::optional<std::string> model = std::nullopt;
    std::optional<bool> no_skin = std::nullopt;
    std::optional<bool> no_cape = std::nullopt;
};
// The skin chooser's pictures of an offline name as hexadecimal RGBA: the
// 16 by 32 front of the skin, the 10 by 16 front of the cape; each only while
// the look uses a file that reads as one.
struct OfflinePreviewReply {
    std::optional<std::string> skin = std::nullopt;
    std::optional<std::string> cape = std::nullopt;
};
struct OfflinePreview {
    static constexpr std::string_view call = "offline-preview";
    using Reply = OfflinePreviewReply;
    std::optional<std::string> name = std::nullopt;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::Relaunched> {
    static constexpr std::string_view name = "Relaunched";
    static constexpr std::array fields = {
        json::field<&shell_messages::Relaunched::relaunched>("relaunched", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WindowFailed> {
    static constexpr std::string_view name = "WindowFailed";
    static constexpr std::array fields = {json::field<&shell_messages::WindowFailed::error>("error")};
};
template <>
struct json::Describe<shell_messages::WindowFault> {
    static constexpr std::string_view name = "WindowFault";
    static constexpr std::array fields = {json::field<&shell_messages::WindowFault::error>("error")};
};
template <>
struct json::Describe<shell_messages::Quit> {
    static constexpr std::string_view name = "Quit";
    static constexpr std::array fields = {json::field<&shell_messages::Quit::quit>("quit", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::UpdateLauncher> {
    static constexpr std::string_view name = "UpdateLauncher";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::RetryDataLocation> {
    static constexpr std::string_view name = "RetryDataLocation";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::UseDefaultDataLocation> {
    static constexpr std::string_view name = "UseDefaultDataLocation";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::OpenInstallDocs> {
    static constexpr std::string_view name = "OpenInstallDocs";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ConsentQuestion> {
    using R = shell_messages::ConsentQuestion;
    static constexpr std::string_view name = "ConsentQuestion";
    static constexpr std::array fields = {json::field<&R::answered>("answered", json::defaulted),
                                          json::field<&R::ping>("ping", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WindowStateReply> {
    using R = shell_messages::WindowStateReply;
    static constexpr std::string_view name = "WindowStateReply";
    static constexpr std::array fields = {
        json::field<&R::settings>("settings"),
        json::field<&R::installed_versions>("installed_versions", json::defaulted),
        json::field<&R::data_location_problem>("data_location_problem", json::defaulted),
        json::field<&R::relocation_error>("relocation_error", shell_messages::null_when_none),
        json::field<&R::relocation_backup>("relocation_backup", shell_messages::null_when_none),
        json::field<&R::cosmetics>("cosmetics", json::defaulted),
        json::field<&R::self_update>("self_update", json::defaulted),
        json::field<&R::launcher_update_failure>("launcher_update_failure", shell_messages::null_when_none),
        json::field<&R::consent>("consent", json::defaulted),
        json::field<&R::launcher_update_block>("launcher_update_block", shell_messages::null_when_none),
        json::field<&R::downloads_folder>("downloads_folder", shell_messages::null_when_none),
        json::field<&R::detected_minecraft_dir>("detected_minecraft_dir", shell_messages::null_when_none)};
};
template <>
struct json::Describe<shell_messages::WindowState> {
    static constexpr std::string_view name = "WindowState";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::InstalledVersions> {
    static constexpr std::string_view name = "InstalledVersions";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ConsentPreviewReply> {
    using R = shell_messages::ConsentPreviewReply;
    static constexpr std::string_view name = "ConsentPreviewReply";
    static constexpr std::array fields = {json::field<&R::header>("header", json::defaulted),
                                          json::field<&R::json>("json", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ConsentPreview> {
    static constexpr std::string_view name = "ConsentPreview";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::CollectionFactsReply> {
    using R = shell_messages::CollectionFactsReply;
    static constexpr std::string_view name = "CollectionFactsReply";
    static constexpr std::array fields = {
        json::field<&R::version>("version", json::defaulted), json::field<&R::install_id>("install_id", json::defaulted),
        json::field<&R::choices>("choices", json::defaulted), json::field<&R::off>("off", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CollectionFacts> {
    static constexpr std::string_view name = "CollectionFacts";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::OutboxCountReply> {
    static constexpr std::string_view name = "OutboxCountReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::OutboxCountReply::waiting>("waiting", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::OutboxCount> {
    static constexpr std::string_view name = "OutboxCount";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::SideLinks> {
    using R = shell_messages::SideLinks;
    static constexpr std::string_view name = "SideLinks";
    static constexpr std::array fields = {json::field<&R::discord>("discord", json::defaulted),
                                          json::field<&R::sponsor>("sponsor", json::defaulted),
                                          json::field<&R::website>("website", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SideListReply> {
    using R = shell_messages::SideListReply;
    static constexpr std::string_view name = "SideListReply";
    static constexpr std::array fields = {json::field<&R::links>("links", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SideList> {
    static constexpr std::string_view name = "SideList";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::OpenLink> {
    static constexpr std::string_view name = "OpenLink";
    static constexpr std::array fields = {json::field<&shell_messages::OpenLink::link>("link")};
};
template <>
struct json::Describe<shell_messages::HomeFactsReply> {
    using R = shell_messages::HomeFactsReply;
    static constexpr std::string_view name = "HomeFactsReply";
    static constexpr std::array fields = {json::field<&R::stats_page>("stats_page"),
                                          json::field<&R::consent_answered>("consent_answered", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeFacts> {
    static constexpr std::string_view name = "HomeFacts";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::OpenStats> {
    static constexpr std::string_view name = "OpenStats";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::PlayerLook> {
    using R = shell_messages::PlayerLook;
    static constexpr std::string_view name = "PlayerLook";
    static constexpr std::array fields = {json::field<&R::slim>("slim", json::defaulted),
                                          json::field<&R::skin>("skin", json::defaulted),
                                          json::field<&R::cape>("cape", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PlayerChoice> {
    using R = shell_messages::PlayerChoice;
    static constexpr std::string_view name = "PlayerChoice";
    static constexpr std::array fields = {
        json::field<&R::head>("head", json::defaulted), json::field<&R::source>("source", shell_messages::null_when_none),
        json::field<&R::kind>("kind"),                  json::field<&R::key>("key"),
        json::field<&R::name>("name"),                  json::field<&R::chosen>("chosen", json::defaulted),
        json::field<&R::look>("look"),                  json::field<&R::known>("known")};
};
template <>
struct json::Describe<shell_messages::PlayingNow> {
    using R = shell_messages::PlayingNow;
    static constexpr std::string_view name = "PlayingNow";
    static constexpr std::array fields = {json::field<&R::kind>("kind"), json::field<&R::name>("name"),
                                          json::field<&R::head>("head", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AccountsReply> {
    using R = shell_messages::AccountsReply;
    static constexpr std::string_view name = "AccountsReply";
    static constexpr std::array fields = {json::field<&R::choices>("choices"), json::field<&R::playing>("playing"),
                                          json::field<&R::sign_in_available>("signInAvailable", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::Accounts> {
    static constexpr std::string_view name = "Accounts";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ChoosePlayer> {
    using R = shell_messages::ChoosePlayer;
    static constexpr std::string_view name = "ChoosePlayer";
    static constexpr std::array fields = {json::field<&R::kind>("kind"), json::field<&R::key>("key")};
};
template <>
struct json::Describe<shell_messages::OfflineLook> {
    using R = shell_messages::OfflineLook;
    static constexpr std::string_view name = "OfflineLook";
    static constexpr std::array fields = {json::field<&R::name>("name"),     json::field<&R::skin>("skin"),
                                          json::field<&R::cape>("cape"),     json::field<&R::model>("model"),
                                          json::field<&R::no_skin>("noSkin"), json::field<&R::no_cape>("noCape")};
};
template <>
struct json::Describe<shell_messages::OfflinePreviewReply> {
    using R = shell_messages::OfflinePreviewReply;
    static constexpr std::string_view name = "OfflinePreviewReply";
    static constexpr std::array fields = {json::field<&R::skin>("skin"), json::field<&R::cape>("cape")};
};
template <>
struct json::Describe<shell_messages::OfflinePreview> {
    static constexpr std::string_view name = "OfflinePreview";
    static constexpr std::array fields = {json::field<&shell_messages::OfflinePreview::name>("name")};
};
