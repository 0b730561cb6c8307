# bash scripts/windows.sh package --check signing
# Installs: the release's installer for the current user; then the packages built again with a
#   certificate made on the spot, and built once more with those signatures attached
# Reads: the signatures of the program, the installer, the uninstaller it installs and the .msi
#   (osslsigncode)
# Must hold: the release's files carry a signature where a certificate was given and none otherwise;
#   the new certificate's signatures verify, with the password from a file and from the environment;
#   a certificate that cannot sign stops makensis at the uninstaller; the rebuild with the
#   signatures attached is the signed packages byte for byte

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
