#!/usr/bin/env bash
# Builds the Debian package tieba-search_<version>_<arch>.deb from the install rules and prints
# its path. Usage: bash scripts/package.sh [build folder]   (default build/package)
# The folder is the package's own: it is configured for the /usr prefix, as the program looks for
# its skin library in the directory it was built for, and without the tests. Never give it a
# folder that the test command or scripts/run.sh builds in (build/release, build/sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${1:-build/package}
case "$(realpath -m "$build")" in
  "$(realpath -m build/release)" | "$(realpath -m build/sanitize)")
    echo "package.sh: $build belongs to the test command; give the package a folder of its own" >&2
    exit 2 ;;
esac

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTIEBA_BUILD_TESTS=OFF -U TIEBA_SKIN_LIBRARY_DIR >/dev/null
cmake --build "$build" -j "$(nproc)"

rm -f "$build"/tieba-search_*.deb
log="$build/cpack.log"
if ! (cd "$build" && cpack -G DEB) >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
deb=$(ls "$build"/tieba-search_*.deb)
echo "$deb"
