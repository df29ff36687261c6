#!/usr/bin/env bash
# Installs a build into a scratch prefix and uses it as an installed program is used:
#   install_test.sh BUILD_DIR VERSION_TEXT
# - the files land where the layout says (programs in bin, data in share/pvorvano, desktop
#   entry, metainfo, file type, icons, manual pages, copyright);
# - the installed pvorvano-cli calculates the installed Defaults.PVO with the same results as
#   the build folder's tool, and imports the installed example load series as the manual's
#   walk-through does;
# - with the whole prefix read-only, running the installed tools writes nothing in it (the
#   listing of every file with its size and time is compared, since root ignores permissions);
# - --version prints the version, with no display for the program.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pvo-install-XXXXXX")
cleanup() { chmod -R u+w "$tmp" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
prefix=$tmp/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
  cat "$tmp/install.log" >&2
  fail "cmake --install failed"
}

data=$prefix/share/pvorvano
expected=(bin/pvorvano-cli share/pvorvano/Defaults.PVO share/pvorvano/USA.WEA
          share/pvorvano/WORLD.WEA share/doc/pvorvano/copyright)
if [ -x "$build/bin/pvorvano" ]; then
  expected+=(bin/pvorvano share/applications/pvorvano.desktop
             share/metainfo/org.pvorvano.PVOrvano.metainfo.xml share/mime/packages/pvorvano.xml
             share/icons/hicolor/scalable/apps/pvorvano.svg
             share/icons/hicolor/48x48/apps/pvorvano.png)
fi
[ -f "$build/bin/PVORVANO_MANUAL.PDF" ] && expected+=(share/pvorvano/PVORVANO_MANUAL.PDF
                                                      share/pvorvano/help/index.html)
[ -d "$build/bin/epw" ] && expected+=(share/pvorvano/epw)
expected+=(share/pvorvano/examples/example-household-load.csv)
[ -f "$build/man/pvorvano-cli.1.gz" ] && expected+=(share/man/man1/pvorvano-cli.1.gz)
for f in "${expected[@]}"; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# Only the data goes to share/pvorvano: nothing the build or its tests leave in build/bin.
unexpected=$(cd "$data" && ls | grep -Ev '^(Defaults\.PVO|[^/]*\.WEA|PVORVANO_MANUAL\.PDF|help|epw|examples)$' || true)
[ -z "$unexpected" ] || fail "unexpected files in share/pvorvano: $unexpected"

# A home of its own, so that nothing the tools might write lands in the real one unnoticed.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/.local/share XDG_CONFIG_HOME=$tmp/home/.config
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort); }
before=$(listing)

out=$("$prefix/bin/pvorvano-cli" --version)
[[ "$out" == *"$version"* ]] || fail "pvorvano-cli --version printed \"$out\", not $version"
if [ -x "$prefix/bin/pvorvano" ]; then
  out=$(env -u QT_QPA_PLATFORM "$prefix/bin/pvorvano" --version)
  [[ "$out" == *"$version"* ]] || fail "pvorvano --version printed \"$out\", not $version"
fi

(cd "$tmp" && "$prefix/bin/pvorvano-cli" calc "$data/Defaults.PVO" --format tsv) >"$tmp/installed.tsv" ||
  fail "the installed pvorvano-cli calc failed on the installed Defaults.PVO"
"$build/bin/pvorvano-cli" calc "$build/bin/Defaults.PVO" --format tsv >"$tmp/build.tsv"
[ -s "$tmp/installed.tsv" ] || fail "the installed calc printed nothing"
cmp -s "$tmp/installed.tsv" "$tmp/build.tsv" ||
  fail "the installed calc differs from the build folder's: $(diff "$tmp/build.tsv" "$tmp/installed.tsv" | head -5)"
(cd "$tmp" && "$prefix/bin/pvorvano-cli" info "$data/Defaults.PVO") >/dev/null ||
  fail "the installed pvorvano-cli info failed"

# The manual's walk-through from the installed prefix: the example load series imports into
# the installed defaults with the % standard deviation the manual quotes.
(cd "$tmp" && "$prefix/bin/pvorvano-cli" load import "$data/examples/example-household-load.csv" \
   --into "$data/Defaults.PVO" --output "$tmp/home.PVO" --format tsv) >"$tmp/import.tsv" ||
  fail "the installed pvorvano-cli could not import the installed example load series"
grep -Eq '^% standard deviation of load[[:space:]]+34\.30' "$tmp/import.tsv" ||
  fail "the installed example load series imported to: $(grep -m1 'standard deviation' "$tmp/import.tsv")"
grep -Eq '^readings[[:space:]]+8760$' "$tmp/import.tsv" ||
  fail "the installed example load series is not the year of 8760 readings"

after=$(listing)
[ "$before" = "$after" ] || fail "running the installed tools changed the install folder:
$(diff <(echo "$before") <(echo "$after") | head -20)"

if command -v desktop-file-validate >/dev/null && [ -x "$prefix/bin/pvorvano" ]; then
  desktop-file-validate "$prefix/share/applications/pvorvano.desktop" ||
    fail "desktop-file-validate refused the desktop entry"
fi
echo "install_test: installed into $prefix and ran there; nothing written to the install folder"
