#!/usr/bin/env bash
# Sets a Debian 12 machine up for Vellora and then starts it, tests it or packages it.
#
#   scripts/setup.sh run       install what is missing, build, start the app
#   scripts/setup.sh test      install what is missing, build, run every test suite
#   scripts/setup.sh package   install what is missing, build build/package/vellora_*.deb
#
# As root, or through sudo.
# Safe to repeat: apt is skipped when every package is there, npm ci when node_modules
# already matches package-lock.json, and the builds are incremental. Under sudo, the builds
# and the app run as the user who called sudo when that user owns the work tree.
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MODE="${1:-}"
JOBS="$(nproc)"

usage() { echo "usage: $0 run|test|package" >&2; exit 2; }
[[ "$MODE" == run || "$MODE" == test || "$MODE" == package ]] || usage
if [[ $EUID -ne 0 ]]; then
  echo "setup.sh installs Debian packages: run it as root or with sudo" >&2
  exit 1
fi

AS_USER=()
if [[ -n "${SUDO_USER:-}" && "${SUDO_USER}" != root && "$(stat -c %U "$REPO")" == "$SUDO_USER" ]]; then
  AS_USER=(sudo -u "$SUDO_USER" -H --preserve-env=CI,DISPLAY,XAUTHORITY,WAYLAND_DISPLAY,XDG_RUNTIME_DIR)
fi
as_user() { "${AS_USER[@]}" "$@"; }

