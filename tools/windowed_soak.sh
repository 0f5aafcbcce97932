#!/bin/sh
# The windowed soak: the game in its window (SDL's offscreen window unless DISPLAY is set), the
# autopilot at the wheel through its crashes and restarts, a screenshot every second, in the
# suburb and then in the desert (one after the other, never together: they would slow each
# other down). Each location leaves in OUT/<location>/: frame_times.csv (every frame's wall time),
# frame_times.png (its graph), last_second.png (the last screenshot) and the game's log.
#
#   tools/windowed_soak.sh [SECONDS (600)] [OUT (build/soak_out)] [extra game options...]
#
# SOAK_LOCATIONS="desert" runs one location only.
# Prints each location's frame summary and the load average before and after; exits 1 when a
# frame took over 100 ms (or a run failed).
set -eu
SECONDS_LONG=${1:-600}
OUT=${2:-build/soak_out}
[ $# -ge 1 ] && shift
[ $# -ge 1 ] && shift
HERE=$(cd "$(dirname "$0")/.." && pwd)
GAME=${DRAVIO_GAME:-$HERE/build/dravio}
[ -x "$GAME" ] || { echo "windowed_soak: no game at $GAME (build it first)" >&2; exit 2; }
case "$SECONDS_LONG" in ''|*[!0-9]*) echo "windowed_soak: SECONDS must be a whole number" >&2; exit 2;; esac
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

status=0
for name in ${SOAK_LOCATIONS:-suburb desert}; do
  case "$name" in
    suburb) scene=lvl_son2_truck;;
    desert) scene=lvl_son4;;
    *) echo "windowed_soak: unknown location '$name' (suburb or desert)" >&2; exit 2;;
  esac
  dir=$OUT/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  # A screenshot at every second of the run, all into one file: the last one stays.
  i=1
  while [ "$i" -le "$SECONDS_LONG" ]; do
    echo "{\"at\": $i, \"screenshot\": \"$dir/last_second.png\"}"
    i=$((i + 1))
  done > "$dir/script.jsonl"
  echo "$name: $SECONDS_LONG s windowed, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
  if ! "$GAME" --autopilot --scene "$scene" --seed 7 --until "$SECONDS_LONG" --data-dir "$dir/data" \
        --script "$dir/script.jsonl" --frame-times "$dir/frame_times.csv" "$@" >"$dir/inspect.jsonl" 2>"$dir/game.log"; then
    echo "$name: the game failed, see $dir/game.log" >&2
    status=1
  fi
  summary=$(grep -o 'frame times: .*' "$dir/game.log" || echo "frame times: none recorded")
  echo "$name: $summary"
  echo "$name: restarts $(grep -c 'restartPressed on the after-run screen' "$dir/game.log" || true)," \
       "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  case "$summary" in *", 0 over 100 ms"*) ;; *) status=1;; esac
done
exit $status
