#!/usr/bin/env bash
# The fuzzers need Clang with its sanitizer and libFuzzer runtimes; the memcheck pass needs
# valgrind. Install Debian's packages when any is missing.
set -euo pipefail

if command -v clang++ >/dev/null && command -v valgrind >/dev/null &&
   compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
packages=(clang libclang-rt-dev valgrind)
if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${packages[@]}"; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
fi
