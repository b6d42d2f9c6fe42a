# Sourced by the scripts that build, test or package: installs with apt-get whatever of the
# build and test dependencies is missing (Debian 12 or 13, run as root), and tells the program's version.
# The packages are named alike on both releases, but for the one below that only Debian 13 has.

# This machine's Debian release by its code name (bookworm, trixie).
wertspiegel_this_debian() {
  (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

wertspiegel_packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev librhash-dev
  qt6-base-dev qt6-base-private-dev libgl-dev libxcb1-dev libxcb-damage0-dev libwayland-dev wayland-protocols fonts-liberation
  qt6-translations-l10n locales libc-l10n
  xvfb xauth openbox x11-utils x11-xserver-utils xdotool
  mutter qt6-wayland dbus dbus-user-session
)
# Qt's private Wayland client headers, for the shadows of Qt's own title bar:
# a package of their own on Debian 13 only; Debian 12's Qt 6.4 has none, and
# its title bar draws no shadows. Qt 6.4 only (Debian 12): the condition.
if [ "$(wertspiegel_this_debian)" = trixie ]; then
  wertspiegel_packages+=(qt6-wayland-private-dev)
fi
# What the tests of the Linux build need beyond that: KDE's compositor, and
# OpenSSL as the digest tool's oracle; and what a GNOME or Plasma session gives
# its programs (tests/wayland/desktop-session.sh): the settings portal with
# GNOME's backend, Breeze's colour schemes and KWin's Breeze title bar (without
# it KWin draws none), and on Debian 13 KDE's platform
# theme for Qt 6 (Debian 12's is for Qt 5 only: its Qt 6.4 reads kdeglobals
# itself); GLib's and D-Bus's tools and Python's GObject bindings that set the
# session up, and KDE's screen tool that sets KWin's scale (on Debian 12 named
# after its KDE Frameworks 5 library, and a Qt 5 program that needs Qt 5's
# Wayland plugin). app.SchemeLook.Breeze and wayland.ColourSchemes.* check the
# looks with them. On Debian 13 also Qt's SVG plugins, which Plasma brings
# along (plasma-desktop needs them) and plasma-integration does not: Breeze's
# icons are SVG, and without them KDE's icon loader draws a message box's icon
# blank.
# And the screen reader with the accessibility bus, its Python binding and
# the speech server (access.ScreenReaderPath). man shows the installed manual
# page (resources.Install).
wertspiegel_test_packages=(kwin-wayland openssl xdg-desktop-portal xdg-desktop-portal-gnome kde-style-breeze
  kwin-style-breeze libglib2.0-bin dbus-bin python3-gi orca at-spi2-core python3-pyatspi speech-dispatcher
  man-db)
if [ "$(wertspiegel_this_debian)" = trixie ]; then
  wertspiegel_test_packages+=(plasma-integration qt6-svg-plugins libkscreen-bin)
else
  # Qt 6.4 only (Debian 12): KDE Frameworks 5's screen tool and Qt 5's Wayland plugin.
  wertspiegel_test_packages+=(libkf5screen-bin qtwayland5)
fi

# The program's version, from the top CMakeLists.txt.
wertspiegel_version() {
  sed -n 's/^project(Wertspiegel VERSION \([0-9.]*\) .*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt"
}

# Whether the environment asks for the Windows files' Authenticode signature:
# WERTSPIEGEL_SIGN_PKCS12 or WERTSPIEGEL_SIGN_PKCS11_MODULE names a certificate
# (0), or no WERTSPIEGEL_SIGN_* is set (1). Half a setup is a mistake, not a
# request for an unsigned release: said on stderr after PREFIX, 2.
#   wertspiegel_windows_signing_asked [PREFIX]
wertspiegel_windows_signing_asked() {
  [ -z "${WERTSPIEGEL_SIGN_PKCS12:-}${WERTSPIEGEL_SIGN_PKCS11_MODULE:-}" ] || return 0
  [ -n "$(compgen -v WERTSPIEGEL_SIGN_ || true)" ] || return 1
  echo "${1:-}$(compgen -v WERTSPIEGEL_SIGN_ | tr '\n' ' ')set, but neither WERTSPIEGEL_SIGN_PKCS12" \
    "nor WERTSPIEGEL_SIGN_PKCS11_MODULE names a certificate" >&2
  return 2
}

# The program's own engine for the RIPEMD160SUMS lists, built on its own (no
# Qt) into the clone's build/digests; prints its path.
wertspiegel_digests_tool() {
  local root build
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build=$root/build/digests
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWERTSPIEGEL_GUI=OFF \
    -DWERTSPIEGEL_TESTS=OFF -DWERTSPIEGEL_BENCH=OFF >/dev/null || return 1
  cmake --build "$build" --target wertspiegel_digests -j"$(nproc)" >/dev/null || return 1
  echo "$build/tools/wertspiegel_digests"
}

# The German locale, so that the system's error texts can be checked in German.
wertspiegel_generate_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Locale de_DE.UTF-8 is not generated and not root: its test will skip." >&2
    return 0
  fi
  echo "Generating locale de_DE.UTF-8"
  sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
}

# How long apt-get waits for another package manager (an apt-get in another
# terminal, a desktop's unattended upgrades) to let go of its lock.
wertspiegel_apt_lock_timeout=${WERTSPIEGEL_APT_LOCK_TIMEOUT:-300}

# True when a process holds one of apt's locks. apt takes fcntl locks, which
# flock(1) does not see; /proc/locks lists them as major:minor:inode.
wertspiegel_apt_locked() {
  local f dev id
  for f in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock; do
    [ -e "$f" ] || continue
    dev=$(stat -c %d "$f")
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) \
      "$(stat -c %i "$f")")
    grep -q " $id " /proc/locks && return 0
  done
  return 1
}

# apt-get "$@", waiting for the package manager's lock. DPkg::Lock::Timeout
# covers dpkg's locks, but apt-get update (apt 2.6) fails at once while the
# lists' lock is held: that is tried again until the same deadline.
wertspiegel_apt_get() {
  local deadline=$((SECONDS + wertspiegel_apt_lock_timeout)) said='' status err
  err=$(mktemp)
  while :; do
    if [ -z "$said" ] && wertspiegel_apt_locked; then
      said=1
      echo "Waiting for the package manager's lock (another apt-get or an automatic update holds it)," \
        "at most ${wertspiegel_apt_lock_timeout} s …" >&2
    fi
    status=0
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) \
      "$@" 2>"$err" || status=$?
    if [ "$status" -ne 0 ] && grep -q 'Could not get lock\|Unable to acquire the dpkg\|Unable to lock' "$err"; then
      if ((SECONDS < deadline)); then
        if [ -z "$said" ]; then
          said=1
          echo "Waiting for the package manager's lock, at most ${wertspiegel_apt_lock_timeout} s …" >&2
        fi
        sleep 2
        continue
      fi
      rm -f "$err"
      echo "apt-get $1: the package manager's lock was not released within ${wertspiegel_apt_lock_timeout} s" \
        "(WERTSPIEGEL_APT_LOCK_TIMEOUT sets the wait)." >&2
      return 1
    fi
    cat "$err" >&2
    rm -f "$err"
    return "$status"
  done
}

wertspiegel_install_missing() {
  local missing=() p
  for p in "${wertspiegel_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing packages and not root: ${missing[*]}" >&2
      return 1
    fi
    wertspiegel_apt_get update -qq || return 1
    wertspiegel_apt_get install -y -qq --no-install-recommends "${missing[@]}" || return 1
  fi
  wertspiegel_generate_locale
}
