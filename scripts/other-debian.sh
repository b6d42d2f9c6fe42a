# Sourced by scripts/test: the other supported Debian release (13 on a Debian 12
# machine, 12 on a Debian 13 one) as a root made with debootstrap from Debian's
# archive, kept in the cache outside the clone and brought up to date with
# apt-get whenever it is used. Everything that runs in it runs in a mount and
# PID namespace of its own: when the run ends, also on a failure or an
# interrupt, its mounts go with the namespace and its processes are killed, so
# that nothing of the root is left mounted or running. The machine's own
# packages are not touched.

# The Debian releases the program is built and tested on.
wertspiegel_this_debian() {
  (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}
wertspiegel_other_debian() {
  case "$(wertspiegel_this_debian)" in
    bookworm) echo trixie ;;
    trixie) echo bookworm ;;
    *) return 1 ;;
  esac
}
wertspiegel_debian_number() {
  case "$1" in bookworm) echo 12 ;; trixie) echo 13 ;; *) echo "$1" ;; esac
}

# Debian's archive, as this machine's own sources name it.
wertspiegel_debian_mirror() {
  local uri
  uri=${WERTSPIEGEL_DEBIAN_MIRROR:-}
  if [ -z "$uri" ]; then
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs: *\([^ ]*\/debian\)\/\?$/\1/p' | head -1)
  fi
  if [ -z "$uri" ]; then
    uri=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\/debian\)\/\? .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -1)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

wertspiegel_other_root() {
  echo "$(wertspiegel_cache_dir)/debian-$(wertspiegel_debian_number "$1")-root"
}

# wertspiegel_in_root <root> <command...>: runs the command in the root as
# root, with a clean environment, the clone at /src and fresh /tmp and /run.
wertspiegel_in_root() {
  local root=$1
  shift
  # --kill-child: the namespace's processes die with unshare, also when it is
  # killed; its first process is the shell below, whose end ends them all.
  unshare --mount --pid --fork --kill-child=SIGKILL --propagation private -- \
    bash -euo pipefail -c '
      root=$1 src=$2; shift 2
      mount -t proc proc "$root/proc"
      mount --rbind /sys "$root/sys"
      mount --rbind /dev "$root/dev"
      mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
      mount -t tmpfs -o mode=755 tmpfs "$root/run"
      mkdir -p "$root/src" "$root/dev/shm"
      mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
      mount --bind "$src" "$root/src"
      cp -L /etc/resolv.conf "$root/etc/resolv.conf"
      chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" WERTSPIEGEL_APT_LOCK_TIMEOUT="${WERTSPIEGEL_APT_LOCK_TIMEOUT:-300}" \
        "$@"
    ' _ "$root" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)" "$@"
}

# Makes the root if the cache has none, else brings it up to date; prints its path.
wertspiegel_prepare_other_root() {
  local release=$1 root mirror
  root=$(wertspiegel_other_root "$release")
  mirror=$(wertspiegel_debian_mirror)
  if [ ! -x "$root/usr/bin/apt-get" ]; then
    wertspiegel_install_missing debootstrap >&2
    echo "Making a Debian $(wertspiegel_debian_number "$release") root with debootstrap from $mirror" >&2
    rm -rf --one-file-system "$root.new"
    mkdir -p "$(dirname "$root")"
    # In a mount namespace of its own: what debootstrap mounts in the root
    # goes with it, also when it fails.
    unshare --mount --propagation private -- \
      debootstrap --variant=minbase "$release" "$root.new" "$mirror" >&2 || {
      rm -rf --one-file-system "$root.new"
      return 1
    }
    {
      echo "deb $mirror $release main"
      echo "deb $mirror $release-updates main"
      echo "deb ${mirror%/debian}/debian-security $release-security main"
    } >"$root.new/etc/apt/sources.list"
    # The chroot gets no daemons started by package scripts.
    printf '#!/bin/sh\nexit 101\n' >"$root.new/usr/sbin/policy-rc.d"
    chmod 755 "$root.new/usr/sbin/policy-rc.d"
    mv "$root.new" "$root"
  fi
  echo "$root"
}
