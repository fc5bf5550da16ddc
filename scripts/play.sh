#!/usr/bin/env bash
# Builds what playing needs (the game, its generated art and sounds, the loopback servers)
# and runs it: in a window where there is a display, headless otherwise (then it plays a
# short demo as a new player and writes its screenshots to build/screenshots/).
set -euo pipefail
KINOKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$KINOKO_ROOT/scripts/deps.sh"
kinoko_install_packages "${KINOKO_PACKAGES[@]}"
BUILD="${KINOKO_BUILD_DIR:-$KINOKO_ROOT/build}"
kinoko_configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The binary depends on the asset targets (bitmaps, sounds, font copy, master database);
# the tests and benchmarks are left to scripts/test.sh.
cmake --build "$BUILD" --parallel "$(nproc)" --target kinoko kinoko_devserver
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
  # The player's own save: ~/.local/share/kinoko/ unless --data-dir says otherwise.
  "$BUILD/src/kinoko" "$@"
  exit $?
fi
[ "${1:-}" = "--headless" ] && shift
# The demo plays a new player's first minute in a save folder of its own, made afresh each
# run, so it never touches the player's save and always shows the same path: the title with
# the promotion page (when the servers answer), the title once it is closed, the start, the
# curtain, the opening story.
SHOTS="$BUILD/screenshots"
DEMO_DATA="$BUILD/demo-data"
rm -rf "$SHOTS" "$DEMO_DATA"
mkdir -p "$SHOTS" "$DEMO_DATA"
{
  echo "wait 96"
  if [ -n "$DEVSERVER_PID" ]; then
    echo "screenshot promotion.png"
    echo "tapif ad_waku.close_btn"
    echo "wait 24"
  fi
  echo "screenshot title.png"
  echo "tap startButton"
  echo "wait 4"
  echo "screenshot curtain_closing.png"
  echo "wait 60"
  echo "screenshot opening.png"
  echo "exit"
} > "$SHOTS/demo.txt"
status=0
"$BUILD/src/kinoko" --headless --virtual-time --data-dir "$DEMO_DATA" --screenshot-every 24 "$SHOTS" \
  --script "$SHOTS/demo.txt" "$@" || status=$?
echo "kinoko: the demo's screenshots are in $SHOTS/ (the named ones and one every 24 frames)"
echo "kinoko: its save is in $DEMO_DATA/ (your own save, ~/.local/share/kinoko/, is untouched)"
exit $status
