#!/usr/bin/env bash
# Installs the Debian packages the build needs, or names the missing ones.
set -u
need=(cmake g++ make pkg-config libsqlite3-dev libncurses-dev googletest libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-14-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null || {
    echo "apt-get failed; please install: ${missing[*]}" >&2; exit 1; }
else
  echo "missing packages, please install them (as root): apt-get install ${missing[*]}" >&2
  exit 1
fi
