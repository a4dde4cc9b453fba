#!/usr/bin/env bash
# Start-up benchmark of Korvane under Xvfb, against a bare SDL2 window with the same renderer
# hints. Every simulated device is plugged first. Reports time to the mapped main window,
# time until the first read of all devices is done (progress window gone), resident memory
# and CPU use while idle, and the ratios to the goals.
#
#   bench/shell/startup.sh [BUILD_DIR]     (default: build-bench, made as a release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j 2 --target korvane korvane_devsim_all korvane-startup-probe korvane-bench-bare >/dev/null
bin="$build/bin"

work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
# The SDL backend may keep font lookup answers in the cache folder; a private one keeps the
# user's untouched.
export XDG_CACHE_HOME="$work/cache"
export TMPDIR="$work/tmp" KORVANE_DEVSIM_DIR="$work/devsim" KORVANE_DPI=96
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$KORVANE_DEVSIM_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
for family in k58 27q 27q-driver 4820 4870 4890; do
  "$bin/korvane-devsim" plug "$family" >/dev/null 2>&1 || echo "note: no simulated $family device in this build"
done

display=":$((200 + $$ % 200))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

runs=5
measure() {  # name window [probe options] -- program
  local name=$1; shift
  local best_map="" best_ready="" rss="" cpu=""
  for _ in $(seq $runs); do
    out=$("$bin/korvane-startup-probe" "$@")
    map=$(awk '/^mapped_ms/ {print $2}' <<<"$out")
    ready=$(awk '/^ready_ms/ {print $2}' <<<"$out")
    rss=$(awk '/^rss_kb/ {print $2}' <<<"$out")
    cpu=$(awk '/^idle_cpu_ms/ {print $2}' <<<"$out")
    best_map=$(awk -v a="$map" -v b="$best_map" 'BEGIN {print (b == "" || a < b) ? a : b}')
    [ -n "$ready" ] && best_ready=$(awk -v a="$ready" -v b="$best_ready" 'BEGIN {print (b == "" || a < b) ? a : b}')
  done
  echo "$name map_ms=$best_map ready_ms=${best_ready:--} rss_kb=$rss idle_cpu_ms=$cpu"
}

bare=$(measure bare BareSDL --idle-ms 1000 -- "$bin/korvane-bench-bare" --stay)
app=$(measure korvane Korvane --until-gone ReadProgress --idle-ms 5000 -- "$bin/korvane")
echo "$bare"
echo "$app"
field() { sed -n "s/.*$2=\([^ ]*\).*/\1/p" <<<"$1"; }
awk -v bm="$(field "$bare" map_ms)" -v km="$(field "$app" map_ms)" -v kr="$(field "$app" ready_ms)" \
    -v rss="$(field "$app" rss_kb)" -v cpu="$(field "$app" idle_cpu_ms)" 'BEGIN {
  printf "start to window mapped: %.1f ms vs bare SDL2 %.1f ms -> ratio %.2f (goal <= 2)\n", km, bm, km / bm
  printf "start to all devices read: %.1f ms -> ratio %.2f to the bare window\n", kr, kr / bm
  printf "resident memory after start: %.1f MB (goal < 25 MB) -> ratio %.2f\n", rss / 1024, rss / 1024 / 25
  printf "CPU while idle for 5 s: %.1f ms (goal: none measurable)\n", cpu
}'
