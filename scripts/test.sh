#!/usr/bin/env bash
# The README's test command: installs what the tests need that is missing (with apt-get, through
# sudo when not run as root), builds the web page with the web preset, then builds and runs every
# test with the develop preset (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ci-deps/test-tools.sh
bash scripts/ci-deps/packer-tifiles.sh
bash scripts/ci-deps/web-tools.sh
bash scripts/ci-deps/interpreter-libs.sh

# The web page, which the browser tests of the develop build open.
cmake --preset web && cmake --build --preset web
cmake --preset develop && cmake --build --preset develop && ctest --preset develop
