#!/usr/bin/env bash
# What the tests need beyond a C++ compiler and CMake: GoogleTest (the unit tests), Python 3
# (the end-to-end runners) and, for the package test, dpkg-dev (dpkg-shlibdeps), file (both used
# by cpack) and lintian. Install the Debian packages that are missing.
set -euo pipefail
source "$(dirname "$0")/apt-install.sh"

apt_install_missing libgtest-dev python3 dpkg-dev file lintian
