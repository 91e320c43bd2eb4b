#!/usr/bin/env bash
# Installs what is missing on a Debian machine, builds both libraries (Release)
# and runs the example host programs.
#   scripts/setup.sh [--deps-only] [--apt-lock-timeout=SECONDS]
# --deps-only stops after the dependencies. A package-manager lock that another process
# holds (an unattended upgrade, a second setup) is waited for up to SECONDS (default 600,
# also from APT_LOCK_TIMEOUT) instead of failing at once. JOBS, when set, limits the
# build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

DEPS_ONLY=0
APT_LOCK_TIMEOUT=${APT_LOCK_TIMEOUT:-600}
for arg in "$@"; do
  case "$arg" in
    --deps-only) DEPS_ONLY=1 ;;
    --apt-lock-timeout=*) APT_LOCK_TIMEOUT=${arg#*=} ;;
    *) echo "usage: scripts/setup.sh [--deps-only] [--apt-lock-timeout=SECONDS]" >&2; exit 2 ;;
  esac
done
if ! [[ "$APT_LOCK_TIMEOUT" =~ ^[0-9]+$ ]]; then
  echo "setup: the apt lock timeout must be a number of seconds" >&2
  exit 2
fi

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

# apt-get as root, waiting for a held lock: DPkg::Lock::Timeout makes apt wait for the
# dpkg locks itself; the package-list lock (apt-get update) is retried here until the
# same deadline.
apt_get() {
  local deadline=$((SECONDS + APT_LOCK_TIMEOUT)) err
  while :; do
    if err=$($SUDO env DEBIAN_FRONTEND=noninteractive \
               apt-get -o DPkg::Lock::Timeout="$APT_LOCK_TIMEOUT" "$@" 2>&1 >/dev/null); then
      return 0
    fi
    if ! grep -q -E "Could not get lock|Unable to lock|Unable to acquire" <<<"$err" \
       || [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "$err" >&2
      return 1
    fi
    echo "setup: waiting for the package manager lock" >&2
    sleep 5
  done
}

# tzdata: the time zones (the right/ ones with leap seconds too) the recording-time tests read.
need=()
for p in g++ cmake ninja-build python3 pkgconf libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev binutils tzdata; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt_get update -qq
  apt_get install -y -qq "${need[@]}"
fi

# valijson (the tests hold the library's JSON schema checker against it) is header-only; its
# package pulls large unrelated libraries, so only its headers are taken, unpacked into the
# build tree.
TP="$ROOT/build/third_party"
# A system install (libvalijson-dev) serves as well; CMake looks in both places.
if [ ! -f "$TP/valijson/include/valijson/validator.hpp" ] && [ ! -f /usr/include/valijson/validator.hpp ]; then
  mkdir -p "$TP/dl"
  ( cd "$TP/dl" && rm -f libvalijson-dev_*.deb && \
    { apt-get download libvalijson-dev >/dev/null 2>&1 || { apt_get update -qq && apt-get download libvalijson-dev >/dev/null; }; } )
  rm -rf "$TP/valijson.x" && mkdir -p "$TP/valijson.x"
  dpkg-deb -x "$TP"/dl/libvalijson-dev_*.deb "$TP/valijson.x"
  rm -rf "$TP/valijson" && mkdir -p "$TP/valijson"
  mv "$TP/valijson.x/usr/include" "$TP/valijson/include"
  rm -rf "$TP/valijson.x" "$TP/dl"
fi

if [ "$DEPS_ONLY" = 1 ]; then exit 0; fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF \
  -DORVO_THIRD_PARTY_DIR="$TP" >/dev/null
cmake --build build/release ${JOBS:+-j "$JOBS"}

EX=build/release/examples
for ex in "$EX"/*; do
  case "$(basename "$ex")" in make_recording|decode_file) continue ;; esac
  if [ -f "$ex" ] && [ -x "$ex" ]; then
    echo "== $(basename "$ex")"
    "$ex"
  fi
done

# The standalone host decode_file on the files of a recording of the generated program: the
# ".mcdsc" file, the raw trace and the ELF file (docs/guide.md walks through it).
for layout in "" --blocks; do
  out="$EX/recording${layout:+_blocks}"
  mkdir -p "$out"
  echo "== make_recording $layout"
  "$EX/make_recording" $layout "$out"
  echo "== decode_file $out/recording.mcdsc $out/recording.trace $out/recording.elf"
  "$EX/decode_file" "$out/recording.mcdsc" "$out/recording.trace" "$out/recording.elf"
done
