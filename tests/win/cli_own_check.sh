#!/usr/bin/env bash
# What zelcalc-cli.exe says and writes of its own, beside the Linux program's
# texts: its help (also without arguments) says nothing of a window opening
# and names no --pdf, which it refuses with the usage status; its CSV table
# starts with UTF-8's byte-order mark, so that a spreadsheet in an ANSI code
# page reads the Cyrillic, and is otherwise the Linux program's table.
#   cli_own_check.sh ZELCALC-CLI.EXE
set -uo pipefail
exe=$1
export WINEDEBUG=${WINEDEBUG:--all}
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
ok() { echo "ok   $*"; }

help=$(wine "$exe" --help </dev/null 2>&1) || fail "--help: status $?"
bare=$(wine "$exe" </dev/null 2>&1)
[ "$bare" = "$help" ] && ok "without arguments: the help" || fail "without arguments: not the help"
case $help in
    Usage:*) ok "--help: a usage" ;;
    *) fail "--help: no usage: ${help:0:80}" ;;
esac
for never in "opens the calculator window" "--pdf"; do
    if grep -qF -- "$never" <<<"$help"; then
        fail "--help mentions '$never': $(grep -F -- "$never" <<<"$help" | head -n1)"
    else
        ok "--help: no '$never'"
    fi
done
for option in "--csv" "--ics" "--variant 1|2" "--json"; do
    grep -qF -- "$option" <<<"$help" && ok "--help lists $option" || fail "--help lacks $option"
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
err=$(wine "$exe" plan --pdf "$dir/plan.pdf" </dev/null 2>&1 >/dev/null)
status=$?
if [ "$status" = 2 ] && [[ "$err" == "zelcalc: option '--pdf' is not available"* ]] &&
    [ ! -e "$dir/plan.pdf" ]; then
    ok "--pdf refused"
else
    fail "--pdf: status $status, stderr: $err"
fi

wine "$exe" plan --csv --separator , </dev/null >"$dir/plan.csv" 2>"$dir/err" || fail "--csv: status $?"
if [ "$(head -c3 "$dir/plan.csv" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
    ok "--csv: byte-order mark"
else
    fail "--csv: no byte-order mark: $(head -c16 "$dir/plan.csv" | od -An -c)"
fi
first=$(tail -c +4 "$dir/plan.csv" | head -n1 | tr -d '\r')
[[ "$first" == "Вариант;Строка;Пн;Вт;Ср;Чт;Пт;Сб;Вс;"* ]] &&
    ok "--csv: the heading after the mark" || fail "--csv: heading '$first'"
# Only the CSV table carries the mark.
json=$(wine "$exe" plan --json </dev/null 2>/dev/null | head -c1)
[ "$json" = "{" ] && ok "--json: no mark" || fail "--json starts with '$json'"
exit $failed
