#!/usr/bin/env bash
# The package as an application developer meets it: installs the build into a temporary prefix,
# then builds examples/app and the README's "Using the library" program against that prefix
# with find_package only, runs their headless parts and reads the PDFs they print.
#
#   install_and_build.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_text() { # FILE TEXT...
    local file=$1 text
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$file" || fail "'$text' missing from $(basename "$file")"
    done
}
expect_no_text() { # FILE TEXT...
    local file=$1 text
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$file" && fail "'$text' should not be in $(basename "$file")"
    done
    return 0
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# The library: versioned, with the minor version in its SONAME.
library=$(find "$prefix" -name 'libQuillReports.so.*.*' -type f | head -n 1)
[ -n "$library" ] || { echo "FAIL: no versioned libQuillReports.so installed" >&2; exit 1; }
soname=$(objdump -p "$library" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = libQuillReports.so.0.24 ] || fail "SONAME is '$soname', not libQuillReports.so.0.24"
for file in bin/quill bin/quill-designer bin/quill-demo include/QuillReports/reportfile.h \
    share/applications/quill-designer.desktop share/mime/packages/quill-reports.xml \
    share/man/man1/quill.1; do
    [ -e "$prefix/$file" ] || fail "$file not installed"
done

# Exactly the public API is exported: the application's classes are there, the run's and the
# designer's internals are not.
# One demangled name a line, without address and kind.
nm -D --defined-only -C "$library" | cut -d' ' -f3- >"$work/exported.txt"
expect_text "$work/exported.txt" 'TQuillPreview::PreviewFromFile' 'TQuillReports::LoadReport' \
    'ReportFile::LoadForPreview' 'ReportBuilder::band' 'TIfParser::' 'TFilter::' 'TSession::instance' \
    'TTable::' 'TQuery::' 'TField::AsString' 'QtPrompts::ShowMessage' 'Prompts::install' \
    'registerReportClasses()' 'registerDesignerClasses()' 'typeinfo for TDataSet' \
    'typeinfo for EDatabaseError' 'vtable for TRepLabel'
for internal in ReportRun BandPrinter DetailWalker PageStore PagePainter TPrintForm TRepForm \
    ExpressionCompiler SqlCursor ComponentStreamer FilterParser HeadlessPrompts; do
    if grep -qE "^((typeinfo|vtable) for )?$internal(::|$)" "$work/exported.txt"; then
        fail "$internal is exported"
    fi
done

# pkg-config finds the installed prefix by itself.
pc_dir=$(dirname "$(find "$prefix" -name QuillReports.pc | head -n 1)")
[ "$(PKG_CONFIG_PATH=$pc_dir pkg-config --modversion QuillReports)" = 0.24 ] \
    || fail "pkg-config does not give version 0.24"
include_dir=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=includedir QuillReports)
[ "$(realpath "$include_dir")" = "$(realpath "$prefix/include")" ] \
    || fail "pkg-config's include folder is $include_dir, not the prefix's"

configure() { # SOURCE BINARY
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
        >"$2.log" 2>&1 || { cat "$2.log" >&2; return 1; }
}

# The sample application, from a copy, so that nothing but the prefix can be found.
cp -r "$source_dir/examples/app" "$work/app"
configure "$work/app" "$work/app-build"
if grep -qF "$source_dir/report" "$work/app-build/build.ninja"; then
    fail "the sample's build refers to the source tree"
fi
cmake --build "$work/app-build" -j 2 >"$work/app-build.log" 2>&1 || { cat "$work/app-build.log" >&2; exit 1; }

sample=$work/app-build/quill-sample
"$sample" --print-pdf "$work/all.pdf"
"$sample" --print-pdf "$work/several.pdf" --several-only
pdftotext -layout "$work/all.pdf" "$work/all.txt"
pdftotext -layout "$work/several.pdf" "$work/several.txt"
# Totals come from the application's OnCalculation handler (Qty x Price).
expect_text "$work/all.txt" 'Stationery price list' 'Fountain pen' '49.00' 'Notebook' '8.75' \
    'Blotting paper' '9.50'
# OnBeforePreview put "Qty > 1" on the master table: the single notebook is left out.
expect_text "$work/several.txt" 'Fountain pen' '49.00' 'Blotting paper' '9.50'
expect_no_text "$work/several.txt" 'Notebook'

# The README's program, with every installed header included once beside it.
mkdir "$work/readme"
awk '/^## Using the library/ { section = 1 } section && /^```cpp/ { copy = 1; next }
     copy && /^```/ { exit } copy { print }' "$source_dir/README.md" >"$work/readme/readme.cpp"
[ -s "$work/readme/readme.cpp" ] || fail "no C++ example in the README's 'Using the library'"
for header in "$prefix"/include/QuillReports/*.h; do
    echo "#include <QuillReports/$(basename "$header")>"
done >"$work/readme/allheaders.cpp"
cat >"$work/readme/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(ReadmeExample LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(QuillReports 0.20 REQUIRED)
add_executable(readme readme.cpp allheaders.cpp)
target_link_libraries(readme PRIVATE QuillReports::Report)
CMAKE
configure "$work/readme" "$work/readme-build"
cmake --build "$work/readme-build" -j 2 >"$work/readme-build.log" 2>&1 || { cat "$work/readme-build.log" >&2; exit 1; }
"$sample" --bundled-report "$work/bundle"
"$work/readme-build/readme" "$work/bundle/items.qlr" "$work/readme.pdf" 2>"$work/readme.err"
expect_text "$work/readme.err" '2 bands, master table "Items"'
pdftotext "$work/readme.pdf" "$work/readme.txt"
expect_text "$work/readme.txt" 'Stationery price list' 'Fountain pen'

# Version 0.24 answers a request for 0.20 (above) but not one for 1.0.
mkdir "$work/newer"
printf 'cmake_minimum_required(VERSION 3.21)\nproject(Newer NONE)\nfind_package(QuillReports 1.0 REQUIRED)\n' \
    >"$work/newer/CMakeLists.txt"
if cmake -S "$work/newer" -B "$work/newer-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1; then
    fail "find_package(QuillReports 1.0) accepted version 0.24"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed package, sample and README example: all checks passed"
