# fish completion for zelcalc: its commands, each command's options, the
# values of --mode, --variant and --paper, and file names after --pdf.

set -l commands plan correct phosphate remineral
complete -c zelcalc -f
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a plan -d 'both weekly dosing plans'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a correct -d 'corrective PO4 and NO3 doses'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a phosphate -d 'extra phosphate for a corrected proportion'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a remineral -d 'remineralization reagent'
complete -c zelcalc -s h -l help -d 'show the help'
complete -c zelcalc -s v -l version -d 'show the version'
complete -c zelcalc -n "__fish_seen_subcommand_from $commands" -l json -d 'one JSON object on one line'
complete -c zelcalc -n "__fish_seen_subcommand_from $commands" -l separator -x -d 'decimal separator'

complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l volume -x -d 'tank volume, l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l no3 -x -d 'weekly NO3 target, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l po4 -x -d 'weekly PO4 target, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l micro-fe -x -d 'weekly Fe target through ZEL Micro, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l femn-fe -x -d 'weekly Fe target through ZEL Fe+Mn, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l mode -x -a 'nitrate phosphate separate' -d 'which Macro rows show'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l csv -d 'both plans as a spreadsheet table'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l ics -d 'one plan as an iCalendar file'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l variant -x -a '1 2' -d 'the plan that --ics writes'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l start -x -d 'the week of this date, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l pdf -r -F -d 'write the printed page to a file'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l paper -x -a 'a4 letter' -d 'the paper --pdf lays the page out for'

complete -c zelcalc -n '__fish_seen_subcommand_from correct' -l po4-required -x -d 'required PO4, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from correct' -l po4-test -x -d 'PO4 found by the water test, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from correct' -l po4-volume -x -d 'tank volume for the PO4 column, l'
complete -c zelcalc -n '__fish_seen_subcommand_from correct' -l no3-required -x -d 'required NO3, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from correct' -l no3-test -x -d 'NO3 found by the water test, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from correct' -l no3-volume -x -d 'tank volume for the NO3 column, l'

complete -c zelcalc -n '__fish_seen_subcommand_from phosphate' -l macro-ml -x -d 'ZEL Macro added, ml'
complete -c zelcalc -n '__fish_seen_subcommand_from phosphate' -l proportion -x -d 'x of the wanted PO4:NO3 proportion 1:x'

complete -c zelcalc -n '__fish_seen_subcommand_from remineral' -l water -x -d 'volume of water changed'
complete -c zelcalc -n '__fish_seen_subcommand_from remineral' -l hardness -x -d 'required hardness'
