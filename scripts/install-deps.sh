#!/usr/bin/env bash
# Installs every Debian package Railcab needs to build, run and test.
# Idempotent: when everything is present it neither updates nor installs.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libglm-dev libbullet-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1 mesa-utils xvfb
  libimgui-dev libstb-dev fonts-dejavu-core
  libopenal-dev libopenal1 libvorbis-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libzip-dev libtinygltf-dev
  libcpp-httplib-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14
  libclang-rt-14-dev
  llvm-14
  espeak-ng
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
# Wait for another apt run (a parallel build, unattended upgrades) instead of failing on its lock.
APT_WAIT=(-o DPkg::Lock::Timeout=600)
if ! $SUDO apt-get "${APT_WAIT[@]}" update -qq; then
  echo "install-deps: apt-get update failed; check the network and the package sources" >&2
  exit 1
fi
if ! $SUDO apt-get "${APT_WAIT[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
