# Sourced by windows.sh: the checks of the Windows packages, each in a fresh Wine prefix under a
# private X server, each saying what it read. Pictures and snapshots go to build-windows/pictures/.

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
        grep -qF -- "$expected" <<<"$fields" || fail "version resource lacks $expected"
    done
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
    fields=$(python3 "$root/scripts/windows_files.py" shortcut "$shortcut")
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
        fail "no save dialog appeared"
    sleep 2
    import -window root "$pictures/save-dialog.png"
    xdotool key Return
    sleep 3
    [[ -e "$(wine_user_folder)/Documents/EXPER_Ana_Smith.xml" ]] ||
        fail "the first save did not land in Documents"
    echo "the save dialog proposed EXPER_Ana_Smith.xml in Documents, and the file is there"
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

# The portable zip: every import shipped, the version resource, and the program starts.
check_portable_zip() {
    local unpacked="$wine_prefixes/portable/drive_c/orvane" bin
    say "check: the portable zip"
    fresh_wine_prefix "$wine_prefixes/portable"
    mkdir -p "$unpacked"
    unzip -q "$packages/$release_name.zip" -d "$unpacked"
    bin=$(dirname "$(find "$unpacked" -name orvane-experimentalist.exe)")
    check_imports "$bin"
    check_version_resource "$bin/orvane-experimentalist.exe"
    check_main_window "$pictures/portable.png" "$bin/orvane-experimentalist.exe"
}

# A standard user is not asked for an administrator's password.
check_manifest() {
    local level
    say "check: the installer's manifest"
    level=$(python3 "$root/scripts/windows_files.py" manifest "$(installer)" |
        sed -nE 's/.*<requestedExecutionLevel level="([^"]*)".*/\1/p')
    echo "requested execution level: $level"
    [[ $level == highestAvailable ]] || fail "the installer requests $level, not highestAvailable"
}

# Installed for the current user: everything in the user's profile and HKCU, nothing elsewhere,
# and the uninstall leaves the prefix as it was; then an install over an earlier copy.
check_current_user_install() {
    local folder
    say "check: the installer, /S /CurrentUser"
    fresh_wine_prefix "$wine_prefixes/current-user"
    prefix_snapshot "$pictures/current-user.fresh"
    install_silently "$(installer)" /S /CurrentUser
    folder=$(installed_folder current-user)
    [[ -e $folder/bin/orvane-experimentalist.exe ]] ||
        fail "the program is not in $(in_windows "$folder")"
    echo "the program is in $(in_windows "$folder")"
    check_uninstall_key "$(uninstall_key current-user)" "$folder"
    [[ ! -e "$(installed_folder all-users)" ]] || fail "the install made a folder in Program Files"
    ! wine reg query "$(uninstall_key all-users)" >/dev/null 2>&1 ||
        fail "the install made the key $(uninstall_key all-users)"
    prefix_snapshot "$pictures/current-user.installed"
    check_same_prefix "$pictures/current-user.fresh" "$pictures/current-user.installed" \
        HKEY_LOCAL_MACHINE
    echo "Program Files holds no folder of ours, and HKLM is as before the install"
    check_shortcut "$(start_menu_shortcut current-user)" "$(in_windows "$(wine_user_folder)")\\Documents" \
        shortcut-current-user.png
    wineserver --kill
    uninstall_silently "$(uninstall_key current-user)"
    prefix_snapshot "$pictures/current-user.uninstalled"
    check_same_prefix "$pictures/current-user.fresh" "$pictures/current-user.uninstalled"
    echo "after the uninstall the prefix holds what a fresh one holds"
    check_install_over current-user
}

