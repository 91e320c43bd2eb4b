#!/usr/bin/env bash
# Installs what is missing on a Debian machine, builds both libraries (Release)
# and runs the example host programs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

need=()
for p in g++ cmake ninja-build python3 libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev binutils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

# valijson is header-only; its package pulls large unrelated libraries, so only
# its headers are taken, unpacked into the build tree.
TP="$ROOT/build/third_party"
if [ ! -f "$TP/valijson/include/valijson/validator.hpp" ]; then
  mkdir -p "$TP/dl"
  ( cd "$TP/dl" && rm -f libvalijson-dev_*.deb && \
    { apt-get download libvalijson-dev >/dev/null 2>&1 || { $SUDO apt-get update -qq && apt-get download libvalijson-dev >/dev/null; }; } )
  rm -rf "$TP/valijson.x" && mkdir -p "$TP/valijson.x"
  dpkg-deb -x "$TP"/dl/libvalijson-dev_*.deb "$TP/valijson.x"
  rm -rf "$TP/valijson" && mkdir -p "$TP/valijson"
  mv "$TP/valijson.x/usr/include" "$TP/valijson/include"
  rm -rf "$TP/valijson.x" "$TP/dl"
fi

if [ "${1:-}" = "--deps-only" ]; then exit 0; fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF \
  -DORVO_THIRD_PARTY_DIR="$TP" >/dev/null
cmake --build build/release

for ex in build/release/examples/*; do
  if [ -f "$ex" ] && [ -x "$ex" ]; then
    echo "== $(basename "$ex")"
    "$ex"
  fi
done
