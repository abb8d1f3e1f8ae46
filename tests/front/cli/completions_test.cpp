// The completion scripts, loaded into the real shells: each must complete
// the command names, subcommands and long options of the tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "cli/tree.hpp"
#include "process.hpp"

namespace {

using cli_test::run_launcher;
using cli_test::run_program;
using Words = std::vector<std::string>;

// Asks the launcher for each shell's completion script, writes it to a temporary folder and has
// the shell itself complete a table of typed lines. check() walks that table and calls a function
// given by each shell's test, which turns the typed words into that shell's own form and returns
// the candidates through lines(). The table is shared, so a new case there applies to bash, zsh,
// fish and elvish at once. The PowerShell script is not run; its text is searched instead.
std::string script(const std::string& shell) {
    auto ran = run_launcher({"completions", shell});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    return ran.out;
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before a shell opens it. Empty text still creates the file.
std::string write(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Turns a shell's output into a sorted list without blanks or repeats, so the tests don't depend
// on the order in which a shell prints its candidates.
Words lines(const std::string& text) {
    Words out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Without a tab, find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('\t'));  // fish adds descriptions after a tab
        if (!line.empty()) out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    // std::unique drops only neighbouring repeats, which is why the sort comes first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Tests for execute permission, so a missing program and one that can't be run both count as
// absent.
bool have(const std::string& program) { return access(program.c_str(), X_OK) == 0; }

// An empty exactly means "not checked", not "nothing offered". A case where a word must not appear
// has to name it in excludes.
struct Expect {
    Words line;  // the words typed, the last one being completed
    Words exactly;
    Words includes;
    Words excludes;
};

// lines() returns its words sorted, so the expected words need the same order before the two lists
// are compared.
Words sorted(Words w) {
    std::sort(w.begin(), w.end());
    return w;
}

// Built on the first call and reused by each later one, so the reference stays valid for the whole
// run.
const std::vector<Expect>& expectations() {
    static const std::vector<Expect> cases = [] {
        // Fields are the typed words, exactly, includes and excludes. In `play --instance servers
        // cr`, "servers" is the value of --instance and not a command, so "create" must not be
        // offered. In `--json instance ex`, an option before the command must not hide the
        // subcommands.
        std::vector<Expect> c = {
            {{"torvane-launcher", "acc"}, {"account"}, {}, {}},
            {{"torvane-launcher", "--j"}, {"--json"}, {}, {}},
            {{"torvane-launcher", "se"}, {"server", "servers", "settings"}, {}, {}},
            {{"torvane-launcher", "servers", "c"}, {"create"}, {}, {}},
            {{"torvane-launcher", "--json", "instance", "ex"}, {"export"}, {}, {}},
            {{"torvane-launcher", "instance", "export", "--f"}, {"--force", "--format"}, {}, {}},
            {{"torvane-launcher", "play", "--a"}, {"--account", "--arg"}, {}, {}},
            {{"torvane-launcher", "servers", "create", "--"}, {}, {"--max-players", "--player", "--json", "--help"},
             {"--check-accounts"}},
            {{"torvane-launcher", "packs", "on", "--kind", ""}, {"resource", "shader"}, {}, {}},
            {{"torvane-launcher", "completions", ""}, {"bash", "elvish", "fish", "powershell", "zsh"}, {}, {}},
            {{"torvane-launcher", "play", "--instance", "servers", "cr"}, {}, {}, {"create"}},
            {{"torvane-launcher", "account", "help", "sk"}, {"skin"}, {}, {}},
            // A filled positional is not offered again; the next slot's values are.
            {{"torvane-launcher", "settings", "pr"}, {"proxy", "prune-old-versions"}, {}, {}},
            {{"torvane-launcher", "settings", "language", ""}, {}, {"system", "fr", "pt-br", "ja", "haw", "vec"}, {"proxy", "language"}},
            {{"torvane-launcher", "settings", "while-playing", ""}, {"hide", "minimize", "stay"}, {}, {}},
            {{"torvane-launcher", "settings", "accent", ""},
             {"violet", "blue", "teal", "green", "amber", "red", "pink", "default"}, {}, {}},
            {{"torvane-launcher", "completions", "zsh", ""}, {}, {}, {"bash", "zsh"}},
            // Values after "--opt=".
            {{"torvane-launcher", "packs", "on", "--kind="}, {"--kind=resource", "--kind=shader"}, {}, {}},
        };
        // The two iterators come from separate calls, so top_level_names() has to refer to the
        // same sequence each time.
        Words all(cli::top_level_names().begin(), cli::top_level_names().end());
        all.push_back("help");
        // The names go into includes and not exactly, so a shell may offer other words, such as
        // options, on an empty first argument.
        c.push_back({{"torvane-launcher", ""}, {}, all, {}});
        return c;
    }();
    return cases;
}

void check(const std::string& shell, const std::function<Words(const Words&)>& complete) {
    for (const auto& e : expectations()) {
        std::string trace = shell + ":";
        for (const auto& w : e.line) trace += " '" + w + "'";
        // Names the shell and quotes each word, so a failure shows which case it was, even when
        // the last word is empty.
        SCOPED_TRACE(trace);
        Words got = complete(e.line);
        if (!e.exactly.empty()) {
            EXPECT_EQ(got, sorted(e.exactly));
        }
        for (const auto& w : e.includes) EXPECT_NE(std::find(got.begin(), got.end(), w), got.end()) << w;
        for (const auto& w : e.excludes) EXPECT_EQ(std::find(got.begin(), got.end(), w), got.end()) << w;
    }
}

TEST(Completions, Bash) {
    cli_test::TempDir dir;
    std::string path = write(dir.path().string(), "t.bash", script("bash"));
    check("bash", [&](const Words& line) {
        // After -c and the code, "bash" becomes $0 and the path $1; the shift leaves just the
        // typed words. COMP_CWORD counts from 0: for `torvane-launcher servers c`, $# is 3 and the
        // index is 2. Exit code 9 means that the script registered no completion. With no
        // candidates, printf prints one blank line, which lines() drops.
        Words args = {"-c",
                      "source \"$1\"; shift; complete -p torvane-launcher >/dev/null || exit 9; "
                      "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _torvane_launcher; "
                      "printf '%s\\n' \"${COMPREPLY[@]}\"",
                      "bash", path};
        args.insert(args.end(), line.begin(), line.end());
        auto ran = run_program("/bin/bash", args, {{"HOME", dir.path().string()}});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return lines(ran.out);
    });
}

TEST(Completions, Zsh) {
    if (!have("/usr/bin/zsh")) GTEST_SKIP() << "zsh is not installed";
    cli_test::TempDir dir;
    std::string path = write(dir.path().string(), "_torvane-launcher", script("zsh"));
    check("zsh", [&](const Words& line) {
        // compinit must run before the script is sourced, because it sets up the completion system
        // the script registers with; -u keeps it from stopping to ask about folder permissions.
        // CURRENT counts from 1, so it equals $# here, where bash needs one less. -f skips the
        // user's startup files, and the dump file goes into the temporary HOME.
        Words args = {"-f", "-c",
                      "autoload -Uz compinit && compinit -u -d \"$HOME/.zcompdump\"; source \"$1\"; shift; "
                      "[[ $_comps[torvane-launcher] == _torvane-launcher ]] || exit 9; "
                      "words=(\"$@\"); CURRENT=$#; _torvane_launcher_candidates; print -l -- $reply",
                      "zsh", path};
        args.insert(args.end(), line.begin(), line.end());
        auto ran = run_program("/usr/bin/zsh", args, {{"HOME", dir.path().string()}});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return lines(ran.out);
    });
}

TEST(Completions, Fish) {
    if (!have("/usr/bin/fish")) GTEST_SKIP() << "fish is not installed";
    cli_test::TempDir dir;
    std::string path = write(dir.path().string(), "t.fish", script("fish"));
    check("fish", [&](const Words& line) {
        // fish completes a line of text, not a list of words, so the words are joined with spaces.
        // An empty last word has to leave the line ending in a space: {"torvane-launcher",
        // "completions", ""} ends in two, which fish reads as one gap before a new word.
        std::string typed;
        for (const auto& w : line) typed += (typed.empty() ? "" : " ") + (w.empty() ? std::string() : w);
        if (line.back().empty()) typed += " ";
        // --no-config and the redirected folders keep the user's own fish settings and completions
        // out of the result.
        auto ran = run_program("/usr/bin/fish", {"--no-config", "-c", "source $argv[1]; complete -C $argv[2]", path, typed},
                               {{"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return lines(ran.out);
    });
}

TEST(Completions, FishCompletesFileNamesWhereAPathGoes) {
    if (!have("/usr/bin/fish")) GTEST_SKIP() << "fish is not installed";
    cli_test::TempDir dir;
    std::string path = write(dir.path().string(), "t.fish", script("fish"));
    // The one file in the folder that starts with "cl", so a path argument has exactly one
    // candidate.
    write(dir.path().string(), "client-x", "");
    // Changes into the temporary folder first, because "./cl" is looked up from the shell's
    // working folder.
    auto complete = [&](const std::string& typed) {
        auto ran = run_program("/usr/bin/fish",
                               {"--no-config", "-c", "cd $argv[3]; source $argv[1]; complete -C $argv[2]", path, typed,
                                dir.path().string()},
                               {{"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", dir.path().string()},
                                {"XDG_DATA_HOME", dir.path().string()}});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return lines(ran.out);
    };
    EXPECT_EQ(complete("torvane-launcher import-build ./cl"), Words{"./client-x"});
    EXPECT_EQ(complete("torvane-launcher settings minecraft-jar ./cl"), Words{"./client-x"});
    // `links` takes no path here, so the matching file must not be offered.
    EXPECT_EQ(complete("torvane-launcher links ./cl"), Words{});
}

TEST(Completions, Elvish) {
    if (!have("/usr/bin/elvish")) GTEST_SKIP() << "elvish is not installed";
    cli_test::TempDir dir;
    // Outside the interactive editor there is no `edit:` module: a stand-in
    // namespace takes the completer the script registers.
    std::string body = "var edit: = (ns [&completion:=(ns [&arg-completer=[&]])])\n" + script("elvish") +
                       "\n$edit:completion:arg-completer[torvane-launcher] $@args | each {|c|\n"
                       "  if (str:has-prefix $c $args[-1]) { echo $c }\n}\n";
    // The lines added after the script call its completer with the typed words and keep the
    // candidates that start with the last one, so "c" after `servers` leaves "create". An empty
    // last word keeps them all. They use str:has-prefix without importing str:, so the script has
    // to import it.
    std::string path = write(dir.path().string(), "t.elv", body);
    check("elvish", [&](const Words& line) {
        // -norc skips the user's startup file; the words after the path reach the code as $args.
        Words args = {"-norc", path};
        args.insert(args.end(), line.begin(), line.end());
        auto ran = run_program("/usr/bin/elvish", args, {{"HOME", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return lines(ran.out);
    });
}

TEST(Completions, PowerShellScriptCoversTheTree) {
    std::string text = script("powershell");
    EXPECT_NE(text.find("Register-ArgumentCompleter -Native -CommandName 'torvane-launcher'"), std::string::npos);
    for (std::string_view name : cli::top_level_names())
        EXPECT_NE(text.find("'" + std::string(name) + "'"), std::string::npos) << name;
    // Also fixes the order of the first two options, and that `create` has no subcommands of its
    // own.
    EXPECT_NE(text.find("'root/servers/create' = @{ subs = @(); opts = @('--name', '--seed'"), std::string::npos);
    EXPECT_NE(text.find("'root/packs/on --kind' = @('resource', 'shader')"), std::string::npos);
    EXPECT_NE(text.find("'--json'"), std::string::npos);
    // The shared table bars this option from the list after `servers create --`; here it must be
    // absent from the whole script.
    EXPECT_EQ(text.find("--check-accounts"), std::string::npos);
    // Balanced braces and parentheses: the script at least has a whole shape.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
    // Compares only the totals, so a stray bracket shows up but wrong nesting doesn't.
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), std::count(text.begin(), text.end(), ')'));
}

}  // namespace