# Installed for all users: the program starts, the uninstall leaves the prefix as it was; then an
# install over an earlier copy, and the first save through the Start-menu entry.
check_all_users_install() {
    local folder
    say "check: the installer, /S /AllUsers"
    fresh_wine_prefix "$wine_prefixes/all-users"
    prefix_snapshot "$pictures/all-users.fresh"
    install_silently "$(installer)" /S /AllUsers
    folder=$(installed_folder all-users)
    [[ -e $folder/Uninstall.exe ]] || fail "the installer left no uninstaller"
    echo "the program is in $(in_windows "$folder")"
    check_uninstall_key "$(uninstall_key all-users)" "$folder"
    check_main_window "$pictures/installed.png" "$folder/bin/orvane-experimentalist.exe"
    uninstall_silently "$(uninstall_key all-users)"
    prefix_snapshot "$pictures/all-users.uninstalled"
    check_same_prefix "$pictures/all-users.fresh" "$pictures/all-users.uninstalled"
    echo "after the uninstall the prefix holds what a fresh one holds"

    # The first save comes after the uninstall check: Qt's file dialog remembers its last folder
    # under HKCU\Software\QtProject, a key that every Qt program shares and no uninstaller removes.
    fresh_wine_prefix "$wine_prefixes/all-users"
    check_install_over all-users
    check_shortcut "$(start_menu_shortcut all-users)" '%USERPROFILE%\Documents' shortcut-all-users.png
    save_with_the_proposal
    wineserver --kill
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

# An administrator is offered both modes and may install only for themselves: the installer run
# as a user would, by keyboard, through its pages.
check_administrator_chooses() {
    local folder
    say "check: the installer as an administrator runs it, choosing \"Install just for me\""
    fresh_wine_prefix "$wine_prefixes/administrator"
    open_installer
    xdotool key Return
    sleep 2
    # From Next, back past Back to the two choices, and down to the second.
    xdotool key shift+Tab shift+Tab Down
    sleep 1
    import -window "$installer_window" "$pictures/installer-choose-users.png"
    xdotool key Return
    sleep 2
    import -window "$installer_window" "$pictures/installer-location.png"
    xdotool key Return
    folder=$(installed_folder current-user)
    finish_installer "$folder" \
        "choosing \"Install just for me\" installed nothing in $(in_windows "$folder")"
    echo "pictures of the pages: installer-choose-users.png, installer-location.png"
    [[ ! -e "$(installed_folder all-users)" ]] || fail "the choice installed into Program Files"
    check_uninstall_key "$(uninstall_key current-user)" "$folder" >/dev/null
    echo "installed only for this user: $(in_windows "$folder"), its entry under HKCU"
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

# A copy of each mode on one machine: each uninstaller removes its own copy and nothing of the other.
check_modes_side_by_side() {
    local mode other other_copy
    say "check: a copy of each mode on one machine, each uninstalled alone"
    for mode in current-user all-users; do
        other=all-users
        [[ $mode == all-users ]] && other=current-user
        fresh_wine_prefix "$wine_prefixes/both"
        install_silently "$(installer)" /S /AllUsers
        install_silently "$(installer)" /S /CurrentUser
        other_copy=$(copy_of "$other")
        uninstall_silently "$(uninstall_key "$mode")"
        [[ -z $(copy_of "$mode") ]] || fail "the $mode uninstall left this of its copy: $(copy_of "$mode")"
        diff <(echo "$other_copy") <(echo "$(copy_of "$other")") >&2 ||
            fail "the $mode uninstall changed the $other copy (above)"
        echo "uninstalling the $mode copy removed it and left the $other copy, its entry and its key"
    done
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

# The .msi's copy: its files and its entry. Wine puts its Start-menu entry where the per-user
# installer puts its own (msi_start_menu_shortcut), so the entry is left out.
msi_copy() {
    (cd "$(installed_folder all-users)" 2>/dev/null && find . -type f -exec sha256sum {} + | sort -k 2)
    wine reg query "$(msi_uninstall_key "$1")" 2>/dev/null | tr -d '\r'
    return 0
}

# The .msi and the installer's all-users copy share a folder and a Start-menu entry, so neither
# installs over the other; the per-user copy may stand beside either.
check_msi_and_all_users_copy() {
    local code copy status=0
    say "check: the .msi and the installer's all-users copy, each refused over the other"
    code=$(product_code "$build/packaging/release.wxi")

    fresh_wine_prefix "$wine_prefixes/msi-over-installer"
    install_silently "$(installer)" /S /AllUsers
    copy=$(copy_of all-users)
    timeout 300 wine msiexec /i "$(windows_path "$(msi_package)")" /qn || status=$?
    wineserver --wait
    # Windows Installer ends a failed launch condition with 1603, of which Wine hands on the low byte.
    ((status == 1603 % 256)) || fail "msiexec /i over the all-users copy ended with exit code $status"
    echo "msiexec /i $(basename "$(msi_package)") /qn over the all-users copy: refused, exit code" \
        "$status (the low byte of 1603)"
    ! wine reg query "$(msi_uninstall_key "$code")" >/dev/null 2>&1 ||
        fail "the refused .msi made its entry {$code}"
    check_kept "the all-users copy" "$copy" "$(copy_of all-users)"
    install_silently "$(installer)" /S /CurrentUser
    [[ -n $(copy_of current-user) ]] || fail "the per-user copy did not install beside the all-users one"
    check_kept "the all-users copy" "$copy" "$(copy_of all-users)"
    echo "the all-users copy is whole, and a per-user copy installed beside it"

    fresh_wine_prefix "$wine_prefixes/installer-over-msi"
    msiexec_quietly /i "$(msi_package)"
    copy=$(msi_copy "$code")
    install_refused 4 "$(installer)" /S /AllUsers
    ! wine reg query "$(uninstall_key all-users)" >/dev/null 2>&1 ||
        fail "the refused installer made its key $(uninstall_key all-users)"
    check_kept "the .msi's copy" "$copy" "$(msi_copy "$code")"
    install_silently "$(installer)" /S /CurrentUser
    [[ -n $(copy_of current-user) ]] || fail "the per-user copy did not install beside the .msi's"
    check_kept "the .msi's copy" "$copy" "$(msi_copy "$code")"
    echo "the .msi's copy is whole, and a per-user copy installed beside it"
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

# /D= names the folder in either mode; a folder that holds someone else's files is refused, and
# they stay as they were.
check_given_folder() {
    local mode switch folder others before
    say "check: the folder given with /D="
    fresh_wine_prefix "$wine_prefixes/given-folder"
    others="$WINEPREFIX/drive_c/Shared"
    others_files "$others"
    before=$(listing "$others")
    for mode in current-user all-users; do
        switch=/AllUsers folder="$WINEPREFIX/drive_c/Tools/Other"
        [[ $mode == current-user ]] && switch=/CurrentUser folder="$(wine_user_folder)/Documents/work"
        install_refused 6 "$(installer)" /S "$switch" "/D=$(in_windows "$others")"
        install_silently "$(installer)" /S "$switch" "/D=$(in_windows "$folder")"
        [[ -e $folder/bin/orvane-experimentalist.exe ]] ||
            fail "/S $switch /D=$(in_windows "$folder") did not install there"
        [[ ! -e $(installed_folder "$mode") ]] || fail "/S $switch installed into the mode's own folder"
        check_uninstall_key "$(uninstall_key "$mode")" "$folder" >/dev/null
        echo "/S $switch /D=$(in_windows "$folder"): installed there, its entry naming it"
        uninstall_silently "$(uninstall_key "$mode")"
        [[ ! -e $folder ]] || fail "the uninstall left $(in_windows "$folder")"
    done
    check_kept "$(in_windows "$others")" "$before" "$(listing "$others")"
    echo "$(in_windows "$others"), holding someone else's files, was refused and is as it was"
}

# Browse adds the program's own folder to the folder chosen: an administrator's install into
# Documents, which holds the user's files, keeps every one of them through install and uninstall.
check_browsed_folder() {
    local documents before folder
    say "check: the installer run by keyboard, given Documents, then browsing to Documents"
    fresh_wine_prefix "$wine_prefixes/browsed-folder"
    documents="$(wine_user_folder)/Documents"
    others_files "$documents"
    before=$(listing "$documents")
    folder="$documents/$install_folder_name"
    open_installer "/D=$(in_windows "$documents")"
    # Welcome, then "Install for anyone using this computer", then Install in Documents itself.
    xdotool key Return
    sleep 2
    xdotool key Return
    sleep 2
    xdotool key alt+i
    sleep 2
    # The pages after the first add a blank to the window's title; the message box has none.
    [[ $(xdotool search --onlyvisible --name " Setup *\$" | wc -l) -ge 2 ]] ||
        fail "installing into Documents itself was not refused"
    import -window root "$pictures/installer-folder-refused.png"
    xdotool key Return
    sleep 1
    # Browse: Wine's folder tree opens at the desktop, and Documents is its third entry.
    xdotool key alt+r
    timeout 60 xdotool search --sync --onlyvisible --name "^Browse for Folder\$" >/dev/null ||
        fail "Browse opened no folder dialog"
    sleep 1
    xdotool key Down Down Return
    sleep 2
    import -window "$installer_window" "$pictures/installer-folder-browsed.png"
    xdotool key alt+i
    finish_installer "$folder" "the browsed folder got no copy in $(in_windows "$folder")"
    echo "pictures of the refusal and of the browsed folder: installer-folder-refused.png," \
        "installer-folder-browsed.png"
    check_uninstall_key "$(uninstall_key all-users)" "$folder" >/dev/null
    echo "installed into $(in_windows "$folder")"
    diff <(echo "$before") <(listing "$documents" | grep -vF "./$install_folder_name") >&2 ||
        fail "the install changed the user's files in Documents (above)"
    uninstall_silently "$(uninstall_key all-users)"
    [[ ! -e $folder ]] || fail "the uninstall left $(in_windows "$folder")"
    check_kept "Documents" "$before" "$(listing "$documents")"
    echo "the user's files in Documents are as they were after the install and the uninstall"
}

# An earlier copy whose uninstaller fails stays whole, and the install stops; an older release
# is refused over a newer copy, unless /AllowDowngrade is given.
check_earlier_copy_kept() {
    local failing="$packages/failing-uninstaller" newer="$packages/newer" newer_version copy
    say "check: an earlier copy whose uninstaller fails, and a newer copy"
    rm -rf "$failing" "$newer"
    mkdir -p "$failing" "$newer"
    printf '%s\n' "Unicode true" "Target amd64-unicode" 'OutFile "Uninstall.exe"' \
        "RequestExecutionLevel user" "SilentInstall silent" "Function .onInit" "  SetErrorLevel 3" \
        "  Quit" "FunctionEnd" "Section" "SectionEnd" >"$failing/failing.nsi"
    (cd "$failing" && makensis -V1 failing.nsi)
    fresh_wine_prefix "$wine_prefixes/earlier-copy"
    install_silently "$(installer)" /S /CurrentUser
    cp "$failing/Uninstall.exe" "$(installed_folder current-user)/Uninstall.exe"
    copy=$(copy_of current-user)
    install_refused 7 "$(installer)" /S /CurrentUser
    check_kept "the copy whose uninstaller failed" "$copy" "$(copy_of current-user)"
    echo "the copy whose uninstaller ends with exit code 3 is whole, its uninstaller among it"

    newer_version="$((${version%%.*} + 1)).0"
    sed -e "s/\"$version\"/\"$newer_version\"/" -e "s/ $version\"/ $newer_version\"/" \
        -e "s/\"${version}.0.0\"/\"${newer_version}.0.0\"/" "$build/packaging/release.nsh" \
        >"$newer/release.nsh"
    for_the_check make_installer "$newer/newer.exe" "$(staged_files)" "$newer/release.nsh" >/dev/null
    fresh_wine_prefix "$wine_prefixes/earlier-copy"
    install_silently "$newer/newer.exe" /S /AllUsers
    copy=$(copy_of all-users)
    grep -qE "DisplayVersion +REG_SZ +$newer_version\$" <<<"$copy" ||
        fail "the newer build did not install as $newer_version"
    install_refused 5 "$(installer)" /S /AllUsers
    check_kept "the newer copy" "$copy" "$(copy_of all-users)"
    echo "version $version over version $newer_version: refused, the newer copy whole"
    install_silently "$(installer)" /S /AllUsers /AllowDowngrade
    check_uninstall_key "$(uninstall_key all-users)" "$(installed_folder all-users)" >/dev/null
    echo "with /AllowDowngrade, version $version replaced it"
}

# Where Documents has moved (into OneDrive, say) %USERPROFILE%\Documents is missing: the all-users
# entry must still start the program.
check_documents_moved() {
    local program
    say "check: the all-users Start-menu entry with %USERPROFILE%\\Documents missing"
    fresh_wine_prefix "$wine_prefixes/documents-moved"
    install_silently "$(installer)" /S /AllUsers
    rm -rf "$(wine_user_folder)/Documents"
    start_program "$pictures/documents-moved.png" start /unix "$(start_menu_shortcut all-users)"
    program=$(program_process) || fail "the program's process was not found"
    echo "with Documents missing, the program works in $(in_windows "$(readlink "/proc/$program/cwd")")"
    wineserver --kill
}

# A Windows Installer product's entry in Apps and Features.
msi_uninstall_key() { echo "HKLM\\$uninstall_subkey\\{$1}"; }
product_code() { sed -nE 's/.*<\?define ProductCode = "([^"]*)".*/\1/p' "$1"; }

# Windows Installer puts a per-machine package's entry into the Start menu of all users. Wine's
# takes the installing user's menu for ProgramMenuFolder whatever the package's scope.
msi_start_menu_shortcut() {
    if [[ ! -e "$(start_menu_shortcut all-users)" && -e "$(start_menu_shortcut current-user)" ]]; then
        echo "Wine put the Start-menu entry into the installing user's menu" >&2
        start_menu_shortcut current-user
    else
        start_menu_shortcut all-users
    fi
}

# An earlier release's package: a lower version, the same upgrade code, its own product code, and
# one more file.
build_older_msi() {
    local older="$packages/older-msi" code
    rm -rf "$older"
    mkdir -p "$older"
    cp -r "$(staged_files)" "$older/files"
    echo "only the earlier build ships this" >"$older/files/bin/earlier-only.txt"
    code=$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), "1.1")).upper())' \
        "$(sed -nE 's/.*<\?define UpgradeCode = "([^"]*)".*/\1/p' "$build/packaging/release.wxi")")
    sed -e "s/<?define Version = \"[^\"]*\"/<?define Version = \"1.1.0\"/" \
        -e "s/<?define ProductCode = \"[^\"]*\"/<?define ProductCode = \"$code\"/" \
        "$build/packaging/release.wxi" >"$older/release.wxi"
    for_the_check make_msi "$older/older.msi" "$older/files" "$older/release.wxi"
}

