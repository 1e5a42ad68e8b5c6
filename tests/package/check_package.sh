#!/usr/bin/env bash
# Checks a built vellora .deb the way a user gets it: lintian, the desktop entry and the
# AppStream metadata, then installs it with apt, runs both programs from the installed
# files, removes it and looks for anything left behind. The install and everything after it
# run in a throwaway copy of this system (in_throwaway_root.sh), so the system itself, and a
# vellora installed on it, stay as they are. Needs root.
#
#   tests/package/check_package.sh path/to/vellora_VERSION_ARCH.deb
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The second half runs in the throwaway root: the script calls itself there with this flag.
if [[ "${1:-}" == --in-throwaway-root ]]; then
  shift
  IN_THROWAWAY_ROOT=1
fi
DEB="$(realpath "${1:?usage: $0 vellora_VERSION_ARCH.deb}")"
WORK="$(mktemp -d)"
export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -y -q -o DPkg::Lock::Timeout=300)
# Left out of the comparison: package-manager state, logs and the caches dpkg triggers rebuild,
# and the folders other programs write into meanwhile.
SKIP='^/var/(lib/(dpkg|apt|ucf|systemd)|log|cache/(apt|debconf|man)|tmp|spool|mail|backups|crash)(/|$)'

step() { echo "-- $*"; }
fail() { echo "check_package.sh: $*" >&2; exit 1; }
system_files() { find /usr /etc /opt /var -xdev 2>/dev/null | grep -Ev "$SKIP" | LC_ALL=C sort; }
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | LC_ALL=C sort; }
# vellora, and whatever apt installed with it (none on a machine set up by scripts/setup.sh).
remove_package() {
  local pulled=()
  [[ -f "$WORK/packages" ]] && mapfile -t pulled < <(LC_ALL=C comm -13 "$WORK/packages" <(installed_packages) | grep -vx vellora)
  if dpkg-query -W -f='${db:Status-Status}' vellora 2>/dev/null | grep -qx installed || ((${#pulled[@]})); then
    "${APT[@]}" purge vellora "${pulled[@]}" >/dev/null
  fi
}
trap 'rm -rf "$WORK"' EXIT

name="$(dpkg-deb -f "$DEB" Package)"
version="$(dpkg-deb -f "$DEB" Version)"
arch="$(dpkg-deb -f "$DEB" Architecture)"
[[ "$(basename "$DEB")" == "${name}_${version}_${arch}.deb" ]] || fail "$(basename "$DEB") is not ${name}_${version}_${arch}.deb"

if [[ -z "${IN_THROWAWAY_ROOT:-}" ]]; then
  step "$name $version ($arch), depends on: $(dpkg-deb -f "$DEB" Depends)"
  [[ "$(dpkg-deb -f "$DEB" Recommends)" == *fonts-noto-color-emoji* ]] || fail "the package does not recommend fonts-noto-color-emoji"
  step "lintian"
  # As a user: lintian warns when it runs with root privileges.
  chmod 755 "$WORK"
  install -m 644 "$DEB" "$WORK/"
  mkdir "$WORK/home" && chown nobody "$WORK/home"
  (cd "$WORK/home" && runuser -u nobody -- env HOME="$WORK/home" lintian --fail-on error,warning --info "$WORK/$(basename "$DEB")")

  dpkg-deb -x "$DEB" "$WORK/root"
  step "desktop-file-validate"
  desktop-file-validate "$WORK/root/usr/share/applications/com.vellora.desktop.desktop"
  step "appstreamcli validate"
  appstreamcli validate --no-net "$WORK/root/usr/share/metainfo/com.vellora.desktop.metainfo.xml"
  step "the WordPress plugin, as the repository has it"
  diff -r "$HERE/../../packaging/wordpress-plugin/vellora-seo-meta" "$WORK/root/usr/share/vellora/wordpress-plugin/vellora-seo-meta"

  step "the rest in a throwaway copy of this system"
  "$HERE/in_throwaway_root.sh" "$HERE/../.." "$(dirname "$DEB")" -- "$HERE/check_package.sh" --in-throwaway-root "$DEB"
  exit
fi

[[ "$(stat -f -c %T /)" == overlayfs ]] || fail "--in-throwaway-root outside the throwaway root"
step "install with apt-get"
remove_package
installed_packages >"$WORK/packages"
system_files >"$WORK/before"
"${APT[@]}" install "$DEB" >"$WORK/apt.log" || { cat "$WORK/apt.log"; fail "apt-get install failed"; }
dpkg -L vellora >"$WORK/files"
[[ "$(dpkg-query -W -f='${Version}' vellora)" == "$version" ]] || fail "dpkg does not list vellora $version"

step "the installed programs"
[[ "$(command -v vellora-cli)" == /usr/bin/vellora-cli ]] || fail "vellora-cli is not on PATH"
[[ "$(vellora-cli --version)" == "vellora-cli $version" ]] || fail "vellora-cli --version: $(vellora-cli --version)"
[[ "$(/usr/bin/vellora --version)" == "vellora $version" ]] || fail "vellora --version: $(/usr/bin/vellora --version)"
[[ "$(printf '# Một' | vellora-cli md2html)" == "<h1>Một</h1>" ]] || fail "vellora-cli md2html gave another result"
man -w vellora-cli >/dev/null && man -w vellora >/dev/null || fail "a manual page is missing"
# The shipped program reads no environment of its own: a test build's variables are not in it.
! grep -qa -e VELLORA_GEMINI_BASE_URL -e VELLORA_HARAVAN_API_BASE /usr/bin/vellora ||
  fail "/usr/bin/vellora is a test build (it reads VELLORA_* addresses)"
/usr/bin/python3 "$HERE/installed_window.py" ||
  fail "the installed vellora did not show its window and page"

step "remove with apt-get"
remove_package
system_files >"$WORK/after"
left="$(LC_ALL=C comm -13 "$WORK/before" "$WORK/after")"
[[ -z "$left" ]] || fail "left behind after removal:"$'\n'"$left"
while read -r path; do
  [[ -d "$path" || ! -e "$path" ]] || fail "$path is still there after removal"
done <"$WORK/files"
step "the package is removed and left nothing behind"
