#!/usr/bin/env bash
# The main job: installs what is needed, builds, turns the sample payment order into a QR code
# PNG with quorvexqr, creates the demo installation of zarn (once) and starts zarn in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
out="$PWD/build/demo-output"
mkdir -p "$out"
# quorvexqr finds its logo images in ./logo/ beside the program, so it runs from build/bin.
(cd build/bin && ./quorvexqr -f="$out/pay.png" < ../../samples/pay.xml)

demo="$PWD/build/demo-installation"
if [ ! -e "$demo/zarn.conf" ]; then
  QT_QPA_PLATFORM=offscreen build/bin/zarnadm install "$demo" >/dev/null
else
  # The installation holds a copy of the demo module, which is built against this build's shell:
  # after a rebuild the copy is replaced, so that zarn never loads a module of an older build.
  find "$demo/zarn/proghlav" -maxdepth 1 -iname zarndm.app -exec cp build/bin/zarndm.app {} \;
fi
# zarn runs with the working directory in the installation's program directory, as the
# suite's desktop icon starts it; it finds zarn.conf in a parent directory.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: start the shell on one with  cd $demo/zarn/proghlav && $PWD/build/bin/zarn"
  exit 0
fi
cd "$demo/zarn/proghlav"
status=0
"$OLDPWD/build/bin/zarn" || status=$?
echo "zarn ended with status $status"
