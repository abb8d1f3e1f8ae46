// The fish, elvish and PowerShell scripts.

#include <fmt/format.h>

#include "cli/completions.hpp"

namespace cli {
namespace {

// Puts `before` and `after` around each word and `between` only from the second word on, so an
// empty list gives an empty string. {"a", "b"} with "'", "'" and ", " becomes 'a', 'b'. Words are
// copied without escaping, so they must hold no single quote, which would end the literal in the
// generated script.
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

// The leading blank belongs to the result so that callers can put it straight after a variable
// name or a printf format: {"a", "b"} gives " 'a' 'b'". An empty list adds nothing, and `set -g
// name` alone then sets an empty list in fish.
std::string fish_list(const std::vector<std::string>& list) {
    return list.empty() ? std::string() : wrapped(" ", joined(list, "'", "'", " "), "");
}

// Elvish separates list items by blanks, and an empty list still comes out as the valid literal
// [].
std::string elvish_list(const std::vector<std::string>& list) { return wrapped("[", joined(list, "'", "'", " "), "]"); }

// The @( ) form keeps one word, or none, an array in PowerShell, which the script relies on when
// it uses -contains and joins lists with +.
std::string ps_list(const std::vector<std::string>& list) { return wrapped("@(", joined(list, "'", "'", ", "), ")"); }

}  // namespace

// Writes the lookup functions first, then the walk that calls them. The node function hands its
// result back in three globals, while the value and choice functions print theirs for a command
// substitution to catch.
std::string fish_script(const CompletionTable& table) {
    // The three globals are emptied before the `switch`, so a node without a case leaves empty
    // lists and not those of the node looked up before it.
    std::string out = "# fish completion for torvane-launcher\n\nfunction __torvane_launcher_node --argument-names node\n"
                      "    set -g __torvane_launcher_subs\n    set -g __torvane_launcher_opts\n"
                      "    set -g __torvane_launcher_vals\n    switch $node\n";
    for (const auto& n : table.nodes)
        out += fmt::format(
            "        case '{}'\n            set -g __torvane_launcher_subs{}\n            set -g "
            "__torvane_launcher_opts{}\n            set -g __torvane_launcher_vals{}\n",
            n.key, fish_list(n.subcommands), fish_list(n.options), fish_list(n.takes_value));
    out += "    end\nend\n\nfunction __torvane_launcher_values --argument-names key\n    switch $key\n";
    // The shell's printf repeats its format for each argument, giving one word per line. Fish
    // splits a command substitution at line ends, so each word becomes one candidate.
    for (const auto& v : table.values) out += fmt::format("        case '{}'\n            printf '%s\\n'{}\n", v.key, fish_list(v.words));
    out += "    end\nend\n\nfunction __torvane_launcher_choices --argument-names key\n    switch $key\n";
    // Choice keys have two shapes, "node position" and "node position previous-word". Both go into
    // one switch, because the script asks for the longer key first and falls back to the shorter
    // one when nothing came back.
    for (const auto& v : table.choices)
        out += fmt::format("        case '{}'\n            printf '%s\\n'{}\n", v.key, fish_list(v.words));
    // One list serves both uses of paths: an option's value is looked up as "node option", a
    // positional word as "node position" with or without the word before it.
    out += "    end\nend\n\nset -g __torvane_launcher_paths" + fish_list(table.paths) + "\n";
    // Appended as it stands, not through fmt, so braces need no doubling here. The walk covers the
    // words before the cursor: if `a` is a subcommand of root, `a x` ends at node root/a, npos 1,
    // before x. An option listed in vals and written without "=" sets skip, so its value is not
    // counted as a position; skip still being 1 after the loop means the cursor is on that value.
    // `help` is passed over where it is a subcommand, so `help a` completes like `a`. With -f fish
    // offers no files itself, hence the explicit path calls.
    out += R"(
function __torvane_launcher_complete
    set -l tokens (commandline -opc)
    set -l cur (commandline -ct)
    set -e tokens[1]
    set -l node root
    set -l skip 0
    set -l prev ''
    set -l npos 0
    set -l before ''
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
            set npos 0
            set before ''
        else if test "$w" != help; or not contains -- help $__torvane_launcher_subs
            set npos (math $npos + 1)
            set before $w
        end
    end
    __torvane_launcher_node $node
    if test $skip = 1
        if contains -- "$node $prev" $__torvane_launcher_paths
            __fish_complete_path $cur
        else
            __torvane_launcher_values "$node $prev"
        end
    else if string match -q -- '--*=*' $cur
        set -l opt (string split -m 1 = -- $cur)[1]
        for v in (__torvane_launcher_values "$node $opt")
            printf '%s=%s\n' $opt $v
        end
    else if string match -q -- '-*' $cur
        printf '%s\n' $__torvane_launcher_opts
    else
        set -l choices (__torvane_launcher_choices "$node $npos $before")
        if test (count $choices) = 0
            set choices (__torvane_launcher_choices "$node $npos")
        end
        if test $npos = 0
            printf '%s\n' $__torvane_launcher_subs
        end
        printf '%s\n' $choices
        if contains -- "$node $npos $before" $__torvane_launcher_paths; or contains -- "$node $npos" $__torvane_launcher_paths
            __fish_complete_path $cur
        end
    end
end

complete -c torvane-launcher -f -a '(__torvane_launcher_complete)'
)";
    return out;
}

