#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what Debian's clang-format 14 makes of it.
# Usage: tools/check-format.sh [--fix]   (--fix formats the files in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || true)
if [ -z "$fmt" ]; then
  echo "check-format: clang-format-14 is not installed (tools/setup-host.sh installs it)" >&2
  exit 2
fi
if ! "$fmt" --version | grep -q "version 14\."; then
  echo "check-format: $fmt is not clang-format 14" >&2
  exit 2
fi
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard \
  '*.cpp' '*.h' '*.c' '*.hpp' '*.cc')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r "$fmt" -i
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! "$fmt" --dry-run --Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: these files are not formatted (tools/check-format.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
# A merge left half-done shows as conflict markers in any tracked text file.
if git grep -n -I -E '^(<<<<<<<|>>>>>>>) |^=======$' -- . ':!*.patch' >&2; then
  echo "check-format: conflict markers above" >&2
  exit 1
fi
