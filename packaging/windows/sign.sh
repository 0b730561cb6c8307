#!/usr/bin/env bash
# Signs Windows files in place with Authenticode (osslsigncode), when a certificate is given:
#
#   ORVANE_SIGNING_CERTIFICATE     the PKCS#12 file that holds the certificate and its key
#   ORVANE_SIGNING_PASSWORD_FILE   a file that holds its password, or else
#   ORVANE_SIGNING_PASSWORD        the password itself, in the environment
#   ORVANE_SIGNING_TIMESTAMP_URL   an RFC 3161 timestamp server (optional), so that a signature
#                                  outlives its certificate
#   ORVANE_SIGNING_DESCRIPTION, ORVANE_SIGNING_URL   what Windows shows of the signed program
#   ORVANE_SIGNATURES_KEPT         a folder where each signature made is kept on its own, as
#                                  NAME.p7s, for the release to publish
#
# Or, to rebuild a signed release byte for byte, with no certificate:
#
#   ORVANE_SIGNATURES              the folder of the release's signatures, each attached as it is
#
# The password never reaches a command line, where other users could read it. Without either the
# files stay as they are.
#
#   packaging/windows/sign.sh [--as NAME] FILE...
#
# NAME, for a single file, is the name its signature is kept under, where the file's own name is a
# passing one (the uninstaller, which makensis hands over under a temporary name).
set -euo pipefail

name=
if [[ ${1:-} == --as ]]; then
    name=$2
    shift 2
fi

password_file() {
    if [[ -n ${ORVANE_SIGNING_PASSWORD_FILE:-} ]]; then
        echo "$ORVANE_SIGNING_PASSWORD_FILE"
    else
        echo /dev/stdin
    fi
}

sign_with_certificate() {
    local file=$1 arguments
    arguments=(sign -pkcs12 "$ORVANE_SIGNING_CERTIFICATE" -readpass "$(password_file)" -h sha256
        -in "$file" -out "$file.signed")
    [[ -n ${ORVANE_SIGNING_DESCRIPTION:-} ]] && arguments+=(-n "$ORVANE_SIGNING_DESCRIPTION")
    [[ -n ${ORVANE_SIGNING_URL:-} ]] && arguments+=(-i "$ORVANE_SIGNING_URL")
    [[ -n ${ORVANE_SIGNING_TIMESTAMP_URL:-} ]] && arguments+=(-ts "$ORVANE_SIGNING_TIMESTAMP_URL")
    printf '%s' "${ORVANE_SIGNING_PASSWORD:-}" | osslsigncode "${arguments[@]}"
}

# osslsigncode verifies what it attached against the machine's certificate authorities, which need
# not know the release's; the signature that the file then carries is checked instead.
attach_signature() {
    local file=$1 signature="$ORVANE_SIGNATURES/$2.p7s"
    [[ -f $signature ]] || { echo "no signature $signature to attach" >&2; return 1; }
    osslsigncode attach-signature -sigin "$signature" -in "$file" -out "$file.signed" || true
    [[ -f $file.signed ]] &&
        osslsigncode extract-signature -in "$file.signed" -out "$file.attached" &&
        cmp -s "$file.attached" "$signature"
}

keep_signature() {
    [[ -n ${ORVANE_SIGNATURES_KEPT:-} ]] || return 0
    mkdir -p "$ORVANE_SIGNATURES_KEPT"
    osslsigncode extract-signature -in "$1" -out "$ORVANE_SIGNATURES_KEPT/$2.p7s" >/dev/null
}

if [[ -n ${ORVANE_SIGNING_CERTIFICATE:-} ]]; then
    how=sign_with_certificate
elif [[ -n ${ORVANE_SIGNATURES:-} ]]; then
    how=attach_signature
else
    exit 0
fi

for file in "$@"; do
    rm -f "$file.signed" "$file.attached"
    if ! "$how" "$file" "${name:-$(basename "$file")}" >"$file.log" 2>&1; then
        cat "$file.log" >&2
        rm -f "$file.signed" "$file.attached" "$file.log"
        echo "signing $file failed" >&2
        exit 1
    fi
    rm -f "$file.log" "$file.attached"
    mv "$file.signed" "$file"
    keep_signature "$file" "${name:-$(basename "$file")}"
    echo "signed ${name:-$(basename "$file")}"
done
