#!/usr/bin/env bash
# Builds, tests and packages the Windows program from Debian 12, with Debian's packages only:
# MinGW-w64 cross-builds Qt, ICU, libxml2 and GoogleTest from Debian's source packages into a
# cache outside the build tree, then the program and its tests; Wine runs them.
#
#   windows.sh deps      the dependencies only (resumes where an earlier run stopped)
#   windows.sh build     deps, then the program and its tests
#   windows.sh test      build, then the whole test suite under Wine
#   windows.sh package [--check NAME]...   build, then the portable zip, the installer and the
#                        .msi, signed where packaging/windows/sign.sh is given a certificate, and
#                        their checks under Wine: those named, or all of them
#                        (packaging/windows/package_checks.sh lists them)
#   windows.sh screenshot   build and package, then retake the README's pictures of the program,
#                        installed, and in the High Contrast Black colours
#   windows.sh release FOLDER   package, then put the packages, their licence texts and the
#                        sources those licences ask for into FOLDER (dev.sh release runs it)
set -euo pipefail

mode=${1:-build}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${ORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-windows}
build="$root/build-windows"
# Each checkout's Wine prefixes are its own, so that two checkouts can test at the same time.
wine_prefixes="$build/wine"
jobs=$(nproc 2>/dev/null || echo 2)
host=x86_64-w64-mingw32
version=$(sed -nE 's/^project\([^ ]+ VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
prefix="$cache/prefix"
qt="$cache/qt"

source "$root/scripts/debian_packages.sh"
source "$root/scripts/private_display.sh"
source "$root/scripts/shipped_windows.sh"
source "$root/packaging/windows/packages.sh"
source "$root/packaging/windows/package_checks.sh"

say() { printf '== %s\n' "$*"; }

# Runs a stage unless it already finished with its present definition. The stamp holds a hash of
# the stage's function and of what it builds on (helper functions, files, earlier stages' stamps),
# so an edited stage runs again and so do the stages after it. A stage cut off part-way resumes:
# STAGE_RESUMING tells its function that its folder holds work of this very definition, which make
# can carry on.
stage() {
    local name=$1 function=$2
    shift 2
    local stamp="$cache/stamps/$name" log="$cache/logs/$name.log" started=$SECONDS key input
    key=$({
        declare -f "$function"
        for input in "$@"; do
            if declare -F "$input" >/dev/null; then
                declare -f "$input"
            elif [[ -f $input ]]; then
                cat "$input"
            else
                cat "$cache/stamps/$input"
            fi
        done
    } | sha256sum | cut -d ' ' -f 1)
    [[ $(cat "$stamp" 2>/dev/null) == "$key" ]] && return 0
    mkdir -p "$cache/stamps" "$cache/logs"
    STAGE_RESUMING=0
    [[ $(cat "$stamp.started" 2>/dev/null) == "$key" ]] && STAGE_RESUMING=1
    echo "$key" >"$stamp.started"
    say "$name ..."
    # Run as a condition, the function would have errexit off throughout and only its last
    # command would count. In a subshell of its own, outside any condition, its first failing
    # command ends it; its folder changes and variables stay there too.
    local status
    set +e
    (
        set -e
        "$function"
    ) >"$log" 2>&1
    status=$?
    set -e
    if ((status != 0)); then
        tail -n 40 "$log" >&2
        say "$name failed after $((SECONDS - started)) s; the whole log is $log" >&2
        exit 1
    fi
    echo "$key" >"$stamp"
    say "$name done in $((SECONDS - started)) s"
}

# A stage's own build folder, emptied unless the stage resumes its own earlier work.
stage_folder() {
    ((STAGE_RESUMING)) || rm -rf "$1"
    mkdir -p "$1"
    cd "$1"
}

install_tools() {
    ensure_packages g++-mingw-w64-x86-64-posix wine wine64 nsis ninja-build dpkg-dev xvfb xdotool \
        fonts-dejavu-core fonts-wine cmake make g++ pkg-config python3 perl zip unzip imagemagick \
        wixl osslsigncode openssl python3-olefile
    # The posix variant: std::thread and the runtime DLLs the package names.
    update-alternatives --set "$host-g++" "/usr/bin/$host-g++-posix" >/dev/null
    update-alternatives --set "$host-gcc" "/usr/bin/$host-gcc-posix" >/dev/null
}

# Source entries made from the machine's own Debian sources, with the same URIs, suites,
# components and keyring as its deb entries; a machine that has source entries keeps them as they are.
add_source_entries() {
    local lists=() stanzas=() file codename
    # Only the files there are: sed and awk stop at a missing one. /dev/null keeps them off their
    # standard input where there is none.
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /dev/null; do
        [[ -e $file ]] && lists+=("$file")
    done
    for file in /etc/apt/sources.list.d/*.sources /dev/null; do
        [[ -e $file ]] && stanzas+=("$file")
    done
    if grep -qsE '^[[:space:]]*deb-src[[:space:]]' "${lists[@]}" ||
        grep -qsE '^Types:.*[[:space:]]deb-src([[:space:]]|$)' "${stanzas[@]}"; then
        return 0
    fi
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # One-line entries of Debian's suites.
    sed -nE "s/^[[:space:]]*deb[[:space:]]+(.*[[:space:]]$codename(-[a-z]+)?[[:space:]].*)/deb-src \1/p" \
        "${lists[@]}" 2>/dev/null >/etc/apt/sources.list.d/orvane-debian-src.list
    # deb822 stanzas of Debian's suites, enabled, with every field kept but the type.
    awk -v codename="$codename" 'BEGIN { RS = ""; ORS = "" } {
        fields = ""; types = ""; suites = ""; enabled = ""
        count = split($0, lines, "\n")
        for (i = 1; i <= count; i++) {
            line = lines[i]
            if (line ~ /^#/) continue
            if (line ~ /^Types:/) { types = line; continue }
            if (line ~ /^Suites:/) suites = line
            if (line ~ /^Enabled:/) enabled = line
            fields = fields line "\n"
        }
        if (types ~ /[ \t]deb([ \t]|$)/ && enabled !~ /[ \t]no/ &&
            suites ~ ("[ \t]" codename "(-[a-z]+)?([ \t]|$)"))
            print "Types: deb-src\n" fields "\n"
    }' "${stanzas[@]}" 2>/dev/null >/etc/apt/sources.list.d/orvane-debian-src.sources
    local made
    for made in /etc/apt/sources.list.d/orvane-debian-src.{list,sources}; do
        [[ -s $made ]] || rm "$made"
    done
    if ! compgen -G '/etc/apt/sources.list.d/orvane-debian-src.*' >/dev/null; then
        echo "no Debian $codename source is configured, so no source entry can be made" >&2
        return 1
    fi
    apt-get update -qq
}

fetch_sources() {
    add_source_entries
    mkdir -p "$cache/src"
    cd "$cache/src"
    local package
    for package in qtbase-opensource-src icu libxml2 googletest; do
        compgen -G "$package-*/" >/dev/null || apt-get source -qq "$package"
    done
}

source_dir() { find "$cache/src" -maxdepth 1 -type d -name "$1" | sort | tail -n 1; }

# The time that goes into what a source package builds (the linker's stamp in each DLL, the
# times of Qt's own resources) is the time of its Debian changelog, never the clock, so that a
# cache built afresh ships the same bytes.
use_changelog_date() {
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$1/debian/changelog" -STimestamp)
    export SOURCE_DATE_EPOCH
}

# Qt is built in place (the prefix is the build folder), so it needs no install step and a
# resumed build only carries on.
configure_qt() {
    stage_folder "$qt"
    use_changelog_date "$(source_dir 'qtbase-opensource-src-*')"
    "$(source_dir 'qtbase-opensource-src-*')/configure" -prefix "$qt" \
        -xplatform win32-g++ -device-option CROSS_COMPILE=$host- -release -opensource \
        -confirm-license -nomake examples -nomake tests -no-opengl -no-icu -no-dbus -qt-zlib \
        -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -no-sql-sqlite -no-sql-odbc \
        -no-feature-tabletevent
}

# Only what the program needs: the modules, and the plugins for windows, offscreen and style.
build_qt() {
    cd "$qt"
    use_changelog_date "$(source_dir 'qtbase-opensource-src-*')"
    make -j"$jobs" sub-src-qmake_all
    make -j"$jobs" -C src sub-widgets sub-testlib sub-platformsupport sub-winmain
    make -j"$jobs" -C src/plugins/platforms sub-windows sub-offscreen
    make -j"$jobs" -C src/plugins/styles sub-windowsvista
    # Qt writes a CMake file for every plugin it could build, and find_package requires each
    # plugin it names; drop those of the plugins left out.
    local file plugin
    for file in lib/cmake/Qt5*/Qt5*_*Plugin.cmake; do
        plugin=$(sed -n 's/.*_plugin_properties([^ ]* RELEASE "\([^"]*\)".*/\1/p' "$file")
        [[ -e plugins/$plugin ]] || rm "$file"
    done
}

build_icu_native() {
    stage_folder "$cache/icu-native"
    [[ -e Makefile ]] || "$(source_dir 'icu-*')/source/configure" --disable-tests \
        --disable-samples --disable-extras --disable-layoutex
    make -j"$jobs"
}

# The program calls only u_strToUpper and u_strToLower, in the root locale, whose case data is
# compiled into ICU's common library; so only that library is built, and ICU's stub data stands
# in for its 30 MB of locale data.
build_icu() {
    stage_folder "$cache/icu-windows"
    [[ -e Makefile ]] || "$(source_dir 'icu-*')/source/configure" --host=$host \
        --with-cross-build="$cache/icu-native" --prefix="$prefix" --enable-static \
        --disable-shared --disable-tests --disable-samples --disable-extras --disable-tools \
        --disable-layoutex --disable-icuio
    rm -rf "$prefix"/lib/libsicu* "$prefix/include/unicode"
    mkdir -p lib
    make -j"$jobs" -C stubdata
    make -j"$jobs" -C common
    make -C stubdata install
    make -C common install
}

# Through its CMake build: Debian's patches leave the autotools files older than their inputs.
build_libxml2() {
    stage_folder "$cache/libxml2-windows"
    cmake -S "$(source_dir 'libxml2-*')" -B "$cache/libxml2-windows" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_ICONV=OFF \
        -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
        -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
        -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF
    cmake --build "$cache/libxml2-windows"
    cmake --install "$cache/libxml2-windows"
}

build_googletest() {
    stage_folder "$cache/googletest-windows"
    cmake -S "$(source_dir 'googletest-*')" -B "$cache/googletest-windows" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF
    cmake --build "$cache/googletest-windows"
    cmake --install "$cache/googletest-windows"
}

dependencies() {
    stage tools install_tools
    stage sources fetch_sources add_source_entries
    stage qt-configure configure_qt sources use_changelog_date
    stage qt-build build_qt qt-configure use_changelog_date
    stage icu-native build_icu_native sources
    stage icu build_icu icu-native
    stage libxml2 build_libxml2 sources "$root/cmake/mingw-w64.cmake"
    stage googletest build_googletest sources "$root/cmake/mingw-w64.cmake"
}

# What the build and the packages take for "now": the time of the commit, so that a second build of
# the same commit gives the same bytes.
commit_time() {
    git -C "$root" log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -l "$root/debian/changelog" -STimestamp
}

build_program() {
    SOURCE_DATE_EPOCH=$(commit_time)
    export SOURCE_DATE_EPOCH
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DORVANE_WINDOWS_PREFIX="$qt;$prefix" \
        -DICU_INCLUDE_DIR="$prefix/include" -DICU_UC_LIBRARY_RELEASE="$prefix/lib/libsicuuc.a" \
        -DICU_DATA_LIBRARY_RELEASE="$prefix/lib/libsicudt.a" >/dev/null
    cmake --build "$build" --parallel "$jobs"
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# A new Wine prefix, like a Windows machine on which nothing has been installed. No Mono or Gecko
# prompt may stop it.
fresh_wine_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # The last check's wineserver lingers for a few seconds and then saves the registry, into the
    # prefix being removed; it fails only where none is running.
    wineserver --kill 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    # Wine makes the prefix's own folder, not the folders above it.
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    # Windows always has its interface font. Debian's Wine ships a Tahoma but does not offer it to
    # programs, which then fall back to a math font with twice the line height.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # Wine links the user's folders to the home folder; Windows has folders of their own, and
    # what a test saves there stays in the prefix.
    local folder
    for folder in "$(wine_user_folder)"/*; do
        if [[ -L $folder ]]; then
            rm "$folder"
            mkdir "$folder"
        fi
    done
}

wine_user_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)"; }

# Sets a variable in the prefix's own environment, which Wine hands to every program it starts.
set_wine_environment() {
    wine reg add 'HKCU\Environment' /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1
}

# Wine hands no variable named QT_* to a Windows program, so the prefix's environment holds them:
# the platform, and Qt Test's report on standard output rather than the debugger's channel. The
# offscreen platform reads its fonts from Qt's lib/fonts.
run_tests() {
    fresh_wine_prefix "$wine_prefixes/tests"
    set_wine_environment QT_QPA_PLATFORM offscreen
    set_wine_environment QT_ASSUME_STDERR_HAS_CONSOLE 1
    ln -sfn /usr/share/fonts/truetype/dejavu "$qt/lib/fonts"
    use_built_libraries
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
}

# Programs of the build folder find Qt's DLLs and the compiler's runtime.
use_built_libraries() {
    local runtime
    runtime=$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")
    export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path \
        "$(dirname "$($host-g++-posix -print-file-name=libwinpthread-1.dll)")")"
}

# Each editor centred over the main window, moved to either side of a wide screen, on the windows
# platform: the same test as on X11.
editor_position_check() {
    start_private_display 2560x1080
    trap stop_private_display EXIT
    fresh_wine_prefix "$wine_prefixes/editor-position"
    set_wine_environment QT_ASSUME_STDERR_HAS_CONSOLE 1
    use_built_libraries
    say "the editors' position over the main window"
    local status=0
    wine "$build/tests/editor_window_test.exe" editor_opens_over_its_window 2>/dev/null |
        tr -d '\r' || status=$?
    wineserver --wait
    stop_private_display
    return "$status"
}

# The real windows on the windows platform, on a 1920 x 1080 screen at Windows' 100, 125, 150 and
# 200 %: each photographed, and checked for anything cut off or off the screen.
scaled_screen_checks() {
    start_private_display 1920x1080
    trap stop_private_display EXIT
    fresh_wine_prefix "$wine_prefixes/scaled"
    use_built_libraries
    local dpi pictures failed=0
    for dpi in 96 120 144 192; do
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            >/dev/null 2>&1
        pictures="$build/pictures/scaled-$dpi"
        mkdir -p "$pictures"
        say "LogPixels $dpi"
        wine "$build/tests/check_scaled_windows.exe" "$(windows_path "$pictures")" 2>/dev/null |
            tr -d '\r' || failed=1
        wineserver --wait
    done
    return "$failed"
}

# The README's picture of the installed program, taken again only when asked for.
refresh_readme_picture() {
    fresh_wine_prefix "$wine_prefixes/all-users"
    install_silently "$(installer)" /S /AllUsers
    check_main_window "$root/docs/screenshots/windows-installed.png" \
        "$(installed_folder all-users)/bin/orvane-experimentalist.exe"
}

# Windows' High Contrast Black system colours. Windows turns visual styles off in high contrast.
high_contrast_black=(
    Background "0 0 0" Window "0 0 0" WindowText "255 255 255" WindowFrame "255 255 255"
    ButtonFace "0 0 0" ButtonText "255 255 255" ButtonHilight "255 255 255"
    ButtonLight "255 255 255" ButtonShadow "128 128 128" ButtonDkShadow "255 255 255"
    Hilight "26 235 255" HilightText "0 0 0" GrayText "63 242 63" HotTrackingColor "255 255 0"
    Menu "0 0 0" MenuText "255 255 255" InfoWindow "0 0 0" InfoText "255 255 255"
    ActiveTitle "0 0 0" TitleText "255 255 255" Scrollbar "0 0 0"
)

use_high_contrast_black() {
    local i
    for ((i = 0; i < ${#high_contrast_black[@]}; i += 2)); do
        wine reg add 'HKCU\Control Panel\Colors' /v "${high_contrast_black[i]}" /t REG_SZ \
            /d "${high_contrast_black[i + 1]}" /f >/dev/null 2>&1
    done
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive \
        /t REG_SZ /d 0 /f >/dev/null 2>&1
    wineserver --wait
    wine reg query 'HKCU\Control Panel\Colors' /v Window 2>/dev/null | tr -d '\r' | grep Window
}

# The main window and a laboratory editor, filled in, as the windows platform draws them in the
# High Contrast Black system colours: the README's pictures beside the light ones.
high_contrast_pictures() {
    fresh_wine_prefix "$wine_prefixes/high-contrast"
    use_built_libraries
    say "High Contrast Black system colours, visual styles off"
    use_high_contrast_black
    local taken="$build/pictures/high-contrast"
    rm -rf "$taken"
    mkdir -p "$taken"
    wine "$build/tests/take_screenshots.exe" "$(windows_path "$taken")" 2>/dev/null | tr -d '\r'
    wineserver --wait
    cp "$taken/main-window.png" "$root/docs/screenshots/windows-high-contrast-main-window.png"
    cp "$taken/laboratory-editor.png" \
        "$root/docs/screenshots/windows-high-contrast-laboratory-editor.png"
    echo "docs/screenshots/windows-high-contrast-main-window.png"
    echo "docs/screenshots/windows-high-contrast-laboratory-editor.png"
}

case "$mode" in
deps) dependencies ;;
build)
    dependencies
    build_program
    ;;
test)
    dependencies
    build_program
    run_tests
    editor_position_check
    scaled_screen_checks
    ;;
package)
    shift
    # A misspelt name stops the run before the build.
    named_checks checks windows_package_checks "$@" || exit 2
    dependencies
    build_program
    package_program
    package_floor
    package_checks "${checks[@]}"
    ;;
release)
    dependencies
    # The linker stamps a program with the time of the commit it was linked at; a build folder
    # that linked it at an earlier commit would keep that time.
    rm -rf "$build"
    build_program
    package_program
    package_checks
    release_files "${2:?usage: $0 release FOLDER}"
    ;;
screenshot)
    dependencies
    build_program
    package_program
    start_private_display 1920x1080
    trap stop_private_display EXIT
    refresh_readme_picture
    high_contrast_pictures
    ;;
*)
    echo "usage: $0 deps|build|test|package [--check NAME]...|screenshot|release FOLDER" >&2
    exit 2
    ;;
esac
