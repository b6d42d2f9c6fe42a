# Sourced by the window checks under Wine (check-windows-desktop and
# check-windows-look): a Unix path as the Windows programs see it, and Wine's
# own density setting, as the display settings set it on Windows. Needs $wine64.
windows_path() { echo "Z:${1//\//\\}"; }
set_density() {
  "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  "$wine64" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  # Read when the server starts: the next program starts a new one.
  timeout 60 wineserver -w
}
