# Sourced by package_checks.sh: the steps that the Windows package checks share, one function
# each: paths inside a prefix, snapshots of a prefix and their comparison, installing and
# uninstalling silently, where each mode installs, reading an uninstall key and a shortcut, starting
# the program, typing into a window, and what a copy consists of.

pictures="$build/pictures"
main_window_title="ORVANE Experimentalist XML template"
install_folder_name="ORVANE Experimentalist"
shortcut_name="ORVANE Experimentalist XML generator.lnk"
uninstall_subkey="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"

fail() {
    echo "$*" >&2
    return 1
}

# A path inside the prefix as the Windows programs there see it.
in_windows() {
    local path=${1#"$WINEPREFIX/drive_c"}
    printf 'C:%s' "${path//\//\\}"
}

# A Windows path on drive C as a path inside the prefix.
in_prefix() {
    local path=${1#C:}
    printf '%s/drive_c%s' "$WINEPREFIX" "${path//\\//}"
}

# Starts the program (a Windows path, or a shortcut through start), waits for its main window and
# photographs it; the program stays up until the caller ends it.
start_program() {
    local picture=$1 window
    shift
    (cd / && wine "$@" >/dev/null 2>&1) &
    if ! window=$(timeout 120 xdotool search --sync --onlyvisible --name "$main_window_title" |
        head -n 1); then
        wineserver --kill
        fail "no main window appeared for $*"
    fi
    sleep 3
    import -window "$window" "$picture"
    echo "main window of $* is up; picture in ${picture#"$build/"}"
    local icons
    icons=$(window_icon_sizes "$window" | paste -sd ' ')
    [[ -n $icons ]] || {
        wineserver --kill
        fail "the main window of $* carries no icon"
    }
    echo "its icons, as Wine hands them to the X server: $icons"
}

check_main_window() {
    start_program "$@"
    wineserver --kill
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

# What a prefix holds, to compare it with itself after an install and an uninstall: its files,
# and its registry as regedit exports it (user.reg and system.reg also hold times of change).
# Left out: Wine registers the display's driver anew, under a new name, for each X display it
# meets, and counts its starts in ServiceCurrent; and an uninstaller works from a copy of itself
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
                 !volatile && !/^"DriverDateData"=/' >"$1.$hive"
        rm "$1.$hive.reg"
    done
}

# check_same_prefix BEFORE AFTER [KINDS]: the two snapshots hold the same files and registry
# (or only the kinds named: files, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER).
check_same_prefix() {
    local before=$1 after=$2 kind differ=0
    shift 2
    (($#)) || set -- files HKEY_LOCAL_MACHINE HKEY_CURRENT_USER
    for kind in "$@"; do
        if ! diff "$before.$kind" "$after.$kind"; then
            echo "${after##*/} differs from ${before##*/} in $kind (above)" >&2
            differ=1
        fi
    done
    return "$differ"
}

# A silent install that asks anything never ends.
install_silently() {
    timeout 300 wine "$@" || fail "the silent install $* did not finish"
    wineserver --wait
}

# Where each mode puts the program, its uninstall key and its Start-menu entry.
installed_folder() {
    case $1 in
    all-users) echo "$WINEPREFIX/drive_c/Program Files/$install_folder_name" ;;
    current-user) echo "$(wine_user_folder)/AppData/Local/Programs/$install_folder_name" ;;
    esac
}

uninstall_key() {
    case $1 in
    all-users) echo "HKLM\\$uninstall_subkey\\$install_folder_name" ;;
    current-user) echo "HKCU\\$uninstall_subkey\\$install_folder_name" ;;
    esac
}

start_menu_shortcut() {
    case $1 in
    all-users) echo "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" ;;
    current-user) echo "$(wine_user_folder)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" ;;
    esac | sed "s|\$|/$install_folder_name/$shortcut_name|"
}

