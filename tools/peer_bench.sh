#!/bin/sh
# The peer comparison: a packaged open-source racing game from Debian (the peer) and Dravio,
# one after the other in the same Xvfb screen at 1280x720 on one llvmpipe thread
# (LP_NUM_THREADS=1), both timed the same way from outside: Mesa's own frame counter, dumped
# once a second (GALLIUM_HUD, not drawn). The peer races on "lighthouse" with 4 AI karts at
# its lowest settings; Dravio's autopilot drives the suburb and the desert at the low and the
# high level. Each line gives, for the second half of the race or run, the median wall time of
# a frame and the processor time of a frame (all the process's threads), and the ratios of
# Dravio's to the peer's; on a busy machine the processor time is the steadier figure.
#
#   tools/peer_bench.sh [OUT (build/bench_out)] [SECONDS (60)]
#
# The peer and Xvfb are installed from Debian's packages when missing (as root, or with sudo);
# where that cannot be done, or the peer does not run, it says so and exits 0 (a skip).
# Writes OUT/peer.csv and the runs' logs under OUT/peer/.
set -u
OUT=${1:-build/bench_out}
SECS=${2:-60}
HERE=$(cd "$(dirname "$0")/.." && pwd)
GAME=${DRAVIO_GAME:-$HERE/build/dravio}
PEER_PACKAGE=supertuxkart
PEER=/usr/games/supertuxkart
XVFB=
skip() { echo "peer: skipped: $*"; exit 0; }

[ -x "$GAME" ] || { echo "peer: no game at $GAME (build it first)" >&2; exit 2; }
missing=""
for p in $PEER_PACKAGE xvfb; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=; elif command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    skip "cannot install$missing (neither root nor sudo)"; fi
  echo "peer: installing$missing from Debian's packages (the peer's data is several hundred MB)"
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing \
    || skip "installing$missing failed"
fi
[ -x "$PEER" ] || skip "no $PEER after installing $PEER_PACKAGE"
command -v Xvfb >/dev/null 2>&1 || skip "no Xvfb"

mkdir -p "$OUT/peer"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap '[ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM
# A display nobody uses.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >"$OUT/peer/xvfb.log" 2>&1 &
XVFB=$!
sleep 2
kill -0 "$XVFB" 2>/dev/null || skip "Xvfb did not start (see $OUT/peer/xvfb.log)"

# Runs a command under the screen with the frame counter on. Prints two figures for the last
# SECONDS/2 of its once-a-second frame counts, the very last left out: the median wall time of
# a frame and the processor time of a frame (all its threads, read from /proc once a second),
# in ms; "-" where there are none. Both runs last at least SECONDS once loaded (the peer's race
# SECONDS of its game time, Dravio's run SECONDS of the wall clock), however long the loading
# took, so that stretch is within the race; the processor time is what a busy machine
# disturbs least.
timed() {
  name=$1
  shift
  rm -rf "$WORK/hud" && mkdir -p "$WORK/hud"
  : >"$WORK/cpu"
  env DISPLAY=":$n" LP_NUM_THREADS=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
    GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$WORK/hud" \
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" XDG_DATA_HOME="$WORK/home/data" \
    XDG_CACHE_HOME="$WORK/home/cache" "$@" >"$OUT/peer/$name.log" 2>&1 &
  pid=$!
  # Once a second: the frame counts so far and the processor ticks of the process so far.
  while kill -0 "$pid" 2>/dev/null; do
    lines=$(cat "$WORK/hud/fps" 2>/dev/null | wc -l)
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)
    [ -n "$ticks" ] && echo "$lines $ticks" >>"$WORK/cpu"
    sleep 1
  done
  wait "$pid"
  [ -s "$WORK/hud/fps" ] || { echo "- -"; return; }
  cp "$WORK/hud/fps" "$OUT/peer/$name.fps"
  awk -v hz="$(getconf CLK_TCK)" -v secs="$SECS" 'FNR == NR { v[NR] = $1; n = NR; next }
       { l[++m] = $1; t[m] = $2 }
       END {
         last = n - 1; first = last - int(secs / 2) + 1; if (first < 1) first = 1
         k = 0; for (i = first; i <= last; i++) if (v[i] > 0) w[++k] = 1000 / v[i]
         if (k == 0) { print "- -"; exit }
         for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (w[j] < w[i]) { x = w[i]; w[i] = w[j]; w[j] = x }
         wall = (k % 2) ? w[(k + 1) / 2] : (w[k / 2] + w[k / 2 + 1]) / 2
         # The processor time between the first sample inside the stretch and the last one
         # before its end, over the frames counted between them.
         a = 0; b = 0
         for (i = 1; i <= m; i++) { if (!a && l[i] >= first) a = i; if (l[i] <= last) b = i }
         cpu = "-"
         if (a > 0 && b > a && l[b] > l[a]) {
           frames = 0; for (i = l[a] + 1; i <= l[b]; i++) frames += v[i]
           if (frames > 0) cpu = sprintf("%.1f", (t[b] - t[a]) * 1000 / hz / frames)
         }
         printf "%.1f %s\n", wall, cpu }' "$WORK/hud/fps" "$WORK/cpu"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b }'; }

echo "peer: ${SECS} s each at 1280x720, LP_NUM_THREADS=1, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$WORK/home"
set -- $(timed peer "$PEER" --no-start-screen --track=lighthouse --numkarts=4 --profile-time="$SECS" \
  --screensize=1280x720 --windowed --disable-glow --disable-bloom --disable-light-shaft --disable-dof \
  --disable-motion-blur --disable-mlaa --disable-ssao --disable-ibl --disable-hd-textures \
  --disable-dynamic-lights --disable-particles --disable-animated-characters --shadows=0 --anisotropic=0 --log=3)
peer_ms=$1 peer_cpu=$2
[ "$peer_ms" = "-" ] && skip "the peer's race gave no frame figures (see $OUT/peer/peer.log)"
echo "peer: lighthouse, 4 AI karts, lowest settings: $peer_ms ms a frame, $peer_cpu ms of processor time"
echo "what,quality,frame_ms,cpu_ms,x_peer,cpu_x_peer" >"$OUT/peer.csv"
echo "peer lighthouse,low,$peer_ms,$peer_cpu,1.00,1.00" >>"$OUT/peer.csv"
for loc in suburb desert; do
  case "$loc" in suburb) scene=lvl_son2_truck;; desert) scene=lvl_son4;; esac
  for q in low high; do
    set -- $(timed "dravio_${loc}_$q" "$GAME" --autopilot --scene "$scene" --seed 7 --until "$SECS" --quality "$q" \
      --data-dir "$WORK/data_${loc}_$q" --frame-times "$OUT/peer/dravio_${loc}_$q.csv")
    echo "peer: dravio $loc at $q: $1 ms a frame ($(ratio "$1" "$peer_ms")x the peer's)," \
         "$2 ms of processor time ($(ratio "$2" "$peer_cpu")x)"
    echo "dravio $loc,$q,$1,$2,$(ratio "$1" "$peer_ms"),$(ratio "$2" "$peer_cpu")" >>"$OUT/peer.csv"
  done
done
echo "peer: load average after: $(cut -d' ' -f1-3 /proc/loadavg); figures in $OUT/peer.csv"
