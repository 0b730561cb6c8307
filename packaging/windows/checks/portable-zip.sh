# bash scripts/windows.sh package --check portable-zip
# Installs: the portable zip, unpacked into a fresh prefix; nothing installed
# Reads: the imports of every shipped .exe and .dll (objdump -p), the program's version resource,
#   its main window
# Must hold: every import is shipped or is part of Windows; the version resource names the program,
#   its version, company, copyright and file names; the main window shows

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
    fields=$(python3 "$root/packaging/windows/windows_files.py" version "$1")
    echo "$fields"
    for expected in "FILEVERSION ${version/./,},0,0" "CompanyName: ORVANE" \
        "FileDescription: ORVANE Experimentalist XML generator" "FileVersion: $version" \
        "ProductName: ORVANE Experimentalist XML generator" "ProductVersion: $version" \
        "OriginalFilename: orvane-experimentalist.exe" "InternalName: orvane-experimentalist" \
        "LegalCopyright: Copyright (C) "; do
        grep -qF -- "$expected" <<<"$fields" || fail "version resource lacks $expected"
    done
}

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
