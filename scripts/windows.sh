#!/usr/bin/env bash
# Builds, tests and packages the Windows program from Debian 12, with Debian's packages only:
# MinGW-w64 cross-builds Qt, ICU, libxml2 and GoogleTest from Debian's source packages into a
# cache outside the build tree, then the program and its tests; Wine runs them.
#
#   windows.sh deps      the dependencies only (resumes where an earlier run stopped)
#   windows.sh build     deps, then the program and its tests
#   windows.sh test      build, then the whole test suite under Wine
#   windows.sh package   build, then the portable zip and the installer, each checked under Wine
#   windows.sh screenshot   build and package, then retake the README's picture of the program
set -euo pipefail

mode=${1:-build}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${ORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-windows}
build="$root/build-windows"
jobs=$(nproc 2>/dev/null || echo 2)
host=x86_64-w64-mingw32
version=$(sed -nE 's/^project\([^ ]+ VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
prefix="$cache/prefix"
qt="$cache/qt"

source "$root/scripts/debian_packages.sh"
source "$root/scripts/private_display.sh"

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
        fonts-dejavu-core fonts-wine cmake make g++ pkg-config python3 perl zip unzip imagemagick
    # The posix variant: std::thread and the runtime DLLs the package names.
    update-alternatives --set "$host-g++" "/usr/bin/$host-g++-posix" >/dev/null
    update-alternatives --set "$host-gcc" "/usr/bin/$host-gcc-posix" >/dev/null
}

