#!/usr/bin/env bash
# Builds everything and runs every test (unit, scenario, window test under Xvfb).
set -euo pipefail
KINOKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$KINOKO_ROOT/scripts/deps.sh"
kinoko_install_packages "${KINOKO_PACKAGES[@]}" xvfb xauth xdotool
BUILD="${KINOKO_BUILD_DIR:-$KINOKO_ROOT/build}"
kinoko_configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
