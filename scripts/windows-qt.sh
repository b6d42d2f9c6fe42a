# Sourced by scripts/build-windows: Qt 6 for 64-bit Windows, cross-compiled with
# MinGW-w64 from the source of Debian 13's own qt6-base (6.8, the version its
# Linux build uses), with Debian's Qt as the host tools. The result is kept in a
# cache folder outside the clone, keyed by the source version, the compiler and
# the options below, so only the first run on a machine builds it.

# Only what the program and its tests use: Core, Gui, Widgets and Test, the
# Windows platform plugin, styles and image formats. Debian's repacked source lacks
# wintab.h, which tablet input needs. Without OpenGL, its dynamic loading
# (on by default for Windows) must go too. Text is drawn as on Windows, with
# DirectWrite: its font database is Qt's default there and its font engine needs
# Direct2D, so both stay; Direct2D 1.1 serves only Qt's Direct2D platform plugin,
# which the program does not use, and FreeType only a font engine chosen by hand.
wertspiegel_qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_openssl=OFF
  -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_freetype=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_direct2d1_1=OFF -DFEATURE_vulkan=OFF -DFEATURE_dynamicgl=OFF
)

wertspiegel_cache_dir() {
  echo "${WERTSPIEGEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wertspiegel}"
}

# The installed Qt's folder for this source version, compiler and options.
wertspiegel_qt_prefix() {
  local version compiler key
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
  key=$(printf '%s\n' "$version" "$compiler" "${wertspiegel_qt_options[@]}" | sha256sum | cut -c1-12)
  echo "$(wertspiegel_cache_dir)/qt-${version//[:+~]/_}-mingw-x86_64-$key"
}

# apt-get source with a source list and apt state of its own, so that the
# machine's own sources and lists stay as they are. The source lines are the
# machine's own, turned into deb-src.
wertspiegel_fetch_qt_source() {
  local into=$1 version apt
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  apt=$into/apt
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/status"
  : >"$apt/sources.list"
  touch "$apt/status/status"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  local opts=(
    -o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts="$apt/sources.list.d"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    -o Dir::State::status="$apt/status/status" -o Debug::NoLocking=1 -o APT::Sandbox::User=root
  )
  echo "Fetching the source of Debian's qt6-base $version"
  apt-get "${opts[@]}" update -qq
  (cd "$into" && apt-get "${opts[@]}" source -qq "qt6-base=$version")
  rm -rf "$apt"
}

# Qt for Windows is Qt 6.8, from Debian 13's source (Debian 12's Qt 6.4 has had
# its last release): it is built on Debian 13 only. Elsewhere
# scripts/build-windows and scripts/package-windows run in the Debian 13 root
# (wertspiegel_windows_in_debian_13, scripts/other-debian.sh).
wertspiegel_windows_here() {
  [ "$(wertspiegel_this_debian)" = "${wertspiegel_windows_debian:?from scripts/other-debian.sh}" ]
}
wertspiegel_windows_release() {
  wertspiegel_windows_here && return 0
  echo "Qt for Windows is built from Debian 13's Qt source: on Debian 13, or in its root," \
    "where scripts/build-windows and scripts/package-windows run by themselves." >&2
  return 1
}

# Builds and installs Qt for Windows into the cache unless it is there already.
# The build folder stays in the cache until Qt is installed, so that a run that
# failed or was interrupted goes on where it stopped.
wertspiegel_build_qt() {
  local prefix work start src
  wertspiegel_windows_release || return 1
  prefix=$(wertspiegel_qt_prefix)
  if [ -f "$prefix/.complete" ]; then
    echo "Qt for Windows: cached in $prefix"
    return 0
  fi
  start=$SECONDS
  echo "Building Qt for Windows once on this machine into $prefix." \
    "This takes a while (about 1,120 steps; 10 to 40 minutes on two processors, by the machine)."
  work=$prefix.build
  mkdir -p "$work"
  src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  if [ -z "$src" ] || [ ! -f "$work/.fetched" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    wertspiegel_fetch_qt_source "$work"
    touch "$work/.fetched"
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  fi
  # Configured again each time, so that a changed option reaches a kept build.
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-x86_64-w64-mingw32-qt.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${wertspiegel_qt_options[@]}" \
    >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; rm -rf "$work/build"; return 1; }
  # Ninja's status line shows the progress: every 50th step is passed on, as it
  # comes (sed -u; mawk, Debian's awk, would hold its input back until the end).
  if ! NINJA_STATUS='Qt for Windows: step %f of %t ' cmake --build "$work/build" -j"$(nproc)" 2>&1 |
    tee "$work/build.log" | sed -un 's/^\(Qt for Windows: step [0-9]*[05]0 of [0-9]*\) .*/\1/p'; then
    grep -A20 -m3 'error:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    echo "Building Qt for Windows failed; $work is kept, and the next run goes on from there." >&2
    return 1
  fi
  cmake --install "$work/build" >/dev/null
  touch "$prefix/.complete"
  rm -rf "$work"
  echo "Qt for Windows built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s."
}
