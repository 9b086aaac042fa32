#!/usr/bin/env bash
# Proves that reference_test tells extended from double: each slip below is
# applied, one at a time, to a scratch copy of the tree (calc/formulas.cpp,
# and numrules/numbers.h for the conversion);
# the copy is rebuilt and reference_test must fail. Nothing is left in the
# product. Needs the packages that ./dev.sh installs.
#   tools/precision-slips.sh [--soft] [scratch-dir]
# --soft builds the copy with the software extended type (ZEL_SOFT_EXTENDED).
# Prints one line per slip and exits 1 if any slip leaves the test green.
set -euo pipefail
cd "$(dirname "$0")/.."
soft=OFF
if [ "${1:-}" = --soft ]; then soft=ON; shift; fi
scratch=${1:-$(mktemp -d /tmp/zel-slips.XXXXXX)}
mkdir -p "$scratch/src"

# The tree as it is now, committed or not, without build directories.
git ls-files -z --cached --others --exclude-standard |
    grep -zv '^build' | xargs -0 cp --parents -t "$scratch/src"
src=$scratch/src
build=$scratch/build
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DZEL_BENCH=OFF -DZEL_SOFT_EXTENDED=$soft >"$scratch/configure.log"
cmake --build "$build" --parallel "$(nproc)" --target reference_test >"$scratch/build.log"
"$build/tests/reference/reference_test" >"$scratch/clean.log" 2>&1 ||
    { echo "reference_test fails without any slip: see $scratch/clean.log"; exit 1; }

# Pristine copies of the files the slips change.
for f in calc/formulas.cpp numrules/numbers.h; do cp "$src/$f" "$scratch/$(basename "$f").orig"; done
restore() {
    for f in calc/formulas.cpp numrules/numbers.h; do cp "$scratch/$(basename "$f").orig" "$src/$f"; done
}

