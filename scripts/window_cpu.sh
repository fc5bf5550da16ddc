#!/usr/bin/env bash
# How much of one core the game takes in its window, in real time, under an X server of its
# own (Xvfb): the title at rest, the board at rest (the shelf idling, the money ticking) and
# a fever with a piece dragged each second. The CPU is the process's utime + stime (every
# thread: drawing, sound, network) from /proc/<pid>/stat over the wall time measured.
#
#   bash scripts/window_cpu.sh                      # the build in build/
#   bash scripts/window_cpu.sh path/to/kinoko       # another build's binary
#   KINOKO_CPU_SECONDS=30 bash scripts/window_cpu.sh  # measure longer (default 20 s each)
#   KINOKO_CPU_ONLY=board bash scripts/window_cpu.sh  # one case: title, board or fever
#   KINOKO_CPU_PERF=/tmp/prof bash scripts/window_cpu.sh  # also perf record -g each case into
#                                                         # /tmp/prof/<case>.data (perf's own
#                                                         # cost then counts in the figures)
#
# The save in play is made by the game itself (a short headless run through the title onto
# the game screen) and then turned into a player's well into the game with plain SQL, as the
# end-to-end tests do: every tutorial done, kinds 1 to 10 bought, money, the middle of the
# board full. The game's servers point at a loopback port where nothing listens, so no
# promotion page or advert comes up. Sound goes to SDL's dummy driver, so its mixing counts.
# Needs Xvfb and sqlite3, installed as the other scripts install their packages.
set -euo pipefail
KINOKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${1:-${KINOKO_BUILD_DIR:-$KINOKO_ROOT/build}/src/kinoko}"
SECONDS_EACH="${KINOKO_CPU_SECONDS:-20}"
ONLY="${KINOKO_CPU_ONLY:-}"
PERF_DIR="${KINOKO_CPU_PERF:-}"
SCREEN="${KINOKO_CPU_SCREEN:-1280x1024x24}"
source "$KINOKO_ROOT/scripts/deps.sh"
kinoko_install_packages xvfb xauth sqlite3
for tool in Xvfb sqlite3; do
  command -v "$tool" >/dev/null || { echo "window_cpu.sh: $tool is not installed" >&2; exit 2; }
done
if [ -n "$PERF_DIR" ]; then
  command -v perf >/dev/null || { echo "window_cpu.sh: perf is not installed (apt-get install linux-perf)" >&2; exit 2; }
  mkdir -p "$PERF_DIR"
