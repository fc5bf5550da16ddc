#!/usr/bin/env bash
# The random-play soaks (tests/soak) under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   bash scripts/soak.sh                    # a short run on the fixed seeds (test.sh runs this)
#   bash scripts/soak.sh 1000000 11 12 13   # a million ticks of each soak on each seed
#
# With seeds, every soak of every seed runs as a process of its own, KINOKO_SOAK_JOBS at a
# time (default: half the cores); the board soak plays a tenth of the ticks in frames (6000 at least). Each
# run's output goes to <build>/soak-logs/; a failure names its log, its seed and its tick.
# The instrumented build lives in build-asan (KINOKO_SANITIZE_BUILD_DIR).
set -euo pipefail
KINOKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SANITIZE_BUILD="${KINOKO_SANITIZE_BUILD_DIR:-$KINOKO_ROOT/build-asan}"
TICKS="${1:-20000}"
[ $# -gt 0 ] && shift
case "$TICKS" in '' | *[!0-9]*) echo "soak.sh: ticks must be a number, not '$TICKS'" >&2; exit 2 ;; esac

if [ ! -f "$SANITIZE_BUILD/build.ninja" ]; then
  cmake -S "$KINOKO_ROOT" -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKINOKO_SANITIZE=ON -DKINOKO_BENCH=OFF
fi
cmake --build "$SANITIZE_BUILD" --parallel "$(nproc)" --target kinoko_tests_soak
SOAK="$SANITIZE_BUILD/tests/kinoko_tests_soak"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$KINOKO_ROOT/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export KINOKO_SOAK_TICKS="$TICKS"
export KINOKO_BOARD_SOAK_FRAMES="$(( TICKS / 10 > 6000 ? TICKS / 10 : 6000 ))"

if [ $# -eq 0 ]; then
  echo "kinoko: the soaks under the sanitizers, $TICKS ticks"
  "$SOAK"
  exit
fi

LOGS="$SANITIZE_BUILD/soak-logs"
mkdir -p "$LOGS"
# Every test of the executable, one per line ("Suite.Name").
mapfile -t TESTS < <("$SOAK" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }')
if [ ${#TESTS[@]} -eq 0 ]; then
  echo "soak.sh: $SOAK lists no tests" >&2
  exit 1
fi
JOBS="${KINOKO_SOAK_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}"
runs=()
for seed in "$@"; do
  case "$seed" in '' | *[!0-9]*) echo "soak.sh: a seed must be a number, not '$seed'" >&2; exit 2 ;; esac
  for t in "${TESTS[@]}"; do runs+=("$seed $t"); done
done
echo "kinoko: ${#runs[@]} soak runs of $TICKS ticks, $JOBS at a time; logs in $LOGS"
export SOAK LOGS
status=0
printf '%s\n' "${runs[@]}" | xargs -P "$JOBS" -L 1 bash -c '
  seed="$0" test="$1" log="$LOGS/$1.$0.log"
  if KINOKO_SOAK_SEED="$seed" KINOKO_BOARD_SOAK_SEED="$seed" "$SOAK" --gtest_filter="$test" >"$log" 2>&1; then
    echo "passed: $test, seed $seed"
  else
    echo "FAILED: $test, seed $seed (see $log)"
    exit 1
  fi' || status=1
exit $status