msiexec_quietly() {
    timeout 300 wine msiexec "$1" "$(windows_path "$2")" /qn || fail "msiexec $1 $2 /qn failed"
    wineserver --wait
}

# Windows Installer keeps a product's registration, its icon among it, under its code packed: each
# of the first three groups reversed, each later byte's two digits swapped.
packed_code() {
    python3 -c 'import sys; g = sys.argv[1].split("-"); swap = lambda t: "".join(t[i + 1] + t[i] for i in range(0, len(t), 2)); print(g[0][::-1] + g[1][::-1] + g[2][::-1] + swap(g[3] + g[4]))' "$1"
}

# check_msi_entry CODE: Apps and Features names the product, its publisher, version and web address,
# and shows the icon of its registration.
check_msi_entry() {
    local values name icon
    values=$(wine reg query "$(msi_uninstall_key "$1")" 2>/dev/null | tr -d '\r') ||
        fail "there is no key $(msi_uninstall_key "$1")"
    echo "$values"
    for name in DisplayName DisplayVersion Publisher URLInfoAbout UninstallString; do
        grep -qE "^ +$name +REG_" <<<"$values" || fail "the .msi's entry has no $name"
    done
    grep -qxF "    DisplayName    REG_SZ    ORVANE Experimentalist XML generator $version" <<<"$values" ||
        fail "DisplayName is not the program's name and version"
    grep -qxF "    Publisher    REG_SZ    ORVANE" <<<"$values" || fail "Publisher is not ORVANE"
    icon=$(wine reg query "HKLM\\Software\\Classes\\Installer\\Products\\$(packed_code "$1")" \
        /v ProductIcon 2>/dev/null | tr -d '\r' | sed -nE 's/^ +ProductIcon +REG_SZ +//p')
    echo "the product's icon: $icon"
    [[ -n $icon && -e $(in_prefix "$icon") ]] || fail "the product has no icon"
}

