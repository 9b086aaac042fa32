# bash completion for zelcalc: its commands (tank's and log's own after
# them), each command's options, the values of --mode, --variant, --paper,
# --change-day and --skip, file names after --pdf, --svg and --data and for
# export and import, the products after log given and bottle open, and the
# saved tanks' names after --tank, tank show, save, rename and delete, the
# log commands, projection and uptake.

_zelcalc_options() {
    local common="--data --json --separator --help --version"
    local texts="--volume --no3 --po4 --micro-fe --femn-fe"
    case $1 in
        plan) echo "$texts --tank --mode --csv --ics --all-tanks --variant --start --pdf --paper --charts $common" ;;
        correct) echo "--po4-required --po4-test --po4-volume --no3-required --no3-test --no3-volume $common" ;;
        phosphate) echo "--macro-ml --proportion $common" ;;
        remineral) echo "--water --hardness $common" ;;
        "tank save") echo "$texts --mode --variant --change --change-day --tap-no3 --tap-po4 --tap-fe --band-no3 --band-po4 --band-fe --step-no3 --step-po4 --step-fe $common" ;;
        "log add") echo "--date --no3 --po4 --fe --k --gh --kh --change --skip --extra --note $common" ;;
        "log list") echo "--from --to --csv $common" ;;
        "log delete" | "log import") echo "$common" ;;
        projection) echo "--weeks --start --csv --svg $common" ;;
        uptake) echo "--apply $common" ;;
        "log given") echo "--date $common" ;;
        today) echo "--date --tank --notify $common" ;;
        "bottle list") echo "--date $common" ;;
        "bottle open") echo "--ml --date $common" ;;
        remind) echo "--at --off --status $common" ;;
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
        --change-day) mapfile -t COMPREPLY < <(compgen -W "mon tue wed thu fri sat sun" -- "$cur"); return ;;
        --skip) mapfile -t COMPREPLY < <(compgen -W "macro macro-nk macro-pk femn antistress micro" -- "$cur"); return ;;
        --pdf | --svg | --data)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --tank) _zelcalc_tanks "$cur"; return ;;
        --start | --separator | --volume | --no3 | --po4 | --micro-fe | --femn-fe | \
            --po4-required | --po4-test | --po4-volume | --no3-required | --no3-test | \
            --no3-volume | --macro-ml | --proportion | --water | --hardness | --change | \
            --tap-no3 | --tap-po4 | --tap-fe | --band-no3 | --band-po4 | --band-fe | --date | \
            --step-no3 | --step-po4 | --step-fe | \
            --k | --gh | --kh | --fe | --extra | --note | --from | --to | --weeks | --ml | --at)
            return ;;  # a value of the user's own
    esac
    # The command's first word, after the --data FILE that may come before it.
    local at=1
    while ((at < COMP_CWORD)) && [[ ${COMP_WORDS[at]} == --data ]]; do ((at += 2)); done
    local command=${COMP_WORDS[at]}
    if ((COMP_CWORD == at)) && [[ $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "plan correct phosphate remineral tank export import log projection uptake today bottle remind" -- "$cur")
        return
    fi
    if [[ $command == tank ]]; then
        if ((COMP_CWORD == at + 1)) && [[ $cur != -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "list show save rename delete" -- "$cur")
            return
        fi
        command="tank ${COMP_WORDS[at + 1]}"
    elif [[ $command == log ]]; then
        if ((COMP_CWORD == at + 1)) && [[ $cur != -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "add list delete import given" -- "$cur")
            return
        fi
        command="log ${COMP_WORDS[at + 1]}"
    elif [[ $command == bottle ]]; then
        if ((COMP_CWORD == at + 1)) && [[ $cur != -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "list open" -- "$cur")
            return
        fi
        command="bottle ${COMP_WORDS[at + 1]}"
    fi
    if [[ $cur != -* ]]; then
        case $command in
            "tank show" | "tank save" | "tank rename" | "tank delete" | "log add" | "log list" | \
                "log delete" | "log import" | "log given" | projection | uptake)
                # A saved tank's name is the first argument after the options.
                local i names=0 from=$((at + 2))
                [[ $command == projection || $command == uptake ]] && from=$((at + 1))
                for ((i = from; i < COMP_CWORD; i++)); do
                    case ${COMP_WORDS[i]} in
                        --data | --separator | --mode | --volume | --no3 | --po4 | --micro-fe | \
                            --femn-fe | --variant | --change | --change-day | --tap-* | --band-* | --step-* | \
                            --date | --fe | --k | --gh | --kh | --skip | --extra | --note | --from | \
                            --to | --weeks | --start | --svg) ((i++)) ;;
                        -*) ;;
                        *) ((names++)) ;;
                    esac
                done
                if ((names == 0)); then
                    _zelcalc_tanks "$cur"
                elif [[ $command == "log given" ]]; then
                    mapfile -t COMPREPLY < <(compgen -W "macro macro-nk macro-pk femn antistress micro" -- "$cur")
                elif [[ $command == "log import" ]] && ((names == 1)); then
                    compopt -o filenames 2>/dev/null
                    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                fi
                return ;;
            "bottle open")
                mapfile -t COMPREPLY < <(compgen -W "macro macro-nk macro-pk femn antistress micro" -- "$cur")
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
