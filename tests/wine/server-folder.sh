# Sourced by the scripts that run programs under Wine. Debian 13's Wine 10
# (10.0~repack-6) aborts as it starts ("free(): invalid pointer") whenever
# TMPDIR is set: its choice of the server's folder frees the variable's own
# text. So Wine runs without TMPDIR, and its server's folder lies where Wine
# puts it then: in /run/user/UID/wine where the user's runtime folder exists,
# else in /tmp/wine-XXXXXX, whose name it keeps in the prefix's file
# "wineserver". wine_remove_server_folder removes it once the prefix's server
# has ended, so that nothing of a run stays behind.
unset TMPDIR

# $1: the Wine prefix, whose server has ended.
wine_remove_server_folder() {
  local prefix=$1 name run
  [ -d "$prefix" ] || return 0
  if [ -f "$prefix/wineserver" ]; then
    name=$(cat "$prefix/wineserver")
    [[ $name =~ ^wine-[A-Za-z0-9]{6}$ ]] && rm -rf "/tmp/$name"
  fi
  # Named by the prefix's device and inode, as the server names it.
  run=/run/user/$(id -u)/wine
  [ ! -d "$run" ] || rm -rf "$run/server-$(printf '%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")"
}
