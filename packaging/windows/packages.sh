# Sourced by windows.sh: the Windows packages, made from what the build installs, in
# build-windows/packages/:
#   the portable zip;
#   the installer, for the current user or for all users (installer.nsi);
#   the Windows Installer package for IT (orvane-experimentalist.wxs).
# The program, the installer, its uninstaller and the .msi are signed when sign.sh is given
# a certificate.

packages="$build/packages"
release_name="orvane-experimentalist-$version-win64"

staged_files() { echo "$packages/files/$release_name"; }
installer() { echo "$packages/$release_name.exe"; }
msi_package() { echo "$packages/$release_name.msi"; }

sign() { bash "$root/packaging/windows/sign.sh" "$@"; }

# The files that ship, as cmake --install places them, the program stripped of its symbols and
# signed where a certificate is given, with the licence texts of the third-party parts. Every
# package stores them with the time of the commit and the same modes, whatever the clock and the
# umask of the build.
stage_files() {
    rm -rf "$packages/files"
    cmake --install "$build" --prefix "$(staged_files)" --strip >/dev/null
    python3 "$root/packaging/release/third_party.py" licences "$(staged_files)" "$cache/src"
    sign "$(staged_files)/bin/orvane-experimentalist.exe"
    chmod -R u=rwX,go=rX "$packages/files"
    find "$packages/files" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# Entries in a fixed order, with times in UTC (zip stores local times) and no extra fields.
make_zip() {
    rm -f "$packages/$release_name.zip"
    (
        cd "$(dirname "$1")"
        find "$(basename "$1")" -print | LC_ALL=C sort |
            TZ=UTC zip -q9X --names-stdin "$packages/$release_name.zip"
    )
}

# The uninstaller's lines that remove exactly the staged files, and then their folders.
nsis_removal_list() {
    (
        cd "$1"
        find . -type f | LC_ALL=C sort | sed -e 's|^\./||' -e 's|/|\\|g' -e 's|.*|  Delete "$INSTDIR\\&"|'
        find . -mindepth 1 -type d | LC_ALL=C sort -r | sed -e 's|^\./||' -e 's|/|\\|g' \
            -e 's|.*|  RMDir "$INSTDIR\\&"|'
    )
}

# make_installer OUTPUT STAGED RELEASE: the installer of the staged files, signed with its
# uninstaller where a certificate is given.
make_installer() {
    local output=$1 staged=$2 release=$3 removal="${1%.exe}.removal.nsh" signing=()
    nsis_removal_list "$staged" >"$removal"
    [[ -n ${ORVANE_SIGNING_CERTIFICATE:-}${ORVANE_SIGNATURES:-} ]] &&
        signing=(-DSIGN_UNINSTALLER="bash \"$root/packaging/windows/sign.sh\" --as Uninstall.exe")
    # makensis signs the uninstaller from packaging/windows/, where a relative path leads elsewhere.
    ORVANE_SIGNING_CERTIFICATE=$(absolute_path "${ORVANE_SIGNING_CERTIFICATE:-}") \
        ORVANE_SIGNING_PASSWORD_FILE=$(absolute_path "${ORVANE_SIGNING_PASSWORD_FILE:-}") \
        ORVANE_SIGNATURES=$(absolute_path "${ORVANE_SIGNATURES:-}") \
        ORVANE_SIGNATURES_KEPT=$(absolute_path "${ORVANE_SIGNATURES_KEPT:-}") \
        makensis -V2 -DRELEASE="$release" -DSTAGED="$staged" -DREMOVAL_LIST="$removal" \
        -DOUTPUT="$output" "${signing[@]}" "$root/packaging/windows/installer.nsi" || return
    sign "$output"
}

absolute_path() { [[ -z $1 ]] || realpath -m -- "$1"; }

# make_msi OUTPUT STAGED RELEASE: the Windows Installer package of the staged files, with one
# component a file, as wixl-heat lists them. wixl takes only relative paths to the files it packs.
make_msi() {
    local output=$1 staged=$2 release=$3 components="${1%.msi}.files.wxs"
    staged=$(realpath --relative-to="$root" "$staged")
    release=$(realpath --relative-to="$root" "$release")
    (
        cd "$root"
        find "$staged" -type f | LC_ALL=C sort | wixl-heat --var var.SourceDir --directory-ref INSTALLDIR \
            --component-group ShippedFiles --win64 -p "$staged/" |
            /usr/bin/python3 "$root/packaging/windows/reproducible_msi.py" directories >"$components"
        wixl --arch x64 -D SourceDir="$staged" -D Icon=app/desktop/orvane-experimentalist.ico \
            -D Win64=yes -D Release="$release" -o "$output" \
            packaging/windows/orvane-experimentalist.wxs "$components" 2> >(grep -v \
            -e 'unimplemented' -e "has no property named 'Platform'" >&2)
    )
    /usr/bin/python3 "$root/packaging/windows/reproducible_msi.py" summary "$output" "$SOURCE_DATE_EPOCH"
    sign "$output"
}

package_program() {
    mkdir -p "$packages"
    # What Windows shows of a signed file.
    export ORVANE_SIGNING_DESCRIPTION="ORVANE Experimentalist XML generator"
    ORVANE_SIGNING_URL=$(sed -n 's/^ORVANE_ABOUT_REPOSITORY_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
    export ORVANE_SIGNING_URL
    rm -rf "$packages/signatures"
    if [[ -n ${ORVANE_SIGNING_CERTIFICATE:-} ]]; then
        say "signing with $(basename "$ORVANE_SIGNING_CERTIFICATE"), each signature kept in" \
            "$packages/signatures"
        export ORVANE_SIGNATURES_KEPT="$packages/signatures"
    elif [[ -n ${ORVANE_SIGNATURES:-} ]]; then
        say "attaching the signatures of $ORVANE_SIGNATURES"
    else
        say "no certificate given (ORVANE_SIGNING_CERTIFICATE): the program, the installer and" \
            "the .msi are built unsigned"
    fi
    stage_files
    make_zip "$(staged_files)"
    make_installer "$(installer)" "$(staged_files)" "$build/packaging/release.nsh"
    make_msi "$(msi_package)" "$(staged_files)" "$build/packaging/release.wxi"
    ls "$packages/$release_name".{zip,exe,msi}
}

# The least that any Qt Widgets program shipped this way weighs: the same Qt libraries, plugins
# and stripped runtime, without the program, in an installer compressed as the program's is.
package_floor() {
    local floor="$packages/floor" compressor installer zip floor_size
    rm -rf "$floor"
    mkdir -p "$floor"
    cp -r "$(staged_files)" "$floor/files"
    rm "$floor/files/bin/orvane-experimentalist.exe"
    compressor=$(grep -m1 '^ *SetCompressor' "$root/packaging/windows/installer.nsi")
    printf '%s\n' "Unicode true" "Target amd64-unicode" "$compressor" 'OutFile "floor.exe"' \
        'InstallDir "$TEMP\floor"' "RequestExecutionLevel user" "Section" \
        '  SetOutPath "$INSTDIR"' '  File /r "files\*.*"' "SectionEnd" >"$floor/floor.nsi"
    (cd "$floor" && makensis -V1 floor.nsi)
    installer=$(stat -c %s "$(installer)")
    zip=$(stat -c %s "$packages/$release_name.zip")
    floor_size=$(stat -c %s "$floor/floor.exe")
    say "installer $installer bytes, .msi $(stat -c %s "$(msi_package)") bytes, zip $zip bytes," \
        "floor $floor_size bytes; installer / floor = $(awk "BEGIN { printf \"%.3f\", $installer / $floor_size }")"
}

# release_files FOLDER: what a release carries of the Windows build: the three packages, the
# licence texts they ship, the Debian source packages that the licences ask to pass on, and the
# signatures of a signed release, each on its own.
release_files() {
    local into=$1 package
    cp "$packages/$release_name".{zip,exe,msi} "$into/"
    cp -r "$(staged_files)/licences" "$into/licences"
    if [[ -d $packages/signatures ]]; then
        cp -r "$packages/signatures" "$into/signatures"
    fi
    mkdir -p "$into/sources"
    for package in $(python3 "$root/packaging/release/third_party.py" sources); do
        cp "$cache/src/${package}_"* "$into/sources/"
    done
}
