# bash completion for zelcalc: its commands (tank's own after it), each
# command's options, the values of --mode, --variant and --paper, file names
# after --pdf and --data and for export and import, and the saved tanks'
# names after --tank and tank show, save, rename and delete.

_zelcalc_options() {
    local common="--data --json --separator --help --version"
    local texts="--volume --no3 --po4 --micro-fe --femn-fe"
    case $1 in
        plan) echo "$texts --tank --mode --csv --ics --variant --start --pdf --paper $common" ;;
        correct) echo "--po4-required --po4-test --po4-volume --no3-required --no3-test --no3-volume $common" ;;
        phosphate) echo "--macro-ml --proportion $common" ;;
        remineral) echo "--water --hardness $common" ;;
        "tank save") echo "$texts --mode $common" ;;
        "tank list" | "tank show" | "tank rename" | "tank delete") echo "$common" ;;
        export) echo "--tank $common" ;;
        import) echo "--replace $common" ;;
        *) echo "--data --help --version" ;;
    esac
}

# The saved tanks whose names start with $1, each quoted for the line, from
# the tanks' file that a --data on the line names.
_zelcalc_tanks() {
    local data=() name i
    for ((i = 1; i + 1 < ${#COMP_WORDS[@]}; i++)); do
        [[ ${COMP_WORDS[i]} == --data ]] && data=(--data "${COMP_WORDS[i + 1]}")
    done
    while IFS= read -r name; do
        [[ $name == "$1"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done < <("${COMP_WORDS[0]}" "${data[@]}" tank list 2>/dev/null)
}

_zelcalc() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    case $prev in
        --mode) mapfile -t COMPREPLY < <(compgen -W "nitrate phosphate separate" -- "$cur"); return ;;
        --variant) mapfile -t COMPREPLY < <(compgen -W "1 2" -- "$cur"); return ;;
        --paper) mapfile -t COMPREPLY < <(compgen -W "a4 letter" -- "$cur"); return ;;
        --pdf | --data)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --tank) _zelcalc_tanks "$cur"; return ;;
        --start | --separator | --volume | --no3 | --po4 | --micro-fe | --femn-fe | \
            --po4-required | --po4-test | --po4-volume | --no3-required | --no3-test | \
            --no3-volume | --macro-ml | --proportion | --water | --hardness)
            return ;;  # a value of the user's own
    esac
    # The command's first word, after the --data FILE that may come before it.
    local at=1
    while ((at < COMP_CWORD)) && [[ ${COMP_WORDS[at]} == --data ]]; do ((at += 2)); done
    local command=${COMP_WORDS[at]}
    if ((COMP_CWORD == at)) && [[ $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "plan correct phosphate remineral tank export import" -- "$cur")
        return
    fi
    if [[ $command == tank ]]; then
        if ((COMP_CWORD == at + 1)) && [[ $cur != -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "list show save rename delete" -- "$cur")
            return
        fi
        command="tank ${COMP_WORDS[at + 1]}"
    fi
    if [[ $cur != -* ]]; then
        case $command in
            "tank show" | "tank save" | "tank rename" | "tank delete")
                # A saved tank's name is the first argument after the options.
                local i names=0
                for ((i = at + 2; i < COMP_CWORD; i++)); do
                    case ${COMP_WORDS[i]} in
                        --data | --separator | --mode | --volume | --no3 | --po4 | --micro-fe | \
                            --femn-fe) ((i++)) ;;
                        -*) ;;
                        *) ((names++)) ;;
                    esac
                done
                ((names == 0)) && _zelcalc_tanks "$cur"
                return ;;
            export | import)
                compopt -o filenames 2>/dev/null
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                return ;;
        esac
    fi
    mapfile -t COMPREPLY < <(compgen -W "$(_zelcalc_options "$command")" -- "$cur")
}

complete -F _zelcalc zelcalc