fi
[ -x "$BIN" ] || { echo "window_cpu.sh: no binary at $BIN" >&2; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/kinoko-cpu-XXXXXX")"
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

HOSTS=(--host-ad http://127.0.0.1:9 --host-push http://127.0.0.1:9 --host-switch http://127.0.0.1:9
  --host-web http://127.0.0.1:9)
# Through the title onto the game screen (the start button takes taps once the title's
# lettering has come in).
TO_BOARD=$'wait 100\ntapif ad_waku.close_btn\nwait 20\ntap startButton\nwait 100\n'

# ---- the save ----
printf '%swait 2\nexit\n' "$TO_BOARD" > "$WORK/new_game.txt"
"$BIN" --headless --virtual-time --no-audio --seed 7 --data-dir "$WORK/save" "${HOSTS[@]}" \
  --script "$WORK/new_game.txt" > "$WORK/new_game.log" 2>&1 ||
  { echo "window_cpu.sh: the headless run that makes the save failed:" >&2; cat "$WORK/new_game.log" >&2; exit 1; }
# The board's 26 stored ranks (slot 0 unused, then cell n = (row - 1) * 5 + column): of
# the three middle rows, open at desk rank 1, the first two hold kind 1 (the kind the
# chooser spawns, twice a second in a fever), the third is empty.
board=0
for n in $(seq 1 25); do
  rank=0
  if [ "$n" -ge 6 ] && [ "$n" -le 15 ]; then rank=1; fi
  board+=$'\n'"$rank"
done
board+=$'\n'
set_row() { printf "UPDATE etc_data_tavi SET value = '%s' WHERE key = '%s';\n" "$2" "$1"; }
{
  set_row tutorialEvent 255
  set_row kinokoMaxRank 10
  set_row pageNoMax 10
  set_row pageNo 1
  set_row money 1000000
  set_row kinokoRank "$board"
} | sqlite3 "$WORK/save/taviDB.db"
cp -r "$WORK/save" "$WORK/kept"
# The player left a moment ago: no time away to be paid for (its popup would stand over
# the board), however long the cases before took.
just_back() {
  local now_ms=$(( $(date +%s%N) / 1000000 ))
  { set_row chudanTimeMoney "$now_ms"; set_row chudanTimeOther "$now_ms"; set_row lastAppData $(( now_ms / 1000 )); } |
    sqlite3 "$1/taviDB.db"
}

# ---- the scripts of the three cases ----
printf 'wait 10000000\n' > "$WORK/title.txt"
printf '%swait 10000000\n' "$TO_BOARD" > "$WORK/board.txt"
{
  printf '%stap feverButton\nwait 48\n' "$TO_BOARD"
  # A piece dragged onto its neighbour each second (a drag of 8 frames and its release,
  # then 15 frames): three of a kind joined merge, and the fever's spawns fill the board
  # again with kind 1.
  for round in 1 2 3 4 5 6 7 8; do
    for n in 7 12 17 9 14 19; do
      printf 'drag kinoko_%d cell_%d 8\nwait 15\n' "$n" $(( n + 1 ))
    done
  done
  printf 'wait 10000000\n'
} > "$WORK/fever.txt"

# ---- the X server ----
exec 4> "$WORK/display"
Xvfb -displayfd 4 -screen 0 "$SCREEN" -nolisten tcp -noreset > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 4>&-
for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "window_cpu.sh: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"
export SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY

# utime + stime of a process in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
HZ="$(getconf CLK_TCK)"

# measure NAME WARMUP_SECONDS: runs the case's script from the kept save, waits the warm-up,
# then prints the share of one core over SECONDS_EACH seconds.
measure() {
  local name="$1" warmup="$2"
  rm -rf "$WORK/run" && cp -r "$WORK/kept" "$WORK/run"
  just_back "$WORK/run"
  "$BIN" --data-dir "$WORK/run" "${HOSTS[@]}" --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1 &
  GAME_PID=$!
  sleep "$warmup"
  kill -0 "$GAME_PID" 2>/dev/null || { echo "window_cpu.sh: the $name run ended early:" >&2; cat "$WORK/$name.log" >&2; exit 1; }
  local t0 c0 t1 c1
  t0=$(date +%s%N); c0=$(cpu_ticks "$GAME_PID")
  if [ -n "$PERF_DIR" ]; then
    perf record -g -o "$PERF_DIR/$name.data" -p "$GAME_PID" -- sleep "$SECONDS_EACH" > /dev/null 2>&1
  else
    sleep "$SECONDS_EACH"
  fi
  t1=$(date +%s%N); c1=$(cpu_ticks "$GAME_PID")
  kill "$GAME_PID" 2>/dev/null; wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  # The game saves as it closes: a fever case in which no fever started measured nothing.
  if [ "$name" = fever ] && [ "$(sqlite3 "$WORK/run/taviDB.db" \
      "SELECT value FROM etc_data_tavi WHERE key = 'feverNumJisseki'")" != 1 ]; then
    echo "window_cpu.sh: no fever started in the fever case:" >&2; cat "$WORK/$name.log" >&2; exit 1
  fi
  awk -v n="$name" -v c=$(( c1 - c0 )) -v hz="$HZ" -v ns=$(( t1 - t0 )) \
    'BEGIN { printf "%-6s %5.1f %% of one core (%.1f s CPU over %.1f s)\n", n, 100 * c / hz / (ns / 1e9), c / hz, ns / 1e9 }'
}

echo "kinoko in its window under Xvfb ($SCREEN), $SECONDS_EACH s each: $BIN"
# The title's lettering has come in after about 5 s; the game screen stands after about 10 s;
# the fever's opening has played 4 s after its button (the fever lasts 30 s).
[ -z "$ONLY" ] || [ "$ONLY" = title ] && measure title 6
[ -z "$ONLY" ] || [ "$ONLY" = board ] && measure board 12
[ -z "$ONLY" ] || [ "$ONLY" = fever ] && measure fever 14
exit 0
