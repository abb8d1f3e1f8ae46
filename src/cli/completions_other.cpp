// The fish, elvish and PowerShell scripts.

#include <fmt/format.h>

#include "cli/completions.hpp"

namespace cli {
namespace {

// Each word gets `before` and `after`, with `between` only from the second word on: a and b with
// quotes and a comma give 'a', 'b'. Words are not escaped, so for the lists below they must not
// contain a single quote.
std::string joined(const std::vector<std::string>& list, std::string_view before, std::string_view after,
                   std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += between;
        out += before;
        out += list[i];
        out += after;
    }
    return out;
}

std::string wrapped(std::string_view open, const std::string& inner, std::string_view close) {
    std::string out;
    out.reserve(open.size() + inner.size() + close.size());
    out.append(open).append(inner).append(close);
    return out;
}

// The leading space belongs to the list, because the templates put it straight after a variable
// name or a format string. An empty list adds nothing, which makes `set -g name` an empty
// variable.
std::string fish_list(const std::vector<std::string>& list) {
    return list.empty() ? std::string() : wrapped(" ", joined(list, "'", "'", " "), "");
}

std::string elvish_list(const std::vector<std::string>& list) { return wrapped("[", joined(list, "'", "'", " "), "]"); }

// The @( ) form keeps a list of one word, or of none, an array in PowerShell.
std::string ps_list(const std::vector<std::string>& list) { return wrapped("@(", joined(list, "'", "'", ", "), ")"); }

}  // namespace

// The generated node function empties its four global lists before the switch, so a node without a
// case offers nothing instead of keeping the lists of the node before it.
std::string fish_script(const CompletionTable& table) {
    std::string out = "# fish completion for torvane-launcher\n\nfunction __torvane_launcher_node --argument-names node\n"
                      "    set -g __torvane_launcher_subs\n    set -g __torvane_launcher_opts\n"
                      "    set -g __torvane_launcher_vals\n    set -g __torvane_launcher_choices\n"
                      "    switch $node\n";
    // Node keys are paths from "root", such as "root/a/b", and must match what the completion
    // function builds by adding "/" and the subcommand.
    for (const auto& n : table.nodes)
        out += fmt::format(
            "        case '{}'\n            set -g __torvane_launcher_subs{}\n            set -g "
            "__torvane_launcher_opts{}\n            set -g __torvane_launcher_vals{}\n            set -g "
            "__torvane_launcher_choices{}\n",
            n.key, fish_list(n.subcommands), fish_list(n.options), fish_list(n.takes_value), fish_list(n.choices));
    out += "    end\nend\n\nfunction __torvane_launcher_values --argument-names key\n    switch $key\n";
    // Value keys are the node, a space and the option, as in "root/a --b"; the completion function
    // looks up "$node $prev" in the same form.
    for (const auto& v : table.values) out += fmt::format("        case '{}'\n            printf '%s\\n'{}\n", v.key, fish_list(v.words));
    out += "    end\nend\n";
    // Walks the finished words to find the current node. An option that takes a value makes the
    // next word be skipped, unless it was written as `--b=c`; if the skip is still pending at the
    // end, the cursor is on that value. `help` doesn't change the node, so the words after it
    // still walk the commands: `help a` reaches "root/a". After `--` nothing is offered.
    out += R"(
function __torvane_launcher_complete
    set -l tokens (commandline -opc)
    set -l cur (commandline -ct)
    set -e tokens[1]
    set -l node root
    set -l skip 0
    set -l prev ''
    for w in $tokens
        set prev $w
        if test $skip = 1
            set skip 0
            continue
        end
        if test "$w" = '--'
            return
        end
        __torvane_launcher_node $node
        if string match -q -- '-*' $w
            if not string match -q -- '*=*' $w; and contains -- $w $__torvane_launcher_vals
                set skip 1
            end
        else if test "$w" != help; and contains -- $w $__torvane_launcher_subs
            set node "$node/$w"
        end
    end
    __torvane_launcher_node $node
    if test $skip = 1
        __torvane_launcher_values "$node $prev"
    else if string match -q -- '-*' $cur
        printf '%s\n' $__torvane_launcher_opts
    else
        printf '%s\n' $__torvane_launcher_subs $__torvane_launcher_choices
    end
end

complete -c torvane-launcher -f -a '(__torvane_launcher_complete)'
)";
    return out;
}