# check_uninstall_key KEY FOLDER: the entry that Apps and Features shows, for the copy in FOLDER.
check_uninstall_key() {
    local key=$1 folder=$2 values name size_kib actual_kib
    values=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "there is no key $key"
    echo "$values"
    for name in DisplayName DisplayVersion Publisher UninstallString InstallLocation \
        EstimatedSize URLInfoAbout DisplayIcon; do
        grep -qE "^ +$name +REG_" <<<"$values" || fail "the uninstall key has no $name"
    done
    grep -qxF "    DisplayName    REG_SZ    ORVANE Experimentalist XML generator $version" <<<"$values" ||
        fail "DisplayName is not the program's name and version"
    grep -qxF "    DisplayIcon    REG_SZ    $(in_windows "$folder")\\bin\\orvane-experimentalist.exe" \
        <<<"$values" || fail "DisplayIcon is not the program's Windows path"
    grep -qxF "    InstallLocation    REG_SZ    $(in_windows "$folder")" <<<"$values" ||
        fail "InstallLocation is not the installed folder"
    size_kib=$(($(sed -nE 's/^ +EstimatedSize +REG_DWORD +(0x[0-9a-f]+)$/\1/p' <<<"$values")))
    actual_kib=$(($(du -sb "$folder" | cut -f 1) / 1024))
    ((size_kib > 0 && size_kib * 100 >= actual_kib * 95 && size_kib <= actual_kib)) ||
        fail "EstimatedSize $size_kib KiB is not the folder's $actual_kib KiB"
}

# check_shortcut SHORTCUT WORKING_FOLDER PICTURE: the Start-menu entry starts the program, which
# works in the user's Documents; the entry names that folder as WORKING_FOLDER.
check_shortcut() {
    local shortcut=$1 working_folder=$2 picture=$3 fields program cwd
    [[ -e $shortcut ]] || fail "there is no Start-menu entry ${shortcut#"$WINEPREFIX/"}"
    fields=$(python3 "$root/packaging/windows/windows_files.py" shortcut "$shortcut")
    echo "${shortcut#"$WINEPREFIX/"}:"
    echo "$fields"
    grep -qxF "working folder: $working_folder" <<<"$fields" ||
        fail "the shortcut does not start in $working_folder"
    start_program "$pictures/$picture" start /unix "$shortcut"
    program=$(program_process) || fail "the program's process was not found"
    cwd=$(readlink "/proc/$program/cwd")
    echo "started through the shortcut, the program works in $(in_windows "$cwd")"
    [[ $cwd == "$(wine_user_folder)/Documents" ]] || fail "the program does not work in Documents"
}

# Waits for a window of the program with that title, then types the keys into it.
keys_into() {
    local title=$1 window
    shift
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1) ||
        fail "no window \"$title\" appeared"
    xdotool windowfocus --sync "$window"
    sleep 1
    xdotool "$@"
    sleep 2
}

# As Apps and Features does it, with the command that the entry holds. The uninstaller runs a copy
# of itself from Temp and returns at once; Windows removes that copy at the next start, which
# wineboot plays.
uninstall_silently() {
    local command
    command=$(wine reg query "$1" /v UninstallString 2>/dev/null | tr -d '\r' |
        sed -nE 's/^ +UninstallString +REG_SZ +"(.*)"$/\1/p')
    [[ -n $command ]] || fail "$1 names no uninstaller"
    wine "$command" /S
    wineserver --wait
    wineboot --restart >/dev/null 2>&1
    wineserver --wait
}

# open_installer ARGUMENT...: the installer started as a user starts it, with its first page shown
# and focused; the page's window is $installer_window, the installer's process $installer_process.
open_installer() {
    (cd / && wine "$(installer)" "$@" >/dev/null 2>&1) &
    installer_process=$!
    installer_window=$(timeout 60 xdotool search --sync --onlyvisible --name " Setup\$" |
        head -n 1) || fail "the installer showed no window"
    xdotool windowfocus --sync "$installer_window"
    sleep 2
}

# finish_installer FOLDER FAILURE: once FOLDER holds the uninstaller, the last page's Finish, and
# the installer ends; FAILURE is what fails the check where nothing comes.
finish_installer() {
    timeout 120 bash -c "until [[ -e '$1/Uninstall.exe' ]]; do sleep 1; done" || fail "$2"
    sleep 3
    xdotool key Return
    timeout 60 tail --pid="$installer_process" -f /dev/null || fail "the installer did not finish"
    wineserver --wait
}

