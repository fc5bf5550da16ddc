#!/bin/sh
# Runs libFuzzer targets built with -DKINOKO_FUZZ=ON (see README.md).
#   fuzz/run.sh BUILD_DIR [SECONDS [TARGET...]]
# Each target runs SECONDS (default 300) from its seeds in fuzz/corpus/<name>/ and its
# dictionary; new inputs go to BUILD_DIR/fuzz-corpus/<name>/ and failing ones to
# BUILD_DIR/fuzz-artifacts/<name>/. The seed folders are only read. Targets run one after
# another; the exit status is 1 when any of them failed.
set -u
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS [TARGET...]]}
seconds=${2:-300}
[ $# -ge 2 ] && shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -eq 0 ]; then
  set -- $(cd "$here" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
status=0
for name in "$@"; do
  bin=$build/fuzz/fuzz_$name
  if [ ! -x "$bin" ]; then
    echo "no $bin: build it with ninja -C $build kinoko_fuzz" >&2
    status=1
    continue
  fi
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name"
  dict=
  [ -f "$here/$name.dict" ] && dict=-dict=$here/$name.dict
  echo "== $name: $seconds s"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$name/" $dict \
    "$build/fuzz-corpus/$name" "$here/corpus/$name" || status=1
done
exit $status
