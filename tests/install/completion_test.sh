#!/bin/bash
# Sources the bash completion and checks what it offers at each position of
# the command line. Usage: completion_test.sh COMPLETION-FILE
set -u
. "$1" || exit 1
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
cd "$work" && touch take1.raw take2.raw 'take 3.raw' other.raw && mkdir takes

failures=0
# The words typed so far (the last one is being completed), then what must be offered.
check() {
    local line=$1 want=$2
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kelvo kelvo "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$line' offers '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

while IFS=';' read -r line want; do
    [[ -z $line || $line == '#'* ]] && continue
    check "$line" "$want"
done <<'TABLE'
# source and target: file and folder names, blanks kept inside one name
kelvo tak;take 3.raw|take1.raw|take2.raw|takes
kelvo take1.raw take2;take2.raw
kelvo take1.raw o;other.raw
kelvo x;
# action
kelvo a b ;2sd|2wav
kelvo a b 2w;2wav
kelvo a b 2S;
# width
kelvo a b 2wav ;16|24
kelvo a b 2wav 2;24
# rate: the usual ones from 11025 to 96000
kelvo a b 2wav 16 ;11025|16000|22050|32000|44100|48000|88200|96000
kelvo a b 2sd 24 4;44100|48000
kelvo a b 2sd 24 9;96000
kelvo a b 2sd 24 8;88200
# nothing after the fifth argument
kelvo a b 2sd 24 44100 ;
TABLE

# The completion is tied to the command name.
[[ $(complete -p kelvo) == 'complete -F _kelvo kelvo' ]] || { echo "FAIL: $(complete -p kelvo)"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "all completions as expected"
exit $((failures > 0))
