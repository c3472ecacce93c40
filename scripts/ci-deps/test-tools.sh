#!/usr/bin/env bash
# What the tests need beyond a C++ compiler and CMake: GoogleTest (the unit tests), Python 3
# (the end-to-end runners) and, for the package test, dpkg-dev (dpkg-shlibdeps), file (both used
# by cpack) and lintian. Install the Debian packages that are missing.
set -euo pipefail

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for package in libgtest-dev python3 dpkg-dev file lintian; do
  installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing ${missing[*]}"
if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
