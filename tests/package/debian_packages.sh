#!/usr/bin/env bash
# The Debian packages as a Debian user gets them: makes them from the build (debian/, through
# cmake/debian-packages.sh), then checks their names, dependencies and files, the manual
# pages, and that lintian finds no error and no warning. Exits with 77 (skipped) where the
# Debian packaging tools are not installed.
#
#   debian_packages.sh BUILD_DIR SOURCE_DIR VERSION SOVERSION
set -euo pipefail

build_dir=$1
source_dir=$2
version=$3   # of the project and the packages
soversion=$4 # of the library's SONAME, and so of its package's name
for tool in dpkg-buildpackage dpkg-deb dh lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (apt-get install debhelper lintian)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$source_dir/cmake/debian-packages.sh" "$build_dir" "$work/packages"
arch=$(dpkg --print-architecture)
triplet=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
library_package=libquillreports$soversion
expected="$library_package libquillreports-dev quill-reports"
made=$(cd "$work/packages" && ls *.deb | tr '\n' ' ')
wanted=$(for package in $expected; do echo "${package}_${version}_$arch.deb"; done | sort | tr '\n' ' ')
[ "$made" = "$wanted" ] \
    || { echo "FAIL: expected the packages $expected at version $version, made: $made" >&2; exit 1; }

deb() { echo "$work/packages/$1_${version}_$arch.deb"; }
# One path a line, without the leading "." of dpkg-deb's listing; symbolic links as "PATH -> TARGET".
files() { dpkg-deb -c "$(deb "$1")" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +\./, ""); print }'; }
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
expect_file() { # PACKAGE REGEX...
    local package=$1 pattern
    shift
    for pattern in "$@"; do
        files "$package" | grep -qE "^$pattern\$" || fail "$package has no file matching $pattern"
    done
}
expect_no_file() { # PACKAGE REGEX DESCRIPTION
    local unwanted
    unwanted=$(files "$1" | grep -E "$2" || true)
    [ -z "$unwanted" ] || fail "$1 holds $3: $unwanted"
}
expect_field() { # PACKAGE FIELD REGEX
    field "$1" "$2" | grep -qE "$3" || fail "$1's $2 ($(field "$1" "$2")) does not match $3"
}

libdir=/usr/lib/$triplet
for package in $expected; do
    expect_file "$package" "/usr/share/doc/$package/copyright" "/usr/share/doc/$package/changelog.gz"
    # The old single package asked for the Qt development stack even to run the tools.
    if field "$package" Depends | grep -qE -- '-dev\b' && [ "$package" != libquillreports-dev ]; then
        fail "$package depends on development packages: $(field "$package" Depends)"
    fi
    [ -z "$(field "$package" Recommends)" ] || fail "$package recommends $(field "$package" Recommends)"
done

expect_file "$library_package" "$libdir/libQuillReports\\.so\\.$version"
expect_no_file "$library_package" '^/usr/include|\.h$|\.so( |$)|/usr/bin' \
    "headers, the development link or programs"
expect_field "$library_package" Depends 'libqt6core6'
expect_field "$library_package" Depends 'libqt6sql6-sqlite'
# The library's SONAME is what the package is named after (Debian's library packaging policy).
mkdir "$work/library"
dpkg-deb -x "$(deb "$library_package")" "$work/library"
soname=$(objdump -p "$work/library$libdir/libQuillReports.so.$version" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = "libQuillReports.so.$soversion" ] || fail "the library's SONAME is $soname"

expect_file libquillreports-dev '/usr/include/QuillReports/reportfile\.h' \
    "$libdir/cmake/QuillReports/QuillReportsConfig\\.cmake" "$libdir/pkgconfig/QuillReports\\.pc" \
    "$libdir/libQuillReports\\.so -> libQuillReports\\.so\\.$soversion"
expect_no_file libquillreports-dev '^[^ ]+\.so\.[^ ]*$|^/usr/bin/.' "the library itself or programs"
expect_field libquillreports-dev Depends "(^|, )$library_package \\(= $version\\)(,|$)"
expect_field libquillreports-dev Depends '(^|, )qt6-base-dev(,|$)'

# Nothing in /usr/bin has a name that another package could want, and every program there has
# its manual page.
programs=$(files quill-reports | sed -n 's|^/usr/bin/\(.\)|\1|p' | sort | tr '\n' ' ')
[ "$programs" = "quill quill-demo quill-designer " ] \
    || fail "quill-reports installs the programs $programs, not quill, quill-demo and quill-designer"
for program in $programs; do
    expect_file quill-reports "/usr/share/man/man1/$program\\.1\\.gz"
done
expect_file quill-reports '/usr/share/applications/quill-designer\.desktop' \
    '/usr/share/mime/packages/quill-reports\.xml' \
    '/usr/share/icons/hicolor/scalable/apps/quill-designer\.svg'
expect_no_file quill-reports '^/usr/include|/usr/lib/.*\.so' "headers or libraries"

# The pages are written from the programs' own help: quill's holds every command's options.
mkdir "$work/tools"
dpkg-deb -x "$(deb quill-reports)" "$work/tools"
expect_page() { # PROGRAM REGEX...
    local program=$1 text
    shift
    zcat "$work/tools/usr/share/man/man1/$program.1.gz" >"$work/$program.1"
    for text in '^\.SH SYNOPSIS' "$@"; do
        grep -qE -- "$text" "$work/$program.1" || fail "$program's manual page lacks $text"
    done
}
expect_page quill '^\.SH COMMANDS' '^\.SS render' '^\.SS info' '\\-\\-pages' '\\-\\-format' \
    '\\-\\-alias' 'band records'
expect_page quill-designer 'REPORT\.qlr' '^\.SH FILES' 'QuillRep\.Ini'
expect_page quill-demo 'Preview Report' '^\.SH FILES'

# lintian: any error or warning fails (the packages carry no overrides).
if ! lintian --fail-on error,warning --tag-display-limit 0 "$work"/packages/*.deb >"$work/lintian.txt" 2>&1; then
    fail "lintian:"
    cat "$work/lintian.txt" >&2
fi

[ "$failures" -eq 0 ] || exit 1
echo "Debian packages $expected: names, dependencies, files, manual pages and lintian all pass"