# Windows Installer keeps its own keys, which every Windows has, but a fresh Wine prefix makes only
# at the first install. Left empty after the removal, they are not the package's.
without_installer_bookkeeping() {
    awk '/^\[HKEY_LOCAL_MACHINE\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion)\\Installer[]\\]/ {
             held = $0; next }
         held != "" && $0 == "" { held = ""; next }
         held != "" { print held; held = "" }
         { print }' "$1" >"$1.kept"
    mv "$1.kept" "$1"
}

# The .msi installs for all users with msiexec /qn, upgrades an earlier release to one entry and
# one copy, and its removal leaves the prefix as it was.
check_msi() {
    local folder older code older_code expected
    say "check: the Windows Installer package"
    code=$(product_code "$build/packaging/release.wxi")
    echo "product code {$code}, upgrade code" \
        "{$(sed -nE 's/.*<\?define UpgradeCode = "([^"]*)".*/\1/p' "$build/packaging/release.wxi")}," \
        "version $(sed -nE 's/.*<\?define Version = "([^"]*)".*/\1/p' "$build/packaging/release.wxi")"
    fresh_wine_prefix "$wine_prefixes/msi"
    prefix_snapshot "$pictures/msi.fresh"
    folder=$(installed_folder all-users)

    build_older_msi
    older="$packages/older-msi"
    older_code=$(product_code "$older/release.wxi")
    msiexec_quietly /i "$older/older.msi"
    [[ -e $folder/bin/earlier-only.txt ]] || fail "the earlier .msi did not install"
    wine reg query "$(msi_uninstall_key "$older_code")" >/dev/null 2>&1 ||
        fail "the earlier .msi made no entry {$older_code}"
    echo "the earlier release, version 1.1.0, product code {$older_code}, is installed"

    msiexec_quietly /i "$(msi_package)"
    ! wine reg query "$(msi_uninstall_key "$older_code")" >/dev/null 2>&1 ||
        fail "the upgrade left the earlier entry {$older_code}"
    check_msi_entry "$code"
    expected=$( (cd "$(staged_files)" && find . -type f | sort) )
    diff <(echo "$expected") <(cd "$folder" && find . -type f | sort) ||
        fail "the upgrade left other files than those shipped"
    echo "after the upgrade: one entry, {$code}, and exactly the shipped files in $(in_windows "$folder")"
    check_shortcut "$(msi_start_menu_shortcut)" '%USERPROFILE%\Documents\' shortcut-msi.png
    wineserver --kill

    msiexec_quietly /x "$(msi_package)"
    prefix_snapshot "$pictures/msi.removed"
    without_installer_bookkeeping "$pictures/msi.removed.HKEY_LOCAL_MACHINE"
    check_same_prefix "$pictures/msi.fresh" "$pictures/msi.removed"
    echo "after msiexec /x the prefix holds what a fresh one holds"
}

