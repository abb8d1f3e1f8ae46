/*
 * Turns the command tree into the text a user reads: help pages, usage lines, usage errors and the
 * tip for a mistyped word. A help page is built by collecting rows for commands, arguments and
 * options and handing each set to `print_rows`, which aligns the names and breaks the texts with
 * `wrap`. `usage_line` serves both help pages and errors, so the two show the same syntax.
 * Functions that take a path need at least one command in it, because they describe its last
 * element. Nothing is printed or kept between calls; the results are returned as strings.
 */
#include "cli/help.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include <vector>

namespace cli {
namespace {

// One line of a two-column section. The name may carry leading spaces, as options do, and these
// count towards the column's width.
struct Row {
    std::string name;
    std::string text;
};

// Columns available to a whole line, used for the about text and for name and text together in
// rows.
constexpr std::size_t line_width = 100;

// Words of `text` in lines of at most `width` columns; its own line breaks
// stay. Each line goes to `line` as a stretch of `text`: the words of a line
// are joined by the spaces between them, so nothing is copied.
template <class Line>
void wrap(std::string_view text, std::size_t width, Line&& line) {
    // With width 5, "ab cd ef" gives "ab cd" (2 + 1 + 2 = 5 still fits) and then "ef" (5 + 1 + 2 =
    // 8 does not).
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty text still yields one empty line
    // and a trailing line break yields an empty last line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? end : end - start);
        std::size_t from = 0, to = 0;  // the line so far, [from, to) of the paragraph
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t space = para.find(' ', i);
            std::size_t word_end = space == std::string_view::npos ? para.size() : space;
            // A line is closed only when it already holds something, so a word longer than the
            // width gets a line of its own and is never cut. The 1 stands for the space before the
            // word.
            if (to != from && to - from + 1 + (word_end - i) > width) {
                line(para.substr(from, to - from));
                to = from;
            }
            // An empty line starts at this word; otherwise the word follows its one space.
            if (to == from) from = i;
            to = word_end;
            if (space == std::string_view::npos) break;
            i = space + 1;
        }
        // Hands over what is left of the paragraph. For an empty paragraph this is an empty line,
        // which keeps blank lines in the text.
        line(para.substr(from, to - from));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// A section without rows prints nothing, not even its title, so callers need not check for empty
// lists.
void print_rows(std::string& out, std::string_view title, const std::vector<Row>& rows) {
    if (rows.empty()) return;
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.name.size());
    out += '\n';
    out += title;
    out += ":\n";
    // The 4 are the two spaces before the name and the two after it: a name column of 20 leaves 76
    // for the text. From 76 columns of names on, the text gets a fixed 20 and lines may pass the
    // limit; the test also keeps the unsigned subtraction from wrapping round.
    std::size_t text_width = line_width > width + 24 ? line_width - width - 4 : 20;
    // Appended piece by piece: the root's help is most of a `--help` run. Names
    // are ASCII (the tree's naming rules), so a byte pads one column.
    const auto row = [&](std::string_view name, std::string_view line) {
        out += "  ";
        out += name;
        // Cannot go below zero, as `width` is the longest name of these rows. A continuation line
        // passes an empty name and so is padded over the whole column.
        out.append(width - name.size(), ' ');
        out += "  ";
        out += line;
        out += '\n';
    };
    for (const auto& r : rows) {
        // Written without padding, since an empty text would otherwise still produce one line with
        // blanks at its end.
        if (r.text.empty()) {
            out += "  ";
            out += r.name;
            out += '\n';
            continue;
        }
        // The name stands beside the first line of its text; later lines start under the text.
        bool first = true;
        wrap(r.text, text_width, [&](std::string_view line) {
            row(first ? std::string_view(r.name) : std::string_view(), line);
            first = false;
        });
    }
}

// Builds the text column of an argument: its help, then the default, then the choices. For help
// "Sort order" and default "name" the result is "Sort order [default: name]".
std::string arg_text(const Arg& a) {
    std::string text = a.help;
    auto add = [&](const std::string& part) {
        if (!text.empty()) text += ' ';
        text += part;
    };
    if (a.default_value) add(fmt::format("[default: {}]", *a.default_value));
    if (a.kind == Kind::Choice) {
        // One value with help is enough to switch from the short bracketed list to one line per
        // value. The names are gathered in the same pass for the short form.
        bool described = false;
        std::string names;
        for (const auto& v : a.values) {
            if (!names.empty()) names += ", ";
            names += v.name;
            described = described || !v.help.empty();
        }
        if (!described) {
            add(fmt::format("[possible values: {}]", names));
        } else {
            // The line breaks added here survive `wrap`, which is what puts each value on its own
            // line. With no text before it, the heading goes without a break so that it stands
            // beside the argument's name.
            text += text.empty() ? "Possible values:" : "\nPossible values:";
            for (const auto& v : a.values)
                text += v.help.empty() ? fmt::format("\n- {}", v.name) : fmt::format("\n- {}: {}", v.name, v.help);
        }
    }
    return text;
}

std::string path_words(std::span<const Command* const> path) {
    std::string words;
    for (const Command* c : path) {
        if (!words.empty()) words += ' ';
        words += c->name;
    }
    return words;
}

}  // namespace

std::string display_name(const Arg& a) {
    if (a.positional()) return fmt::format("<{}>{}", a.value_name, a.multiple ? "..." : "");
    if (!a.takes_value()) return "--" + a.long_name;
    return fmt::format("--{} <{}>", a.long_name, a.value_name);
}

