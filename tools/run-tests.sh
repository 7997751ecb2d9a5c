#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test.
# ZARN_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
build=build
sanitize=${ZARN_SANITIZE:-OFF}
[ "$sanitize" = ON ] && build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_SANITIZE="$sanitize" -DZARN_WERROR=ON
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
