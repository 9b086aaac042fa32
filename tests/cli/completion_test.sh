#!/bin/bash
# The shell completions, installed into a scratch prefix as the package
# installs them: each file where its shell looks, and the bash one driven
# through `complete` in a non-interactive bash. Its options for each command
# are the ones `zelcalc --help` lists, so neither can grow without the other.
#   completion_test.sh BUILD_DIR SCRATCH ZELCALC
set -u
build=$1 dest=$2 zelcalc=$3
# Tank names are offered as the user's shell quotes them: a UTF-8 locale.
export LC_ALL=C.UTF-8
rm -rf "$dest"
cmake --install "$build" --prefix "$dest" >/dev/null || { echo "cmake --install failed"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for f in share/bash-completion/completions/zelcalc share/zsh/vendor-completions/_zelcalc \
         share/fish/vendor_completions.d/zelcalc.fish; do
    [ -s "$dest/$f" ] || fail "not installed: $f"
done

# shellcheck source=/dev/null
source "$dest/share/bash-completion/completions/zelcalc" || fail "the bash completion does not load"
registration=$(complete -p zelcalc 2>/dev/null) || fail "no completion registered for zelcalc"
function=$(sed -n 's/.*-F \([^ ]*\).*/\1/p' <<<"$registration")

# What bash offers for a command line whose last word is being typed:
# offered "zelcalc plan --mo" -> "--mode".
offered() {
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$1 COMP_POINT=${#1}
    COMPREPLY=()
    "$function" zelcalc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
    local got
    got=$(offered "$1")
    [ "$got" = "$2" ] || fail "'$1' offers '$got', expected '$2'"
}

expect "zelcalc " "bottle correct export import log phosphate plan projection remind remineral tank today uptake"
expect "zelcalc rem" "remind remineral"
expect "zelcalc --data t.db " "bottle correct export import log phosphate plan projection remind remineral tank today uptake"
expect "zelcalc log " "add delete given import list"
expect "zelcalc bottle " "list open"
expect "zelcalc bottle open m" "macro macro-nk macro-pk micro"
expect "zelcalc log add Нано --skip " "antistress femn macro macro-nk macro-pk micro"
expect "zelcalc tank save Нано --change-day s" "sat sun"
expect "zelcalc tank " "delete list rename save show"
expect "zelcalc --data t.db tank s" "save show"
expect "zelcalc tank save --mode " "nitrate phosphate separate"
expect "zelcalc plan --mo" "--mode"
expect "zelcalc plan --mode " "nitrate phosphate separate"
expect "zelcalc plan --mode s" "separate"
expect "zelcalc plan --ics --variant " "1 2"
expect "zelcalc plan --pdf p.pdf --paper " "a4 letter"
expect "zelcalc remineral --w" "--water"
expect "zelcalc plan --volume " ""
expect "zelcalc phosphate --csv" ""
scratch=$(mktemp -d)
touch "$scratch/plan-a.pdf" "$scratch/plan-b.pdf"
expect "zelcalc plan --pdf $scratch/plan-" "$scratch/plan-a.pdf $scratch/plan-b.pdf"
expect "zelcalc import $scratch/plan-" "$scratch/plan-a.pdf $scratch/plan-b.pdf"
expect "zelcalc --data $scratch/plan-" "$scratch/plan-a.pdf $scratch/plan-b.pdf"

# The saved tanks' names, from the file the line's --data names, quoted for
# the line; the program completed is the one on the line.
data=$scratch/tanks.db
for name in "Нано" "Нано 2" "Риф"; do
    "$zelcalc" tank save "$name" --data "$data" || fail "cannot save the tank '$name'"
done
mkdir "$scratch/bin" && ln -s "$(realpath "$zelcalc")" "$scratch/bin/zelcalc"
PATH=$scratch/bin:$PATH
expect "zelcalc --data $data tank show Н" 'Нано Нано\ 2'
expect "zelcalc tank delete --data $data " 'Нано Нано\ 2 Риф'
expect "zelcalc plan --data $data --tank Р" "Риф"
expect "zelcalc --data $data tank rename Риф " ""
expect "zelcalc --data $data log add Р" "Риф"
expect "zelcalc projection --data $data Р" "Риф"
expect "zelcalc uptake --data $data Р" "Риф"
expect "zelcalc --data $data log given Р" "Риф"
expect "zelcalc --data $data log given Риф m" "macro macro-nk macro-pk micro"
expect "zelcalc today --data $data --tank Р" "Риф"
expect "zelcalc --data $data log add --date 2026-12-14 --no3 5 Р" "Риф"
expect "zelcalc --data $scratch/none.db tank show " ""
rm -rf "$scratch"

# Each command's options against the help, which the program writes from its
# command table: the indented "    --name" lines under the command's own line,
# and the common options. Bash offers exactly these; the zsh and fish files
# name every command and every option (neither shell runs here).
help=$("$zelcalc" --help) || fail "zelcalc --help failed"
common=$(sed -n '/^Common options:/,/^$/p' <<<"$help" | grep -o '^  --[a-z0-9-]*' | tr -d ' ')
mapfile -t commands < <(grep -oE '^  [a-z]+( [a-z]+)?( +[A-Z[]|  |$)' <<<"$help" |
    sed -E 's/^  //; s/ +[A-Z[]?$//; s/ +$//' | awk '!seen[$0]++')
[ "${#commands[@]}" -ge 17 ] || fail "the help lists ${#commands[@]} commands: ${commands[*]}"
zsh_file=$dest/share/zsh/vendor-completions/_zelcalc
fish_file=$dest/share/fish/vendor_completions.d/zelcalc.fish
for command in "${commands[@]}"; do
    own=$(sed -n "/^  $command /,/^\$/p" <<<"$help" | grep -o '^    --[a-z0-9-]*' | tr -d ' ')
    want=$(printf '%s\n' $own $common | sort | tr '\n' ' ' | sed 's/ $//')
    expect "zelcalc $command --" "$want"
    for word in $command; do
        grep -qw -- "$word" "$zsh_file" || fail "zsh: no '$word' (of '$command')"
        grep -qw -- "$word" "$fish_file" || fail "fish: no '$word' (of '$command')"
    done
    for option in $own; do
        grep -q -- "$option\[" "$zsh_file" || fail "zsh: no $option (of '$command')"
        grep -q -- "-l ${option#--}\b" "$fish_file" || fail "fish: no $option (of '$command')"
    done
done

[ "$failures" -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
