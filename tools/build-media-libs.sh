#!/usr/bin/env bash
# Builds the media kit's decoders (FFmpeg's libavcodec and libavutil, only what the kit uses) as
# static libraries whose global symbols carry the prefix "kitav_", so that a program can link
# them beside the distribution's shared libraries. Built once per machine into a cache outside
# the clone; a finished build is reused.
#   tools/build-media-libs.sh          builds, if not yet built, and prints the folder
#   tools/build-media-libs.sh --dir    prints the folder only
set -euo pipefail

version=5.1.9
tarball="ffmpeg_${version}.orig.tar.xz"
url="http://deb.debian.org/debian/pool/main/f/ffmpeg/${tarball}"
sha256=d9b593bb2ba93d4b50f74177e0cdcd41747e708596367deed0c30348a71dd176
prefix=kitav_
# Only the H.264 decoder and parser, the ATRAC3plus decoder and the DVD PCM decoder; the x86
# assembly on, as in the distribution's build.
config=(
  --disable-everything --disable-autodetect --disable-programs --disable-doc
  --disable-network --disable-avformat --disable-avdevice --disable-avfilter
  --disable-swscale --disable-swresample --disable-postproc --disable-debug
  --enable-static --disable-shared --enable-pic --enable-x86asm
  --enable-decoder=h264 --enable-decoder=atrac3p --enable-decoder=pcm_dvd
  --enable-parser=h264
)

cc=${MEDIA_LIBS_CC:-gcc}
hash=$( { cat "$0"; "$cc" --version | head -1; } | sha256sum | cut -c1-12)
cache=${MEDIA_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/platform-media}
out="$cache/ffmpeg-${version}-${hash}"
if [ "${1:-}" = "--dir" ]; then
  echo "$out"
  exit 0
fi
if [ -f "$out/done" ]; then
  echo "$out"
  exit 0
fi

command -v nasm >/dev/null || { echo "build-media-libs: nasm is missing" >&2; exit 1; }
mkdir -p "$cache"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ ! -f "$cache/$tarball" ] || ! echo "$sha256  $cache/$tarball" | sha256sum -c --status; then
  curl -sSfL --retry 3 -o "$work/$tarball" "$url"
  if ! echo "$sha256  $work/$tarball" | sha256sum -c --status; then
    echo "build-media-libs: $tarball does not have the expected SHA-256" >&2
    exit 1
  fi
  mv "$work/$tarball" "$cache/$tarball"
fi
tar -xJf "$cache/$tarball" -C "$work"
src="$work/ffmpeg-${version}"

jobs=$(nproc 2>/dev/null || echo 4)
(
  cd "$src"
  # The build folder's name stays out of the libraries (their configuration string names the
  # prefix), so that every build of one configuration gives the same bytes.
  ./configure --cc="$cc" --prefix=/media "${config[@]}" >"$work/configure.log" 2>&1 ||
    { tail -40 ffbuild/config.log >&2; exit 1; }
  make -j"$jobs" >"$work/make.log" 2>&1 || { tail -40 "$work/make.log" >&2; exit 1; }
  make install DESTDIR="$work/install" >/dev/null
)

# Every global symbol the two archives define gets the prefix, in its definitions and in the
# references between them; references to the C library stay as they are.
lib="$work/install/media/lib"
nm -g --defined-only "$lib/libavcodec.a" "$lib/libavutil.a" 2>/dev/null |
  awk 'NF == 3 { print $3 }' | sort -u | awk -v p="$prefix" '{ print $1, p $1 }' >"$work/rename.txt"
[ -s "$work/rename.txt" ] || { echo "build-media-libs: no symbols to rename" >&2; exit 1; }
for a in libavcodec libavutil; do
  objcopy --redefine-syms="$work/rename.txt" "$lib/$a.a" "$lib/$a.kit.a"
done
if nm -g --defined-only "$lib/libavcodec.kit.a" "$lib/libavutil.kit.a" 2>/dev/null |
  awk 'NF == 3 { print $3 }' | grep -v "^$prefix" | grep -q .; then
  echo "build-media-libs: a global symbol kept its name" >&2
  exit 1
fi

# Put together beside the cache's folder and moved into place whole: a build running at the same
# time, or one stopped half-way, leaves no half-made folder.
made="$work/out"
mkdir -p "$made/lib"
mv "$lib/libavcodec.kit.a" "$made/lib/libkitavcodec.a"
mv "$lib/libavutil.kit.a" "$made/lib/libkitavutil.a"
cp -r "$work/install/media/include" "$made/include"
echo "$prefix" >"$made/prefix"
touch "$made/done"
if [ ! -f "$out/done" ]; then
  rm -rf "$out"
  mv -T "$made" "$out" 2>/dev/null || [ -f "$out/done" ]
fi
echo "$out"
