# The virtual X display the display tests play on, read by them with `source`. The
# reader sets work (its scratch folder) and defines fail; it may set display_first and
# display_last so that tests run side by side do not reach for the same display numbers.
xvfb_pid=""
wm_pid=""

# Ends the window manager and the display, if any, and waits for them to go.
stop_display() {
  if [[ -n "$wm_pid" ]]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  wm_pid=""
  xvfb_pid=""
}

# A virtual display of the given size (e.g. 640x480) on a free number: the first one
# with neither a lock file nor a socket whose server comes up.
start_display() {
  stop_display
  local n
  for n in $(seq "${display_first:-90}" "${display_last:-160}"); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$n ]] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    # The socket alone may be another server's that won the number: ours must answer
    # and still be running.
    if [[ -e /tmp/.X11-unix/X$n ]] && xprop -display ":$n" -root >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  fail "no free X display"
}

# A desktop: a display with a real window manager whose panel margin keeps the bottom
# 48 rows out of the usable area, as a taskbar does.
start_desktop() {
  start_display "$1"
  cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>48</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
  openbox --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 300); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = ' && return 0
    sleep 0.1
  done
  cat "$work/openbox.log"
  fail "the window manager did not start"
}
