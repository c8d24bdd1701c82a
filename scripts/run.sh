#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts Quorel on the
# sample year in build/run (tests and benchmarks are not built here: see
# scripts/test.sh).
# On a machine without a display: QT_QPA_PLATFORM=offscreen bash scripts/run.sh
# (nothing to see), or xvfb-run -a bash scripts/run.sh.
#
# A build never replaces the documents of build/run: a year saved over
# samples/sample_uni.xml there, and config.ini, misc and times, stay.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" == "--no-setup" ]; then
  shift
else
  bash scripts/setup.sh
fi
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target quorel_program
cd "$BUILD_DIR/run"
exec ./Quorel "$@"
