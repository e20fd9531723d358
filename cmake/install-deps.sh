#!/usr/bin/env bash
# Installs the Debian packages the game builds, plays and tests with (espeak-ng, sox and
# ffmpeg speak and make the stand-in pack's sounds at build time).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpixman-1-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev zlib1g-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev libplist-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  espeak-ng sox libsox-fmt-mp3 ffmpeg
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
