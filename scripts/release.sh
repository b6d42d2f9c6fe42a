# shellcheck shell=bash
# Sourced by scripts/release and its check (tests/release/check-repository):
# the parts of a release that are not built, from the files that are: the
# package repository for apt, the digest lists and the OpenPGP signatures.
#
# The OpenPGP key comes from the environment, as the Authenticode certificate
# does (scripts/sign-windows):
#   WERTSPIEGEL_OPENPGP_KEY  the signing key's fingerprint (40 hexadecimal
#                            digits; a short key id may name more than one key)
#   GNUPGHOME                the GnuPG home that holds its secret key, or the
#                            stub of a key on a card (OpenPGP card, YubiKey),
#                            which gpg-agent and scdaemon reach
# Both or neither; and a certificate for Windows (WERTSPIEGEL_SIGN_*) only
# with the OpenPGP key, so that no release is signed in part by mistake; the
# Windows variables without a certificate are refused as scripts/package-windows
# refuses them (wertspiegel_windows_signing_asked).

# The packages that make, sign and check a release; named alike on Debian 12 and 13.
# shellcheck disable=SC2034 # for the scripts that source this
wertspiegel_release_packages=(apt-utils gnupg gpgv sqv xz-utils)

# The archive's name in the Release files.
wertspiegel_release_origin=Wertspiegel

# Decides what signs the release; sets wertspiegel_openpgp_key (empty: none)
# or says why the setup is refused and returns 1.
wertspiegel_release_signing() {
  local key=${WERTSPIEGEL_OPENPGP_KEY:-} home=${GNUPGHOME:-} found authenticode=
  wertspiegel_openpgp_key=
  # As scripts/package-windows decides it, before anything is built.
  local asked=0
  wertspiegel_windows_signing_asked "release: " || asked=$?
  case $asked in
    0) authenticode=1 ;;
    2) return 1 ;;
  esac
  if [ -z "$key" ]; then
    if [ -n "$authenticode" ]; then
      echo "release: a certificate for Windows is given, but no OpenPGP key (WERTSPIEGEL_OPENPGP_KEY):" \
        "the package repository and the digest lists would stay unsigned" >&2
      return 1
    fi
    return 0
  fi
  if [[ ! $key =~ ^(0x)?[0-9A-Fa-f]{40}$ ]]; then
    echo "release: WERTSPIEGEL_OPENPGP_KEY is \"$key\", not a key's fingerprint (40 hexadecimal digits)" >&2
    return 1
  fi
  key=${key#0x}
  if [ -z "$home" ]; then
    echo "release: WERTSPIEGEL_OPENPGP_KEY is set, but GNUPGHOME names no GnuPG home that holds it" >&2
    return 1
  fi
  [ -d "$home" ] || { echo "release: GNUPGHOME $home is no folder" >&2; return 1; }
  found=$(gpg --batch --with-colons --list-secret-keys -- "$key" 2>/dev/null |
    awk -F: '$1 == "fpr" { print $10; exit }') || true
  if [ "${found^^}" != "${key^^}" ]; then
    echo "release: GNUPGHOME $home holds no secret key $key (a primary key's fingerprint)" >&2
    return 1
  fi
  wertspiegel_openpgp_key=${key^^}
}

# gpg signing with the release's key: SHA-512, no passphrase asked on the
# terminal's behalf (the agent's pinentry asks, or the card's PIN pad). The
# fingerprint without "!": gpg signs with the key's signing subkey where it
# has one, as a card often holds it while the primary key stays offline.
wertspiegel_gpg_sign() {
  gpg --batch --yes --no-tty --local-user "$wertspiegel_openpgp_key" --digest-algo SHA512 "$@"
}

# Makes the static repository in OUT from packages, each for one release:
#   wertspiegel_release_repository OUT CODENAME DEB [CODENAME DEB]...
# The packages go into OUT/pool/CODENAME/main/, the indexes into
# OUT/dists/CODENAME/, made by apt-ftparchive: the same packages give the
# same Packages files; each Release file carries the time it was made.
# With the release's key, each Release is signed (InRelease, Release.gpg) and
# its public key exported to OUT/wertspiegel-archive-keyring.gpg.
wertspiegel_release_repository() {
  local out=$1 codename deb pool dist arch
  shift
  rm -rf "$out/dists" "$out/pool" "$out/wertspiegel-archive-keyring.gpg"
  while [ $# -gt 0 ]; do
    codename=$1 deb=$2
    shift 2
    pool=$out/pool/$codename/main/w/wertspiegel
    mkdir -p "$pool"
    cp "$deb" "$pool/"
  done
  arch=$(dpkg --print-architecture)
  for dist in "$out"/pool/*; do
    codename=${dist##*/}
    mkdir -p "$out/dists/$codename/main/binary-$arch"
    # Filename: relative to the archive's root, where apt-ftparchive runs.
    (cd "$out" && apt-ftparchive -o APT::FTPArchive::Packages::MD5=false -o APT::FTPArchive::Packages::SHA1=false \
      packages "pool/$codename") >"$out/dists/$codename/main/binary-$arch/Packages"
    xz -9 -k -T1 "$out/dists/$codename/main/binary-$arch/Packages"
    (cd "$out/dists/$codename" && apt-ftparchive \
      -o APT::FTPArchive::Release::Origin="$wertspiegel_release_origin" \
      -o APT::FTPArchive::Release::Label="$wertspiegel_release_origin" \
      -o APT::FTPArchive::Release::Suite="$codename" \
      -o APT::FTPArchive::Release::Codename="$codename" \
      -o APT::FTPArchive::Release::Architectures="$arch" \
      -o APT::FTPArchive::Release::Components=main \
      -o APT::FTPArchive::Release::Description="Wertspiegel for Debian $(wertspiegel_debian_number "$codename")" \
      -o APT::FTPArchive::Release::MD5=false -o APT::FTPArchive::Release::SHA1=false \
      release .) >"$out/dists/$codename/Release.new"
    mv "$out/dists/$codename/Release.new" "$out/dists/$codename/Release"
    if [ -n "$wertspiegel_openpgp_key" ]; then
      wertspiegel_gpg_sign --clearsign -o "$out/dists/$codename/InRelease" "$out/dists/$codename/Release"
      wertspiegel_gpg_sign --armor --detach-sign -o "$out/dists/$codename/Release.gpg" "$out/dists/$codename/Release"
    fi
  done
  # The key as a sources entry's Signed-By names it: binary, the public key
  # and its own signatures only.
  if [ -n "$wertspiegel_openpgp_key" ]; then
    gpg --batch --export --export-options export-minimal "$wertspiegel_openpgp_key" \
      >"$out/wertspiegel-archive-keyring.gpg"
  fi
}

# SHA256SUMS and RIPEMD160SUMS of the files named relative to OUT, the latter
# with the program's own engine (DIGESTS, a built wertspiegel_digests), and
# with the release's key SHA256SUMS.asc, SHA256SUMS' signature:
#   wertspiegel_release_sums OUT DIGESTS FILE...
wertspiegel_release_sums() {
  local out=$1 digests
  digests=$(realpath "$2")
  shift 2
  rm -f "$out/SHA256SUMS" "$out/RIPEMD160SUMS" "$out/SHA256SUMS.asc"
  (cd "$out" && sha256sum -- "$@") >"$out/SHA256SUMS"
  (cd "$out" && "$digests" "$@") >"$out/RIPEMD160SUMS"
  if [ -n "$wertspiegel_openpgp_key" ]; then
    wertspiegel_gpg_sign --armor --detach-sign -o "$out/SHA256SUMS.asc" "$out/SHA256SUMS"
  fi
}
