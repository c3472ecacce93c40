#!/usr/bin/env bash
# The interpreter writes screenshots with libpng and opens its window and plays its tone with SDL2;
# its window test runs under Xvfb and presses keys through the XTEST extension. Install Debian's
# packages when any is missing.
set -euo pipefail
source "$(dirname "$0")/apt-install.sh"

apt_install_missing libpng-dev libsdl2-dev xvfb libxtst6 pkg-config
