# bash scripts/windows.sh package --check manifest
# Installs: nothing
# Reads: the manifest embedded in the installer
# Must hold: it requests highestAvailable, so that a standard user is asked for no administrator's
#   password

check_manifest() {
    local level
    say "check: the installer's manifest"
    level=$(python3 "$root/packaging/windows/windows_files.py" manifest "$(installer)" |
        sed -nE 's/.*<requestedExecutionLevel level="([^"]*)".*/\1/p')
    echo "requested execution level: $level"
    [[ $level == highestAvailable ]] || fail "the installer requests $level, not highestAvailable"
}
