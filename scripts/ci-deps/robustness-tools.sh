#!/usr/bin/env bash
# The fuzzers need Clang with its sanitizer and libFuzzer runtimes; the memcheck pass needs
# valgrind. Install Debian's packages when any is missing.
set -euo pipefail
source "$(dirname "$0")/apt-install.sh"

if ! command -v clang++ >/dev/null || ! command -v valgrind >/dev/null ||
   ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  apt_install clang libclang-rt-dev valgrind
fi
