# Sourced by the package scripts, for a suite of checks that run alone by name or all together.
# A suite is the name of an array of check names, in the order they run; the check NAME is the
# function check_NAME, a hyphen in the name an underscore in the function. The variables here are
# named suite_*, so that none of them hides a variable of the script that a check reads.
#
# checks_known SUITE NAME... fails, listing the suite's checks, on a name that is none of them.
# named_checks INTO SUITE ARGUMENT... reads arguments of the form --check NAME into the array INTO,
# and fails, saying why, on any other argument and on a name that is not one of the suite's checks.
# run_checks SUITE [NAME...] runs the checks named, or all of them where none is. Each runs in a
# subshell of its own, where its first failing command ends it, so that the checks after it still
# run; the suite then fails, naming each check that failed. A function after_check, where there
# is one, runs after each check in its subshell, whether it passed or not. A condition
# (run_checks ... || ...) would turn errexit off inside every check, so run_checks stands as a
# command of its own.

checks_known() {
    local -n suite_known=$1
    shift
    local suite_name suite_check
    for suite_name in "$@"; do
        # Whole names only: a part of one, or two of them with a blank between, is none.
        for suite_check in "${suite_known[@]}"; do
            [[ $suite_name == "$suite_check" ]] && continue 2
        done
        echo "there is no check named \"$suite_name\"; the checks are: ${suite_known[*]}" >&2
        return 2
    done
}

named_checks() {
    local -n suite_into=$1
    local suite_list=$2
    shift 2
    suite_into=()
    while (($#)); do
        [[ $1 == --check && $# -ge 2 ]] || {
            echo "expected --check NAME, not \"$*\"" >&2
            return 2
        }
        suite_into+=("$2")
        shift 2
    done
    checks_known "$suite_list" "${suite_into[@]}"
}

run_checks() {
    local -n suite_checks=$1
    checks_known "$@" || return
    shift
    local suite_name suite_chosen=() suite_failed=() suite_status
    for suite_name in "${suite_checks[@]}"; do
        if (($# == 0)) || printf '%s\n' "$@" | grep -qxF -- "$suite_name"; then
            suite_chosen+=("$suite_name")
        fi
    done
    for suite_name in "${suite_chosen[@]}"; do
        set +e
        (
            set -e
            ! declare -F after_check >/dev/null || trap after_check EXIT
            "check_${suite_name//-/_}"
        )
        suite_status=$?
        set -e
        if ((suite_status != 0)); then
            suite_failed+=("$suite_name")
            echo "== FAILED: the check $suite_name" >&2
        fi
    done
    if ((${#suite_failed[@]})); then
        echo "== these checks failed: ${suite_failed[*]}" >&2
        return 1
    fi
    echo "== passed: ${suite_chosen[*]}"
}
