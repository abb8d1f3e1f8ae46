/*
 * Starts a private D-Bus session with a gnome-keyring daemon inside it and talks to it through
 * command-line clients. The constructor lays out the folders and the bus configuration, fills
 * environment_, starts the daemon and polls until the login keyring is unlocked. Every later
 * client call copies environment_, which is how it reaches this bus and not the user's own. The
 * constructor and lock both poll login_locked, since the daemon changes state in its own time. The
 * destructor finds the session's children through /proc, so this works on Linux.
 */
#include "support/keyring.hpp"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/process.hpp"

namespace support {
namespace fs = std::filesystem;

// Defined here so that the header can hold the process by pointer without naming
// platform::Process.
struct KeyringSession::Running {
    platform::Process session;
};

namespace {

// The ids of the children of `parent`, read from /proc.
std::vector<std::uint32_t> children_of(std::uint32_t parent) {
    std::vector<std::uint32_t> out;
    std::error_code ec;
    // With `ec`, a /proc that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        // Skips entries without a stat line, such as /proc/meminfo, and processes that ended since
        // the folder was listed.
        if (!stat || !std::getline(stat, text)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        std::uint32_t ppid = 0;
        // From "812 (my daemon) S 800 812" the text after the ')' gives state "S" and ppid 800.
        rest >> state >> ppid;
        if (ppid == parent) out.push_back(static_cast<std::uint32_t>(std::stoul(entry.path().filename().string())));
    }
    return out;
}

}  // namespace

KeyringSession::KeyringSession() {
    const auto& home = home_.path();
    // "run" becomes XDG_RUNTIME_DIR, which has to be open to its owner alone, hence the 0700 that
    // follows.
    for (const char* sub : {"run", ".local/share", ".config", ".cache"}) fs::create_directories(home / sub);
    ::chmod((home / "run").c_str(), 0700);
    const auto bus = home / "bus";
    {
        // The block closes the stream at its end, so the whole configuration is on disk before
        // dbus-run-session reads it.
        std::ofstream config(home / "bus.conf");
        config << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:path="
               << bus.string()
               << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                  "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    }
    // The bus address can be written down before the bus exists because the configuration above
    // fixes its socket path.
    environment_ = {{"HOME", home.string()},
                    {"XDG_RUNTIME_DIR", (home / "run").string()},
                    {"XDG_DATA_HOME", (home / ".local/share").string()},
                    {"XDG_CONFIG_HOME", (home / ".config").string()},
                    {"XDG_CACHE_HOME", (home / ".cache").string()},
                    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus.string()}};

    platform::Command command;
    command.argv = {"dbus-run-session", "--config-file=" + (home / "bus.conf").string(), "--",
                    "gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"};
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    // dbus-run-session sets the bus address itself for the program it runs, so that one variable
    // is left out here and kept for the clients.
    for (const auto& [name, value] : environment_)
        if (name != "DBUS_SESSION_BUS_ADDRESS") command.environment[name] = value;
    command.in = platform::Stdio::Pipe;
    // The login keyring's password: the keyring file on disk is encrypted with it.
    command.input = "keyring-test-password";
    auto started = platform::start(std::move(command));
    if (!started) throw std::runtime_error("cannot start dbus-run-session: " + started.error().message());
    running_ = std::make_unique<Running>(Running{std::move(*started)});
    session_pid_ = running_->session.pid();
    // Hands the password over and closes the daemon's input.
    (void)running_->session.wait(std::chrono::milliseconds(100));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        // Exit code 1 with nothing on standard error: the service answered "no such entry".
        // and the login keyring is made and unlocked: until then a write would land elsewhere.
        auto probe = secret_tool({"lookup", "service", "keyring-harness", "account", "ready"});
        // Both tests are needed: the lookup shows that the service answers, the property that the
        // login keyring exists and is open. Comparing with false keeps none, meaning no such
        // keyring yet, from passing as unlocked.
        if (probe.exit_code == 1 && probe.err.empty() && login_locked() == false) break;
        // Checked after the probe, so at least one probe is made and its error text can go into
        // the message.
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the Secret Service did not come up: " + probe.err);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

KeyringSession::~KeyringSession() {
    // Ending dbus-run-session alone would leave its bus and daemon behind:
    // end its children, then it ends by itself.
    if (session_pid_ != 0)
        for (auto child : children_of(session_pid_)) platform::end_process(child, std::chrono::seconds(2));
    if (running_) running_->session.end(std::chrono::seconds(2));
}

// The caller has to keep the returned object for as long as the test needs the variables.
// TORVANE_NO_KEYCHAIN is given none rather than a value, and then each session variable is set.
std::unique_ptr<ScopedEnv> KeyringSession::enter() const {
    auto scoped = std::make_unique<ScopedEnv>(std::initializer_list<std::pair<std::string, std::optional<std::string>>>{
        {"TORVANE_NO_KEYCHAIN", std::nullopt}});
    for (const auto& [name, value] : environment_) scoped->set(name, value);
    return scoped;
}

void KeyringSession::lock() const {
    platform::Command command;
    // --print-reply makes dbus-send wait for the answer, so a refused call shows in its exit
    // status.
    command.argv = {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
                    "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                    "array:objpath:/org/freedesktop/secrets/collection/login"};
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    for (const auto& [name, value] : environment_) command.environment[name] = value;
    auto finished = platform::run(std::move(command), std::chrono::seconds(20));
    if (!finished || !finished->status.success()) throw std::runtime_error("cannot lock the keyring");
    // The reply can come before the keyring says it is locked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // None also counts as not locked yet, so a property that cannot be read for a moment is asked
    // for again until the deadline.
    while (login_locked() != true) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the keyring did not lock");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Three answers, which callers compare with true or false explicitly: testing the optional alone
// would only say whether the property could be read.
std::optional<bool> KeyringSession::login_locked() const {
    platform::Command command;
    command.argv = {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
                    "/org/freedesktop/secrets/collection/login", "org.freedesktop.DBus.Properties.Get",
                    "string:org.freedesktop.Secret.Collection", "string:Locked"};
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    for (const auto& [name, value] : environment_) command.environment[name] = value;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(command), std::chrono::seconds(20));
    if (!finished || !finished->status.success()) return std::nullopt;
    // dbus-send prints the value inside a variant, as "variant boolean true" with some spacing, so
    // a search for the last two words is enough.
    if (finished->out.find("boolean true") != std::string::npos) return true;
    if (finished->out.find("boolean false") != std::string::npos) return false;
    return std::nullopt;
}

// A nonzero exit code is handed back and not thrown, because the constructor's probe depends on
// seeing code 1 for a missing entry. Only a failure to run the tool throws.
Ran KeyringSession::secret_tool(const std::vector<std::string>& args, const std::string& input) const {
    platform::Command command;
    command.argv = {"secret-tool"};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    for (const auto& [name, value] : environment_) command.environment[name] = value;
    command.in = platform::Stdio::Pipe;
    // secret-tool reads the secret to store from standard input, so it never appears among the
    // arguments.
    command.input = input;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(command), std::chrono::seconds(20));
    if (!finished) throw std::runtime_error("cannot start secret-tool: " + finished.error().message());
    return {finished->status.code, std::move(finished->out), std::move(finished->err)};
}

}  // namespace support
