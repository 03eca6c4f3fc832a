#!/usr/bin/env bash
# Signs Windows executables in place with an Authenticode signature:
#   scripts/sign.sh CERT KEY [TIMESTAMP_URL] FILE...
# CERT is the certificate (PEM, with its chain, or DER), KEY its private
# key (PEM or DER); a key with a pass phrase takes it from SIGN_PASS_FILE.
# With a time-stamp server (an http:// or https:// URL) the signature stays
# valid after the certificate expires.
set -euo pipefail
(($# >= 3)) || { echo "usage: $0 CERT KEY [TIMESTAMP_URL] FILE..." >&2; exit 2; }
cert=$1 key=$2
shift 2
timestamp=()
if [[ $1 == http://* || $1 == https://* ]]; then
  timestamp=(-ts "$1")
  shift
fi
pass=()
[[ -n "${SIGN_PASS_FILE:-}" ]] && pass=(-readpass "$SIGN_PASS_FILE")
for file in "$@"; do
  signed="$file.signed"
  osslsigncode sign -certs "$cert" -key "$key" "${pass[@]}" -h sha256 \
    -n "$(basename "$file")" "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null
  mv "$signed" "$file"
  echo "signed $file"
done
