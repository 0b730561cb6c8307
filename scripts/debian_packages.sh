# Sourced by the scripts that set things up. ensure_packages installs the Debian packages it is
# given that are missing, when run as root; as another user it prints the line to run and exits.
# It leaves out what they only recommend, unless ORVANE_INSTALL_RECOMMENDS=1 asks for a desktop's
# set, in which the tests must pass too.
ensure_packages() {
    local package missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq
        local recommends=--no-install-recommends
        [[ ${ORVANE_INSTALL_RECOMMENDS:-} != 1 ]] || recommends=--install-recommends
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$recommends" "${missing[@]}"
    else
        echo "Missing packages; install them first with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}
