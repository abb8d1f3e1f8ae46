/*
 * Turns the words of the command line into a chain of Matches, one per command on the chosen path,
 * or into a finished help, version or error text. A first pass takes the words from left to right,
 * stepping down the command tree and storing raw strings and counts; a second pass checks
 * conflicts and requirements over the whole path and fills in defaults. Either pass stops at the
 * first outcome that isn't a plain parse. Afterwards the accessors of Matches look ids up in the
 * command's definition and convert the stored strings on each read.
 */
#include "cli/parse.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "base/utf8.hpp"
#include "cli/help.hpp"
#include "platform/threads.hpp"

namespace cli {

// Slot i of values_ and of occurrences_ belongs to command.args[i], and the parser relies on that
// shared index throughout. Only a pointer to the command is kept, so the command tree must outlive
// the Matches and the ParseResult holding it.
Matches::Matches(const Command& command)
    : command_(&command), values_(command.args.size()), occurrences_(command.args.size(), 0) {}

// Every accessor goes through here, so an unknown id faults before any slot is indexed. A
// default-built Matches has no command and faults on any id.
const Arg& Matches::arg(std::string_view id, int& index) const {
    index = command_ ? command_->index_of(id) : -1;
    if (index < 0)
        platform::fault(fmt::format("Mismatch between definition and access of `{}`. Unknown argument", id));
    return command_->args[static_cast<std::size_t>(index)];
}

namespace {
[[noreturn]] void mismatch(std::string_view id, std::string_view what) {
    platform::fault(fmt::format("Mismatch between definition and access of `{}`. {}", id, what));
}
}  // namespace

bool Matches::flag(std::string_view id) const {
    int i = 0;
    if (arg(id, i).kind != Kind::Flag) mismatch(id, "Could not downcast to bool");
    return occurrences_[static_cast<std::size_t>(i)] > 0;
}

std::optional<std::string> Matches::text(std::string_view id) const {
    int i = 0;
    const Arg& a = arg(id, i);
    if (a.kind == Kind::Flag) mismatch(id, "Could not downcast a flag to text");
    const auto& v = values_[static_cast<std::size_t>(i)];
    // An argument that wasn't typed still has a value here if the tree gives it a default; `given`
    // tells the two apart.
    if (v.empty()) return std::nullopt;
    return v.front();
}

std::vector<std::string> Matches::list(std::string_view id) const {
    int i = 0;
    if (arg(id, i).kind == Kind::Flag) mismatch(id, "Could not downcast a flag to a list");
    return values_[static_cast<std::size_t>(i)];
}

std::optional<std::uint64_t> Matches::optional_number(std::string_view id) const {
    int i = 0;
    const Arg& a = arg(id, i);
    if (a.kind != Kind::U64 && a.kind != Kind::U32) mismatch(id, "Could not downcast to a whole number");
    const auto& v = values_[static_cast<std::size_t>(i)];
    if (v.empty()) return std::nullopt;
    std::uint64_t n = 0;
    // Typed values passed the same test in check_value, so the reason is dropped. Defaults skip
    // that check, so a number's default in the tree has to be valid digits; text that fails leaves
    // n at 0.
    unsigned_error(v.front(), std::numeric_limits<std::uint64_t>::max(), &n);
    return n;
}

std::uint64_t Matches::number(std::string_view id) const {
    auto n = optional_number(id);
    if (!n) mismatch(id, "The value is absent");
    return *n;
}

// Counts what was typed only: check() adds defaults to values_ and leaves occurrences_ alone.
bool Matches::given(std::string_view id) const {
    int i = 0;
    arg(id, i);
    return occurrences_[static_cast<std::size_t>(i)] > 0;
}

// Writes `out` only on success, so a caller's starting value survives a failure. A lone "+" counts
// as an invalid digit, not as empty text.
std::optional<std::string> unsigned_error(std::string_view text, std::uint64_t max, std::uint64_t* out) {
    if (text.empty()) return "cannot parse integer from empty string";
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return "invalid digit found in string";
    std::uint64_t n = 0;
    bool overflow = false;
    for (char c : digits) {
        if (c < '0' || c > '9') return "invalid digit found in string";
        auto d = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so n never passes max. With max 255 and n 25, a next digit 5
        // gives (255 - 5) / 10 = 25 and is accepted as 255; a 6 gives 24, which is below 25, and
        // overflows. The subtraction is unsigned and needs max to be at least 9.
        if (n > (max - d) / 10) overflow = true;
        else n = n * 10 + d;
    }
    // Reported only after the whole text is read, so an overlong number with a letter near its end
    // is called an invalid digit, not too large.
    if (overflow) return "number too large to fit in target type";
    if (out) *out = n;
    return std::nullopt;
}

// Serves one parse. path_ and levels_ grow together: levels_[k] holds the matches of the command
// path_[k], and both start with the root. levels_[0] points into result_ and the deeper ones at
// objects owned through sub_, so a Parser must stay where it was built until run() moves the
// result out.
class Parser {
public:
    Parser(const Command& root, std::span<const std::string_view> args) : args_(args) {
        result_.parsed.root = Matches(root);
        path_.push_back(&root);
        levels_.push_back(&result_.parsed.root);
    }

