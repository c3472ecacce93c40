#!/usr/bin/env bash
# The packer's tests validate every .85S file they write with TI's file library
# (pkg-config name tifiles2). Install Debian's libtifiles-dev when it is missing.
set -euo pipefail
source "$(dirname "$0")/apt-install.sh"

if ! pkg-config --exists tifiles2 2>/dev/null; then
  apt_install libtifiles-dev pkg-config
fi
