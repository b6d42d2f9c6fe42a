# Sourced by the Wayland checks inside their session (dbus-run-session, as the
# session's own user, HOME a fresh folder): the environment and settings that a
# GNOME or a Plasma session gives its programs, so that Qt picks what their
# users get: GNOME's title bar and colour scheme through the settings portal,
# Plasma's platform theme, style and colour scheme from kdeglobals.
#
#   desktop_session <gnome|plasma> <light|dark> <scale>
#     Before the compositor starts: exports XDG_CURRENT_DESKTOP,
#     XDG_SESSION_DESKTOP, DESKTOP_SESSION (and for Plasma KDE_FULL_SESSION,
#     KDE_SESSION_VERSION), writes the desktop's settings (GNOME: color-scheme
#     and mutter's fractional scaling in dconf; Plasma: kdeglobals).
#   desktop_session_started
#     Once the compositor's WAYLAND_DISPLAY is exported: hands the session's
#     variables to D-Bus activation, so that the settings portal (GNOME)
#     starts with them, checks that the portal answers with the session's
#     colour scheme, and gives the compositor's one monitor the scale, as the
#     desktop's display settings do (mutter's display configuration, KDE's
#     kscreen-doctor). Returns non-zero, with a message, where any of that
#     failed.
#   desktop_session_switch <light|dark>
#     While the session runs, in any shell with its environment: the desktop
#     goes to the other scheme as its settings do (GNOME: color-scheme, which
#     the portal passes on; Plasma: the scheme written to kdeglobals and
#     KGlobalSettings' notice of a new palette).
#   desktop_portal_answers <light|dark>
#     Starts the settings portal, if it is not running, and checks that it
#     answers color-scheme for light or dark; non-zero, with a message, if not.
#   desktop_palette_is <light|dark> <the window tour's "palette: " line>
#     True where the palette's window colour is that scheme's.
#   desktop_session_name: "GNOME light 150 %" and the like, for messages.
#   desktop_session_unmount <runtime folder>
#     After the session, by its caller: the settings portal starts the
#     document portal, whose FUSE mount in the runtime folder outlives it.
#   desktop_session_timeout <timeout's arguments and the session's command>
#     By the caller, outside the session: runs it under timeout, whose
#     process group holds the session's compositor, X server and program.
#     That group is not the caller's, so Ctrl+C or CTest's signal to the
#     caller would leave them running; an INT or TERM to the caller while
#     the session runs ends the whole group (TERM, KILL after 5 s) and then
#     the caller, with its EXIT trap.
#
# Plasma has no settings portal here: Qt's KDE platform theme reads kdeglobals
# itself, and xdg-desktop-portal-kde would bring most of Plasma along.
# <scale> is a factor, 1 or fractional (1.25, 1.5).

desktop_session() {
  desktop_kind=$1 desktop_scheme=$2 desktop_scale=$3
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  case $desktop_kind in
  gnome)
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
    desktop_gnome_scheme "$desktop_scheme"
    # Fractional scales as GNOME users switch them on; without it mutter
    # offers whole scales only.
    if [ "$desktop_scale" != 1 ]; then
      gsettings set org.gnome.mutter experimental-features "['scale-monitor-framebuffer']"
    fi
    ;;
  plasma)
    local version
    # Off the session bus: as a Qt program it would start the settings portal
    # before there is a display for it.
    version=$(env -u DBUS_SESSION_BUS_ADDRESS kwin_wayland --version 2>/dev/null | sed -n 's/^kwin\(_wayland\)\? \([0-9]*\)\..*/\2/p')
    export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma KDE_FULL_SESSION=true
    export KDE_SESSION_VERSION=${version:-6}
    desktop_plasma_scheme "$desktop_scheme"
    ;;
  *)
    echo "desktop_session: no desktop \"$desktop_kind\"" >&2
    return 1
    ;;
  esac
}

# The colour scheme as Plasma's settings apply it: the scheme's colours copied
# into kdeglobals, its name under [General]; Breeze light is what a kdeglobals
# without colours gives.
desktop_plasma_scheme() {
  local colours
  colours=$(desktop_colour_scheme_file "$1") || return 1
  {
    echo '[General]'
    if [ "$1" = dark ]; then echo 'ColorScheme=BreezeDark'; else echo 'ColorScheme=BreezeLight'; fi
    echo
    echo '[KDE]'
    echo 'widgetStyle=Breeze'
    echo
    [ -z "$colours" ] || sed '/^\[General\]/,/^\[/{/^\[General\]/d;/^\[/!d}' "$colours"
  } >"$XDG_CONFIG_HOME/kdeglobals"
}

# GNOME's color-scheme for light or dark.
desktop_gnome_scheme() {
  local scheme=default
  [ "$1" = light ] || scheme=prefer-dark
  gsettings set org.gnome.desktop.interface color-scheme "$scheme"
}

