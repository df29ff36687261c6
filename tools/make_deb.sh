#!/usr/bin/env bash
# Builds the Debian package and checks it:
#   tools/make_deb.sh [BUILD_DIR]      (default: build-deb)
# Configures a Release build with Debian's hardening flags (dpkg-buildflags) when the folder is
# new, builds what ships (target `packaged`, no tests), runs `cpack -G DEB` there and then
# lintian, which must report no errors.
# Prints the package's path last. Needs dpkg-dev (dpkg-shlibdeps); lintian is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  flags=()
  if command -v dpkg-buildflags >/dev/null; then
    # Every hardening feature, bind-now included (lintian's hardening checks).
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    flags=(-DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
           -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
  fi
  # Only what ships is built: cpack installs without building everything first.
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DPVORVANO_BENCH=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${flags[@]}"
fi
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target packaged
rm -f "$dir"/pvorvano_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/pvorvano_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
else
  echo "make_deb: lintian not installed: the package is not checked" >&2
fi
echo "$deb"
