/*
 * Builds the crash card from a notice. Whether the notice has a report decides the path, the open
 * and copy buttons and the wording of the hint.
 */
#include "home/crash.hpp"

#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_servers.hpp"

namespace home {

CrashCard crash_card(const launcher_view::CrashNotice& notice, std::string_view discord, std::string_view home) {
    const auto t = [](const char* text) { return std::string(i18n::translate(text)); };
    CrashCard card{t("Torvane crashed"), notice.summary, {}, {}, {}};
    if (notice.report) {
        card.path = launcher_view::display_path(*notice.report, home);
        card.buttons.push_back({"crash-open", t("Open report"), 1});
        // Only the label follows the copied flag; the id is the same in both states.
        card.buttons.push_back({"crash-copy", notice.copied ? t("Copied") : t("Copy report"), 1});
    }
    card.buttons.push_back({"crash-logs", t("Open logs folder"), 1});
    if (!discord.empty()) card.buttons.push_back({"crash-discord", t("Report on Discord"), 1});
    // Buttons stand in the order they are pushed, so this one stays last whichever optional ones
    // came before.
    card.buttons.push_back({"crash-dismiss", t("Dismiss"), 2});
    card.hint = notice.report ? t("When you report it on Discord, attach the crash report file (or paste it with Copy "
                                  "report) and say what you were doing.")
                              : t("The game ended without a crash report. When you report it on Discord, attach "
                                  "latest.log from the logs folder and say what you were doing.");
    return card;
}

}  // namespace home