# Source entries made from the machine's own Debian sources, with the same URIs, suites,
# components and keyring as its deb entries; a machine that has source entries keeps them as they are.
add_source_entries() {
    local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
    local stanzas=(/etc/apt/sources.list.d/*.sources) codename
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

# Qt is built in place (the prefix is the build folder), so it needs no install step and a
# resumed build only carries on.
configure_qt() {
    stage_folder "$qt"
    "$(source_dir 'qtbase-opensource-src-*')/configure" -prefix "$qt" \
        -xplatform win32-g++ -device-option CROSS_COMPILE=$host- -release -opensource \
        -confirm-license -nomake examples -nomake tests -no-opengl -no-icu -no-dbus -qt-zlib \
        -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -no-sql-sqlite -no-sql-odbc \
        -no-feature-tabletevent
}

# Only what the program needs: the modules, and the plugins for windows, offscreen and style.
build_qt() {
    cd "$qt"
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
    stage qt-configure configure_qt sources
    stage qt-build build_qt qt-configure
    stage icu-native build_icu_native sources
    stage icu build_icu icu-native
    stage libxml2 build_libxml2 sources "$root/cmake/mingw-w64.cmake"
    stage googletest build_googletest sources "$root/cmake/mingw-w64.cmake"
}

build_program() {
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
    rm -rf "$WINEPREFIX"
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
    fresh_wine_prefix "$cache/wine-tests"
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

# The real windows on the windows platform, on a 1920 x 1080 screen at Windows' 100, 125, 150 and
# 200 %: each photographed, and checked for anything cut off or off the screen.
scaled_screen_checks() {
    start_private_display 1920x1080
    trap stop_private_display EXIT
    fresh_wine_prefix "$cache/wine-scaled"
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

package_program() {
    (cd "$build" && cpack -G "ZIP;NSIS" -B "$build/packages" >/dev/null)
    ls "$build/packages"/orvane-experimentalist-*-win64.{zip,exe}
}

staged_files() { echo "$build/packages/_CPack_Packages/win64/NSIS/orvane-experimentalist-$version-win64"; }

# The least that any Qt Widgets program shipped this way weighs: the same Qt libraries, plugins
# and stripped runtime, without the program, in an installer compressed as CPack's is.
package_floor() {
    local floor="$build/packages/floor" compressor installer zip
    rm -rf "$floor"
    mkdir -p "$floor"
    cp -r "$(staged_files)" "$floor/files"
    rm "$floor/files/bin/orvane-experimentalist.exe"
    compressor=$(grep -m1 '^ *SetCompressor' "$(staged_files)/../project.nsi")
    printf '%s\n' "Unicode true" "Target amd64-unicode" "$compressor" 'OutFile "floor.exe"' \
        'InstallDir "$TEMP\floor"' "RequestExecutionLevel user" "Section" \
        '  SetOutPath "$INSTDIR"' '  File /r "files\*.*"' "SectionEnd" >"$floor/floor.nsi"
    (cd "$floor" && makensis -V1 floor.nsi)
    installer=$(stat -c %s "$build/packages/orvane-experimentalist-$version-win64.exe")
    zip=$(stat -c %s "$build/packages/orvane-experimentalist-$version-win64.zip")
    local floor_size
    floor_size=$(stat -c %s "$floor/floor.exe")
    say "installer $installer bytes, zip $zip bytes, floor $floor_size bytes;" \
        "installer / floor = $(awk "BEGIN { printf \"%.3f\", $installer / $floor_size }")"
}

# Every import of every shipped file is shipped too, or is part of Windows itself.
check_imports() {
    local folder=$1 system32="$WINEPREFIX/drive_c/windows/system32" file name missing=0
    while IFS= read -r -d '' file; do
        for name in $($host-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
            if [[ -z $(find "$folder" "$system32" -maxdepth 2 -iname "$name" -print -quit) ]]; then
                echo "$(basename "$file") needs $name, which is not shipped" >&2
                missing=1
            fi
        done
    done < <(find "$folder" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
    return "$missing"
}

# The shipped program says who it is: Explorer's Properties and Task Manager read these.
check_version_resource() {
    local fields expected
    fields=$(python3 "$root/scripts/windows_files.py" version "$1")
    echo "$fields"
    for expected in "FILEVERSION ${version/./,},0,0" "CompanyName: ORVANE" \
        "FileDescription: ORVANE Experimentalist XML generator" "FileVersion: $version" \
        "ProductName: ORVANE Experimentalist XML generator" "ProductVersion: $version" \
        "OriginalFilename: orvane-experimentalist.exe" "InternalName: orvane-experimentalist" \
        "LegalCopyright: Copyright (C) "; do
        grep -qF -- "$expected" <<<"$fields" || { echo "version resource lacks $expected" >&2; return 1; }
    done
}

main_window_title="ORVANE Experimentalist XML template"

# Starts the program (a Windows path, or a shortcut through start), waits for its main window and
# photographs it; the program stays up until the caller ends it.
start_program() {
    local picture=$1 window
    shift
    (cd / && wine "$@" >/dev/null 2>&1) &
    if ! window=$(timeout 120 xdotool search --sync --onlyvisible --name "$main_window_title" |
        head -n 1); then
        echo "no main window appeared for $*" >&2
        wineserver --kill
        return 1
    fi
    sleep 3
    import -window "$window" "$picture"
    echo "main window of $* is up; picture in $picture"
}

check_main_window() {
    start_program "$@"
    wineserver --kill
}

# What a prefix holds, to compare it with itself after an install and an uninstall: its files,
# and its registry as regedit exports it (user.reg and system.reg also hold times of change).
# Left out: Wine registers the display's driver anew, under a new name, for each X display it
# meets, and counts its starts in ServiceCurrent; and the uninstaller works from a copy of itself
# in Temp, which the restart removes, but not the empty folder that held it.
prefix_snapshot() {
    (cd "$WINEPREFIX/drive_c" &&
        find . \( -path ./windows -o -path './users/*/Temp' \) -prune -o -print | sort) >"$1.files"
    local hive
    for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
        wine regedit /E "$(windows_path "$1.$hive.reg")" "$hive"
        wineserver --wait
        iconv -f UTF-16 -t UTF-8 "$1.$hive.reg" | tr -d '\r' |
            awk '/^\[/ { volatile = index($0, "\\Control\\Video\\{") > 0 ||
                                 index($0, "\\Control\\ServiceCurrent]") > 0 }
                 !volatile && !/^"DriverDateData"=/'
    done >"$1.registry"
}

