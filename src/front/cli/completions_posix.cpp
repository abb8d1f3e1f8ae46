// The bash and zsh scripts share their walk over the typed words; only the
// binding to each shell's completion system differs.

#include <fmt/format.h>

#include <algorithm>

#include "cli/completions.hpp"

namespace cli {
namespace {

// The shells later split this string at blanks, so a word holding a blank would turn into two
// candidates. The result is also placed between single quotes by the callers, so a word must hold
// none of those either.
std::string words(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& w : list) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// Both shells read the same `case` tables.
std::string tables(const CompletionTable& table) {
    // The generated functions return their results by assigning plain variables. The bash and zsh
    // callers declare those names local first, and since both shells scope dynamically, the
    // assignments stay out of the user's session.
    std::string out = "_torvane_launcher_node() {\n    case \"$1\" in\n";
    for (const auto& n : table.nodes)
        out += fmt::format("        '{}') subs='{}'; opts='{}'; vals='{}' ;;\n", n.key, words(n.subcommands),
                           words(n.options), words(n.takes_value));
    // The default case clears the lists, so a node without an entry does not keep those of the one
    // before.
    out += "        *) subs=''; opts=''; vals='' ;;\n    esac\n}\n\n";
    out += "_torvane_launcher_values() {\n    case \"$1 $2\" in\n";
    for (const auto& v : table.values) out += fmt::format("        '{}') values='{}' ;;\n", v.key, words(v.words));
    out += "        *) values='' ;;\n    esac\n}\n\n";
    // A slot's values after a given word first, then the slot's own.
    out += "_torvane_launcher_choices() {\n    choices=''\n    case \"$1 $2 $3\" in\n";
    // The number of blanks in a key tells its shape: "root/a 1 x" has two and belongs to the first
    // `case`, "root/a 1" has one and belongs to the second. Keys with any other number are written
    // to neither.
    for (const auto& v : table.choices)
        if (std::count(v.key.begin(), v.key.end(), ' ') == 2)
            out += fmt::format("        '{}') choices='{}'; return ;;\n", v.key, words(v.words));
    // Reached in the script only if no longer key matched, because those cases return. Neither
    // `case` has a default, which is why `choices` is emptied at the top of the function.
    out += "    esac\n    case \"$1 $2\" in\n";
    for (const auto& v : table.choices)
        if (std::count(v.key.begin(), v.key.end(), ' ') == 1)
            out += fmt::format("        '{}') choices='{}' ;;\n", v.key, words(v.words));
    out += "    esac\n}\n";
    return out;
}

}  // namespace

// Blanks around both the list and the word make the script's matches whole-word: --out is not
// found in " --output ". Bash breaks words at "=", so `--opt=v` may arrive as --opt, =, v; the
// branch for prev being "=" therefore looks two words back for the option. The loop stops before
// COMP_CWORD, so the unfinished word never moves the node. An empty COMPREPLY falls through to
// bash's default completion because of the two -o options, so file names need no list here.
std::string bash_script(const CompletionTable& table) {
    return "# bash completion for torvane-launcher\n\n" + tables(table) + R"(
_torvane_launcher() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local node=root i w subs opts vals choices values npos=0 before=''
    for ((i = 1; i < COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if [[ $w == -- ]]; then
            COMPREPLY=()
            return
        fi
        _torvane_launcher_node "$node"
        if [[ $w == -* ]]; then
            if [[ $w != *=* && " $vals " == *" $w "* ]]; then
                ((i++))
                # bash splits "--opt=value" at the "=".
                [[ ${COMP_WORDS[i]} == = ]] && ((i++))
            fi
        elif [[ $w != help && " $subs " == *" $w "* ]]; then
            node=$node/$w
            npos=0
            before=''
        elif [[ $w != help || " $subs " != *" help "* ]]; then
            ((npos++))
            before=$w
        fi
    done
    _torvane_launcher_node "$node"
    if ((COMP_CWORD > 1)) && [[ " $vals " == *" $prev "* ]]; then
        _torvane_launcher_values "$node" "$prev"
        COMPREPLY=($(compgen -W "$values" -- "$cur"))
    elif ((COMP_CWORD > 2)) && [[ $prev == = && " $vals " == *" ${COMP_WORDS[COMP_CWORD-2]} "* ]]; then
        _torvane_launcher_values "$node" "${COMP_WORDS[COMP_CWORD-2]}"
        COMPREPLY=($(compgen -W "$values" -- "$cur"))
    elif [[ $cur == --*=* ]]; then
        _torvane_launcher_values "$node" "${cur%%=*}"
        COMPREPLY=($(compgen -P "${cur%%=*}=" -W "$values" -- "${cur#*=}"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
    else
        _torvane_launcher_choices "$node" "$npos" "$before"
        ((npos > 0)) && subs=''
        COMPREPLY=($(compgen -W "$subs $choices" -- "$cur"))
    fi
}

complete -F _torvane_launcher -o bashdefault -o default torvane-launcher
)";
}

// Zsh arrays start at 1 and words[1] is the command, so the walk begins at 2. Zsh does not split
// unquoted variables, hence ${=name} wherever a list is read. The candidates function fills the
// `reply` that its caller declared local, and its last line keeps just the words starting with the
// typed text, with pattern characters quoted; if none remain, files are offered. The closing test
// tells an autoloaded file, which must complete at once, from a sourced one, which registers
// itself with compdef.
std::string zsh_script(const CompletionTable& table) {
    return "#compdef torvane-launcher\n\n" + tables(table) + R"(
# Fills `reply` with the words that fit the word under the cursor.
_torvane_launcher_candidates() {
    local cur=${words[CURRENT]} prev=${words[CURRENT-1]}
    local node=root i w subs opts vals choices values npos=0 before=''
    local -a vs
    reply=()
    for ((i = 2; i < CURRENT; i++)); do
        w=${words[i]}
        [[ $w == -- ]] && return
        _torvane_launcher_node "$node"
        if [[ $w == -* ]]; then
            if [[ $w != *=* && " $vals " == *" $w "* ]]; then
                ((i++))
            fi
        elif [[ $w != help && " $subs " == *" $w "* ]]; then
            node=$node/$w
            npos=0
            before=''
        elif [[ $w != help || " $subs " != *" help "* ]]; then
            ((npos++))
            before=$w
        fi
    done
    _torvane_launcher_node "$node"
    if ((CURRENT > 2)) && [[ " $vals " == *" $prev "* ]]; then
        _torvane_launcher_values "$node" "$prev"
        reply=(${=values})
    elif [[ $cur == --*=* ]]; then
        _torvane_launcher_values "$node" "${cur%%=*}"
        vs=(${=values})
        reply=("${cur%%=*}="${^vs})
    elif [[ $cur == -* ]]; then
        reply=(${=opts})
    else
        _torvane_launcher_choices "$node" "$npos" "$before"
        ((npos > 0)) && subs=''
        reply=(${=subs} ${=choices})
    fi
    reply=(${(M)reply:#${(b)cur}*})
}

_torvane-launcher() {
    local -a reply
    _torvane_launcher_candidates
    if ((${#reply})); then
        compadd -a reply
    else
        _files
    fi
}

if [[ "$funcstack[1]" == "_torvane-launcher" ]]; then
    _torvane-launcher "$@"
elif (( $+functions[compdef] )); then
    compdef _torvane-launcher torvane-launcher
fi
)";
}

}  // namespace cli
