# Sourced by scripts/test, scripts/build-windows and scripts/package-windows:
# the other supported Debian release (13 on a Debian 12 machine, 12 on a Debian
# 13 one) as a root made with debootstrap from Debian's archive, kept in the
# cache outside the clone (scripts/windows-qt.sh) and brought up to date with
# apt-get whenever it is used; scripts/in-debian-root runs commands in it. The
# machine's own packages are not touched.

# The Debian releases the program is built and tested on, codename:number,
# oldest first: a release more or fewer is a line here. scripts/test runs one
# release's stages here and the other's in a root: the other is the newest
# but this one.
wertspiegel_debian_releases=(
  bookworm:12 # Qt 6.4 only (Debian 12)
  trixie:13
)
# Qt for Windows is built from this release's Qt source, and checked under its Wine.
wertspiegel_windows_debian=trixie

wertspiegel_debian_number() {
  local release
  for release in "${wertspiegel_debian_releases[@]}"; do
    [ "${release%%:*}" != "$1" ] || { echo "${release#*:}"; return 0; }
  done
  echo "$1"
}
# The supported releases, for messages: "Debian 12 (bookworm) or 13 (trixie)".
wertspiegel_debian_names() {
  local release names=''
  for release in "${wertspiegel_debian_releases[@]}"; do
    names+="${names:+ or }${release#*:} (${release%%:*})"
  done
  echo "Debian $names"
}
# Fails where this release is not supported; prints nothing where it is the only one.
wertspiegel_other_debian() {
  local this release other='' found=''
  this=$(wertspiegel_this_debian)
  for release in "${wertspiegel_debian_releases[@]}"; do
    if [ "${release%%:*}" = "$this" ]; then found=1; else other=${release%%:*}; fi
  done
  [ -n "$found" ] || return 1
  echo "$other"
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

# Runs a command in the other release's root, made or brought up to date first:
#   wertspiegel_in_other_root RELEASE WHAT [--bind FROM TO | --bind-ro FROM TO]... COMMAND...
# (WHAT says in the heading what runs; the options are scripts/in-debian-root's).
# Ended by INT, TERM or HUP, it ends the root's namespace, and with it
# everything that runs and is mounted there, before it returns.
# WERTSPIEGEL_OTHER_ROOT_UPDATED=1: a script that has just brought the root up
# to date runs another one there without a second apt-get update and upgrade.
wertspiegel_in_other_root() {
  local release=$1 what=$2 root pid status=0 traps options=() update=update
  shift 2
  while [ $# -gt 0 ]; do
    case $1 in
      --bind | --bind-ro) options+=("$1" "$2" "$3"); shift 3 ;;
      *) break ;;
    esac
  done
  root=$(wertspiegel_prepare_other_root "$release") || return 1
  [ -z "${WERTSPIEGEL_OTHER_ROOT_UPDATED:-}" ] || update=no
  echo "== Debian $(wertspiegel_debian_number "$release") in $root: $what"
  traps=$(trap -p INT TERM HUP)
  # In the background, so that a signal reaches the trap at once; unshare
  # killed, its --kill-child ends the root's namespace.
  "$(dirname "${BASH_SOURCE[0]}")/in-debian-root" "${options[@]}" "$root" bash -euo pipefail -c '
    source /src/scripts/deps.sh
    dpkg --configure -a # after a run that was interrupted while installing
    if [ "$1" = update ]; then
      wertspiegel_apt_get update -qq
      wertspiegel_apt_get -y -qq upgrade
    fi
    shift
    exec "$@"' _ "$update" "$@" &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null' INT TERM HUP
  wait "$pid" || status=$?
  # A signal ends the wait before unshare has gone.
  while kill -0 "$pid" 2>/dev/null; do wait "$pid" 2>/dev/null || true; done
  trap - INT TERM HUP
  eval "$traps"
  return "$status"
}

