#!/usr/bin/env bash
# Builds the document's two libFuzzer targets with clang in build-fuzz/ and
# runs each for a bounded time on a seed corpus made of the test fixtures
# (tests/data/xml and its folders: faults/ holds the small documents that
# once changed a year silently or broke its round trip) and the sample year: the reader (any bytes read or are refused without a
# crash, a hang or a leak) and the round trip (what was read writes valid
# UTF-8, and write -> read -> write gives the same bytes).
#   bash scripts/fuzz.sh            a fixed seed and run count (a few minutes for both)
#   FUZZ_SEED=7 FUZZ_RUNS=0 FUZZ_SECONDS=600 bash scripts/fuzz.sh   explore longer
# The default run is the same every time, so a test command that passed here
# passes on a fresh machine too; explore with other seeds by hand and keep
# what they find as fixtures.
# A crashing input is left in build-fuzz/artifacts/ and the script fails;
# keep it as a regression fixture under tests/data/xml/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-180}
FUZZ_SEED=${FUZZ_SEED:-1}
FUZZ_RUNS=${FUZZ_RUNS:-150000}
# The round trip reads and writes every input twice: fewer runs, same seed.
FUZZ_ROUNDTRIP_RUNS=${FUZZ_ROUNDTRIP_RUNS:-60000}
FUZZ_ROUNDTRIP_SECONDS=${FUZZ_ROUNDTRIP_SECONDS:-60}
BUILD=build-fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ not found; skipping the fuzzing run." >&2
  exit 0
fi

SAN="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja \
  -DQUOREL_FUZZ=ON -DQUOREL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" >/dev/null
cmake --build "$BUILD" --target fuzz_xmlreader fuzz_xmlroundtrip -j "$(nproc)"

# libFuzzer writes what it learns into the first folder; the seeds stay
# untouched in the checkout.
mkdir -p "$BUILD/corpus" "$BUILD/artifacts"
SEEDS=(tests/data/xml)
[ -f samples/sample_uni.xml ] && SEEDS+=(samples)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
"$BUILD/fuzz/fuzz_xmlreader" \
  -seed="$FUZZ_SEED" -runs="$FUZZ_RUNS" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -dict=fuzz/xmlreader.dict -artifact_prefix="$BUILD/artifacts/" -print_final_stats=1 \
  "$BUILD/corpus" "${SEEDS[@]}"

# Its own corpus: what grows the reader's coverage need not grow the writer's.
mkdir -p "$BUILD/corpus-roundtrip"
"$BUILD/fuzz/fuzz_xmlroundtrip" \
  -seed="$FUZZ_SEED" -runs="$FUZZ_ROUNDTRIP_RUNS" -max_total_time="$FUZZ_ROUNDTRIP_SECONDS" -timeout=10 \
  -rss_limit_mb=2048 -max_len=65536 -dict=fuzz/xmlreader.dict -artifact_prefix="$BUILD/artifacts/" \
  -print_final_stats=1 "$BUILD/corpus-roundtrip" "${SEEDS[@]}"
