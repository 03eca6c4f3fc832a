# Sourced by the scripts: a Wine prefix of the build tree's own and an X
# server of its own, both ended by wine_env_stop.
wine_env_start() {
  local root=$1 name=$2
  export WINEPREFIX="$root/build/$name-prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  # The X server picks a free display and names it once it takes
  # connections.
  local display_file="$root/build/$name.display"
  mkdir -p "$root/build"
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap wine_env_stop EXIT
  local tries
  for tries in $(seq 1 500); do
    [[ -s $display_file ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.02
  done
  export DISPLAY=":$(tr -d '[:space:]' < "$display_file")"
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