# Qt for Windows is built from Debian 13's Qt source, so that on Debian 12 the
# Windows program and its release are made in the Debian 13 root:
#   wertspiegel_windows_in_debian_13 SCRIPT [ARGUMENT...]
# runs the clone's SCRIPT (scripts/build-windows, scripts/package-windows) in
# the root, made or brought up to date as scripts/test does it, with this
# clone's build/windows/ as the root's, so that the files land where they would
# on Debian 13, the same to the byte. What the script reads from the
# environment comes along: SOURCE_DATE_EPOCH, the signing setup
# (WERTSPIEGEL_SIGN_*, with SoftHSM's SOFTHSM2_CONF and its tokens, and the
# PC/SC daemon's socket for a hardware token), WERTSPIEGEL_WINDOWS_PROGRAM and
# WERTSPIEGEL_DIGESTS; the files they name are shown read-only in the root's
# /run, the tokens' folder writable. A PKCS#11 module or engine from a Debian
# package is that package's in the root, installed there with OpenSSL's PKCS#11
# engine; one from elsewhere is shown like the files, and must find its
# libraries in the root.
wertspiegel_windows_in_debian_13() {
  local script=$1 clone name value path owner tokens conf into=/run/wertspiegel-host
  local binds=() settings=() packages=()
  shift
  clone=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  for name in $(compgen -v WERTSPIEGEL_SIGN_ || true) WERTSPIEGEL_WINDOWS_PROGRAM WERTSPIEGEL_DIGESTS; do
    value=${!name:-}
    [ -n "$value" ] || continue
    case $name in
      WERTSPIEGEL_SIGN_PKCS11_MODULE | WERTSPIEGEL_SIGN_PKCS11_ENGINE)
        [ "$name" != WERTSPIEGEL_SIGN_PKCS11_MODULE ] || packages+=(libengine-pkcs11-openssl)
        for path in "$value" "$(realpath -m -- "$value")"; do
          owner=$(dpkg-query -S -- "$path" 2>/dev/null | sed -n '1s/[:,].*//p') || true
          [ -z "$owner" ] || break
        done
        [ -z "$owner" ] || packages+=("$owner")
        ;;
      WERTSPIEGEL_SIGN_PKCS12 | WERTSPIEGEL_SIGN_CERTS | WERTSPIEGEL_SIGN_PASSWORD_FILE | \
        WERTSPIEGEL_WINDOWS_PROGRAM | WERTSPIEGEL_DIGESTS) owner= ;;
      *) settings+=("$name=$value"); continue ;;
    esac
    # A file the root sees under its own name in a folder of its setting's;
    # what is not there is for the script to say.
    if [ -z "$owner" ] && [ -e "$value" ]; then
      path=$(realpath -- "$value")
      value=$into/$name/${path##*/}
      binds+=(--bind-ro "$path" "$value")
    fi
    settings+=("$name=$value")
  done
  [ -z "${SOURCE_DATE_EPOCH:-}" ] || settings+=("SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH")
  # SoftHSM's configuration (this machine's own unless SOFTHSM2_CONF names
  # one) names its tokens' folder: the root gets a copy that names the folder
  # where the root sees it.
  conf=${SOFTHSM2_CONF:-}
  [ -n "$conf" ] || [[ ${WERTSPIEGEL_SIGN_PKCS11_MODULE:-} != *softhsm2.so ]] || conf=/etc/softhsm/softhsm2.conf
  if [ -n "$conf" ] && [ -f "$conf" ]; then
    tokens=$(sed -n 's/^[[:space:]]*directories\.tokendir[[:space:]]*=[[:space:]]*\(.*[^[:space:]]\)[[:space:]]*$/\1/p' \
      "$conf" | tail -n1)
    binds+=(--bind-ro "$(realpath -- "$conf")" "$into/softhsm2.conf.host")
    [ -z "$tokens" ] || [ ! -d "$tokens" ] || binds+=(--bind "$tokens" "$into/softhsm2-tokens")
    conf=$into/softhsm2.conf
    settings+=("SOFTHSM2_CONF=$conf")
  else
    conf=
  fi
  [ ! -S /run/pcscd/pcscd.comm ] || binds+=(--bind /run/pcscd /run/pcscd)
  mkdir -p "$clone/build/windows"
  wertspiegel_in_other_root "$wertspiegel_windows_debian" "$script${*:+ $*}" --bind "$clone/build/windows" /src/build/windows "${binds[@]}" \
    bash -euo pipefail -c '
      into=$1 conf=$2 count=$3
      shift 3
      if [ -n "$conf" ]; then
        sed "s|^[[:space:]]*directories\.tokendir[[:space:]]*=.*|directories.tokendir = $into/softhsm2-tokens|" \
          "$into/softhsm2.conf.host" >"$conf"
      fi
      if [ "$count" -gt 0 ]; then
        source /src/scripts/deps.sh
        wertspiegel_install_missing "${@:1:count}"
      fi
      shift "$count"
      exec "$@"' _ "$into" "$conf" "${#packages[@]}" "${packages[@]}" env "${settings[@]}" "/src/$script" "$@"
  echo "Windows files from the Debian 13 root in $clone/build/windows/."
}
