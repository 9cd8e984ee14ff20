#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ differs from what clang-format makes of it with the project's
# .clang-format; lists each difference. CLANG_FORMAT names another binary (the style is tuned for version 14).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format not found" >&2
  exit 2
fi
find src tests bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 "$clang_format" --style=file --dry-run -Werror
echo "check-format: every file is formatted"
