#!/usr/bin/env bash
# The main job: installs what is needed, builds, and turns the sample payment order into a
# QR code PNG with quorvexqr.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
out="$PWD/build/demo-output"
mkdir -p "$out"
# quorvexqr finds its logo images in ./logo/ beside the program, so it runs from build/bin.
(cd build/bin && ./quorvexqr -f="$out/pay.png" < ../../samples/pay.xml)
