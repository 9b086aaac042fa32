# bash completion for zelcalc: its commands, each command's options, the
# values of --mode, --variant and --paper, and file names after --pdf.

_zelcalc_options() {
    local common="--json --separator --help --version"
    case $1 in
        plan) echo "--volume --no3 --po4 --micro-fe --femn-fe --mode --csv --ics --variant --start --pdf --paper $common" ;;
        correct) echo "--po4-required --po4-test --po4-volume --no3-required --no3-test --no3-volume $common" ;;
        phosphate) echo "--macro-ml --proportion $common" ;;
        remineral) echo "--water --hardness $common" ;;
        *) echo "--help --version" ;;
    esac
}

_zelcalc() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    case $prev in
        --mode) mapfile -t COMPREPLY < <(compgen -W "nitrate phosphate separate" -- "$cur"); return ;;
        --variant) mapfile -t COMPREPLY < <(compgen -W "1 2" -- "$cur"); return ;;
        --paper) mapfile -t COMPREPLY < <(compgen -W "a4 letter" -- "$cur"); return ;;
        --pdf)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --start | --separator | --volume | --no3 | --po4 | --micro-fe | --femn-fe | \
            --po4-required | --po4-test | --po4-volume | --no3-required | --no3-test | \
            --no3-volume | --macro-ml | --proportion | --water | --hardness)
            return ;;  # a value of the user's own
    esac
    if ((COMP_CWORD == 1)) && [[ $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "plan correct phosphate remineral" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -W "$(_zelcalc_options "${COMP_WORDS[1]}")" -- "$cur")
}

complete -F _zelcalc zelcalc
