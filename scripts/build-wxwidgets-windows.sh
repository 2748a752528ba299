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
package=wxwidgets3.2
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
  --disable-tests        # wxWidgets' own tests
  --disable-precomp-headers  # a single build gains nothing from them
)
stamp="$version $($host-g++-posix --version | head -n 1) ${options[*]}"

if [ -x "$dir/install/bin/wx-config" ] && [ "$(cat "$dir/install/stamp" 2>/dev/null)" = "$stamp" ]; then
  echo "$dir/install/bin/wx-config"
  exit 0
fi

# apt's source entries for the archive the GTK build's wxWidgets came from,
# in a private list, state and cache: the system's configuration is left as
# it is.
apt_dir="$dir/apt"
rm -rf "$apt_dir" "$dir/source" "$dir/build" "$dir/install"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$dir/source"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(FILENAME)' 'Created-By: Packages' |
  while read -r uri release component file; do
    # grep reads the whole list: quitting at the first match would fail the pipe.
    if /usr/lib/apt/apt-helper cat-file "$file" 2>/dev/null | grep -x "Package: libwxgtk3.2-dev" > /dev/null; then
      echo "deb-src $uri $release $component"
    fi
  done | sort -u > "$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "No apt archive of this machine holds libwxgtk3.2-dev; its source cannot be fetched." >&2
  exit 1
fi
apt_private=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o Debug::NoLocking=true
  -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_private[@]}" -q update >&2
(cd "$dir/source" && apt-get "${apt_private[@]}" -q source --only-source "$package=$version" >&2)
source_dir=$(find "$dir/source" -mindepth 1 -maxdepth 1 -type d -name 'wxwidgets*' | head -n 1)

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
