#!/bin/sh
# Builds, for the browser build, the libraries the engine calls: SDL2, SDL2_image (its own stb_image for
# PNG and JPEG), SDL2_ttf (with FreeType, without HarfBuzz), SDL2_mixer (its own dr_mp3 and stb_vorbis),
# tinyxml2, pugixml, zlib, SQLite (the amalgamation made by SQLite's own Tcl script) and the header-only
# nlohmann JSON, each from Debian's source package and compiled with Debian's emscripten. Emscripten's
# own ports would be downloaded, and nothing but Debian's and npm's archives can be reached, so none is
# used: every build and every later link passes -sUSE_SDL=0 and friends. A port asked for all the same fails at once: Debian's
# emscripten keeps a frozen cache, and the builds run with the proxy pointed at a dead loopback port.
#
# The result goes to a cache folder outside the clone, keyed by the Debian source versions, emscripten's
# version and this recipe's revision, and is reused while the key matches:
#   ${RUNNER_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runner-web-deps}/<key>/
#     include/, lib/ (with CMake package files), versions.txt (what the key was made of), emflags (the
#     flags every emcc compile against these libraries must get) and linkflags (the same for every link,
#     with the JavaScript helpers SDL's audio and callbacks call)
# The last line printed is the folder alone, so a caller can take it with `tail -n 1`.
#   --print-dir  prints the folder the current key names and whether it is built; builds nothing.
# JOBS sets the parallel compile jobs (default 4).
set -eu

# Bump when a flag or a library changes: the key then names a new folder.
RECIPE=4
# Debian source package of each library, in build order.
SOURCES="zlib sqlite3 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer tinyxml2 pugixml nlohmann-json3"
JOBS=${JOBS:-4}
CACHE_ROOT=${RUNNER_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runner-web-deps}
# What every emcc call gets: no port is pulled in, whatever a library's build asks for.
NO_PORTS="-sUSE_SDL=0 -sUSE_SDL_IMAGE=0 -sUSE_SDL_TTF=0 -sUSE_SDL_MIXER=0 -sUSE_ZLIB=0 -sUSE_FREETYPE=0 -sUSE_HARFBUZZ=0 -sUSE_LIBPNG=0 -sUSE_LIBJPEG=0 -sUSE_OGG=0 -sUSE_VORBIS=0"

log() { echo "web-deps: $*" >&2; }
die() { log "$*"; exit 1; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        die "need root or sudo for: $*"
    fi
}

# apt-get source needs deb-src entries; they are added for the same archives and suites as the
# machine's deb entries, once.
ensure_deb_src() {
    if grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources; then
        return
    fi
    list=/etc/apt/sources.list.d/runner-web-deps-src.sources
    log "adding deb-src entries in $list"
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && !/deb-src/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    fi
    [ -s "$tmp" ] && as_root cp "$tmp" "$list" && as_root chmod 644 "$list"
    if [ -s "$tmp.list" ]; then
        as_root cp "$tmp.list" /etc/apt/sources.list.d/runner-web-deps-src.list
        as_root chmod 644 /etc/apt/sources.list.d/runner-web-deps-src.list
    fi
    rm -f "$tmp" "$tmp.list"
    # An archive without source indices makes apt-get complain; the versions below tell whether the
    # sources needed were found.
    as_root apt-get update -q >&2 || log "apt-get update reported errors"
}

# The versions apt-get source would fetch, from the .dsc files it names, as "package=version" lines in
# the order of SOURCES; one apt-get call for all of them keeps a cached run quick.
source_versions() {
    # shellcheck disable=SC2086
    uris=$(apt-get source --print-uris -q $SOURCES 2>/dev/null) || true
    for s in $SOURCES; do
        v=$(printf '%s\n' "$uris" | sed -n "s/^'[^']*' ${s}_\([^ ]*\)\.dsc .*/\1/p" | head -n 1)
        [ -n "$v" ] || die "no Debian source for $s (is deb-src reachable? apt-get update?)"
        echo "$s=$v"
    done
}

emscripten_version() {
    dpkg-query -W -f='${Version}' emscripten 2>/dev/null || emcc -dumpversion
}

compute_key() {
    sources=$(source_versions) || exit 1
    VERSIONS="$sources
emscripten=$(emscripten_version)
recipe=$RECIPE
"
    em=$(emscripten_version | sed 's/[^0-9.].*//')
    KEY="em$em-$(printf '%s' "$VERSIONS" | sha256sum | cut -c1-12)"
}

fetch() {
    mkdir -p "$SRC/$1"
    (cd "$SRC/$1" && apt-get source -q "$1" >"$SRC/$1.fetch.log" 2>&1) ||
        die "apt-get source $1 failed (see $SRC/$1.fetch.log)"
}

srcdir() { # the unpacked tree of a fetched source package
    find "$SRC/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cm() { # cm SOURCE_DIR NAME CMAKE_ARGS...: configure, build and install one CMake project
    dir=$1 name=$2
    shift 2
    emcmake cmake -S "$dir" -B "$BLD/$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$OUT" -DCMAKE_PREFIX_PATH="$OUT" -DCMAKE_FIND_ROOT_PATH="$OUT" \
        -DCMAKE_C_FLAGS="$NO_PORTS" -DCMAKE_CXX_FLAGS="$NO_PORTS" "$@" >"$BLD/$name.log" 2>&1 ||
        die "configuring $name failed (see $BLD/$name.log)"
    cmake --build "$BLD/$name" -j "$JOBS" >>"$BLD/$name.log" 2>&1 || die "building $name failed (see $BLD/$name.log)"
    cmake --install "$BLD/$name" >>"$BLD/$name.log" 2>&1 || die "installing $name failed (see $BLD/$name.log)"
}

