// Tailscale's command-line program on this computer and what its status says.
#include <fmt/format.h>

#include "base/text.hpp"
#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "json/collect.hpp"
#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/environment.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "tailscale/tailscale.hpp"

namespace tailscale {
namespace fs = std::filesystem;
namespace {

bool is_file(const fs::path& path) {
    // A path that can't be looked up counts as no file, so candidates that don't exist are simply
    // passed over.
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Skips blank lines and gives the first one with text, trimmed; empty when there is none.
std::string first_reason(std::string_view err) {
    for (const auto line : base::split_lines(err))
        if (auto trimmed = base::unicode::trim(line); !trimmed.empty()) return std::string(trimmed);
    return {};
}

}  // namespace

std::vector<fs::path> tailscale_candidates(std::string_view path_value) {
    std::vector<fs::path> candidates;
    std::string_view rest = path_value;
    while (true) {
        const auto colon = rest.find(':');
        // Without another colon the length is npos, which takes all that remains. That is why the
        // end test comes after the push: the last folder must be added too. "/a::/b" gives
        // "/a/tailscale" and "/b/tailscale".
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) candidates.push_back(fs::path(std::string(folder)) / "tailscale");
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return candidates;
}

std::optional<fs::path> find_tailscale_exe() {
    // Set at all, the variable alone decides: an empty value names no file,
    // and a value that is not UTF-8 is still a path's bytes.
    auto chosen = platform::env::bytes("TORVANE_LAUNCHER_TAILSCALE");
    if (!chosen) chosen = platform::env::text_if_set("TORVANE_LAUNCHER_TAILSCALE");
    if (chosen) {
        if (is_file(*chosen)) return fs::path(*chosen);
        // Stops here instead of falling back to PATH, so a wrong setting shows up as not
        // installed.
        return std::nullopt;
    }
    std::vector<fs::path> candidates = tailscale_candidates(platform::env::bytes("PATH").value_or(""));
    // Added last, so a program found on PATH wins over it.
    candidates.emplace_back("/usr/bin/tailscale");
    for (const auto& candidate : candidates)
        if (is_file(candidate)) return candidate;
    return std::nullopt;
}

// Each way of failing becomes a Status value, so callers have no separate error to handle. The
// text in NotRunning tells the cases apart.
Status run_tailscale_status(const std::optional<fs::path>& program, std::chrono::milliseconds limit) {
    if (!program) return NotInstalled{};
    platform::Command command;
    command.argv = {program->string(), "status", "--json"};
    command.environment = platform::inherited_environment();
    // Both streams are captured: the JSON is read from out, and err supplies the reason when there
    // is no JSON object.
    command.out = command.err = platform::Stdio::Pipe;
    // A daemon that hangs must not keep the sharing page's job waiting for ever.
    auto finished = platform::run(std::move(command), limit);
    if (!finished) return NotRunning{finished.error().message()};
    // Tested before parsing, so output cut short by the time limit is not taken for an answer.
    if (finished->timed_out) return NotRunning{"Tailscale didn't answer in time."};
    auto value = json::parse(finished->out);
    // The exit status is not consulted; a JSON object on the output is enough to decide the state.
    if (value && value->as_object()) return parse_tailscale_status(*value);
    return NotRunning{first_reason(finished->err)};
}

Status tailscale_status() { return run_tailscale_status(find_tailscale_exe()); }

Status parse_tailscale_status(const json::Value& status) {
    const std::string state = json::text_at(status, {"BackendState"}).value_or("");
    if (state == "Running") {
        Device device;
        device.id = json::text_at(status, {"Self", "ID"}).value_or("");
        device.host_name = json::text_at(status, {"Self", "HostName"}).value_or("");
        // The full form of a DNS name ends in a dot. The loop below takes it off, so
        // "pc.example.ts.net." becomes "pc.example.ts.net" and a port can follow it.
        device.dns_name = json::text_at(status, {"Self", "DNSName"}).value_or("");
        while (device.dns_name.ends_with('.')) device.dns_name.pop_back();
        if (const auto* self = status.find("Self"))
            if (const auto* ips = self->find("TailscaleIPs"); ips && ips->as_array())
                device.ips = json::collect_json_strings(*ips->as_array());
        device.tailnet = json::text_at(status, {"CurrentTailnet", "Name"}).value_or("");
        // magic_dns keeps its default of false unless a real boolean is found, and
        // tailscale_join_address then uses an IP address.
        if (const auto* tailnet = status.find("CurrentTailnet"))
            if (const auto* magic = tailnet->find("MagicDNSEnabled"); magic && magic->as_bool())
                device.magic_dns = *magic->as_bool();
        return Connected{std::move(device)};
    }
    if (state == "NeedsLogin" || state == "NoState" || state == "NeedsMachineAuth") {
        const std::string url = json::text_at(status, {"AuthURL"}).value_or("");
        // Anything but an https link is dropped; the state is still SignInNeeded, just without a
        // link to open.
        return SignInNeeded{url.starts_with("https://") ? std::optional(url) : std::nullopt};
    }
    if (state == "Stopped") return NotRunning{"Tailscale is switched off."};
    // Other states are put into words as they come: "Starting" gives "Tailscale is starting."
    return NotRunning{fmt::format("Tailscale is {}.", base::unicode::to_lower(state))};
}

std::optional<std::string> tailscale_ipv4_address(const Device& device) {
    for (const auto& ip : device.ips)
        if (ip.find(':') == std::string::npos) return ip;
    return std::nullopt;
}

std::string tailscale_join_address(const Device& device, std::uint16_t port) {
    // The name is used only when MagicDNS is on and a name is known; otherwise friends get the
    // IPv4 address.
    const std::string host =
        device.magic_dns && !device.dns_name.empty() ? device.dns_name : tailscale_ipv4_address(device).value_or("");
    // 25565 is Minecraft's default port, which the game assumes when none is given. Port 25570
    // gives "pc.example.ts.net:25570".
    if (port == 25565) return host;
    return fmt::format("{}:{}", host, port);
}

std::optional<std::string> open_tailscale_app() {
    // The return value is the error text, so nullopt means that the app opened.
    constexpr std::string_view not_opened = "Tailscale's app didn't open: start it from your applications.";
    // Linux has no such app to start: the same one answer as any failure.
    if (platform::tailscale_app.empty()) return std::string(not_opened);
    platform::Command command;
    command.argv = {std::string(platform::tailscale_app)};
    command.environment = platform::inherited_environment();
    auto finished = platform::run(std::move(command));
    if (finished && finished->status.success()) return std::nullopt;
    return std::string(not_opened);
}

}  // namespace tailscale
