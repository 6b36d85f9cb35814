#!/usr/bin/env bash
# Installs the Debian packages the build needs; as a normal user it prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev qt6-image-formats-plugins
  zlib1g-dev libjpeg62-turbo-dev libssl-dev libcurl4-openssl-dev
  libisofs-dev libsndfile1-dev libburn-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  xorriso unzip python3 binutils libc6-i386 openssl
  genisoimage python3-pycdlib udftools p7zip-full bchunk
  xvfb xdotool strace
  poppler-utils
  clang libclang-rt-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
