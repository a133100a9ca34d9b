#!/usr/bin/env bash
# Installs the Debian packages the build needs, or names the missing ones.
# Called by ./run and ./test before anything else, so it needs only bash
# and dpkg (make itself is one of the packages).
set -u
base=(cmake g++ make pkg-config libsqlite3-dev libncurses-dev googletest libgtest-dev libgmock-dev libbenchmark-dev tmux clang
      libcairo2-dev fonts-dejavu-core poppler-utils
      libxml2-dev libqpdf-dev qpdf icc-profiles-free)

missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# clang's runtime libraries (libFuzzer for the fuzz targets) are named after
# its version: the installed clang's, else the one apt would install.
clang_runtime() {
  local v
  v=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  [ -n "$v" ] || v=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]*\)$/\1/p' | head -n 1)
  echo "libclang-rt-${v:-14}-dev"
}

install() {
  echo "installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "$@" >/dev/null || {
    echo "apt-get failed; please install: $*" >&2; exit 1; }
}

mapfile -t missing < <(missing_of "${base[@]}")
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  mapfile -t missing < <(missing_of "${base[@]}" "$(clang_runtime)")
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "missing packages, please install them (as root): apt-get install ${missing[*]}" >&2
  exit 1
fi
[ ${#missing[@]} -eq 0 ] || install "${missing[@]}"
# The e-invoice conformance check beside the project (../shared/einvoice)
# runs the official rules on the JVM; only where it is present.
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -x "$here/../shared/einvoice/validate" ]; then
  mapfile -t missing < <(missing_of libxml2-utils default-jre-headless libsaxonhe-java)
  [ ${#missing[@]} -eq 0 ] || install "${missing[@]}"
fi
# Known only once clang is there.
mapfile -t missing < <(missing_of "$(clang_runtime)")
[ ${#missing[@]} -eq 0 ] || install "${missing[@]}"
exit 0
