# Sourced by the scripts: an X server of its own (xvfb_start, also used by
# tests/wine_group.sh), and a Wine prefix of the build tree's own with one
# (wine_env_start); wine_env_stop ends both.

# Starts an X server of SCREEN (WxHxD) as XVFB_PID, which picks a free
# display itself and names it in DISPLAY_FILE once it takes connections;
# exports DISPLAY.
xvfb_start() {
  local screen=$1 display_file=$2 tries
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for tries in $(seq 1 500); do
    [[ -s $display_file ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.02
  done
  [[ -s $display_file ]] || { echo "Xvfb named no display" >&2; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' < "$display_file")"
}

wine_env_start() {
  local root=$1 name=$2
  export WINEPREFIX="$root/build/$name-prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  mkdir -p "$root/build"
  trap wine_env_stop EXIT
  xvfb_start 1280x1024x24 "$root/build/$name.display"
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wineboot -i >/dev/null 2>&1
  else
    wineboot >/dev/null 2>&1
  fi
}

wine_env_stop() {
  wineserver -k 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}
