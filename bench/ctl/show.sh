#!/usr/bin/env bash
# Time from start to exit of `korvane-ctl show 4820 --json` on a plugged simulated device,
# against `korvane-devsim show 4820` (reads the state file, no device calls) as the floor.
# Goal: korvane-ctl at most 10 ms. Prints the median and the best of N runs of each, and of
# /bin/true, the cost of starting any process under the machine's present load, and the
# median CPU time each used (user + system), which load disturbs less than wall time.
# OLDER_CTL, when given, is another build's korvane-ctl (beside its own libraries), timed
# in the same turns for a comparison on the same load.
#
#   bench/ctl/show.sh [BUILD_DIR] [RUNS] [OLDER_CTL]     (default: build, 50)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-50}
older=${3:-}
bin="$build/bin"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake --build "$build" --target korvane-ctl korvane-devsim korvane-bench-start-to-exit >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVANE_DEVSIM_DIR="$work/devsim" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$KORVANE_DEVSIM_DIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$bin/korvane-devsim" plug 4820 >/dev/null

timer="$bin/korvane-bench-start-to-exit"
measure() {  # name command...
  local name=$1; shift
  "$timer" "$runs" "$name" "$@"
}

# Starting any process costs this much on the machine at the moment.
measure exec-floor /bin/true
measure korvane-devsim "$bin/korvane-devsim" show 4820
measure korvane-ctl "$bin/korvane-ctl" show 4820 --json
if [ -n "$older" ]; then measure korvane-ctl-older "$older" show 4820 --json; fi
