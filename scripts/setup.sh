#!/usr/bin/env bash
# Installs every Debian package Quorel and Mailpost need to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libgl-dev libxkbcommon-dev
  libpugixml-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql postgresql sqlite3
  xdg-utils xvfb xauth openbox xdotool x11-apps x11-utils netpbm
  clang libclang-rt-14-dev
  fonts-dejavu-core
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
# Another package run on the machine (an update, another checkout's set-up)
# holds apt's locks for a while: wait for them rather than fail the run.
APT=($SUDO apt-get -o DPkg::Lock::Timeout=600)
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  if "${APT[@]}" update -q; then
    break
  fi
  [ "$attempt" = 10 ] && exit 1
  echo "apt-get update failed (attempt $attempt); trying again in 15 s" >&2
  sleep 15
done
"${APT[@]}" install -y -q --no-install-recommends "${PACKAGES[@]}"
