#!/usr/bin/env bash
# Runs a command as root in a throwaway copy of this system: a private mount and PID namespace
# in which an overlay puts an empty tmpfs over /, and the command chrooted into it. Whatever
# it installs, removes or writes lands in the tmpfs and is gone when it ends, together with
# every process it started; the system itself is never changed. Each DIR is bound in read-only
# at its own path (the overlay shows only the root file system, not what is mounted on it).
# Needs root.
#
#   tests/package/in_throwaway_root.sh DIR... -- COMMAND [ARGS...]
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  [[ $EUID -eq 0 ]] || { echo "in_throwaway_root.sh: needs root" >&2; exit 1; }
  # Another PID namespace: when the command ends, nothing it started lives on.
  exec unshare --mount --propagation private --pid --fork -- "${BASH_SOURCE[0]}" --inside "$@"
fi
shift

binds=()
while (($#)) && [[ "$1" != -- ]]; do
  binds+=("$(realpath "$1")")
  shift
done
[[ "${1:-}" == -- && $# -ge 2 ]] || { echo "usage: in_throwaway_root.sh DIR... -- COMMAND [ARGS...]" >&2; exit 2; }
shift

scratch="$(mktemp -d /tmp/vellora-throwaway-root.XXXXXX)"
trap 'umount -R -l "$scratch" 2>/dev/null || true; rmdir "$scratch"' EXIT
mount -t tmpfs -o mode=0755 vellora-throwaway "$scratch"
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
root="$scratch/root"
mount -t overlay vellora-throwaway -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
for dir in "${binds[@]}"; do
  mkdir -p "$root$dir"
  mount --bind "$dir" "$root$dir"
  mount -o remount,bind,ro "$root$dir"
done
status=0
chroot "$root" "$@" || status=$?
exit "$status"
