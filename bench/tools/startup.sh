#!/usr/bin/env bash
# Start-up of a skin window against a bare SDL2 window, on a private Xvfb.
#
#   bench/tools/startup.sh [BUILD_DIR] [RUNS]
#
# For each run, korvane-mapwatch starts the program and waits for X's MapNotify of its
# window (a SubstructureNotify selection on the root window, no polling) and for the
# program's own "first-frame" report. The two programs run alternately so that machine load
# hits both alike; the medians and their ratios are printed, then the spread of the per-start
# ratios. Goals: skin/bare within 1.3x for map and first frame, resident memory after the
# first frame under 20 MB.
set -euo pipefail

build=${1:-build}
runs=${2:-10}
bin=$build/bin
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in korvane-mapwatch korvane-bench-bare korvane-sdldemo; do
  [ -x "$bin/$tool" ] || { echo "startup.sh: $bin/$tool is missing; build it first" >&2; exit 1; }
done

tmp=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

# The skin window keeps font lookup answers in the user's cache folder; a private one keeps
# the user's untouched. One untimed start of each program first: the timed runs are warm
# starts (files in the page cache, font answers cached), as a user's every start but the
# first is.
export XDG_CACHE_HOME="$tmp/cache"
skin=(--skin "$root/tools/skins/demo_main.xml" --resource-dir "$root/res/Skin" --first-frame)
"$bin/korvane-mapwatch" "$bin/korvane-bench-bare" >/dev/null
"$bin/korvane-mapwatch" "$bin/korvane-sdldemo" "${skin[@]}" >/dev/null
for i in $(seq "$runs"); do
  "$bin/korvane-mapwatch" "$bin/korvane-bench-bare" >>"$tmp/bare"
  "$bin/korvane-mapwatch" "$bin/korvane-sdldemo" "${skin[@]}" >>"$tmp/skin"
done

median() {  # field name, file
  sed -n "s/.*$1=\([-0-9.]*\).*/\1/p" "$2" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
for f in bare skin; do
  eval "${f}_map=$(median map_ms "$tmp/$f") ${f}_frame=$(median frame_ms "$tmp/$f") ${f}_rss=$(median rss_kb "$tmp/$f") ${f}_cpu=$(median cpu_ms "$tmp/$f")"
done
echo "runs: $runs each, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %10s %10s %8s\n' "" "bare SDL2" "skin" "ratio"
awk -v a="$bare_map" -v b="$skin_map" 'BEGIN {printf "%-28s %8.1f ms %8.1f ms %7.2fx\n", "start -> window mapped", a, b, b / a}'
awk -v a="$bare_frame" -v b="$skin_frame" 'BEGIN {printf "%-28s %8.1f ms %8.1f ms %7.2fx\n", "start -> first frame", a, b, b / a}'
awk -v a="$bare_cpu" -v b="$skin_cpu" 'BEGIN {printf "%-28s %8.1f ms %8.1f ms %7.2fx\n", "CPU time of the whole run", a, b, b / a}'
awk -v a="$bare_rss" -v b="$skin_rss" 'BEGIN {printf "%-28s %8.1f MB %8.1f MB %7.2fx\n", "resident after first frame", a / 1024, b / 1024, b / a}'

# The ratio of medians hides how often a single start misses the goal. Each skin start is
# paired with the bare start just before it (same moment, same load): the spread of those
# ratios and the share of pairs over the goal say whether the goal holds reliably.
pair_ratios() {  # field name
  paste -d' ' <(sed -n "s/.*$1=\([-0-9.]*\).*/\1/p" "$tmp/bare") \
    <(sed -n "s/.*$1=\([-0-9.]*\).*/\1/p" "$tmp/skin") |
    awk '$1 > 0 {print $2 / $1}' | sort -g |
    awk -v name="$2" -v goal=1.3 '{v[NR] = $1; if ($1 > goal) over++}
      END {if (NR == 0) exit; q = int((NR + 3) / 4); h = int((NR + 1) / 2); t = NR + 1 - q
           printf "%-28s p25 %.2fx  median %.2fx  p75 %.2fx  over %.1fx: %d of %d\n",
                  name, v[q], v[h], v[t], goal, over, NR}'
}
echo "per start, skin / bare run just before it:"
pair_ratios map_ms "  window mapped"
pair_ratios frame_ms "  first frame"
