# fish completion for zelcalc: its commands (tank's and log's own after
# them), each command's options, the values of --mode, --variant, --paper,
# --change-day and --skip, file names after --pdf, --svg and --data and for
# export and import, the products after log given and bottle open, and the
# saved tanks' names after --tank, tank show, save, rename and delete, the
# log commands, projection and uptake.

set -l commands plan correct phosphate remineral tank export import log projection uptake today bottle remind
set -l tankcommands list show save rename delete
set -l logcommands add list delete import given
set -l bottlecommands list open
set -l products macro macro-nk macro-pk femn antistress micro

# The saved tanks, from the tanks' file that a --data on the line names.
function __zelcalc_tanks
    set -l words (commandline -opc)
    set -l data
    if set -l i (contains -i -- --data $words); and test $i -lt (count $words)
        set data --data $words[(math $i + 1)]
    end
    $words[1] $data tank list 2>/dev/null
end

complete -c zelcalc -f
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a plan -d 'both weekly dosing plans'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a correct -d 'corrective PO4 and NO3 doses'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a phosphate -d 'extra phosphate for a corrected proportion'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a remineral -d 'remineralization reagent'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a tank -d 'the saved tanks'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a export -d 'the tanks as a JSON file'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a import -d 'add the tanks of an export file'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a log -d "a tank's logbook"
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a projection -d "where a tank's levels are heading"
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a uptake -d "what a tank consumes, and the targets that keep it in its band"
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a today -d 'what to dose today in every tank'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a bottle -d 'the bottles'
complete -c zelcalc -n "not __fish_seen_subcommand_from $commands" -a remind -d 'the daily reminder of what is due'
complete -c zelcalc -s h -l help -d 'show the help'
complete -c zelcalc -s v -l version -d 'show the version'
complete -c zelcalc -l data -r -F -d "the tanks' file"
complete -c zelcalc -n "__fish_seen_subcommand_from $commands" -l json -d 'one JSON object on one line'
complete -c zelcalc -n "__fish_seen_subcommand_from $commands" -l separator -x -d 'decimal separator'

complete -c zelcalc -n '__fish_seen_subcommand_from plan; or __fish_seen_subcommand_from save' -l volume -x -d 'tank volume, l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan; or __fish_seen_subcommand_from save' -l no3 -x -d 'weekly NO3 target, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan; or __fish_seen_subcommand_from save' -l po4 -x -d 'weekly PO4 target, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan; or __fish_seen_subcommand_from save' -l micro-fe -x -d 'weekly Fe target through ZEL Micro, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan; or __fish_seen_subcommand_from save' -l femn-fe -x -d 'weekly Fe target through ZEL Fe+Mn, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from plan; or __fish_seen_subcommand_from save' -l mode -x -a 'nitrate phosphate separate' -d 'which Macro rows show'
complete -c zelcalc -n '__fish_seen_subcommand_from plan export today' -l tank -x -a '(__zelcalc_tanks)' -d 'a saved tank'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l csv -d 'both plans as a spreadsheet table'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l ics -d 'one plan as an iCalendar file'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l all-tanks -d "with --ics: every saved tank's plan in one calendar"
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l variant -x -a '1 2' -d 'the plan that --ics writes'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l start -x -d 'the week of this date, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l pdf -r -F -d 'write the printed page to a file'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l paper -x -a 'a4 letter' -d 'the paper --pdf lays the page out for'
complete -c zelcalc -n '__fish_seen_subcommand_from plan' -l charts -d 'a second page with the charts of --tank'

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

complete -c zelcalc -n "__fish_seen_subcommand_from tank; and not __fish_seen_subcommand_from $tankcommands" -a list -d "the tanks' names"
complete -c zelcalc -n "__fish_seen_subcommand_from tank; and not __fish_seen_subcommand_from $tankcommands" -a show -d "a tank's texts, mode and times"
complete -c zelcalc -n "__fish_seen_subcommand_from tank; and not __fish_seen_subcommand_from $tankcommands" -a save -d 'keep texts and a mode under a name'
complete -c zelcalc -n "__fish_seen_subcommand_from tank; and not __fish_seen_subcommand_from $tankcommands" -a rename -d 'give a tank another name'
complete -c zelcalc -n "__fish_seen_subcommand_from tank; and not __fish_seen_subcommand_from $tankcommands" -a delete -d 'remove a tank'
complete -c zelcalc -n '__fish_seen_subcommand_from tank; and __fish_seen_subcommand_from show save rename delete' -a '(__zelcalc_tanks)'
complete -c zelcalc -n '__fish_seen_subcommand_from export import' -F
complete -c zelcalc -n '__fish_seen_subcommand_from import' -l replace -d 'a tank of a name in use replaces the stored one'

