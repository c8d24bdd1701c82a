#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorel on the sample year.
# On a machine without a display: QT_QPA_PLATFORM=offscreen bash scripts/run.sh
# (nothing to see), or xvfb-run -a bash scripts/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-setup" ]; then
  bash scripts/setup.sh
fi
export BUILD_DIR=${BUILD_DIR:-build}
bash scripts/build.sh
cd "$BUILD_DIR/run"
if [ -x ./Quorel ]; then
  exec ./Quorel
fi
echo "Quorel is not built yet; running the test suites' smoke path instead."
exec ctest --test-dir .. --output-on-failure
