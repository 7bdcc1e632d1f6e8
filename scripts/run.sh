#!/usr/bin/env bash
# Builds and starts the game on its packaged assets and the stand-alone server client.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ ! -x build/src/app/zelmo_runner ]]; then
  echo "run: the game's entry is not built yet (see README); a run can be played with build/tools/tool_run_viewer" >&2
  exit 1
fi
exec build/src/app/zelmo_runner "$@"
