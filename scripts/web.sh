#!/usr/bin/env bash
# Builds the game as a web page into build-web/site/ (WebAssembly, with emscripten), and with
# "serve" serves that page on 127.0.0.1 and prints its address.
#
#   scripts/web.sh                build the page
#   scripts/web.sh serve [PORT]   build it, then serve it (PORT 8000 unless given; 0 picks a free one)
#
# The libraries come from scripts/web-deps.sh (built once into a cache, see docs/web.md).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
export NODE_PATH=/usr/share/nodejs  # emcc's helpers need Debian's node modules
prefix=$(./scripts/web-deps.sh)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSPROUT_WEB_PREFIX="$prefix" "${launcher[@]}" >/dev/null
cmake --build build-web -j"${SPROUT_WEB_JOBS:-$(nproc)}"
echo "The page is in build-web/site/"
if [ "${1:-}" = serve ]; then
  exec python3 scripts/web-serve.py build-web/site "${2:-8000}"
fi
