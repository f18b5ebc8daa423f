# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for zelk7m-cli: verbs, options, files by the extensions a
# verb takes, and the serial ports "zelk7m-cli ports" lists.
#
# Verbs and options come from the tool's own --help ("zelk7m-cli --help",
# "zelk7m-cli VERB --help"), so a new verb or option completes without a
# change here. Each help is asked once per shell.

declare -gA _zelk7m_cli_helps

# The help of the tool ($2 empty) or of a verb, as the tool prints it.
_zelk7m_cli_help() {
    local key="$1 $2"
    if [[ -z ${_zelk7m_cli_helps[$key]+set} ]]; then
        _zelk7m_cli_helps[$key]=$(LC_ALL=C.UTF-8 "$1" ${2:+"$2"} --help 2>/dev/null)
    fi
    printf '%s\n' "${_zelk7m_cli_helps[$key]}"
}

# The verbs: the lines "  VERB   Summary." of the tool's help.
_zelk7m_cli_verbs() {
    _zelk7m_cli_help "$1" "" | sed -n 's/^  \([a-z][a-z-]*\)  *[A-Z].*/\1/p'
}

# The options of a verb, one a line: "NAME VALUE" ("-o FILE.dat",
# "--output FILE.dat", "--json "), from the lines of its "Options:" list.
_zelk7m_cli_options() {
    _zelk7m_cli_help "$1" "$2" | sed -n '/^Options:/,/^$/p' |
        sed -n 's/^  \(-[A-Za-z0-9]\), \(--[a-z][a-z0-9-]*\) <\([^>]*\)>.*/\1 \3\n\2 \3/p
                s/^  \(-[A-Za-z0-9]\), \(--[a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1 \n\2 /p
                s/^  \(--*[A-Za-z0-9][a-z0-9-]*\) <\([^>]*\)>.*/\1 \2/p
                s/^  \(--*[A-Za-z0-9][a-z0-9-]*\)\( .*\)\{0,1\}$/\1 /p'
}

# The names of a verb's file arguments ("FILE.dat", "IN.csv|IN.json"), from
# its "Arguments:" list.
_zelk7m_cli_arguments() {
    _zelk7m_cli_help "$1" "$2" | sed -n '/^Arguments:/,/^$/s/^  \([^ ]*\) .*/\1/p'
}

# The file name a verb's --format choices stand for: "x.csv|x.json" for
# --format <csv|json>; empty without that option.
_zelk7m_cli_formats() {
    local formats
    formats=$(sed -n 's/^--format \([a-z|]*\)$/\1/p' <<<"$1")
    [[ -n $formats ]] && printf 'x.%s\n' "${formats//|/|x.}"
}

# Files whose names end in one of the extensions named in $1 ("OUT.csv|OUT.json"
# gives .csv and .json), and folders. A name without one ("IN", "OUT") takes
# the extensions of the verb's --format choices ($3), or gives nothing.
_zelk7m_cli_files() {
    local cur=$2 ext names=() IFS=$'\n'
    local -a exts=()
    for ext in $(grep -o '\.[A-Za-z0-9]\{1,\}' <<<"$1"); do
        exts+=("${ext#.}")
    done
    if ((${#exts[@]} == 0)) && [[ -n $3 ]]; then
        _zelk7m_cli_files "$3" "$cur"
        return
    fi
    ((${#exts[@]})) || return
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
    for ext in $(printf '%s\n' "${exts[@]}" | sort -u); do
        names+=($(compgen -f -X "!*.$ext" -- "$cur"))
    done
    COMPREPLY+=("${names[@]}")
}

# The value of an option, by the name of its value: the serial ports for
# PORT, a number of "0..3", one of the choices of "A4|Letter", files by
# extension otherwise ($4: the name the verb's --format choices stand for).
_zelk7m_cli_value() {
    local prog=$1 value=$2 cur=$3 formats=$4 IFS=$'\n'
    case $value in
    [0-9]..[0-9]) COMPREPLY+=($(compgen -W "$(seq "${value%%.*}" "${value##*.}")" -- "$cur")) ;;
    PORT)
        COMPREPLY+=($(compgen -W "$("$prog" ports 2>/dev/null | sed -n 's/^[* ] \(\/.*\)/\1/p')" \
            -- "$cur"))
        # A virtual radio's terminal is never listed: its path may be typed.
        if [[ $cur == /* ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY+=($(compgen -f -- "$cur"))
        fi
        ;;
    *.*) _zelk7m_cli_files "$value" "$cur" ;;
    *"|"*) COMPREPLY+=($(compgen -W "${value//|/$'\n'}" -- "$cur")) ;;
    *) _zelk7m_cli_files "$value" "$cur" "$formats" ;;
    esac
}

_zelk7m_cli() {
    local prog=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} IFS=$'\n'
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$(_zelk7m_cli_verbs "$prog")"$'\n'"--help"$'\n'"--version" -- "$cur"))
        return 0
    fi
    local verb=${COMP_WORDS[1]} options option value formats
    options=$(_zelk7m_cli_options "$prog" "$verb")
    formats=$(_zelk7m_cli_formats "$options")
    if [[ $prev == -* ]]; then
        while IFS=' ' read -r option value; do
            [[ $option == "$prev" ]] && break
            value=
        done <<<"$options"
        if [[ -n $value ]]; then
            _zelk7m_cli_value "$prog" "$value" "$cur" "$formats"
            return 0
        fi
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(sed 's/ .*//' <<<"$options")" -- "$cur"))
        return 0
    fi
    local arguments
    arguments=$(_zelk7m_cli_arguments "$prog" "$verb")
    [[ -n $arguments ]] && _zelk7m_cli_files "$arguments" "$cur" "$formats"
    return 0
}

complete -F _zelk7m_cli zelk7m-cli