std::string elvish_script(const CompletionTable& table) {
    std::string out = "# elvish completion for torvane-launcher\n\nuse str\n\nvar torvane-launcher-nodes = [\n";
    // Elvish raises an exception on a missing map key, and the script indexes this map unguarded.
    // The walk extends the node by any word found in subs, so each subcommand needs its own
    // "parent/name" entry here. Values and choices are tested with has-key first and may be
    // missing.
    for (const auto& n : table.nodes)
        out += fmt::format("  &'{}'=[&subs={} &opts={} &vals={}]\n", n.key, elvish_list(n.subcommands),
                           elvish_list(n.options), elvish_list(n.takes_value));
    out += "]\n\nvar torvane-launcher-values = [\n";
    for (const auto& v : table.values) out += fmt::format("  &'{}'={}\n", v.key, elvish_list(v.words));
    out += "]\n\nvar torvane-launcher-choices = [\n";
    for (const auto& v : table.choices) out += fmt::format("  &'{}'={}\n", v.key, elvish_list(v.words));
    out += "]\n";
    // Elvish passes the command name first and the word being completed last, so `$words[1..-1]`,
    // whose end is exclusive, leaves just the finished words between them. A choice list for the
    // longer key replaces the slot's own list; the two are not merged.
    out += R"(
var torvane-launcher-complete = {|@words|
  var node = root
  var skip = $false
  var prev = ''
  var npos = 0
  var before = ''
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
      set npos = 0
      set before = ''
    } elif (or (not (eq $w help)) (not (has-value $info[subs] help))) {
      set npos = (+ $npos 1)
      set before = $w
    }
  }
  var info = $torvane-launcher-nodes[$node]
  if $skip {
    var key = $node' '$prev
    if (has-key $torvane-launcher-values $key) {
      all $torvane-launcher-values[$key]
    }
  } elif (and (str:has-prefix $cur --) (str:contains $cur =)) {
    var opt = (str:split &max=2 = $cur | take 1)
    var key = $node' '$opt
    if (has-key $torvane-launcher-values $key) {
      all $torvane-launcher-values[$key] | each {|v| put $opt'='$v }
    }
  } elif (str:has-prefix $cur -) {
    all $info[opts]
  } else {
    if (== $npos 0) {
      all $info[subs]
    }
    var after = $node' '$npos' '$before
    var slot = $node' '$npos
    if (has-key $torvane-launcher-choices $after) {
      all $torvane-launcher-choices[$after]
    } elif (has-key $torvane-launcher-choices $slot) {
      all $torvane-launcher-choices[$slot]
    }
  }
}

set edit:completion:arg-completer[torvane-launcher] = $torvane-launcher-complete
)";
    return out;
}

std::string powershell_script(const CompletionTable& table) {
    std::string out =
        "# PowerShell completion for torvane-launcher\n\nRegister-ArgumentCompleter -Native -CommandName "
        "'torvane-launcher' -ScriptBlock {\n    param($wordToComplete, $commandAst, $cursorPosition)\n\n"
        "    $nodes = @{\n";
    // The doubled braces are fmt's escape and come out as the single braces of a PowerShell
    // hashtable.
    for (const auto& n : table.nodes)
        out += fmt::format("        '{}' = @{{ subs = {}; opts = {}; vals = {} }}\n", n.key,
                           ps_list(n.subcommands), ps_list(n.options), ps_list(n.takes_value));
    out += "    }\n    $values = @{\n";
    // Hashtable literals in PowerShell ignore case in their keys and reject duplicates, so two
    // keys must not differ by case alone.
    for (const auto& v : table.values) out += fmt::format("        '{}' = {}\n", v.key, ps_list(v.words));
    out += "    }\n    $choices = @{\n";
    for (const auto& v : table.choices) out += fmt::format("        '{}' = {}\n", v.key, ps_list(v.words));
    out += "    }\n";
    // CommandElements holds the program name and also the word under the cursor once it has a
    // character. The first is skipped, the second dropped only if $wordToComplete is not empty;
    // after a trailing blank the last element is a finished word and must stay in the walk.
    // PowerShell does not filter a native completer's results, so the script ends with its own
    // prefix test, which ignores case because -like does.
    out += R"(
    $words = @($commandAst.CommandElements | Select-Object -Skip 1 | ForEach-Object { $_.ToString() })
    if ($wordToComplete -ne '' -and $words.Count -gt 0) {
        $words = @($words | Select-Object -SkipLast 1)
    }
    $node = 'root'
    $skip = $false
    $prev = ''
    $npos = 0
    $before = ''
    foreach ($w in $words) {
        $prev = $w
        if ($skip) { $skip = $false; continue }
        if ($w -eq '--') { return }
        $info = $nodes[$node]
        if ($w.StartsWith('-')) {
            if (-not $w.Contains('=') -and $info.vals -contains $w) { $skip = $true }
        } elseif ($w -ne 'help' -and $info.subs -contains $w) {
            $node = "$node/$w"
            $npos = 0
            $before = ''
        } elseif ($w -ne 'help' -or -not ($info.subs -contains 'help')) {
            $npos++
            $before = $w
        }
    }
    $info = $nodes[$node]
    if ($skip) {
        $candidates = $values["$node $prev"]
    } elseif ($wordToComplete.StartsWith('--') -and $wordToComplete.Contains('=')) {
        $opt = $wordToComplete.Split('=')[0]
        $candidates = @($values["$node $opt"] | ForEach-Object { "$opt=$_" })
    } elseif ($wordToComplete.StartsWith('-')) {
        $candidates = $info.opts
    } else {
        $slot = $choices["$node $npos $before"]
        if (-not $slot) { $slot = $choices["$node $npos"] }
        $candidates = @($slot)
        if ($npos -eq 0) { $candidates = @($info.subs) + $candidates }
    }
    $candidates | Where-Object { $_ -like "$wordToComplete*" } | ForEach-Object {
        [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterValue', $_)
    }
}
)";
    return out;
}

}  // namespace cli