std::string usage_line(std::span<const Command* const> path) {
    const Command& c = *path.back();
    std::string line = path_words(path) + " [OPTIONS]";
    for (const auto& a : c.args) {
        // Options are left out because "[OPTIONS]" already covers them.
        if (!a.positional() || a.hidden) continue;
        // Angle brackets mark a required argument and square ones an optional one. A required,
        // repeatable `last` argument named ARGS adds " -- <ARGS>...".
        std::string name = a.required ? fmt::format("<{}>", a.value_name) : fmt::format("[{}]", a.value_name);
        if (a.multiple) name += "...";
        line += a.last ? " -- " + name : " " + name;
    }
    if (!c.subcommands.empty()) line += " [COMMAND]";
    return line;
}

std::string usage_error(std::span<const Command* const> path, std::string_view message) {
    return fmt::format("error: {}\n\nUsage: {}\n\nFor more information, try '--help'.\n", message, usage_line(path));
}

std::string help_of_help(std::span<const Command* const> path) {
    return fmt::format("{}\n\nUsage: {} help [COMMAND]...\n\nArguments:\n  [COMMAND]...  Print help for the "
                       "subcommand(s)\n",
                       help_about, path_words(path));
}

namespace {

// Jaro similarity of two byte strings: 1 for equal ones, 0 for nothing in common.
double jaro(std::string_view a, std::string_view b) {
    if (a.empty() && b.empty()) return 1.0;
    if (a.empty() || b.empty()) return 0.0;
    // Two equal bytes match only within this distance: half the longer length less one, so 1 for
    // lengths 3 and 4. For length 1 nothing is subtracted, as 0 - 1 would wrap round.
    const std::size_t reach = std::max(a.size(), b.size()) / 2 - (std::max(a.size(), b.size()) >= 2 ? 1 : 0);
    std::vector<bool> a_hit(a.size()), b_hit(b.size());
    std::size_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t from = i > reach ? i - reach : 0;
        const std::size_t to = std::min(b.size(), i + reach + 1);
        for (std::size_t j = from; j < to; ++j) {
            // A byte of `b` can be matched once, so repeated letters in `a` need as many in `b` to
            // count.
            if (b_hit[j] || a[i] != b[j]) continue;
            a_hit[i] = b_hit[j] = true;
            ++matches;
            break;
        }
    }
    // Leaves before the division by the number of matches below.
    if (matches == 0) return 0.0;
    std::size_t transpositions = 0;
    // Walks the matched bytes of both strings in order and counts the positions where they differ.
    // Both sides have the same number of hits, which is why the inner loop finds one before `b`
    // ends.
    for (std::size_t i = 0, j = 0; i < a.size(); ++i) {
        if (!a_hit[i]) continue;
        while (!b_hit[j]) ++j;
        if (a[i] != b[j]) ++transpositions;
        ++j;
    }
    // "lst" against "list" has 3 matches and none out of order: (3/3 + 3/4 + 3/3) / 3, about 0.92.
    const double m = static_cast<double>(matches);
    return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
            (m - static_cast<double>(transpositions) / 2.0) / m) /
           3.0;
}

}  // namespace

std::string similar_tip(std::string_view what, std::string_view typed, std::span<const std::string> candidates) {
    const std::string* best = nullptr;
    // Starts as the threshold and then holds the best score so far. As the comparison is strict, a
    // score of exactly 0.7 gives no tip and the earlier of two equal candidates wins.
    double best_score = 0.7;
    for (const auto& candidate : candidates) {
        const double score = jaro(typed, candidate);
        if (score > best_score) {
            best_score = score;
            best = &candidate;
        }
    }
    if (!best) return {};
    return fmt::format("\n\n  tip: a similar {} exists: '{}'", what, *best);
}

std::string help_text(std::span<const Command* const> path) {
    const Command& c = *path.back();
    std::string out;
    wrap(c.about, line_width, [&](std::string_view line) {
        out += line;
        out += '\n';
    });
    out += "\nUsage: " + usage_line(path) + "\n";

    std::vector<Row> commands;
    for (const auto& sub : c.subcommands)
        if (!sub.hidden) commands.push_back({sub.name, sub.about});
    // A group's `help` is not among its subcommands in the tree, so its row is added by hand,
    // after the others.
    if (c.group) commands.push_back({"help", std::string(help_about)});
    print_rows(out, "Commands", commands);

    std::vector<Row> positionals;
    for (const auto& a : c.args)
        if (a.positional() && !a.hidden) {
            // Optional arguments get square brackets here, as in the usage line; `display_name`
            // would write angle ones for both.
            std::string name = a.required ? display_name(a) : fmt::format("[{}]{}", a.value_name, a.multiple ? "..." : "");
            positionals.push_back({std::move(name), arg_text(a)});
        }
    print_rows(out, "Arguments", positionals);

    std::vector<Row> options;
    // The four spaces take the place of "-h, ", so that the long names line up with "--help".
    for (const auto& a : c.args)
        if (!a.positional() && !a.hidden) options.push_back({"    " + display_name(a), arg_text(a)});
    // Global options of the commands above show on every command below them.
    for (std::size_t level = 0; level + 1 < path.size(); ++level)
        for (const auto& a : path[level]->args)
            if (a.global && !a.hidden) options.push_back({"    " + display_name(a), arg_text(a)});
    // These two are not taken from the tree's arguments. Help is listed for every command, the
    // version for the root alone, whose path has one element.
    options.push_back({"-h, --help", "Print help"});
    if (path.size() == 1) options.push_back({"-V, --version", "Print version"});
    print_rows(out, "Options", options);
    return out;
}

}  // namespace cli
