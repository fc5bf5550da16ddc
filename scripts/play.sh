#!/usr/bin/env bash
# Builds the game and runs it: in a window where there is a display, headless otherwise
# (then it plays a short demo and writes screenshots to build/screenshots/).
set -euo pipefail
KINOKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$KINOKO_ROOT/scripts/deps.sh"
kinoko_install_packages "${KINOKO_PACKAGES[@]}"
BUILD="${KINOKO_BUILD_DIR:-$KINOKO_ROOT/build}"
kinoko_configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The game's servers on the loopback for the session (adverts, promotion pages, video
# configuration, switches, install and push), stopped when the game ends. Its request log
# goes to build/devserver.log. KINOKO_DEVSERVER=0 plays without them (no advert, no video).
DEVSERVER_PID=""
if [ "${KINOKO_DEVSERVER:-1}" != "0" ] && [ -x "$BUILD/tools/devserver/kinoko_devserver" ]; then
  "$BUILD/tools/devserver/kinoko_devserver" --port 8765 --log "$BUILD/devserver.log" >/dev/null 2>&1 &
  DEVSERVER_PID=$!
  trap 'kill "$DEVSERVER_PID" 2>/dev/null || true' EXIT
  sleep 0.3
fi
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--headless" ]; then
  "$BUILD/src/kinoko" "$@"
  exit $?
fi
mkdir -p "$BUILD/screenshots"
[ "${1:-}" = "--headless" ] && shift
# The demo: the curtain opens on the title, its logo plays in, the promotion page (shown when
# the servers answer) is closed, the start button is tapped and the curtain closes over the
# title and opens on the game screen.
cat > "$BUILD/screenshots/demo.txt" <<'DEMO'
wait 96
screenshot title.png
wait 48
screenshot title_ready.png
tapif ad_waku.close_btn
wait 10
tap startButton
wait 4
screenshot curtain_closing.png
wait 40
screenshot game.png
exit
DEMO
"$BUILD/src/kinoko" --headless --virtual-time --screenshot-every 24 "$BUILD/screenshots" \
  --script "$BUILD/screenshots/demo.txt" "$@"
