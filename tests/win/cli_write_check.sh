#!/usr/bin/env bash
# zelcalc-cli.exe when its results cannot be written: exit status 1, nothing
# written, "zelcalc: cannot write to standard output: " and the system's
# reason on standard error (Wine's texts differ from Windows', so any reason).
# Wine passes a write to /dev/full on as Windows' full disk.
#   cli_write_check.sh ZELCALC-CLI.EXE
set -uo pipefail
exe=$1
export WINEDEBUG=${WINEDEBUG:--all}
failed=0
row() {  # row NAME REDIRECTION ARGS...
    local name=$1 redirect=$2
    shift 2
    local err status
    err=$(eval "wine \"\$exe\" \"\$@\" $redirect" 2>&1 </dev/null)
    status=$?
    if [ "$status" = 1 ] && [[ "$err" =~ ^"zelcalc: cannot write to standard output: ".+$ ]]; then
        echo "ok   $name"
    else
        echo "FAIL $name: status $status, stderr: $err"
        failed=1
    fi
}
row "text to a full disk" '>/dev/full' remineral
row "JSON to a full disk" '>/dev/full' plan --json
row "help to a full disk" '>/dev/full' --help
row "text to a closed output" '>&-' phosphate
exit $failed
