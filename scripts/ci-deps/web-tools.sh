#!/usr/bin/env bash
# The web page and its browser tests: Debian's Emscripten (which compiles tarnel and tarnel-dis
# to WebAssembly), Node.js and npm, and Chromium (which the tests drive headless); then the
# page's npm packages (CodeMirror, esbuild, playwright-core) as web/package-lock.json pins them.
set -euo pipefail
cd "$(dirname "$0")/../.."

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

# npm ci is quick when web/node_modules already matches the lock file, so it runs every time.
(cd web && npm ci --no-audit --no-fund --loglevel=error)
