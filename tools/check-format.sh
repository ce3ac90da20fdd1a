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
present=()
for f in "${files[@]}"; do
  [ -f "$f" ] && present+=("$f")
done
files=("${present[@]}")
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 40 "$fmt" -i
  exit 0
fi
# Batches of files on every core; clang-format names each unformatted file in its report.
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -r -P "$(nproc)" -n 40 "$fmt" --dry-run --Werror 2>&1 >/dev/null || true)
mapfile -t bad < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' |
  sort -u)
if [ ${#bad[@]} -eq 0 ] && [ -n "$report" ]; then
  echo "check-format: clang-format failed:" >&2
  printf '%s\n' "$report" | head -n 20 >&2
  exit 1
fi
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