# check_signature FILE AUTHORITY: a signature that osslsigncode accepts, trusting AUTHORITY.
check_signature() {
    local file=$1 authority=$2 report
    report=$(osslsigncode verify -in "$file" -CAfile "$authority" 2>&1) ||
        { echo "$report" >&2; fail "the signature of $(basename "$file") is not accepted"; }
    echo "$(basename "$file"): $(grep -m1 -E '^Signature verification' <<<"$report")"
}

# The release as built carries a signature where a certificate was given, and none otherwise; the
# uninstaller is read where the installer puts it.
check_release_signed_as_asked() {
    local file signed expected=unsigned
    [[ -n ${ORVANE_SIGNING_CERTIFICATE:-} ]] && expected=signed
    fresh_wine_prefix "$wine_prefixes/release-uninstaller"
    install_silently "$(installer)" /S /CurrentUser
    for file in "$(staged_files)/bin/orvane-experimentalist.exe" "$(installer)" "$(msi_package)" \
        "$(installed_folder current-user)/Uninstall.exe"; do
        signed=unsigned
        osslsigncode extract-signature -in "$file" -out "$pictures/signature.der" >/dev/null 2>&1 &&
            signed=signed
        rm -f "$pictures/signature.der"
        echo "$(basename "$file"): $signed"
        [[ $signed == "$expected" ]] || fail "$(basename "$file") is $signed, and should be $expected"
    done
}

