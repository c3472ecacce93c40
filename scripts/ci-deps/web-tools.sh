#!/usr/bin/env bash
# The web page and its browser tests: Debian's Emscripten (which compiles tarnel, tarnel-dis and
# the interpreter's machine to WebAssembly), Node.js and npm, and Chromium (which the tests drive
# headless). The web build installs the page's npm packages itself (npm ci, as
# web/package-lock.json pins them).
set -euo pipefail
source "$(dirname "$0")/apt-install.sh"

missing=()
for package in emscripten chromium; do
  installed "$package" || missing+=("$package")
done
# Node.js and npm may come from elsewhere than Debian (NodeSource's nodejs carries npm).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
apt_install "${missing[@]}"
