#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (MinGW-w64, shared, release: Core, Gui, Widgets, Network, Test and
# the windows platform plugin) from Debian 12's own qt6-base source, with Debian's Qt 6.4.2 host tools.
#   build-kit.sh PREFIX [WORKDIR]   -> PREFIX holds the kit (bin/*.dll, lib/cmake, include, plugins)
# About an hour on 2 cores. Needs the machine's Debian mirror (apt-get source) and the packages below.
set -euo pipefail
prefix=$(realpath -m "$1"); work=$(realpath -m "${2:-$prefix.work}")
here=$(cd "$(dirname "$0")" && pwd)
apt-get install -y --no-install-recommends g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  mingw-w64-tools qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils >/dev/null
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
# the machine's own Debian mirror, as its apt sources name it, for the source package
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
echo "deb-src $mirror bookworm main" >"$work/apt/sources.list"
aptopt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
(cd "$work" && apt-get "${aptopt[@]}" update >/dev/null && apt-get "${aptopt[@]}" source --download-only qt6-base=6.4.2+dfsg-10)
rm -rf "$work/src"; mkdir -p "$work/src"
tar -xJf "$work"/qt6-base_6.4.2+dfsg.orig.tar.xz -C "$work/src" --strip-components=1
# Qt 6.4's windows platform plugin does not build with OpenGL off without this guard. Debian's source
# leaves out the Wintab header, hence no tablet events.
patch -d "$work/src" -p1 <"$here/no-opengl.patch"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/../mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF -DFEATURE_openssl=OFF \
  -DINPUT_openssl=no
cmake --build "$work/build" --parallel "$(nproc)"
cmake --install "$work/build"
# Make the kit movable: its toolchain file loads the MinGW toolchain kept beside it, wherever it lies.
cp "$here/../mingw-w64.cmake" "$prefix/mingw.cmake"
sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/../../../mingw.cmake")|' \
  "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