    ParseResult run() {
        // The false only means stop; outcome and text are already set by whichever helper returned
        // it. Help found while walking skips check(), so it's shown even when required arguments
        // are absent.
        if (!walk()) return std::move(result_);
        if (!check()) return std::move(result_);
        return std::move(result_);
    }

private:
    const Command& current() const { return *path_.back(); }
    Matches& matches() { return *levels_.back(); }

    // Returns false in every case so that callers can write `return fail(...)` and stop the walk
    // in one step. show_help, unexpected and unrecognized work the same way.
    bool fail(std::string message) {
        result_.outcome = Outcome::UsageError;
        result_.text = usage_error(path_, message);
        return false;
    }

    bool show_help(std::span<const Command* const> path) {
        result_.outcome = Outcome::Help;
        result_.text = help_text(path);
        return false;
    }

    // The option under this long name on the current command, else a global
    // option of a command above it.
    bool find_long(std::string_view name, const Arg*& arg, Matches*& owner, int& index) {
        // Goes from the deepest command up to the root, so an option of the current command wins
        // over a global one of the same name.
        for (std::size_t level = path_.size(); level-- > 0;) {
            const Command& c = *path_[level];
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                const Arg& a = c.args[i];
                if (a.positional() || a.long_name != name) continue;
                if (level + 1 != path_.size() && !a.global) continue;
                arg = &a;
                // The owner is the level that defines the option, not the level where it was
                // typed. A global root option written after a subcommand is therefore counted on
                // the root.
                owner = levels_[level];
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    // The positional slot the next plain word goes to, or -1.
    int next_positional(bool escaped) {
        const Command& c = current();
        Matches& m = matches();
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            const Arg& a = c.args[i];
            if (!a.positional()) continue;
            // A slot is full after one word unless it takes several. One that takes several never
            // fills up, so positionals defined after it are never reached.
            if (m.occurrences_[i] > 0 && !a.multiple) continue;
            // A `last` slot opens only after "--". The search ends here and doesn't try later
            // slots.
            if (a.last && !escaped) return -1;
            return static_cast<int>(i);
        }
        return -1;
    }

    bool check_value(const Arg& a, std::string_view value) {
        // A path may hold bytes that aren't UTF-8 and is passed on untouched; other kinds are
        // refused before their text is compared or quoted in a message.
        if (a.kind != Kind::Path && !base::is_utf8(value))
            return fail("invalid UTF-8 was detected in one or more arguments");
        if (a.kind == Kind::Choice) {
            if (std::ranges::any_of(a.values, [&](const auto& v) { return v.name == value; })) return true;
            std::string names;
            for (const auto& v : a.values) {
                if (!names.empty()) names += ", ";
                names += v.name;
            }
            return fail(fmt::format("invalid value '{}' for '{}'\n  [possible values: {}]", value,
                                    display_name(a), names));
        }
        if (a.kind == Kind::U64 || a.kind == Kind::U32) {
            std::uint64_t max = a.kind == Kind::U32 ? std::numeric_limits<std::uint32_t>::max()
                                                    : std::numeric_limits<std::uint64_t>::max();
            if (auto reason = unsigned_error(value, max))
                return fail(fmt::format("invalid value '{}' for '{}': {}", value, display_name(a), *reason));
        }
        return true;
    }

    // Counts the option before its value is read, so a repeated option is reported as repeated
    // even if its second value is also bad.
    bool occur(const Arg& a, Matches& owner, int index) {
        auto& n = owner.occurrences_[static_cast<std::size_t>(index)];
        if (n > 0 && !a.multiple)
            return fail(fmt::format("the argument '{}' cannot be used multiple times", display_name(a)));
        ++n;
        return true;
    }

    // Takes `i` by reference because a value given as the next word is consumed here, and walk()
    // must step over it.
    bool long_option(std::size_t& i, std::string_view token) {
        std::string_view body = token.substr(2);
        std::optional<std::string_view> attached;
        // Splits at the first "=", so "--name=a=b" has the value "a=b". "--name=" gives an empty
        // value, which is not the same as none.
        if (auto eq = body.find('='); eq != std::string_view::npos) {
            attached = body.substr(eq + 1);
            body = body.substr(0, eq);
        }
        const Arg* a = nullptr;
        Matches* owner = nullptr;
        int index = 0;
        // The tree is asked first; the built-in help and version apply only when no option there
        // has that name and no value is attached. Version is known only before any subcommand.
        if (!find_long(body, a, owner, index)) {
            if (body == "help" && !attached) return show_help(path_);
            if (body == "version" && !attached && path_.size() == 1) {
                result_.outcome = Outcome::Version;
                result_.text = fmt::format("{} {}\n", program_name, version_text());
                return false;
            }
            return unexpected(token);
        }
        if (!occur(*a, *owner, index)) return false;
        if (!a->takes_value()) {
            if (attached)
                return fail(fmt::format("unexpected value '{}' for '{}' found; no more were expected", *attached,
                                        display_name(*a)));
            return true;
        }
        std::string_view value;
        if (attached) {
            value = *attached;
        } else {
            bool has_next = i + 1 < args_.size();
            std::string_view next = has_next ? args_[i + 1] : std::string_view{};
            // A lone "-" is an ordinary value. A longer word led by a hyphen is refused unless the
            // option allows it, so a forgotten value doesn't swallow the next option.
            bool hyphen_led = next.size() > 1 && next.front() == '-';
            if (!has_next || (hyphen_led && !a->hyphen)) {
                std::string message = fmt::format("a value is required for '{}' but none was supplied", display_name(*a));
                // A value that merely starts with "-" can still be given attached.
                if (hyphen_led && !is_known_option(next))
                    message += fmt::format("\n\n  tip: '{}' looks like an option; to pass it as the value, use '--{}={}'",
                                           next, a->long_name, next);
                return fail(std::move(message));
            }
            value = next;
            ++i;
        }
        if (!check_value(*a, value)) return false;
        owner->values_[static_cast<std::size_t>(index)].emplace_back(value);
        return true;
    }

    bool unexpected(std::string_view token) {
        std::string message = fmt::format("unexpected argument '{}' found", token);
        std::string similar;
        if (token.starts_with("--")) {
            // Without "=", find gives npos, and npos - 2 is still large enough for substr to take
            // the rest. "--jsn=1" and "--jsn" both yield "jsn".
            const std::string_view name = token.substr(2, token.find('=') - 2);
            similar = similar_tip("argument", fmt::format("--{}", name), long_names());
        }
        if (!similar.empty())
            message += similar;
        else if (token.size() > 1 && token.front() == '-' && next_positional(true) >= 0)
            message += fmt::format("\n\n  tip: to pass '{}' as a value, use '-- {}'", token, token);
        return fail(std::move(message));
    }

    // "--name" of every option the current command takes, globals from above and --help included.
    std::vector<std::string> long_names() const {
        std::vector<std::string> names;
        for (std::size_t level = 0; level < path_.size(); ++level)
            for (const auto& a : path_[level]->args)
                if (!a.positional() && !a.hidden && (a.global || level + 1 == path_.size()))
                    names.push_back("--" + a.long_name);
        names.emplace_back("--help");
        return names;
    }

    bool is_known_option(std::string_view token) {
        if (token == "-h" || token == "--help" || (token == "-V" && path_.size() == 1)) return true;
        if (!token.starts_with("--")) return false;
        const Arg* a = nullptr;
        Matches* owner = nullptr;
        int index = 0;
        return find_long(token.substr(2, token.find('=') - 2), a, owner, index);
    }

    bool unrecognized(const Command& c, std::string_view token) {
        std::vector<std::string> names;
        for (const auto& sub : c.subcommands)
            if (!sub.hidden) names.push_back(sub.name);
        if (c.group) names.emplace_back("help");
        return fail(fmt::format("unrecognized subcommand '{}'{}", token, similar_tip("subcommand", token, names)));
    }

    // Follows the words after "help" down the tree without making Matches, since nothing will be
    // run. With no words left it shows the help of the command reached.
    bool help_subcommand(std::size_t i) {
        std::vector<const Command*> target = path_;
        for (std::size_t j = i + 1; j < args_.size(); ++j) {
            const std::string_view word = args_[j];
            // The global switches and the help flag mean nothing more here.
            if (word == "--json" || word == "-h" || word == "--help") continue;
            if (word == "help" && target.back()->group && !target.back()->find(word)) {
                result_.outcome = Outcome::Help;
                result_.text = help_of_help(target);
                return false;
            }
            const Command* sub = target.back()->find(word);
            if (!sub) {
                // The usage error is built from path_, so it has to name the command reached by
                // the help words, not the one where "help" was typed.
                path_ = target;
                return unrecognized(*target.back(), word);
            }
            target.push_back(sub);
        }
        return show_help(target);
    }

    bool positional(std::size_t i, std::string_view token, bool escaped) {
        const Command& c = current();
        // After "--" a word is never a subcommand, even if it has the name of one.
        if (!escaped && !c.subcommands.empty()) {
            if (const Command* sub = c.find(token)) {
                auto& slot = matches().sub_;
                // The parent owns the new Matches on the heap, so the raw pointer put in levels_
                // stays valid. From the next word on, the subcommand is the current command and
                // nothing steps back up.
                slot = std::make_unique<Matches>(*sub);
                path_.push_back(sub);
                levels_.push_back(slot.get());
                return true;
            }
            if (c.group && token == "help") return help_subcommand(i);
            // A command may have both subcommands and positionals. An unknown word is an
            // unrecognized subcommand only if no slot is free; otherwise it goes on to fill the
            // slot.
            if (next_positional(false) < 0) return unrecognized(c, token);
        }
        int index = next_positional(escaped);
        if (index < 0) return unexpected(token);
        const Arg& a = c.args[static_cast<std::size_t>(index)];
        if (!check_value(a, token)) return false;
        matches().occurrences_[static_cast<std::size_t>(index)]++;
        matches().values_[static_cast<std::size_t>(index)].emplace_back(token);
        return true;
    }

    bool walk() {
        bool escaped = false;
        for (std::size_t i = 0; i < args_.size(); ++i) {
            std::string_view token = args_[i];
            // Only the first "--" is dropped; a second one is a plain word.
            if (!escaped && token == "--") {
                escaped = true;
                continue;
            }
            bool hyphen_led = !escaped && token.size() > 1 && token.front() == '-';
            if (hyphen_led) {
                int slot = next_positional(false);
                bool hyphen_value = slot >= 0 && current().args[static_cast<std::size_t>(slot)].hyphen;
                const Arg* a = nullptr;
                Matches* owner = nullptr;
                int index = 0;
                std::string_view name = token.starts_with("--") ? token.substr(2, token.find('=') - 2) : "";
                bool known = !name.empty() && (find_long(name, a, owner, index) || name == "help" ||
                                               (name == "version" && path_.size() == 1));
                known = known || token == "-h" || (token == "-V" && path_.size() == 1);
                // A positional that allows hyphens takes words such as "-5", but known options go
                // first, so "-h" still shows help.
                if (!known && hyphen_value) {
                    if (!positional(i, token, false)) return false;
                    continue;
                }
                if (token == "-h") return show_help(path_);
                if (token == "-V" && path_.size() == 1) {
                    result_.outcome = Outcome::Version;
                    result_.text = fmt::format("{} {}\n", program_name, version_text());
                    return false;
                }
                if (token.starts_with("--")) {
                    if (!long_option(i, token)) return false;
                    continue;
                }
                return unexpected(token);
            }
            if (!positional(i, token, escaped)) return false;
        }
        return true;
    }

    // Conflicts, requirements, required arguments and defaults, from the root down.
    bool check() {
        std::vector<const Command*> shown;
        for (std::size_t level = 0; level < path_.size(); ++level) {
            shown.push_back(path_[level]);
            const Command& c = *path_[level];
            Matches& m = *levels_[level];
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                const Arg& a = c.args[i];
                if (m.occurrences_[i] == 0) continue;
                // It's enough for one of two options to list the other: if both were typed, the
                // one with the entry is reached in this loop.
                for (const auto& other : a.conflicts) {
                    int j = c.index_of(other);
                    if (j >= 0 && m.occurrences_[static_cast<std::size_t>(j)] > 0) {
                        // Name the one typed first as "the argument", as the player wrote them.
                        const Arg& b = c.args[static_cast<std::size_t>(j)];
                        return fail_at(shown, fmt::format("the argument '{}' cannot be used with '{}'",
                                                          display_name(a), display_name(b)));
                    }
                }
            }
            // Collects every absent argument of this command before failing, so one message names
            // them all. An argument's `needs` count only if that argument was typed.
            std::vector<std::string> missing;
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                const Arg& a = c.args[i];
                if (a.required && m.occurrences_[i] == 0) missing.push_back(display_name(a));
            }
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                const Arg& a = c.args[i];
                if (m.occurrences_[i] == 0) continue;
                for (const auto& need : a.needs) {
                    int j = c.index_of(need);
                    if (j >= 0 && m.occurrences_[static_cast<std::size_t>(j)] == 0)
                        missing.push_back(display_name(c.args[static_cast<std::size_t>(j)]));
                }
            }
            if (!missing.empty()) {
                std::string message = "the following required arguments were not provided:";
                for (const auto& name : missing) message += "\n  " + name;
                return fail_at(shown, message);
            }
            // Runs after the checks and only for empty slots, so a typed value is never mixed with
            // the default.
            for (std::size_t i = 0; i < c.args.size(); ++i)
                if (c.args[i].default_value && m.values_[i].empty())
                    m.values_[i].push_back(*c.args[i].default_value);
        }
        // Read from the root because find_long stores globals where they are defined. This is set
        // only when both passes succeed; on help, version or a usage error it stays false.
        int json = result_.parsed.root.command().index_of("json");
        result_.parsed.json = json >= 0 && result_.parsed.root.occurrences_[static_cast<std::size_t>(json)] > 0;
        return true;
    }

    // Differs from fail in taking the path: check() passes the commands down to the level at
    // fault, so the usage shown is that command's and not the deepest one's.
    bool fail_at(std::span<const Command* const> path, std::string message) {
        result_.outcome = Outcome::UsageError;
        result_.text = usage_error(path, message);
        return false;
    }

    std::span<const std::string_view> args_;
    ParseResult result_;
    std::vector<const Command*> path_;
    std::vector<Matches*> levels_;
};

ParseResult parse(const Command& root, std::span<const std::string_view> args) {
    return Parser(root, args).run();
}

}  // namespace cli
