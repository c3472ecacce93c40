#!/usr/bin/env bash
# Formats every C++ file of the tree with the one .clang-format; with --check, changes nothing and
# fails when a file is not formatted (exit 77, a skip for ctest, where clang-format or git is missing).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "clang-format or a git checkout is missing" >&2
  exit 77
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