# The installed colour scheme file for light or dark (Breeze's), or nothing
# for light where none is installed; fails for dark without one.
desktop_colour_scheme_file() {
  local name=BreezeLight f
  [ "$1" = light ] || name=BreezeDark
  for f in /usr/share/color-schemes/$name.colors; do
    [ -f "$f" ] && { echo "$f"; return 0; }
  done
  [ "$1" = light ] && return 0
  echo "desktop_session: no $name.colors installed" >&2
  return 1
}

desktop_session_started() {
  dbus-update-activation-environment XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION \
    XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland \
    ${KDE_FULL_SESSION:+KDE_FULL_SESSION KDE_SESSION_VERSION} 2>/dev/null ||
    { echo "desktop_session: D-Bus activation did not take the session's variables" >&2; return 1; }
  if [ "$desktop_kind" = plasma ]; then
    [ "$desktop_scale" = 1 ] && return 0
    # kscreen-doctor talks to KWin as a Wayland client (Qt 6.4 only (Debian 12):
    # its kscreen-doctor is a Qt 5 program, with Qt 5's Wayland plugin).
    QT_QPA_PLATFORM=wayland timeout 20 kscreen-doctor "output.1.scale.$desktop_scale" >/dev/null 2>&1
    local told
    told=$(QT_QPA_PLATFORM=wayland timeout 20 kscreen-doctor -o 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
      grep -o 'Scale: *[0-9.]*' | head -1 | sed 's/Scale: *//')
    if ! awk -v a="$told" -v b="$desktop_scale" 'BEGIN { exit !(a != "" && a - b < 0.001 && b - a < 0.001) }'; then
      echo "desktop_session: KWin did not take the scale $desktop_scale (kscreen-doctor: ${told:-nothing})" >&2
      return 1
    fi
    return 0
  fi
  desktop_portal_answers "$desktop_scheme" || return 1
  [ "$desktop_scale" = 1 ] || python3 "$(dirname "${BASH_SOURCE[0]}")/set-monitor-scale" "$desktop_scale"
}

# The portal is D-Bus activated on the first question, as in a session.
desktop_portal_answers() {
  # 0 no preference, 1 dark.
  local want=0 answer
  [ "$1" = light ] || want=1
  answer=$(timeout 20 gdbus call --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop --method org.freedesktop.portal.Settings.Read \
    org.freedesktop.appearance color-scheme 2>&1) || true
  if [[ "$answer" != *"uint32 $want"* ]]; then
    echo "desktop_session: the settings portal did not answer color-scheme $want: $answer" >&2
    return 1
  fi
}

desktop_session_switch() {
  case $XDG_CURRENT_DESKTOP in
  GNOME) desktop_gnome_scheme "$1" ;;
  KDE)
    desktop_plasma_scheme "$1" || return 1
    # KGlobalSettings' notice of a new palette (change type 0), as the colours' settings page sends it.
    gdbus emit --session --object-path /KGlobalSettings --signal org.kde.KGlobalSettings.notifyChange 0 0
    ;;
  *)
    echo "desktop_session_switch: no desktop session" >&2
    return 1
    ;;
  esac
}

desktop_palette_is() {
  local lightness=${2##*, lightness }
  [[ "$lightness" =~ ^[0-9]+$ ]] || return 1
  if [ "$1" = dark ]; then ((lightness < 128)); else ((lightness >= 128)); fi
}

desktop_session_name() {
  local desktop=GNOME
  [ "$desktop_kind" = gnome ] || desktop=Plasma
  echo "$desktop $desktop_scheme $(awk -v s="$desktop_scale" 'BEGIN { print s * 100 }') %"
}

desktop_session_group=
desktop_session_end_group() {
  local group=$desktop_session_group
  [ -n "$group" ] || return 0
  kill -TERM -- "-$group" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 -- "-$group" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$group" 2>/dev/null || true
}

desktop_session_timeout() {
  local status=0
  trap 'desktop_session_end_group; exit 130' INT
  trap 'desktop_session_end_group; exit 143' TERM
  timeout "$@" &
  desktop_session_group=$! # timeout leads a process group of its own
  wait "$desktop_session_group" || status=$?
  desktop_session_group=
  trap - INT TERM
  return "$status"
}

desktop_session_unmount() {
  local doc=$1/doc
  # Read from the mount table: a mount whose portal has ended answers no stat.
  grep -qF " $doc fuse" /proc/self/mounts 2>/dev/null || return 0
  if [ "$(id -u)" -eq 0 ]; then
    umount -l "$doc" 2>/dev/null || true
  else
    fusermount3 -u -z "$doc" 2>/dev/null || fusermount -u -z "$doc" 2>/dev/null || true
  fi
}
