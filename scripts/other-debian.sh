# Sourced by scripts/test: the other supported Debian release (13 on a Debian 12
# machine, 12 on a Debian 13 one) as a root made with debootstrap from Debian's
# archive, kept in the cache outside the clone (scripts/windows-qt.sh) and
# brought up to date with apt-get whenever it is used; scripts/in-debian-root
# runs commands in it. The machine's own packages are not touched.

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
