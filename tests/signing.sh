#!/bin/sh
# Signs copies of the programs as scripts/package.sh does, with a throwaway
# certificate, and verifies the signatures: they hold, a changed byte
# breaks them, and the signed program still runs.
#   signing.sh PROGRAM CHECKER [OTHER_PROGRAM]
# OTHER_PROGRAM is the release's other Uninstall.exe (the i686 one beside
# an x86_64 tree); where it is not built, the run says so.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1 checker=$2 other=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Uninstaller test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout key.pem -out cert.pem \
  -passout pass:secret 2>/dev/null
echo secret > pass.txt
cp "$program" Uninstall.exe
cp "$checker" uninstall-check.exe
cp "$program" unsigned.exe
signed="Uninstall.exe uninstall-check.exe"
if [ -n "$other" ] && [ -f "$other" ]; then
  cp "$other" Uninstall-other.exe
  signed="$signed Uninstall-other.exe"
elif [ -n "$other" ]; then
  echo "signing: not built, so not signed here: $other (scripts/build.sh i686)"
fi

fail() { echo "signing: $*" >&2; exit 1; }
verify() { osslsigncode verify -CAfile cert.pem -in "$1" >verify.txt 2>&1; }

# shellcheck disable=SC2086 # the names hold no blanks
SIGN_PASS_FILE=pass.txt "$root/scripts/sign.sh" cert.pem key.pem $signed
for exe in $signed; do
  verify "$exe" || { cat verify.txt >&2; fail "$exe: the signature does not verify"; }
  grep -q "Subject: /CN=Uninstaller test signer" verify.txt || fail "$exe: not signed by the test signer"
done
! verify unsigned.exe || fail "an unsigned program verifies"

# One byte of the code changed after signing.
cp Uninstall.exe changed.exe
offset=$(( $(stat -c %s changed.exe) / 3 ))
printf '\001' | dd of=changed.exe bs=1 seek="$offset" conv=notrunc 2>/dev/null
cmp -s changed.exe Uninstall.exe && printf '\002' | dd of=changed.exe bs=1 seek="$offset" conv=notrunc 2>/dev/null
! verify changed.exe || fail "a changed program still verifies"

# The signed checker still runs (it prints its version).
wine uninstall-check.exe --version | grep -q "^uninstall-check " || fail "the signed checker does not run"
echo "signing: signed and verified: $signed"
