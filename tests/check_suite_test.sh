#!/usr/bin/env bash
# The package scripts' suite of checks: each table row runs a small suite in a script of its own,
# as the package scripts do, and compares what ran, what was said and how the script ended.
set -uo pipefail
suite=$(cd "$(dirname "$0")/../scripts" && pwd)/check_suite.sh
failures=0

# A suite whose checks print their names: "stops" fails at its first command, so its second line
# must not print; "reads" prints a variable of the script, which the runner must not hide.
script() {
    cat <<SCRIPT
set -euo pipefail
source "$suite"
suite=(first stops reads last)
name=the-package
check_first() { echo first; }
check_stops() { false; echo "stops went on after its failing command"; }
check_reads() { echo "reads \$name"; }
check_last() { echo last; }
after_check() { echo after; }
$1
SCRIPT
}

# expect WHAT COMMAND STATUS OUTPUT: the script ending in COMMAND ends with STATUS and prints OUTPUT
# (standard output and error, lines joined by "|").
expect() {
    local what=$1 command=$2 status=$3 output=$4 actual_status=0 actual
    actual=$(bash <(script "$command") 2>&1) || actual_status=$?
    actual=$(paste -sd '|' <<<"$actual")
    if [[ $actual_status == "$status" && $actual == "$output" ]]; then
        echo "ok: $what"
    else
        echo "FAILED: $what: exit $actual_status, not $status; said \"$actual\", not \"$output\""
        failures=$((failures + 1))
    fi
}

expect "a failing check stops only itself, and the suite fails naming it" \
    'run_checks suite' 1 \
    'first|after|after|== FAILED: the check stops|reads the-package|after|last|after|== these checks failed: stops'
expect "checks named run alone, in the suite's order" \
    'run_checks suite last reads' 0 'reads the-package|after|last|after|== passed: reads last'
expect "--check arguments name the checks" \
    'named_checks chosen suite --check last --check first; echo "${chosen[*]}"' 0 'last first'
expect "a name that is no check is refused with the list" \
    'named_checks chosen suite --check lats' 2 \
    'there is no check named "lats"; the checks are: first stops reads last'
expect "a part of a name is refused" \
    'named_checks chosen suite --check las' 2 \
    'there is no check named "las"; the checks are: first stops reads last'
expect "a part of a name given to run_checks runs nothing" \
    'run_checks suite irs' 2 \
    'there is no check named "irs"; the checks are: first stops reads last'
expect "two names in one argument are refused" \
    'named_checks chosen suite --check "first stops"' 2 \
    'there is no check named "first stops"; the checks are: first stops reads last'
expect "an argument that is not --check NAME is refused" \
    'named_checks chosen suite --check' 2 'expected --check NAME, not "--check"'
((failures == 0))
