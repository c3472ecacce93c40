#!/usr/bin/env bash
# The packer's tests validate every .85S file they write with TI's file library
# (pkg-config name tifiles2). Install Debian's libtifiles-dev when it is missing.
set -euo pipefail

if pkg-config --exists tifiles2 2>/dev/null; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y --no-install-recommends libtifiles-dev pkg-config; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends libtifiles-dev pkg-config
fi
