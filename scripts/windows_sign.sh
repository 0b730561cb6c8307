#!/usr/bin/env bash
# Signs Windows files in place with Authenticode (osslsigncode), when a certificate is given:
#
#   ORVANE_SIGNING_CERTIFICATE     the PKCS#12 file that holds the certificate and its key
#   ORVANE_SIGNING_PASSWORD_FILE   a file that holds its password, or else
#   ORVANE_SIGNING_PASSWORD        the password itself, in the environment
#   ORVANE_SIGNING_TIMESTAMP_URL   an RFC 3161 timestamp server (optional), so that a signature
#                                  outlives its certificate
#   ORVANE_SIGNING_DESCRIPTION, ORVANE_SIGNING_URL   what Windows shows of the signed program
#
# The password never reaches a command line, where other users could read it. Without a
# certificate the files stay as they are.
#
#   windows_sign.sh FILE...
set -euo pipefail

[[ -n ${ORVANE_SIGNING_CERTIFICATE:-} ]] || exit 0

password_file() {
    if [[ -n ${ORVANE_SIGNING_PASSWORD_FILE:-} ]]; then
        echo "$ORVANE_SIGNING_PASSWORD_FILE"
    else
        echo /dev/stdin
    fi
}

for file in "$@"; do
    arguments=(sign -pkcs12 "$ORVANE_SIGNING_CERTIFICATE" -readpass "$(password_file)" -h sha256
        -in "$file" -out "$file.signed")
    [[ -n ${ORVANE_SIGNING_DESCRIPTION:-} ]] && arguments+=(-n "$ORVANE_SIGNING_DESCRIPTION")
    [[ -n ${ORVANE_SIGNING_URL:-} ]] && arguments+=(-i "$ORVANE_SIGNING_URL")
    [[ -n ${ORVANE_SIGNING_TIMESTAMP_URL:-} ]] && arguments+=(-ts "$ORVANE_SIGNING_TIMESTAMP_URL")
    rm -f "$file.signed"
    if ! printf '%s' "${ORVANE_SIGNING_PASSWORD:-}" | osslsigncode "${arguments[@]}" >"$file.log" 2>&1; then
        cat "$file.log" >&2
        rm -f "$file.signed" "$file.log"
        echo "signing $file failed" >&2
        exit 1
    fi
    rm "$file.log"
    mv "$file.signed" "$file"
    echo "signed $(basename "$file")"
done