install_packages() {
  local wanted missing=()
  mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$REPO/scripts/apt-packages.txt" | grep -v '^$')
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "== installing ${#missing[@]} Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # The test site's Apache and MariaDB would start as system services (on every address)
    # where an init system runs; the tests start their own on 127.0.0.1, so none may start here.
    local guard=""
    if [[ ! -e /usr/sbin/policy-rc.d ]]; then
      guard=/usr/sbin/policy-rc.d
      printf '#!/bin/sh\nexit 101\n' >"$guard" && chmod 755 "$guard"
    fi
    local status=0
    { apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"; } || status=$?
    [[ -z "$guard" ]] || rm -f "$guard"
    ((status == 0)) || exit "$status"
  fi
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "Node.js 20 with npm is needed (it comes with the machine, not from apt)" >&2
    exit 1
  fi
}

install_node_modules() {
  local stamp="$REPO/ui/node_modules/.vellora-lock.sha256"
  local want
  want="$(sha256sum "$REPO/ui/package-lock.json" | cut -d' ' -f1)"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; then
    return
  fi
  echo "== npm ci"
  local try
  for try in 1 2 3; do  # the registry sometimes drops a connection mid-install
    (cd "$REPO/ui" && as_user npm ci --no-audit --no-fund --loglevel=error) && break
    ((try < 3)) || exit 1
    echo "npm ci failed, trying again"
  done
  echo "$want" | as_user tee "$stamp" >/dev/null
}

# The program itself, with the page built into it: build/ to run, build-e2e/ to test (its
# Gemini and Haravan addresses can be pointed at local fake servers).
build_app() {
  local dir="$1"
  shift
  echo "== building vellora in ${dir#"$REPO"/}"
  as_user cmake -S "$REPO" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
build_targets() {
  local dir="$1"
  shift
  as_user cmake --build "$dir" -j "$JOBS" --target "$@"
}

# The Debian package from a Release build: PROGRAM is the target of the program as it ships
# (in a test build, vellora_shipped: the same sources without the test endpoints).
build_package() {
  local dir="$1" program="$2"
  rm -f "$dir"/package/vellora_*.deb
  build_targets "$dir" "$program" vellora-cli vellora_package_files >&2 &&
    (cd "$dir" && as_user cpack -G DEB >&2) &&
    ls "$dir"/package/vellora_*.deb
}

install_packages
install_node_modules

if [[ "$MODE" == package ]]; then
  build_app "$REPO/build" -DVELLORA_TEST_ENDPOINTS=OFF
  deb="$(build_package "$REPO/build" vellora)"
  echo "== built ${deb#"$REPO"/}; install it with: apt-get install ./${deb#"$REPO"/}"
  exit 0
fi

if [[ "$MODE" == run ]]; then
  build_app "$REPO/build" -DVELLORA_TEST_ENDPOINTS=OFF
  build_targets "$REPO/build" vellora vellora-cli
  if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "vellora needs a display (DISPLAY or WAYLAND_DISPLAY is not set)" >&2
    exit 1
  fi
  exec "${AS_USER[@]}" "$REPO/build/host/vellora"
fi

# test: every suite runs even when an earlier one fails; the exit status says whether all passed.
failed=()
suite() {
  local name="$1"
  shift
  echo "== $name"
  if "$@"; then echo "== $name: passed"; else echo "== $name: FAILED"; failed+=("$name"); fi
}

core_tests() {
  # -O1 with line tables only: readable sanitizer reports at a fraction of the compile time.
  as_user cmake -S "$REPO" -B "$REPO/build-asan" -G Ninja -DVELLORA_SANITIZE=ON -DVELLORA_WERROR=ON \
    -DVELLORA_BUILD_HOST=OFF -DVELLORA_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null &&
    as_user cmake --build "$REPO/build-asan" -j "$JOBS" &&
    as_user env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir "$REPO/build-asan" --output-on-failure -j "$JOBS"
}
page_tests() {
  (cd "$REPO/ui" && as_user npm run --silent lint && as_user npx vitest run)
}
host_tests() {
  build_app "$REPO/build-e2e" -DVELLORA_TEST_ENDPOINTS=ON -DVELLORA_WERROR=ON &&
    build_targets "$REPO/build-e2e" vellora vellora_host_tests &&
    as_user ctest --test-dir "$REPO/build-e2e" -L host --output-on-failure
}
end_to_end_tests() {
  [[ -x "$REPO/build-e2e/host/vellora" ]] || { echo "vellora was not built"; return 1; }
  # The WordPress of the tests needs root for its database and web server accounts: when the
  # tests run as a user, it is started here and its credentials handed to them, with its plugins
  # folder, where a test installs the companion plugin.
  local wordpress=() state="" status=0
  if ((${#AS_USER[@]})); then
    state="$(mktemp -d /tmp/vellora-e2e-wp.XXXXXX)" && chmod 755 "$state" &&
      WP_HARNESS_STATE="$state" "$REPO/tests/e2e/wordpress/up.sh" 8080 >"$state.log" 2>&1 &&
      chmod 644 "$state/creds.env" && chown "$SUDO_USER" "$state/www/wp-content/plugins" &&
      wordpress=(VELLORA_E2E_WORDPRESS="$state/creds.env") ||
      { echo "WordPress did not start (see $state.log)"; return 1; }
  fi
  as_user env VELLORA_BINARY="$REPO/build-e2e/host/vellora" "${wordpress[@]}" \
    /usr/bin/python3 -m pytest -p no:cacheprovider -q --timeout=300 "$REPO/tests/e2e" || status=$?
  if [[ -n "$state" ]]; then
    WP_HARNESS_STATE="$state" "$REPO/tests/e2e/wordpress/down.sh" --purge >/dev/null 2>&1
    rm -f "$state.log"
  fi
  return "$status"
}

package_tests() {
  [[ -x "$REPO/build-e2e/host/vellora" ]] || { echo "vellora was not built"; return 1; }
  local deb
  deb="$(build_package "$REPO/build-e2e" vellora_shipped)" && "$REPO/tests/package/check_package.sh" "$deb"
}

suite "format" as_user "$REPO/scripts/format.sh" --check
suite "C++ tests (ASan + UBSan)" core_tests
suite "page tests" page_tests
suite "host tests" host_tests
suite "end-to-end tests" end_to_end_tests
suite "package tests" package_tests

if ((${#failed[@]})); then
  echo "FAILED suites: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
