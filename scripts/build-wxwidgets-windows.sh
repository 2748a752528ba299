#!/usr/bin/env bash
# Builds wxWidgets for Windows from Debian's own source package, the version
# the GTK build uses, with the mingw-w64 toolchain of the engine's Windows
# build, as static libraries installed into DIR (default
# build/wxwidgets-windows). A build whose source version, compiler and
# options are unchanged is reused. Prints the path of its wx-config.
# Usage: build-wxwidgets-windows.sh [DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mkdir -p "${1:-$root/build/wxwidgets-windows}" && cd "${1:-$root/build/wxwidgets-windows}" && pwd)
host=x86_64-w64-mingw32
version=$(dpkg-query -W -f='${source:Version}' libwxgtk3.2-dev)

# Only what the program uses: the base and core libraries. zlib is the
# system's (libz-mingw-w64-dev) and the program shows no image formats.
options=(
  --host=$host
  # The compilers of the engine's Windows build: the thread model of the C++
  # runtime must be the same in every part of the program.
  CC=$host-gcc-posix CXX=$host-g++-posix
  --with-msw
  --disable-shared
  --with-zlib=sys
  --without-libpng       # the program draws no PNG; Debian's source has no bundled copy
  --without-libjpeg      # nor JPEG
  --without-libtiff      # nor TIFF
  --without-liblzma      # no compressed archives are read
  --without-expat        # no XML is read, so no wxXML library (Debian's source has no bundled expat)
  --without-regex        # no wxRegEx is used (nor is the bundled PCRE2)
  --without-opengl       # no OpenGL canvas
  --disable-xrc          # the dialog is built in code, not from resources
  --disable-html         # no HTML window or help
  --disable-richtext     # needs XML and HTML
  --disable-aui          # no docking panes
  --disable-propgrid     # no property grid
  --disable-ribbon       # no ribbon bar
  --disable-stc          # no styled text editor
  --disable-webview      # no embedded browser
  --disable-mediactrl    # no media player
  --disable-svg          # no SVG drawing
  --without-nanosvg      # nor SVG bitmaps
  --disable-sockets      # no network
  --disable-webrequest   # no HTTP
  --disable-debugreport  # no crash report, so no wxQA library
  --disable-tests        # wxWidgets' own tests
  --disable-precomp-headers  # a single build gains nothing from them
)
stamp="$version $($host-g++-posix --version | head -n 1) ${options[*]}"

if [ -x "$dir/install/bin/wx-config" ] && [ "$(cat "$dir/install/stamp" 2>/dev/null)" = "$stamp" ]; then
  echo "$dir/install/bin/wx-config"
  exit 0
fi

rm -rf "$dir/build" "$dir/install"
# The source of the GTK build's wxWidgets, from the archive it came from.
source_dir=$("$root/scripts/fetch-debian-source.sh" libwxgtk3.2-dev "$dir")

mkdir -p "$dir/build"
cd "$dir/build"
echo "Building wxWidgets $version for Windows (log: $dir/build/build.log)" >&2
if ! { "$source_dir/configure" --prefix="$dir/install" "${options[@]}" &&
       make -j "$(nproc)" && make install; } > build.log 2>&1; then
  tail -n 40 build.log >&2
  exit 1
fi
echo "$stamp" > "$dir/install/stamp"
echo "$dir/install/bin/wx-config"