build_zlib() {
    dir=$(srcdir zlib)
    mkdir -p "$BLD/zlib" "$OUT/lib" "$OUT/include"
    # zlib's CMake file makes a shared and a static library of one name; the few sources are compiled
    # here directly instead, for a system with unistd.h and stdarg.h, and the installed zconf.h says so
    # as zlib's configure would write it.
    sed -e 's|^#ifdef HAVE_UNISTD_H.*|#if 1|' -e 's|^#ifdef HAVE_STDARG_H.*|#if 1|' "$dir/zconf.h" >"$OUT/include/zconf.h"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
        trees uncompr zutil; do
        # shellcheck disable=SC2086 # NO_PORTS is a list of flags
        emcc -O2 $NO_PORTS -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$dir/$c.c" -o "$BLD/zlib/$c.o" || die "compiling zlib $c.c failed"
    done
    emar rcs "$OUT/lib/libz.a" "$BLD/zlib"/*.o
    cp "$dir/zlib.h" "$OUT/include/"
}

build_sqlite3() {
    dir=$(srcdir sqlite3)
    # The amalgamation is made by SQLite's own Tcl script (tool/mksqlite3c.tcl, driven by its makefile)
    # with the host compiler for its generators; only sqlite3.c itself is compiled by emcc.
    mkdir -p "$BLD/sqlite-gen"
    (cd "$BLD/sqlite-gen" && "$dir/configure" --disable-tcl >"$BLD/sqlite-gen.log" 2>&1 &&
        make sqlite3.c >>"$BLD/sqlite-gen.log" 2>&1) || die "making the SQLite amalgamation failed (see $BLD/sqlite-gen.log)"
    # The browser's file system has no shared memory and no mmap worth the name: WAL is left out so a
    # caller that asks for it gets the rollback journal it can have, and threads are off as on the page.
    # shellcheck disable=SC2086 # NO_PORTS is a list of flags
    emcc -O2 $NO_PORTS -DSQLITE_OMIT_WAL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_MAX_MMAP_SIZE=0 \
        -c "$BLD/sqlite-gen/sqlite3.c" -o "$BLD/sqlite3.o" || die "compiling sqlite3.c failed"
    emar rcs "$OUT/lib/libsqlite3.a" "$BLD/sqlite3.o"
    cp "$BLD/sqlite-gen/sqlite3.h" "$dir/src/sqlite3ext.h" "$OUT/include/" 2>/dev/null ||
        cp "$BLD/sqlite-gen/sqlite3.h" "$OUT/include/"
}

build_freetype() {
    dir=$(srcdir freetype)
    # FreeType's own copy of zlib would export an older zlib's symbols beside the real one, so it is
    # built on the zlib above.
    cm "$dir" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libsdl2() {
    dir=$(srcdir libsdl2)
    cm "$dir" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_libsdl2_image() {
    dir=$(srcdir libsdl2-image)
    cm "$dir" sdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}

build_libsdl2_ttf() {
    dir=$(srcdir libsdl2-ttf)
    cm "$dir" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_libsdl2_mixer() {
    dir=$(srcdir libsdl2-mixer)
    cm "$dir" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
}

build_tinyxml2() {
    dir=$(srcdir tinyxml2)
    cm "$dir" tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
}

build_pugixml() {
    dir=$(srcdir pugixml)
    cm "$dir" pugixml -DPUGIXML_BUILD_TESTS=OFF
}

build_nlohmann_json3() {
    dir=$(srcdir nlohmann-json3)
    cm "$dir" nlohmann-json -DJSON_BuildTests=OFF -DJSON_Install=ON
}

for tool in emcc emcmake apt-get dpkg-source tclsh cc make cmake; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool is missing: run scripts/setup.sh --web"
done

start=$(date +%s)
ensure_deb_src
compute_key
DIR=$CACHE_ROOT/$KEY

if [ "${1:-}" = "--print-dir" ]; then
    if [ -f "$DIR/versions.txt" ]; then log "built"; else log "not built"; fi
    echo "$DIR"
    exit 0
fi

if [ -f "$DIR/versions.txt" ]; then
    log "reusing $DIR (checked in $(($(date +%s) - start)) s)"
    echo "$DIR"
    exit 0
fi

mkdir -p "$CACHE_ROOT"
WORK=$(mktemp -d "$CACHE_ROOT/.build-$KEY.XXXXXX")
SRC=$WORK/src BLD=$WORK/build OUT=$WORK/out
mkdir -p "$SRC" "$BLD" "$OUT/include" "$OUT/lib"
log "building into $DIR (logs under $BLD while it runs)"

# Sources are fetched first; after that nothing may go to the network.
for s in $SOURCES; do
    fetch "$s"
done
export http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 HTTP_PROXY=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9
for s in $SOURCES; do
    t0=$(date +%s)
    "build_$(echo "$s" | tr - _)"
    log "$s built in $(($(date +%s) - t0)) s"
done
# The CMake and pkg-config files name the folder they were installed to; they must name the cache's.
grep -rlF --include='*.pc' --include='*.cmake' "$OUT" "$OUT" | while read -r f; do
    sed -i "s|$OUT|$DIR|g" "$f"
done
echo "$NO_PORTS" >"$OUT/emflags"
# shellcheck disable=SC2016 # emscripten's names of JavaScript library functions start with a dollar
echo "$NO_PORTS"' -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall' >"$OUT/linkflags"
printf '%s' "$VERSIONS" >"$OUT/versions.txt"
# The folder appears whole or not at all; when another run finished the same key first, its copy stays.
mv -T "$OUT" "$DIR" 2>/dev/null || rm -rf "$OUT"
# A failed build keeps its folder and logs for a look; a good one leaves only the result.
rm -rf "$WORK"
log "built in $(($(date +%s) - start)) s"
echo "$DIR"
