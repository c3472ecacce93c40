#!/usr/bin/env bash
# The README's test command: installs what the tests need that is missing (with apt-get, through
# sudo when not run as root), then builds and runs every test with the develop preset
# (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ci-deps/test-tools.sh
bash scripts/ci-deps/packer-tifiles.sh

cmake --preset develop && cmake --build --preset develop && ctest --preset develop
