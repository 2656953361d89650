#!/bin/bash
# Sources the bash completion and checks what it offers at each position of
# the command line. Usage: completion_test.sh COMPLETION-FILE KELVO
set -u
. "$1" || exit 1
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
# The completion asks the kelvo on PATH whether a source has a header.
mkdir "$work/bin" && ln -s "$(realpath "$2")" "$work/bin/kelvo" && PATH=$work/bin:$PATH
cd "$work" && touch take1.raw take2.raw 'take 3.raw' other.raw a:b.raw x:y.wav && mkdir takes
# Containers need no width: an AIFF's signature, and a named pipe of such a
# name, which a look would wait on.
printf 'FORM\0\0\0\4AIFF' >song.aif && cp song.aif c:d.aif && mkfifo pipe.aif

failures=0
# The words typed so far (the last one is being completed), then what must be
# offered. The words are split as bash splits them: at blanks, and with every
# ':' a word of its own; the word readline completes is what follows the last
# blank or ':'.
check() {
    local line=$1 want=$2 word piece words
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=()
    read -ra words <<<"$line"
    for word in "${words[@]}"; do
        while [[ $word == *:* ]]; do
            piece=${word%%:*}
            [[ -n $piece ]] && COMP_WORDS+=("$piece")
            COMP_WORDS+=(":")
            word=${word#*:}
        done
        [[ -n $word ]] && COMP_WORDS+=("$word")
    done
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    local cur=${line##*[ :]}
    COMPREPLY=()
    _kelvo kelvo "$cur" "${COMP_WORDS[COMP_CWORD - 1]}"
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
kelvo x;x:y.wav
kelvo z;
# names with a colon: readline replaces what follows the ':'
kelvo a;a:b.raw
kelvo a:;b.raw
kelvo a:b;b.raw
kelvo take1.raw x:;y.wav
kelvo a:b.raw x:y;y.wav
# one argument: a file, or --help, --version
kelvo -;--help|--version
kelvo --v;--version
kelvo take1.raw --;
# action
kelvo a b ;2sd|2wav
kelvo a b 2w;2wav
kelvo a b 2S;
# width
kelvo a b 2wav ;16|24
kelvo a b 2wav 2;24
# none for a source with a header, which gives width, rate and channels itself
kelvo song.aif b 2wav ;
kelvo song.aif b 2sd 1;
kelvo c:d.aif b 2wav ;
kelvo take1.raw b 2wav ;16|24
kelvo pipe.aif b 2wav ;16|24
# rate: the usual ones from 8000 to 192000
kelvo a b 2wav 16 ;11025|16000|176400|192000|22050|32000|44100|48000|8000|88200|96000
kelvo a b 2sd 24 4;44100|48000
kelvo a b 2sd 24 9;96000
kelvo a b 2sd 24 8;8000|88200
kelvo a b 2wav 24 1;11025|16000|176400|192000
kelvo a b 2wav 24 17;176400
# channels, optional sixth argument: 1 to 8
kelvo a b 2sd 24 44100 ;1|2|3|4|5|6|7|8
kelvo a b 2wav 16 48000 2;2
# nothing after the sixth
kelvo a b 2sd 24 44100 2 ;
# a name with a colon is one argument: the next ones count on from it
kelvo a:b.raw x.wav ;2sd|2wav
kelvo a:b.raw x:y.wav 2w;2wav
kelvo a:b.raw x:y.wav 2wav ;16|24
kelvo a:b.raw x:y.wav 2wav 16 ;11025|16000|176400|192000|22050|32000|44100|48000|8000|88200|96000
kelvo a:b.raw x:y.wav 2wav 16 44100 ;1|2|3|4|5|6|7|8
TABLE

# The completion is tied to the command name.
[[ $(complete -p kelvo) == 'complete -F _kelvo kelvo' ]] || { echo "FAIL: $(complete -p kelvo)"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "all completions as expected"
exit $((failures > 0))