# A package that only a check needs: the release's kept signatures are not its own, nor is it theirs
# (its uninstaller's would take the place of the release's).
for_the_check() { (unset ORVANE_SIGNATURES_KEPT ORVANE_SIGNATURES; "$@"); }

# An earlier build that shipped one more file, as packages/older/older.exe. Called as a command of
# its own, so that a failing step inside stops the script.
build_older_installer() {
    local older="$packages/older"
    rm -rf "$older"
    mkdir -p "$older"
    cp -r "$(staged_files)" "$older/files"
    echo "only the earlier build ships this" >"$older/files/bin/earlier-only.txt"
    for_the_check make_installer "$older/older.exe" "$older/files" "$build/packaging/release.nsh"
}

# check_install_over MODE: installing over an installed copy of the mode leaves exactly what the
# new one ships, asks nothing when silent, and the program starts.
check_install_over() {
    local mode=$1 switch=/AllUsers folder expected
    [[ $mode == current-user ]] && switch=/CurrentUser
    folder=$(installed_folder "$mode")
    build_older_installer
    install_silently "$packages/older/older.exe" /S "$switch"
    [[ -e $folder/bin/earlier-only.txt ]] || fail "the earlier build did not install"
    install_silently "$(installer)" /S "$switch"
    install_silently "$(installer)" /S "$switch"
    expected=$( (cd "$(staged_files)" && find . -type f | sort) )
    diff <(printf '%s\n' "$expected" ./Uninstall.exe | sort) <(cd "$folder" && find . -type f | sort) ||
        fail "installing over an installed copy left other files than those shipped"
    echo "installed three times in a row for $mode: exactly the shipped files, once each"
    check_main_window "$pictures/installed-over-$mode.png" "$folder/bin/orvane-experimentalist.exe"
}

# What a copy of a mode consists of: its files with their contents, its Start-menu entry and its
# uninstall key.
copy_of() {
    (cd "$(installed_folder "$1")" 2>/dev/null && find . -type f -exec sha256sum {} + | sort -k 2)
    ls "$(start_menu_shortcut "$1")" 2>/dev/null
    local values
    # reg writes its error about a missing key on standard output.
    values=$(wine reg query "$(uninstall_key "$1")" 2>/dev/null) && tr -d '\r' <<<"$values"
    return 0
}

# check_kept WHAT BEFORE AFTER: a copy as it was read before and after a step that must not touch it.
check_kept() {
    diff <(echo "$2") <(echo "$3") >&2 || fail "$1 changed (above)"
}

# install_refused CODE INSTALLER ARGUMENT...: a silent install that ends at once, asking nothing,
# with the refusal's exit code.
install_refused() {
    local expected=$1 status=0
    shift
    timeout 120 wine "$@" || status=$?
    wineserver --wait
    ((status == expected)) ||
        fail "$(basename "$1") ${*:2} ended with exit code $status, not the refusal's $expected"
    echo "$(basename "$1") ${*:2}: refused, exit code $status"
}

# Someone else's files, some of them named as the program's own, in a folder of the prefix.
others_files() {
    mkdir -p "$1/bin"
    echo "someone else's notes" >"$1/notes.txt"
    echo "someone else's uninstaller" >"$1/Uninstall.exe"
    echo "someone else's data" >"$1/bin/data.csv"
}

# Everything under a folder, the files with their contents.
listing() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2 && find . -type d | sort); }

# A Windows Installer product's entry in Apps and Features.
msi_uninstall_key() { echo "HKLM\\$uninstall_subkey\\{$1}"; }

product_code() { sed -nE 's/.*<\?define ProductCode = "([^"]*)".*/\1/p' "$1"; }

msiexec_quietly() {
    timeout 300 wine msiexec "$1" "$(windows_path "$2")" /qn || fail "msiexec $1 $2 /qn failed"
    wineserver --wait
}
