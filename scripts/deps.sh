# Sourced by scripts/run and scripts/test: installs with apt-get whatever of the
# build and test dependencies is missing (Debian 12, run as root).
wertspiegel_packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev librhash-dev
  qt6-base-dev libgl-dev libxcb1-dev fonts-liberation
  xvfb xauth openbox x11-utils x11-xserver-utils
)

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
}
