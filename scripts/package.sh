#!/usr/bin/env bash
# Builds the Debian package of the game from build/ (scripts/build.sh first) and lists what it
# holds and the packages it depends on (read by dpkg-shlibdeps from the linked libraries).
# Usage: scripts/package.sh [build dir]       The .deb is left in <build dir>/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [[ ! -x "$dir/src/app/zelmo_runner" ]]; then
  bash scripts/build.sh
fi
cmake --build "$dir" --target zelmo_runner > /dev/null
(cd "$dir" && cpack -G DEB -B package > /dev/null)
deb=$(ls -t "$dir"/package/zelmo-runner_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --info "$deb"
dpkg-deb --info "$deb" | grep -q '^ Depends: .*libsdl2' || { echo "package: no library dependencies" >&2; exit 1; }
dpkg-deb --contents "$deb" | grep -E 'bin/zelmo_runner|applications/|icons/|share/zelmo-runner/config/config.json$'
rm -rf "$dir/package/_CPack_Packages"
