#!/usr/bin/env bash
# Writes docs/screens/ anew: every view and dialog of Vellora in a 1366 × 768 window, in
# Vietnamese and in English (tests/e2e/test_screens.py, which also checks each one), from the
# test build in build-e2e/ (scripts/setup.sh test makes it; this brings it up to date).
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$REPO/build-e2e"
if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  echo "no test build in $BUILD: run scripts/setup.sh test first" >&2
  exit 1
fi
cmake --build "$BUILD" --target vellora
rm -f "$REPO"/docs/screens/*.png
mkdir -p "$REPO/docs/screens"
VELLORA_BINARY="$BUILD/host/vellora" VELLORA_SCREENSHOTS="$REPO/docs/screens" \
  /usr/bin/python3 -m pytest -p no:cacheprovider -q "$REPO/tests/e2e/test_screens.py"
ls "$REPO/docs/screens"