// Writes the table as two elvish maps, then a completer that makes the same walk as the fish one.
// The maps' names must stay the same in both parts.
std::string elvish_script(const CompletionTable& table) {
    std::string out = "# elvish completion for torvane-launcher\n\nuse str\n\nvar torvane-launcher-nodes = [\n";
    for (const auto& n : table.nodes)
        out += fmt::format("  &'{}'=[&subs={} &opts={} &vals={} &choices={}]\n", n.key, elvish_list(n.subcommands),
                           elvish_list(n.options), elvish_list(n.takes_value), elvish_list(n.choices));
    out += "]\n\nvar torvane-launcher-values = [\n";
    for (const auto& v : table.values) out += fmt::format("  &'{}'={}\n", v.key, elvish_list(v.words));
    out += "]\n";
    // `$words[1..-1]` leaves out the program's name and the word being typed, which is `$cur`.
    // Indexing a map with a missing key raises an error in elvish, so each subcommand listed in a
    // node needs a node entry of its own; the values are guarded by `has-key` instead. As a raw
    // string that isn't formatted, this part keeps its single braces.
    out += R"(
var torvane-launcher-complete = {|@words|
  var node = root
  var skip = $false
  var prev = ''
  var cur = $words[-1]
  for w $words[1..-1] {
    set prev = $w
    if $skip {
      set skip = $false
      continue
    }
    if (eq $w --) {
      return
    }
    var info = $torvane-launcher-nodes[$node]
    if (str:has-prefix $w -) {
      if (and (not (str:contains $w =)) (has-value $info[vals] $w)) {
        set skip = $true
      }
    } elif (and (not (eq $w help)) (has-value $info[subs] $w)) {
      set node = $node'/'$w
    }
  }
  var info = $torvane-launcher-nodes[$node]
  if $skip {
    var key = $node' '$prev
    if (has-key $torvane-launcher-values $key) {
      all $torvane-launcher-values[$key]
    }
  } elif (str:has-prefix $cur -) {
    all $info[opts]
  } else {
    all $info[subs]
    all $info[choices]
  }
}

set edit:completion:arg-completer[torvane-launcher] = $torvane-launcher-complete
)";
    return out;
}

// Opens a script block that the last piece of the script closes, so the tables are built inside
// the completer and the pieces must stay in this order.
std::string powershell_script(const CompletionTable& table) {
    std::string out =
        "# PowerShell completion for torvane-launcher\n\nRegister-ArgumentCompleter -Native -CommandName "
        "'torvane-launcher' -ScriptBlock {\n    param($wordToComplete, $commandAst, $cursorPosition)\n\n"
        "    $nodes = @{\n";
    // Doubled braces come out of the formatter as single ones, giving `@{ subs = ...; }` in the
    // script; the literal pieces around this line aren't formatted and need no doubling.
    for (const auto& n : table.nodes)
        out += fmt::format("        '{}' = @{{ subs = {}; opts = {}; vals = {}; choices = {} }}\n", n.key,
                           ps_list(n.subcommands), ps_list(n.options), ps_list(n.takes_value), ps_list(n.choices));
    out += "    }\n    $values = @{\n";
    for (const auto& v : table.values) out += fmt::format("        '{}' = {}\n", v.key, ps_list(v.words));
    out += "    }\n";
    // The command's elements include the word being typed once it has a character, so the last one
    // is dropped only when `$wordToComplete` isn't empty; after a space each word is finished and
    // counts. `-contains` and `-like` ignore case, unlike the comparisons in the other two
    // scripts. The candidates are filtered by prefix here, since PowerShell shows what a native
    // completer returns as it stands.
    out += R"(
    $words = @($commandAst.CommandElements | Select-Object -Skip 1 | ForEach-Object { $_.ToString() })
    if ($wordToComplete -ne '' -and $words.Count -gt 0) {
        $words = @($words | Select-Object -SkipLast 1)
    }
    $node = 'root'
    $skip = $false
    $prev = ''
    foreach ($w in $words) {
        $prev = $w
        if ($skip) { $skip = $false; continue }
        if ($w -eq '--') { return }
        $info = $nodes[$node]
        if ($w.StartsWith('-')) {
            if (-not $w.Contains('=') -and $info.vals -contains $w) { $skip = $true }
        } elseif ($w -ne 'help' -and $info.subs -contains $w) {
            $node = "$node/$w"
        }
    }
    $info = $nodes[$node]
    if ($skip) {
        $candidates = $values["$node $prev"]
    } elseif ($wordToComplete.StartsWith('-')) {
        $candidates = $info.opts
    } else {
        $candidates = @($info.subs) + @($info.choices)
    }
    $candidates | Where-Object { $_ -like "$wordToComplete*" } | ForEach-Object {
        [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterValue', $_)
    }
}
)";
    return out;
}

}  // namespace cli