complete -c zelcalc -n '__fish_seen_subcommand_from save' -l variant -x -a '1 2' -d 'the plan the tank follows'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l change -x -d 'the weekly water change, %'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l change-day -x -a 'mon tue wed thu fri sat sun' -d 'its day'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l tap-no3 -x -d "the tap water's NO3, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l tap-po4 -x -d "the tap water's PO4, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l tap-fe -x -d "the tap water's Fe, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l band-no3 -x -d 'the NO3 wanted, LOW-HIGH'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l band-po4 -x -d 'the PO4 wanted, LOW-HIGH'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l band-fe -x -d 'the Fe wanted, LOW-HIGH'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l step-no3 -x -d 'what the NO3 kit tells apart, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l step-po4 -x -d 'what the PO4 kit tells apart, mg/l'
complete -c zelcalc -n '__fish_seen_subcommand_from save' -l step-fe -x -d 'what the Fe kit tells apart, mg/l'

complete -c zelcalc -n "__fish_seen_subcommand_from log; and not __fish_seen_subcommand_from $logcommands" -a add -d "add an entry to a tank's logbook"
complete -c zelcalc -n "__fish_seen_subcommand_from log; and not __fish_seen_subcommand_from $logcommands" -a list -d "a tank's logbook by date"
complete -c zelcalc -n "__fish_seen_subcommand_from log; and not __fish_seen_subcommand_from $logcommands" -a delete -d 'remove an entry'
complete -c zelcalc -n "__fish_seen_subcommand_from log; and not __fish_seen_subcommand_from $logcommands" -a import -d "add the entries of a 'log list --csv' table"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add list delete import; or __fish_seen_subcommand_from projection uptake' -a '(__zelcalc_tanks)'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l date -x -d 'the day, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l fe -x -d "a water test's Fe, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l k -x -d "a water test's K, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l gh -x -d "a water test's GH, °dH"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l kh -x -d "a water test's KH, °dH"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l change -x -d 'a water change, %'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l skip -x -a 'macro macro-nk macro-pk femn antistress micro' -d "the day's planned dose skipped"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l extra -x -d 'an extra dose, PRODUCT=ML'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l note -x -d 'a note'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l no3 -x -d "a water test's NO3, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from add' -l po4 -x -d "a water test's PO4, mg/l"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from list' -l from -x -d 'from this day, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from list' -l to -x -d 'to this day, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from list; or __fish_seen_subcommand_from projection' -l csv -d 'a spreadsheet table'
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from import' -F
complete -c zelcalc -n '__fish_seen_subcommand_from projection' -l weeks -x -d 'how many weeks ahead'
complete -c zelcalc -n '__fish_seen_subcommand_from projection' -l start -x -d 'the first day, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from projection' -l svg -r -F -d 'the charts as an SVG picture'
complete -c zelcalc -n '__fish_seen_subcommand_from uptake' -l apply -d 'save the suggested targets into the tank'
complete -c zelcalc -n "__fish_seen_subcommand_from log; and not __fish_seen_subcommand_from $logcommands" -a given -d "record the day's planned doses given"
complete -c zelcalc -n '__fish_seen_subcommand_from log; and __fish_seen_subcommand_from given' -a "(__zelcalc_tanks) $products"
complete -c zelcalc -n '__fish_seen_subcommand_from given today' -l date -x -d 'the day, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from today' -l notify -d 'a desktop notification of what is still due'
complete -c zelcalc -n "__fish_seen_subcommand_from bottle; and not __fish_seen_subcommand_from $bottlecommands" -a list -d 'each bottle: what is left and when it runs out'
complete -c zelcalc -n "__fish_seen_subcommand_from bottle; and not __fish_seen_subcommand_from $bottlecommands" -a open -d 'a new bottle of a product'
complete -c zelcalc -n '__fish_seen_subcommand_from bottle; and __fish_seen_subcommand_from open' -a "$products"
complete -c zelcalc -n '__fish_seen_subcommand_from bottle; and __fish_seen_subcommand_from open' -l ml -x -d "the bottle's size, ml"
complete -c zelcalc -n '__fish_seen_subcommand_from bottle; and __fish_seen_subcommand_from open list' -l date -x -d 'the day, YYYY-MM-DD'
complete -c zelcalc -n '__fish_seen_subcommand_from remind' -l at -x -d 'remind every day at this time, HH:MM'
complete -c zelcalc -n '__fish_seen_subcommand_from remind' -l off -d 'remind no more'
complete -c zelcalc -n '__fish_seen_subcommand_from remind' -l status -d 'the time set and whether the timer is active'
