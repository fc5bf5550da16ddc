#!/usr/bin/env bash
# Builds everything and runs every test (unit, scenario, window test under Xvfb), then a short
# seed of the random-play soaks under AddressSanitizer and UndefinedBehaviorSanitizer.
# KINOKO_SANITIZE_STAGE=0 skips the sanitizer stage (a quicker run while working).
set -euo pipefail
KINOKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$KINOKO_ROOT/scripts/deps.sh"
kinoko_install_packages "${KINOKO_PACKAGES[@]}" xvfb xauth xdotool
BUILD="${KINOKO_BUILD_DIR:-$KINOKO_ROOT/build}"
kinoko_configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$BUILD" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@")

# The soaks again under the sanitizers, in a build folder of their own that builds only the
# soak executable: a short run here; the long runs are in tests/soak/README.md.
if [ "${KINOKO_SANITIZE_STAGE:-1}" != "0" ]; then
  bash "$KINOKO_ROOT/scripts/soak.sh"
fi