# The release is signed only where a certificate was given. With one made here on the spot, named
# by relative paths, the program, the installer, the uninstaller it installs and the .msi carry
# signatures that osslsigncode accepts; its password reaches the signing from a file or from the
# environment. A certificate that cannot sign stops the installer's build at its uninstaller.
check_signing() {
    local keys="$packages/signing-check" file
    say "check: signing"
    check_release_signed_as_asked
    rm -rf "$keys"
    mkdir -p "$keys"
    printf 'a password of %s\n' "$RANDOM$RANDOM" >"$keys/password"
    openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -nodes -subj "/CN=ORVANE signing check" \
        -addext keyUsage=digitalSignature -addext extendedKeyUsage=codeSigning \
        -keyout "$keys/key.pem" -out "$keys/certificate.pem" 2>/dev/null
    openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/certificate.pem" \
        -passout "file:$keys/password" -out "$keys/certificate.p12"
    (
        packages="$keys/packages"
        # No timestamp server vouches for a certificate made here.
        unset ORVANE_SIGNING_PASSWORD ORVANE_SIGNING_TIMESTAMP_URL
        cd "$keys"
        export ORVANE_SIGNING_CERTIFICATE=certificate.p12 ORVANE_SIGNING_PASSWORD_FILE=password
        package_program >"$keys/package.log"
        for file in "$(staged_files)/bin/orvane-experimentalist.exe" "$(installer)" "$(msi_package)"; do
            check_signature "$file" "$keys/certificate.pem"
        done
        fresh_wine_prefix "$wine_prefixes/signed"
        install_silently "$(installer)" /S /CurrentUser
        check_signature "$(installed_folder current-user)/Uninstall.exe" "$keys/certificate.pem"
        cp "$build/packages/files/$release_name/bin/orvane-experimentalist.exe" \
            "$keys/from-environment.exe"
        unset ORVANE_SIGNING_PASSWORD_FILE
        ORVANE_SIGNING_PASSWORD=$(head -n 1 "$keys/password") sign "$keys/from-environment.exe" >/dev/null
        check_signature "$keys/from-environment.exe" "$keys/certificate.pem"

        echo "not a certificate" >"$keys/broken.p12"
        export ORVANE_SIGNING_CERTIFICATE=broken.p12 ORVANE_SIGNING_PASSWORD_FILE=password
        if make_installer "$keys/broken.exe" "$(staged_files)" "$build/packaging/release.nsh" \
            >"$keys/broken.log" 2>&1; then
            fail "the installer was built although its uninstaller could not be signed"
        fi
        grep -q '^UninstFinalize command returned' "$keys/broken.log" ||
            { cat "$keys/broken.log" >&2; fail "makensis did not stop at the uninstaller's signing"; }
        [[ ! -e $keys/broken.exe ]] || fail "makensis left an installer with an unsigned uninstaller"
        echo "with a certificate that cannot sign, makensis stops:" \
            "$(grep -m1 '^UninstFinalize command returned' "$keys/broken.log")"
    )
    check_signatures_reattached "$keys"
}

# A signed release is the unsigned one with the signatures added: built again with no certificate,
# its kept signatures attached, it is the signed release byte for byte.
check_signatures_reattached() {
    local keys=$1 signed file
    say "check: the signatures attached to a rebuild give the signed release"
    (
        signed="$keys/packages"
        packages="$keys/reattached"
        # A signed release keeps its signatures, which this rebuild must not write over.
        unset ORVANE_SIGNING_CERTIFICATE ORVANE_SIGNING_PASSWORD_FILE ORVANE_SIGNING_PASSWORD \
            ORVANE_SIGNATURES_KEPT
        export ORVANE_SIGNATURES="$signed/signatures"
        package_program >"$keys/reattached.log"
        for file in "$release_name".{zip,exe,msi}; do
            cmp "$signed/$file" "$packages/$file" ||
                fail "$file built again with the signatures attached is not the signed one"
            echo "$file: the same bytes"
        done
    )
}
