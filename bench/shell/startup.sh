#!/usr/bin/env bash
# Start-up benchmark of Korvane under Xvfb, against a bare SDL2 window with the same renderer
# hints. Every simulated device is plugged first. The two programs start in turn (after one
# untimed start of each, so that both run warm and machine load hits both alike). Reports, as
# medians and quartiles: time to the mapped main window, time until the first read of all
# devices is done (the progress window gone), resident memory and CPU use while idle; then
# the goal ratio, all-devices-read over the bare window's map, per start (each Korvane start
# against the bare start just before it) and for the medians.
#
#   bench/shell/startup.sh [BUILD_DIR] [RUNS] [OTHER_KORVANE]
#     BUILD_DIR      default build-bench, made as a release build
#     RUNS           starts of each program (default 11)
#     OTHER_KORVANE  a second korvane executable (an older build) started in the same turns
#                    and reported as "other", for before/after comparisons
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
runs=${2:-11}
other=${3:-}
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

start_bare() { "$bin/korvane-startup-probe" BareSDL --idle-ms 300 -- "$bin/korvane-bench-bare" --stay; }
start_app() {  # executable
  "$bin/korvane-startup-probe" Korvane --until-gone ReadProgress --idle-ms 1000 -- "$1"
}
# One line per start: map_ms ready_ms rss_kb idle_cpu_ms.
record() { awk '/^mapped_ms/ {m=$2} /^ready_ms/ {r=$2} /^rss_kb/ {k=$2} /^idle_cpu_ms/ {c=$2}
                END {print m, (r == "" ? -1 : r), k, c}'; }

programs="app"
[ -n "$other" ] && programs="app other"
start_bare >/dev/null || true
start_app "$bin/korvane" >/dev/null || true
[ -n "$other" ] && { start_app "$other" >/dev/null || true; }
for _ in $(seq "$runs"); do
  start_bare | record >>"$work/bare"
  start_app "$bin/korvane" | record >>"$work/app"
  if [ -n "$other" ]; then start_app "$other" | record >>"$work/other"; fi
done

# p25, median and p75 of column $1 of file $2.
quartiles() {
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{v[NR] = $1}
    function at(p,   i) { i = 1 + p * (NR - 1); return v[int(i)] + (i - int(i)) * (v[int(i) + 1] - v[int(i)]) }
    END { printf "%.1f %.1f %.1f", at(0.25), at(0.5), at(0.75) }'
}
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg); $runs starts of each program"
printf "%-7s %-26s %-26s %-14s %s\n" "" "map ms (p25 med p75)" "all read ms (p25 med p75)" "resident MB" "idle CPU ms"
for p in bare $programs; do
  read -r m25 m50 m75 <<<"$(quartiles 1 "$work/$p")"
  read -r r25 r50 r75 <<<"$(quartiles 2 "$work/$p")"
  read -r _ k50 _ <<<"$(quartiles 3 "$work/$p")"
  read -r _ c50 _ <<<"$(quartiles 4 "$work/$p")"
  [ "$p" = bare ] && r25=- r50=- r75=-
  printf "%-7s %-26s %-26s %-14s %s\n" "$p" "$m25 $m50 $m75" "$r25 $r50 $r75" \
    "$(awk -v k="$k50" 'BEGIN {printf "%.1f", k / 1024}')" "$c50"
done
bare_map=$(quartiles 1 "$work/bare" | cut -d' ' -f2)
for p in $programs; do
  # Each start against the bare start of the same turn.
  paste -d' ' "$work/bare" "$work/$p" | awk '$1 > 0 && $6 > 0 {print $6 / $1}' >"$work/$p.ratio"
  read -r q25 q50 q75 <<<"$(quartiles 1 "$work/$p.ratio")"
  over=$(awk '$1 > 1.5' "$work/$p.ratio" | wc -l)
  app_ready=$(quartiles 2 "$work/$p" | cut -d' ' -f2)
  app_rss=$(quartiles 3 "$work/$p" | cut -d' ' -f2)
  awk -v n="$p" -v r="$app_ready" -v b="$bare_map" -v q25="$q25" -v q50="$q50" -v q75="$q75" \
      -v over="$over" -v runs="$(wc -l <"$work/$p.ratio")" -v rss="$app_rss" 'BEGIN {
    printf "%s: all devices read / bare map: medians %.2fx; per start p25 %sx median %sx p75 %sx; over 1.5x: %d of %d (goal <= 1.5x)\n",
           n, r / b, q25, q50, q75, over, runs
    printf "%s: resident after start %.1f MB (goal <= 30 MB)\n", n, rss / 1024
  }'
done