# name | sed program applied to calc/formulas.cpp (or, after "numrules/numbers.h:", to that file)
slips=(
    # The five slips that once left the whole suite green.
    "po4rez: difference in double|s/(Ext(s.po4conc) - s.testpo4)/Ext(s.po4conc - s.testpo4)/"
    "no3rez: difference in double|s/(Ext(s.no3conc) - s.testno3)/Ext(s.no3conc - s.testno3)/"
    "dopvnes: wanted and brought stored to double|s/const Ext \(wanted\|brought\) = \(.*\);/const Ext \1 = store(\2);/"
    "pmpono3: division in double, double constant|/void computePmpono3(/,/^}/s|Ext(s.ndno3) / k265_8|Ext(s.ndno3 / 265.8)|"
    "khrez: whole chain in double|s|Ext(16) \* s.kh / k3_5 \* s.ob / 100|Ext(16 * s.kh / 3.5 * s.ob / 100)|"
    # Every other formula evaluated in double with double constants.
    "pmpono32 in double|s|Ext(s.ndno3) / k265_8 \* s.litr / 6|Ext(s.ndno3 / 265.8 * s.litr / 6)|"
    "pmppo4 in double|s|Ext(s.ndpo4) / k20_3 \* s.litr / 3|Ext(s.ndpo4 / 20.3 * s.litr / 3)|"
    "pmppo42 in double|s|Ext(s.ndpo4) / k20_3 \* s.litr / 6|Ext(s.ndpo4 / 20.3 * s.litr / 6)|"
    "pmf in double|s|Ext(s.litr) \* s.nkmf / 10 / 6 \* 3,|Ext(s.litr * s.nkmf / 10 / 6 * 3),|"
    "pmf2 in double|s|Ext(s.litr) \* s.nkmf / 10 / 6 \* k1_5,|Ext(s.litr * s.nkmf / 10 / 6 * 1.5),|"
    "zelmicropofe in double|s|Ext(s.zelmicro) / 2 \* s.litr / 3|Ext(s.zelmicro / 2 * s.litr / 3)|"
    "zelmicropofe2 in double|s|Ext(s.litr) \* s.zelmicro / 2 / 2,|Ext(s.litr * s.zelmicro / 2 / 2),|"
    "ppmpono3 in double|s|Ext(s.litr) \* s.ndno3 / k265_8 / 3 \* k265_8 / s.litr|Ext(s.litr * s.ndno3 / 265.8 / 3 * 265.8 / s.litr)|"
    "ppmpono32 in double|s|Ext(s.litr) \* s.ndno3 / k265_8 / 6 \* k265_8 / s.litr|Ext(s.litr * s.ndno3 / 265.8 / 6 * 265.8 / s.litr)|"
    "ppmppo4 in double|s|Ext(s.litr) \* s.ndpo4 / k20_3 / 3 \* k20_3 / s.litr|Ext(s.litr * s.ndpo4 / 20.3 / 3 * 20.3 / s.litr)|"
    "ppmppo42 in double|s|Ext(s.litr) \* s.ndpo4 / k20_3 / 6 \* k20_3 / s.litr|Ext(s.litr * s.ndpo4 / 20.3 / 6 * 20.3 / s.litr)|"
    "pnkmf in double|s|Ext(s.litr) \* s.nkmf / 10 / 6 \* 10 / s.litr \* 3,|Ext(s.litr * s.nkmf / 10 / 6 * 10 / s.litr * 3),|"
    "pnkmf2 in double|s|Ext(s.litr) \* s.nkmf / 10 / 6 \* 10 / s.litr \* k1_5|Ext(s.litr * s.nkmf / 10 / 6 * 10 / s.litr * 1.5)|"
    # Number conversion correctly rounded to double, without the extended
    # step (strtod on the text with a full stop).
    "conversion without the extended step|numrules/numbers.h:0,/#include <string>/s//#include <cstdlib>\n#include <string>/;s|return store(convert(text, sep));|const double d = store(convert(text, sep)); std::string a; for (char16_t c : text) a += c == sep ? '.' : static_cast<char>(c); return d == 0 ? d : std::strtod(a.c_str(), nullptr);|"
    "po4rez in double|s|(Ext(s.po4conc) - s.testpo4) \* s.litrpo4 / k20_3|Ext((s.po4conc - s.testpo4) * s.litrpo4 / 20.3)|"
    "no3rez in double|s|(Ext(s.no3conc) - s.testno3) \* s.litrno3 / k265_8|Ext((s.no3conc - s.testno3) * s.litrno3 / 265.8)|"
    "dopvnes in double|s|k265_8 / s.propFN|265.8 / s.propFN|;s|k20_3 \* s.obZELM|20.3 * s.obZELM|;s|const Ext \(wanted\|brought\)|const double \1|;s|(wanted - brought) / k20_3 \* 1000|Ext((wanted - brought) / 20.3 * 1000)|"
)
# litr / 10 in double is the same function as in extended: the quotient's
# bits past the double's last place repeat with period 4 (x / 5 in binary),
# so rounding to 64 bits never lands on a double half-way point that the
# exact quotient misses. It is run to show it, and cannot turn the test red.
equivalent="antistress in double"
slips+=("$equivalent|s|Ext(s.litr) / 10,|Ext(s.litr / 10),|")
# The Micro rises: litr * zelmicro / 2 / days * content / litr.
for days in 3 2; do
    for pair in pzelmicro:2:2 pzelmicromn:k0_8:0.8 pzelmicrozn:k0_11:0.11 pzelmicrobm:k0_09:0.09 \
                pzelmicrobb:k0_29:0.29 pzelmicrocu:k0_03:0.03 pzelmicromo:k0_02:0.02; do
        IFS=: read -r name ext dbl <<<"$pair"
        [ "$days" = 2 ] && name=${name}2
        slips+=("$name in double|s|microRise(s, $days, $ext)|Ext(s.litr * s.zelmicro / 2 / $days * $dbl / s.litr)|")
    done
done

green=0
for slip in "${slips[@]}"; do
    name=${slip%%|*}
    program=${slip#*|}
    file=calc/formulas.cpp
    case $program in numrules/numbers.h:*) file=numrules/numbers.h; program=${program#*:} ;; esac
    restore
    sed -i "$program" "$src/$file"
    if cmp -s "$scratch/$(basename "$file").orig" "$src/$file"; then
        printf '%-48s DID NOT APPLY\n' "$name"
        green=1
        continue
    fi
    if ! cmake --build "$build" --parallel "$(nproc)" --target reference_test >"$scratch/slip-build.log" 2>&1; then
        printf '%-48s DOES NOT BUILD (see %s)\n' "$name" "$scratch/slip-build.log"
        green=1
        continue
    fi
    log="$scratch/${name%% *}.log"
    if LC_ALL=C.UTF-8 "$build/tests/reference/reference_test" >"$log" 2>&1; then
        if [ "$name" = "$equivalent" ]; then
            printf '%-48s green: the same function, as expected\n' "$name"
        else
            printf '%-48s green: not caught\n' "$name"
            green=1
        fi
    else
        printf '%-48s red: %s\n' "$name" "$(grep -o 'FAIL!  : ReferenceTest::[A-Za-z]*' "$log" |
            sed 's/.*:://' | sort -u | paste -sd, -)"
    fi
done
restore
exit $green
