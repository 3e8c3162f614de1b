#!/usr/bin/env bash
# Makes the Debian packages that debian/ describes from what the build in BUILD_DIR installs,
# compiling nothing, and puts the .deb files in OUT_DIR (which is emptied of .deb files first).
#
#   debian-packages.sh BUILD_DIR OUT_DIR
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath "$1")
out_dir=$2

# The packages' version is the newest entry of debian/changelog; it has to be the one built.
built=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
changelog=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
if [ "$built" != "$changelog" ]; then
    echo "debian-packages: $build_dir builds version $built, but the newest entry of" \
         "debian/changelog is $changelog: add an entry for $built at its top" >&2
    exit 1
fi

# dpkg-buildpackage writes its results beside the folder it works in, and debhelper works
# inside debian/: a copy of debian/ in a folder of its own keeps both out of the source tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/quill-reports"
cp -r "$source_dir/debian" "$work/quill-reports/"
if ! (cd "$work/quill-reports" \
      && QUILL_BUILD_DIR=$build_dir DEB_BUILD_OPTIONS="nocheck noautodbgsym" \
         dpkg-buildpackage --build=binary --no-sign --no-check-builddeps) >"$work/log" 2>&1; then
    cat "$work/log" >&2
    exit 1
fi
mkdir -p "$out_dir"
rm -f "$out_dir"/*.deb
mv "$work"/*.deb "$out_dir"/
