#!/usr/bin/env bash
# The web page and its browser tests: Debian's Emscripten (which compiles tarnel and tarnel-dis
# to WebAssembly), Node.js and npm, and Chromium (which the tests drive headless). The web build
# installs the page's npm packages itself (npm ci, as web/package-lock.json pins them).
set -euo pipefail

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for package in emscripten chromium; do
  installed "$package" || missing+=("$package")
done
# Node.js and npm may come from elsewhere than Debian (NodeSource's nodejs carries npm).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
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
fi
