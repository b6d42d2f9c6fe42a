# Sourced by scripts/run and scripts/test: installs with apt-get whatever of the
# build and test dependencies is missing (Debian 12, run as root).
wertspiegel_packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev librhash-dev
  qt6-base-dev libgl-dev libxcb1-dev fonts-liberation
  qt6-translations-l10n locales libc-l10n
  xvfb xauth openbox x11-utils x11-xserver-utils
  mutter qt6-wayland dbus dbus-user-session
)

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
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  wertspiegel_generate_locale
}
