#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing, and builds the media kit's
# static decoders once per machine (tools/build-media-libs.sh).
set -euo pipefail
packages=(
  cmake ninja-build ccache g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxxhash-dev clang-format-14
  libdeflate-dev zlib1g-dev libpng-dev libsdl2-dev libfreetype-dev libbrotli-dev fonts-dejavu-core fonts-ipafont-gothic
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev
  nasm curl xz-utils
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! bash "$(dirname "$0")/build-media-libs.sh" >/dev/null; then
  echo "setup-host: the movie decoders could not be built; the build loads the shared ones" >&2
fi
