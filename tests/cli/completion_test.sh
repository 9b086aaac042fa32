#!/bin/bash
# The shell completions, installed into a scratch prefix as the package
# installs them: each file where its shell looks, and the bash one driven
# through `complete` in a non-interactive bash. Its options for each command
# are the ones `zelcalc --help` lists, so neither can grow without the other.
#   completion_test.sh BUILD_DIR SCRATCH ZELCALC
set -u
build=$1 dest=$2 zelcalc=$3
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

expect "zelcalc " "correct phosphate plan remineral"
expect "zelcalc re" "remineral"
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
rm -rf "$scratch"

# Each command's options against the help: the indented "    --name" lines
# under the command's own line, and the common options.
help=$("$zelcalc" --help) || fail "zelcalc --help failed"
common=$(sed -n '/^Common options:/,/^$/p' <<<"$help" | grep -o '^  --[a-z0-9-]*' | tr -d ' ')
for command in plan correct phosphate remineral; do
    own=$(sed -n "/^  $command /,/^\$/p" <<<"$help" | grep -o '^    --[a-z0-9-]*' | tr -d ' ')
    want=$(printf '%s\n' $own $common | sort | tr '\n' ' ' | sed 's/ $//')
    expect "zelcalc $command --" "$want"
done

[ "$failures" -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
