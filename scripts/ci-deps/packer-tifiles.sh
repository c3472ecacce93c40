#!/usr/bin/env bash
# The packer's tests validate every .85S file they write with TI's file library
# (pkg-config name tifiles2). Install Debian's libtifiles-dev when it is missing.
set -euo pipefail

if pkg-config --exists tifiles2 2>/dev/null; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends libtifiles-dev pkg-config; then
  apt-get update
  apt-get install -y --no-install-recommends libtifiles-dev pkg-config
fi
