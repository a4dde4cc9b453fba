#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR (prefix /usr, as the package has it) and runs
# the installed programs from there, in an empty working directory, without a display:
# every installed file is where docs/install.md says, korvane saves a picture of every page
# of a simulated device, korvane-ctl shows it, and the programs load device libraries
# from the installed library folder only, and not when other users may change it.
#
#   installed-run.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "installed-run: $*" >&2; exit 1; }

dest=$tmp/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$tmp/install.log" ||
  { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

prefix=$dest/usr
# The device libraries' own folder: lib/korvane, or lib/<multiarch>/korvane.
libs=$(dirname "$(find "$prefix/lib" -name libTavrix_4820.so | head -1)")
[ "$(basename "$libs")" = korvane ] || fail "device libraries not in a folder lib/.../korvane: $libs"
for lib in 4820 4870 4890 27q 27q_Driver K58; do
  [ -f "$libs/libTavrix_$lib.so" ] || fail "not installed: $libs/libTavrix_$lib.so"
done
for file in \
  bin/korvane bin/korvane-ctl bin/korvane-macro bin/korvane-devsim \
  share/korvane/res/Skin/Languages/English.xml share/korvane/res/Skin/Languages/French.xml \
  share/korvane/res/KorvaneSkin share/korvane/MRVX4820BData_Cfg1.bin \
  share/korvane/DefaultData_1.bin share/korvane/DriverTempCPIAndLedData.bin \
  share/applications/org.korvane.Korvane.desktop share/metainfo/org.korvane.Korvane.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.korvane.Korvane.svg \
  share/icons/hicolor/48x48/apps/org.korvane.Korvane.png \
  share/icons/hicolor/256x256/apps/org.korvane.Korvane.png \
  share/man/man1/korvane.1.gz share/man/man1/korvane-ctl.1.gz share/man/man1/korvane-macro.1.gz \
  share/man/man1/korvane-devsim.1.gz share/bash-completion/completions/korvane-ctl \
  share/doc/korvane/copyright; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
ls "$prefix/bin" | grep -q '\.so$' && fail "libraries installed in bin/"

# A user of its own: every folder the programs write to lies in the temporary folder.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
export XDG_CACHE_HOME=$tmp/home/cache XDG_RUNTIME_DIR=$tmp/run KORVANE_DEVSIM_DIR=$tmp/devsim
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$KORVANE_DEVSIM_DIR" "$tmp/work"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
cd "$tmp/work"
bin=$prefix/bin

for family in 4820 4870 k58; do
  "$bin/korvane-devsim" plug "$family" >/dev/null || fail "korvane-devsim plug $family failed"
done

# korvane-ctl reads the device through the installed library.
"$bin/korvane-ctl" show 4820 >"$tmp/show.txt" || fail "korvane-ctl show 4820 failed: $(cat "$tmp/show.txt")"
grep -qi "report" "$tmp/show.txt" || fail "korvane-ctl show 4820 printed no settings"
# The button function names come from the installed language file.
"$bin/korvane-ctl" functions 4820 >"$tmp/functions.txt"
grep -qx "Left button" "$tmp/functions.txt" || fail "no English function names: $(head -3 "$tmp/functions.txt")"

# The window program, off-screen: a picture of every page of the simulated devices.
"$bin/korvane" --screenshot-pages "$tmp/shots" >"$tmp/shots.txt" 2>&1 ||
  fail "korvane --screenshot-pages failed: $(cat "$tmp/shots.txt")"
ls "$tmp"/shots/page_*.png >/dev/null 2>&1 || fail "korvane saved no screenshot"

# Only the installed library folder counts: without its 4870 library the 4870 is not there,
# although the build folder still has one.
rm "$libs/libTavrix_4870.so"
if "$bin/korvane-ctl" show 4870 >/dev/null 2>&1; then
  fail "korvane-ctl found a 4870 library outside the installed library folder"
fi
# A library folder other users can write to is refused, and the user is told why.
chmod o+w "$libs"
if "$bin/korvane-ctl" show 4820 >/dev/null 2>"$tmp/refused.txt"; then
  fail "korvane-ctl loaded a library from a folder anyone may write to"
fi
grep -q "other users" "$tmp/refused.txt" || fail "no reason given: $(cat "$tmp/refused.txt")"
chmod o-w "$libs"
"$bin/korvane-ctl" show 4820 >/dev/null || fail "korvane-ctl show 4820 failed after the folder was put right"
echo "installed-run: ok ($(ls "$tmp"/shots/page_*.png | wc -l) pages)"
