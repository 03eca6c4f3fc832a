#!/usr/bin/env bash
# Installs what building and testing the uninstaller here needs, from
# Debian's packages, and only what is missing; it says what it installs,
# or that nothing is missing. Installing needs root (apt-get, locale-gen);
# a machine that has everything needs no rights at all.
# 32-bit Wine is never installed: this machine cannot run it.
set -euo pipefail

# What each package is for, for whoever has to install it by hand.
declare -A purpose=(
  [cmake]="building" [make]="building"
  [g++-mingw-w64-i686]="the shipped 32-bit program"
  [g++-mingw-w64-x86-64]="the 64-bit program that the tests run"
  [googletest]="the tests" [python3]="the scripts and the release"
  [clang]="the native tests and fuzzers" [libclang-rt-14-dev]="the sanitizers and fuzzers"
  [wine]="running the programs" [wine64]="running the programs" [xvfb]="the windows under test"
  [x11-utils]="the windows under test" [imagemagick]="screenshots"
  [locales]="the tests in other code pages"
  [nsis]="only the tests that build installers, and the release's installer check"
  [osslsigncode]="signing" [openssl]="the signing test's certificate"
)
missing=()
for p in "${!purpose[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Locales for the tests that run in other ANSI code pages.
missing_locales=()
for loc in ru_RU.UTF-8 ja_JP.UTF-8; do
  locale -a 2>/dev/null | grep -qi "^${loc/UTF-8/utf8}$" || missing_locales+=("$loc")
done

if ((${#missing[@]} + ${#missing_locales[@]} == 0)); then
  echo "setup: every package and locale needed is installed"
  exit 0
fi

if ((EUID != 0)); then
  echo "setup: missing, and installing needs root (run scripts/setup.sh as root, or sudo):" >&2
  for p in "${missing[@]}"; do echo "  package $p: ${purpose[$p]}" >&2; done
  for loc in "${missing_locales[@]}"; do echo "  locale $loc: the tests in other code pages" >&2; done
  exit 1
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ((${#missing_locales[@]})); then
  echo "setup: generating the locales ${missing_locales[*]}"
  for loc in "${missing_locales[@]}"; do
    sed -i "s/^# *${loc} UTF-8/${loc} UTF-8/" /etc/locale.gen
    grep -q "^${loc} UTF-8" /etc/locale.gen || echo "${loc} UTF-8" >> /etc/locale.gen
  done
  locale-gen >/dev/null
fi