installer() { echo "$build/packages/orvane-experimentalist-$version-win64.exe"; }
installed_folder() { echo "$WINEPREFIX/drive_c/Program Files/ORVANE Experimentalist"; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ORVANE Experimentalist'

# A silent install that asks anything never ends.
install_silently() {
    if ! timeout 300 wine "$1" /S; then
        echo "the silent install of $1 did not finish" >&2
        return 1
    fi
    wineserver --wait
}

# The entry that Apps and Features shows.
check_uninstall_key() {
    local values name
    values=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
    echo "$values"
    for name in DisplayName DisplayVersion Publisher UninstallString InstallLocation \
        EstimatedSize URLInfoAbout DisplayIcon; do
        grep -qE "^ +$name +REG_" <<<"$values" || { echo "the uninstall key has no $name" >&2; return 1; }
    done
    grep -qE '^ +DisplayIcon +REG_SZ +C:\\Program Files\\ORVANE Experimentalist\\bin\\orvane-experimentalist\.exe$' \
        <<<"$values" || { echo "DisplayIcon is not the program's Windows path" >&2; return 1; }
    grep -qE '^ +InstallLocation +REG_SZ +C:\\Program Files\\ORVANE Experimentalist$' <<<"$values" ||
        { echo "InstallLocation is not the installed folder" >&2; return 1; }
    local size_kib actual_kib
    size_kib=$(($(sed -nE 's/^ +EstimatedSize +REG_DWORD +(0x[0-9a-f]+)$/\1/p' <<<"$values")))
    actual_kib=$(($(du -sb "$(installed_folder)" | cut -f 1) / 1024))
    ((size_kib > 0 && size_kib * 100 >= actual_kib * 95 && size_kib <= actual_kib)) ||
        { echo "EstimatedSize $size_kib KiB is not the folder's $actual_kib KiB" >&2; return 1; }
}

start_menu_shortcut() {
    find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'ORVANE Experimentalist XML generator.lnk' |
        head -n 1
}

# The program's process in this prefix; another prefix may be running one too.
program_process() {
    local process
    for process in $(pgrep -f 'orvane-experimentalist\.exe'); do
        if tr '\0' '\n' <"/proc/$process/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$process"
            return 0
        fi
    done
    return 1
}

# Started from the menu, the program works in the user's Documents, and its first save lands there.
check_shortcut() {
    local shortcut fields program cwd
    shortcut=$(start_menu_shortcut)
    [[ -n $shortcut ]] || { echo "the installer made no Start-menu entry" >&2; return 1; }
    fields=$(python3 "$root/scripts/windows_files.py" shortcut "$shortcut")
    echo "$fields"
    grep -qxF 'working folder: %USERPROFILE%\Documents' <<<"$fields" ||
        { echo "the shortcut does not start in Documents" >&2; return 1; }
    start_program "$build/pictures/shortcut.png" start /unix "$shortcut"
    program=$(program_process) || { echo "the program's process was not found" >&2; return 1; }
    cwd=$(readlink "/proc/$program/cwd")
    echo "started through the shortcut, the program works in $cwd"
    save_with_the_proposal
    wineserver --kill
    [[ $cwd == "$(wine_user_folder)/Documents" ]] ||
        { echo "the program does not work in Documents" >&2; return 1; }
    [[ -e "$(wine_user_folder)/Documents/EXPER_Ana_Smith.xml" ]] ||
        { echo "the first save did not land in Documents" >&2; return 1; }
    echo "the save dialog proposed EXPER_Ana_Smith.xml in Documents, and the file is there"
}

# Waits for a window of the program with that title, then types the keys into it.
keys_into() {
    local title=$1 window
    shift
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1) ||
        { echo "no window \"$title\" appeared" >&2; return 1; }
    xdotool windowfocus --sync "$window"
    sleep 1
    xdotool "$@"
    sleep 2
}

# As a user would, by keyboard: the names, a current laboratory through its editor (Enter saves,
# Y accepts the missing status), Generate, Y to the missing e-mail and ORCID, then Enter in the
# save dialog, which proposes the file name in the folder it opens in.
save_with_the_proposal() {
    keys_into "$main_window_title.*" key Tab
    xdotool type Ana
    xdotool key Tab
    xdotool type Smith
    xdotool key ctrl+Tab ctrl+Tab ctrl+Tab space
    keys_into "Add/Edit current lab 1" type LPS
    xdotool key Tab Tab
    xdotool type 20150901
    xdotool key Return
    keys_into Message key y
    keys_into "$main_window_title.*" key Tab Tab Tab Tab space
    keys_into Message key y
    keys_into Message key y
    # The dialog opens with the keyboard focus in its file name.
    timeout 60 xdotool search --sync --onlyvisible --name "^Save File\$" >/dev/null ||
        { echo "no save dialog appeared" >&2; return 1; }
    sleep 2
    import -window root "$build/pictures/save-dialog.png"
    xdotool key Return
    sleep 3
}

