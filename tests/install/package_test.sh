#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it without installing it:
#   package_test.sh BUILD_DIR
# - `cpack -G DEB` makes pvorvano_<version>-1_<arch>.deb;
# - the control data has the dependencies dpkg-shlibdeps found (Qt among them);
# - the package holds the programs under /usr/bin, the data under /usr/share/pvorvano, the
#   desktop files, the copyright and change log, and stripped binaries;
# - lintian (when installed) reports no errors.
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "package_test: $*" >&2; exit 1; }

rm -f "$build"/pvorvano_*.deb
(cd "$build" && cpack -G DEB >"$build/cpack-deb.log" 2>&1) || {
  cat "$build/cpack-deb.log" >&2
  fail "cpack -G DEB failed"
}
deb=$(ls "$build"/pvorvano_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libc6* ]] || fail "no dependencies from dpkg-shlibdeps: \"$depends\""
if [ -x "$build/bin/pvorvano" ]; then
  [[ "$depends" == *libqt6widgets6* ]] || fail "the program's Qt libraries are not in Depends"
fi

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/pvorvano-cli ./usr/share/pvorvano/Defaults.PVO ./usr/share/pvorvano/USA.WEA \
         ./usr/share/pvorvano/examples/example-household-load.csv \
         ./usr/share/doc/pvorvano/copyright ./usr/share/doc/pvorvano/changelog.Debian.gz; do
  grep -qx "$f" <<<"$contents" || fail "not in the package: $f"
done
if [ -x "$build/bin/pvorvano" ]; then
  for f in ./usr/bin/pvorvano ./usr/share/applications/pvorvano.desktop \
           ./usr/share/mime/packages/pvorvano.xml; do
    grep -qx "$f" <<<"$contents" || fail "not in the package: $f"
  done
fi

unpacked=$(mktemp -d "${TMPDIR:-/tmp}/pvo-deb-XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if command -v file >/dev/null; then
  for program in "$unpacked"/usr/bin/*; do
    file "$program" | grep -q "not stripped" && fail "not stripped: ${program#"$unpacked"}"
  done
fi

if command -v lintian >/dev/null; then
  # Root is warned about, not refused; errors fail the test, warnings are shown.
  status=0
  report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
  grep -v "running with root privileges" <<<"$report" || true
  [ "$status" = 0 ] || fail "lintian reports errors"
else
  echo "package_test: lintian not installed: the package is not checked by it"
fi
echo "package_test: built $(basename "$deb")"
