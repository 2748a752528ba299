#!/usr/bin/env bash
# Fetches and unpacks Debian's source package of an installed binary package,
# in the version installed, from the apt archive that the binary came from.
# apt's source entries are made from the machine's own archives, in a private
# list, state and cache under DIR/apt: the system's configuration is left as
# it is. The source lands in DIR/source; prints the unpacked folder's path.
# Usage: fetch-debian-source.sh BINARY_PACKAGE DIR
set -euo pipefail

binary=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
package=$(dpkg-query -W -f='${source:Package}' "$binary")
version=$(dpkg-query -W -f='${source:Version}' "$binary")

apt_dir="$dir/apt"
rm -rf "$apt_dir" "$dir/source"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$dir/source"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(FILENAME)' 'Created-By: Packages' |
  while read -r uri release component file; do
    # grep reads the whole list: quitting at the first match would fail the pipe.
    if /usr/lib/apt/apt-helper cat-file "$file" 2>/dev/null | grep -x "Package: $binary" > /dev/null; then
      echo "deb-src $uri $release $component"
    fi
  done | sort -u > "$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "No apt archive of this machine holds $binary; its source cannot be fetched." >&2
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
find "$dir/source" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
