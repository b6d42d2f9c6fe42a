# Sourced by scripts/build-windows and scripts/test: Wertspiegel.exe built with the
# cached Qt for Windows (scripts/windows-qt.sh), and the folder that runs on a
# 64-bit Windows with nothing else installed, laid out as Qt's deployment tool
# lays it out (Debian has no windeployqt for Windows).

wertspiegel_windows_build_dir=build/windows/build
wertspiegel_windows_folder=build/windows/Wertspiegel

# Configures and builds the program for Windows; "tests" as $1 builds the tests
# that run under Wine as well.
wertspiegel_build_windows_program() {
  local qt tests=OFF
  qt=$(wertspiegel_qt_prefix)
  [ "${1:-}" = tests ] && tests=ON
  cmake -S . -B "$wertspiegel_windows_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERTSPIEGEL_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchain-x86_64-w64-mingw32-qt.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DWERTSPIEGEL_BENCH=OFF -DWERTSPIEGEL_TESTS="$tests" >/dev/null
  # rcc would otherwise keep each resource file's time, that of the checkout.
  SOURCE_DATE_EPOCH=$(wertspiegel_source_date) cmake --build "$wertspiegel_windows_build_dir" -j"$(nproc)"
}

# The time that stands in the built files for the time they were made: that of
# debian/changelog's last entry, unless SOURCE_DATE_EPOCH says otherwise.
wertspiegel_source_date() {
  echo "${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -S Timestamp)}"
}

# Where the DLLs that the program and Qt's plugins import are found: Qt's own,
# then MinGW's runtime (libstdc++, libgcc, winpthread).
wertspiegel_windows_dll_dirs() {
  local gcc
  gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  echo "$(wertspiegel_qt_prefix)/bin" "$gcc" /usr/x86_64-w64-mingw32/lib
}

# Copies into $1 every DLL that the files $2… import, and what those import in
# turn, as far as it is found in the folders above; the rest is Windows' own.
wertspiegel_copy_imported_dlls() {
  local into=$1 dirs name dir found
  shift
  read -r -a dirs <<<"$(wertspiegel_windows_dll_dirs)"
  local queue=("$@")
  while ((${#queue[@]})); do
    local file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r name; do
      [ -e "$into/$name" ] && continue
      found=
      for dir in "${dirs[@]}"; do
        if [ -f "$dir/$name" ]; then
          found=$dir/$name
          break
        fi
      done
      [ -n "$found" ] || continue
      cp "$found" "$into/$name"
      queue+=("$into/$name")
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}

# The folder as a user gets it: Wertspiegel.exe, the Qt and runtime DLLs beside
# it, the plugins in their subfolders (the Windows platform, the native style,
# GIF for the About picture), Qt's German texts beside the program, all stripped.
wertspiegel_deploy_windows() {
  local qt into=$wertspiegel_windows_folder
  qt=$(wertspiegel_qt_prefix)
  rm -rf "$into"
  mkdir -p "$into/platforms" "$into/styles" "$into/imageformats"
  cp "$wertspiegel_windows_build_dir/app/Wertspiegel.exe" "$into/"
  cp "$qt/plugins/platforms/qwindows.dll" "$into/platforms/"
  # Qt 6.8's native styles, Windows 10's ("windowsvista") and Windows 11's, in one plugin.
  cp "$qt/plugins/styles/qmodernwindowsstyle.dll" "$into/styles/"
  cp "$qt/plugins/imageformats/qgif.dll" "$into/imageformats/"
  wertspiegel_copy_imported_dlls "$into" "$into/Wertspiegel.exe" "$into"/*/*.dll
  cp /usr/share/qt6/translations/qtbase_de.qm "$into/"
  # Qt looks for its translations and plugins relative to this folder, not to
  # where it was built.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = .\r\n' >"$into/qt.conf"
  # strip writes its own time into each file's header unless it is given one.
  find "$into" -name '*.exe' -o -name '*.dll' |
    SOURCE_DATE_EPOCH=$(wertspiegel_source_date) xargs x86_64-w64-mingw32-strip --strip-unneeded
  echo "Windows program ready in $into ($(du -sh "$into" | cut -f1))."
}

# The window tests and the program itself under Wine, on an X server of their
# own (Xvfb with openbox, as a desktop has a window manager), in a Wine prefix
# that is removed afterwards. Wine's menu builder would put .desktop files into
# the host's HOME for every Start menu entry: it is switched off. Screenshots of
# the program, started as a user would with a file argument, are left in
# build/windows/screenshots/.
wertspiegel_wine_desktop_tests() {
  local dir display xvfb wm status=0 dll_dirs shots=build/windows/screenshots
  dir=$(mktemp -d)
  read -r -a dll_dirs <<<"$(wertspiegel_windows_dll_dirs)"
  # -noreset: a probe leaving must not reset the server while openbox connects.
  # Large enough for the main window at its place at 192 dpi.
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -noreset -nolisten tcp 3>"$dir/display" 2>/dev/null &
  xvfb=$!
  while [ ! -s "$dir/display" ]; do sleep 0.1; done
  display=:$(cat "$dir/display")
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  DISPLAY=$display WERTSPIEGEL_DLL_DIRS="${dll_dirs[*]}" tests/wine/check-windows-desktop "$dir" \
    "$wertspiegel_windows_folder" "$wertspiegel_windows_build_dir/tests/app/tst_WindowsDesktop.exe" "$shots" \
    "$wertspiegel_windows_build_dir/tests/wine/WindowsSession.exe" ||
    status=$?
  (source tests/wine/server-folder.sh && WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null) || true
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  (source tests/wine/server-folder.sh && wine_remove_server_folder "$dir/prefix")
  rm -rf "$dir"
  return "$status"
}

# Everything that runs under Wine: the window tests and the program itself,
# then the installer and the portable archive in a throwaway prefix.
wertspiegel_windows_checks() {
  local version
  version=$(wertspiegel_version)
  wertspiegel_wine_desktop_tests
  tests/windows/check-installer "build/windows/Wertspiegel-$version-setup.exe" \
    "build/windows/Wertspiegel-$version-win64.zip" "$version" \
    "$wertspiegel_windows_build_dir/tests/wine/WindowsSession.exe"
}
