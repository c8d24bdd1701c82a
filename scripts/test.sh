#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite.
#   bash scripts/test.sh              the whole suite (what CI runs)
#   bash scripts/test.sh --sanitize   the same under AddressSanitizer + UBSan
#   bash scripts/test.sh --no-setup   skip the package install
set -euo pipefail
cd "$(dirname "$0")/.."

SETUP=1
SANITIZE=0
TEST_TIMEOUT=300
for arg in "$@"; do
  case "$arg" in
    --no-setup) SETUP=0 ;;
    --sanitize) SANITIZE=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

if [ "$SETUP" = 1 ]; then
  bash scripts/setup.sh
fi

export QT_QPA_PLATFORM=offscreen
if [ "$SANITIZE" = 1 ]; then
  export BUILD_DIR=${BUILD_DIR:-build-sanitize}
  bash scripts/build.sh -DQUOREL_SANITIZE=ON -DQUOREL_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=0
  # The sanitizers make a test several times slower: the export's run with a
  # failure at every call takes minutes there on a busy machine.
  TEST_TIMEOUT=900
else
  export BUILD_DIR=${BUILD_DIR:-build}
  bash scripts/build.sh
fi

# The layer check once more with CMake's default generator (Makefiles), as a
# packager or an IDE builds the project: a fault only that generator shows
# (a folder Ninja makes by itself) stays out of Ninja's build. Only the
# check is built, not the program again; it runs here rather than under
# CTest because a whole configure can take minutes on a busy machine.
if [ "$SANITIZE" = 0 ]; then
  cmake -D SOURCE_DIR="$PWD" -D WORK="$BUILD_DIR/makefiles" -D JOBS="$(nproc)" -P tests/layers/makefiles.cmake
fi

# Bounded fuzzing runs of the targets that exist (each about a minute);
# before the suites, so the test summary is the last thing printed.
if [ -f scripts/fuzz.sh ] && [ "$SANITIZE" = 0 ]; then
  bash scripts/fuzz.sh
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout "$TEST_TIMEOUT"
