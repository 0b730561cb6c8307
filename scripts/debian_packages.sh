# Sourced by the scripts that set things up. ensure_packages installs the Debian packages it is
# given that are missing, when run as root; as another user it prints the line to run and exits.
ensure_packages() {
    local package missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages; install them first with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}
