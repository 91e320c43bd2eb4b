#!/usr/bin/env bash
# Builds and runs all tests twice: a normal build, and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/test.sh           both builds (what CI runs)
#   scripts/test.sh --quick   the normal build only, for local work
# JOBS sets the number of parallel build and test jobs (default: the number of cores);
# the packaging tests build with it too.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
TP="$ROOT/build/third_party"

QUICK=0
for arg in "$@"; do
  case "$arg" in
    --quick) QUICK=1 ;;
    *) echo "usage: [JOBS=n] scripts/test.sh [--quick]" >&2; exit 2 ;;
  esac
done
JOBS=${JOBS:-$(nproc)}
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "test: JOBS must be a positive number" >&2
  exit 2
fi
export JOBS

# Installs what is missing (a no-op once scripts/setup.sh has run).
scripts/setup.sh --deps-only

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_WERROR=ON \
  -DORVO_THIRD_PARTY_DIR="$TP" >/dev/null
cmake --build build/test -j "$JOBS"
ctest --test-dir build/test --output-on-failure -j "$JOBS" -LE manual

if [ "$QUICK" = 1 ]; then
  echo "test: quick run, the sanitizer build was left out"
  exit 0
fi

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_WERROR=ON \
  -DORVO_THIRD_PARTY_DIR="$TP" >/dev/null
cmake --build build/asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$JOBS" -LE manual