# An earlier build that shipped one more file: the same installer script with that file added.
build_older_installer() {
    local older="$build/packages/older"
    rm -rf "$older"
    mkdir -p "$older"
    cp -r "$(staged_files)" "$older/files"
    echo "only the earlier build ships this" >"$older/files/bin/earlier-only.txt"
    sed -e "s|^\( *!define INST_DIR\) .*|\1 \"$older/files\"|" \
        -e "s|^\( *OutFile\) .*|\1 \"$older/older.exe\"|" \
        -e 's|^\( *Delete "\$INSTDIR\\bin\\Qt5Core.dll"\)$|\1\n  Delete "$INSTDIR\\bin\\earlier-only.txt"|' \
        "$(staged_files)/../project.nsi" >"$older/project.nsi"
    # From CPack's folder, where the script's other files lie.
    if ! (cd "$(staged_files)/.." && makensis -NOCD "$older/project.nsi" >"$older/makensis.log" 2>&1); then
        tail -n 20 "$older/makensis.log" >&2
        return 1
    fi
    echo "$older/older.exe"
}

# Installing over an installed copy leaves exactly what the new one ships, asks nothing when
# silent, and the program starts.
check_install_over() {
    local older expected
    older=$(build_older_installer)
    install_silently "$older"
    [[ -e "$(installed_folder)/bin/earlier-only.txt" ]] || { echo "the earlier build did not install" >&2; return 1; }
    install_silently "$(installer)"
    install_silently "$(installer)"
    expected=$( (cd "$(staged_files)" && find . -type f | sort) )
    if ! diff <(printf '%s\n' "$expected" ./Uninstall.exe | sort) \
        <(cd "$(installed_folder)" && find . -type f | sort); then
        echo "installing over an installed copy left other files than those shipped" >&2
        return 1
    fi
    echo "installed three times in a row: exactly the shipped files, once each"
    check_main_window "$build/pictures/installed-over.png" \
        "$(installed_folder)/bin/orvane-experimentalist.exe"
}

# As Apps and Features does it. The uninstaller runs a copy of itself from Temp and returns at
# once; Windows removes that copy at the next start, which wineboot plays.
uninstall_silently() {
    wine "$(installed_folder)/Uninstall.exe" /S
    wineserver --wait
    wineboot --restart >/dev/null 2>&1
    wineserver --wait
}

# After a silent uninstall the prefix is as it was before the install.
check_uninstall() {
    uninstall_silently
    prefix_snapshot "$build/pictures/after-uninstall"
    local kind left=0
    for kind in files registry; do
        if ! diff "$build/pictures/fresh.$kind" "$build/pictures/after-uninstall.$kind"; then
            echo "the uninstall left $kind behind (above)" >&2
            left=1
        fi
    done
    ((left == 0)) && echo "after the uninstall the prefix holds what a fresh one holds"
    return "$left"
}

package_checks() {
    local unpacked="$cache/wine-portable/drive_c/orvane" bin
    mkdir -p "$build/pictures"
    start_private_display 1920x1080
    trap stop_private_display EXIT

    fresh_wine_prefix "$cache/wine-portable"
    mkdir -p "$unpacked"
    unzip -q "$build/packages/orvane-experimentalist-$version-win64.zip" -d "$unpacked"
    bin=$(dirname "$(find "$unpacked" -name orvane-experimentalist.exe)")
    check_imports "$bin"
    check_version_resource "$bin/orvane-experimentalist.exe"
    check_main_window "$build/pictures/portable.png" "$bin/orvane-experimentalist.exe"

    fresh_wine_prefix "$cache/wine-installed"
    prefix_snapshot "$build/pictures/fresh"
    install_silently "$(installer)"
    [[ -e "$(installed_folder)/Uninstall.exe" ]] || { echo "the installer left no uninstaller" >&2; return 1; }
    check_uninstall_key
    check_main_window "$build/pictures/installed.png" \
        "$(installed_folder)/bin/orvane-experimentalist.exe"
    check_uninstall

    # The first save comes after the uninstall check: Qt's file dialog remembers its last folder
    # under HKCU\Software\QtProject, a key that every Qt program shares and no uninstaller removes.
    fresh_wine_prefix "$cache/wine-installed"
    check_install_over
    check_shortcut
}

# The README's picture of the installed program, taken again only when asked for.
refresh_readme_picture() {
    start_private_display 1920x1080
    trap stop_private_display EXIT
    fresh_wine_prefix "$cache/wine-installed"
    install_silently "$(installer)"
    check_main_window "$root/docs/screenshots/windows-installed.png" \
        "$(installed_folder)/bin/orvane-experimentalist.exe"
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
    scaled_screen_checks
    ;;
package)
    dependencies
    build_program
    package_program
    package_floor
    package_checks
    ;;
screenshot)
    dependencies
    build_program
    package_program
    refresh_readme_picture
    ;;
*)
    echo "usage: $0 deps|build|test|package|screenshot" >&2
    exit 2
    ;;
esac
