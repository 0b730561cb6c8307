#!/usr/bin/env bash
# Sets the project up on Debian 12, 13 or testing and then launches the program (run) or the test
# suite (test), builds and checks the Debian package (package; package --check NAME runs only the
# checks named), makes the whole release into release/ (release), or stops once everything is
# built (build).
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)

# A release refuses a changed work tree before anything is built; it builds through package.
[[ $mode == release ]] && exec bash "$root/packaging/release/release.sh"
# The package is built from debian/ with what it asks for, so it needs no build of its own here,
# and a misspelt --check is refused at once.
[[ $mode == package ]] && exec bash "$root/packaging/debian/package.sh" "${@:2}"

source "$root/scripts/debian_packages.sh"
ensure_packages cmake make g++ pkg-config qtbase5-dev qtbase5-dev-tools libqt5x11extras5-dev \
    libxcb1-dev libxml2-dev libicu-dev weston qtwayland5 \
    libgtest-dev googletest clang desktop-file-utils ninja-build xvfb xdotool x11-utils python3 \
    python3-jsonschema node-spdx-license-ids node-spdx-exceptions unzip
# The sanitizer runtime of the clang that the release installs, whichever version that is.
ensure_packages "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs"

sanitized_suite() {
    # Any sanitizer report fails its test. Leak stacks are unwound in full so that the
    # suppressions can name the one Qt function whose allocations they cover.
    local options=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
    ASAN_OPTIONS=$options:check_initialization_order=1:fast_unwind_on_malloc=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
        ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"
}

bounded_fuzz_run() {
    # The fuzz target loads no Qt platform, so nothing is suppressed and malloc stays fast.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir "$root/build-fuzz" --output-on-failure
    grep -h -m1 "stat::number_of_executed_units" "$root/build-fuzz/Testing/Temporary/LastTest.log" |
        sed 's/.*: */fuzz executions: /' || true
}

# What a Qt program keeps of its own in the user's configuration folder, with each file's time.
home_configuration() {
    local folder=${XDG_CONFIG_HOME:-$HOME/.config}
    [[ -d $folder ]] || return 0
    find "$folder" -maxdepth 1 -name 'QtProject*' -printf '%p %T@\n' | sort
}

other_generator_builds() {
    # Visual Studio's kind of build: one folder, a folder of outputs per configuration.
    cmake -S "$root" -B "$root/build-multi" -G "Ninja Multi-Config" -DORVANE_BUILD_BENCH=OFF \
        >/dev/null
    cmake --build "$root/build-multi" --config Release --parallel "$jobs"
    # The program alone must configure without the test tools.
    cmake -S "$root" -B "$root/build-no-tests" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF \
        >/dev/null
}

case "$mode" in
build) ;;
run)
    exec "$build/orvane-experimentalist"
    ;;
test)
    # Asked for first, so that a missing package stops the run before the long builds.
    ensure_packages qt6-base-dev qt6-base-dev-tools qt6-wayland kwin-wayland
    export QT_QPA_PLATFORM=offscreen
    home_before=$(home_configuration)
    other_generator_builds

    cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON \
        -DORVANE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$root/build-asan" --parallel "$jobs"
    sanitized_suite

    CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANE_BUILD_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$root/build-fuzz" --parallel "$jobs" --target generate_fuzz
    bounded_fuzz_run

    # The same suite against Qt 6, which the program also builds with.
    cmake -S "$root" -B "$root/build-qt6" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_QT6=ON \
        -DORVANE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$root/build-qt6" --parallel "$jobs"
    ctest --test-dir "$root/build-qt6" --output-on-failure --parallel "$jobs"

    # The plain suite last, so that the run closes on its count.
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
    [[ $(home_configuration) == "$home_before" ]] || {
        echo "the tests changed the configuration in the home of whoever runs them:" >&2
        diff <(echo "$home_before") <(home_configuration) >&2
        exit 1
    }
    ;;
*)
    echo "usage: $0 [run|test|build|package [--check NAME]...|release]" >&2
    exit 2
    ;;
esac
