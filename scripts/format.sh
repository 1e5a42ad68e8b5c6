#!/usr/bin/env bash
# Formats the tree: the C++ with clang-format (.clang-format), the page with prettier
# (ui/.prettierrc.json). With --check it changes nothing and fails, naming the files, when one
# is not formatted (scripts/setup.sh test runs it so).
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
  "") clang=(-i) prettier=(--write --log-level warn) ;;
  --check) clang=(--dry-run --Werror) prettier=(--check --log-level warn) ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

status=0
git -C "$REPO" ls-files -z -- '*.cc' '*.h' | (cd "$REPO" && xargs -0 clang-format "${clang[@]}") || status=1
(cd "$REPO/ui" && npx --no-install prettier "${prettier[@]}" .) || status=1
exit "$status"
