#!/usr/bin/env bash
# End-to-end runs of the program. Each run copies the program and its data folder into a
# temporary folder, names 127.0.0.1 and a free port in its oscIP.xml, and starts it in a
# network namespace of its own (only the loopback interface, so nothing can leave the
# machine) under a virtual display, with two real receivers on that port: a recorder that
# keeps every datagram's bytes and passes it on, and liblo's oscdump behind it.
#
#   e2e.sh BIN_DIR MAKESCENES UDPRECORDER OSCTRUTHCHECK
#
# Exit status 0 when every check passed, 1 when one failed, 77 when this machine cannot
# make a network namespace (not root and no user namespaces).
set -uo pipefail

self=$(readlink -f "$0")
display_args=(-a -s "-screen 0 1400x1000x24")
title="OSC Strivex - by Korvane"
convert=/usr/bin/convert  # ImageMagick's own, whatever comes first on PATH
import=/usr/bin/import

# ---- inside the virtual display: start the program, act on its window, end it with Esc ----
if [ "${1:-}" = "--session" ]; then
  run=$2 seconds=$3 actions=$4
  cd "$run/bin" || exit 1
  ./strivex >"$run/stdout.txt" 2>"$run/stderr.txt" &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n 1)
  if [ -z "$wid" ]; then
    echo "no window appeared" >"$run/session.txt"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo 124 >"$run/status"
    exit 0
  fi
  echo "window $wid" >"$run/session.txt"
  half=$(awk -v s="$seconds" 'BEGIN { print s / 2 }')
  sleep "$half"
  xdotool windowfocus --sync "$wid" 2>>"$run/session.txt"
  case "$actions" in
    hide) xdotool key --clearmodifiers h; sleep 0.5 ;;
  esac
  timeout 20 "$import" -window "$wid" "$run/shot.png" 2>>"$run/session.txt"
  sleep "$half"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "ended before Esc" >>"$run/session.txt"
  else
    xdotool windowfocus --sync "$wid" 2>>"$run/session.txt"
    esc_sent=$(date +%s.%N)
    xdotool key Escape
    # Esc must end it; a program that hangs is killed and its status says so.
    for _ in $(seq 1 400); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    awk -v a="$esc_sent" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", b - a }' >"$run/esc_seconds"
    if kill -0 "$pid" 2>/dev/null; then
      echo "still running 20 s after Esc" >>"$run/session.txt"
      kill -9 "$pid" 2>/dev/null
    fi
  fi
  wait "$pid"
  echo $? >"$run/status"
  exit 0
fi

# ---- inside the network namespace: loopback up, receivers, then the display session ----
if [ "${1:-}" = "--inside" ]; then
  run=$2 port=$3 seconds=$4 actions=$5 recorder=$6
  ip link set lo up || exit 1
  "$recorder" --port "$port" --forward $((port + 1)) --out "$run/datagrams.txt" --ready "$run/recorder.ready" \
    --seconds 300 2>"$run/recorder.err" &
  recorder_pid=$!
  oscdump -L $((port + 1)) >"$run/oscdump.txt" 2>"$run/oscdump.err" &
  oscdump_pid=$!
  for _ in $(seq 1 100); do
    [ -e "$run/recorder.ready" ] && break
    sleep 0.05
  done
  sleep 0.3  # oscdump binds its port
  timeout 240 xvfb-run "${display_args[@]}" bash "$self" --session "$run" "$seconds" "$actions"
  sleep 0.3  # the last datagram reaches oscdump
  kill "$recorder_pid" "$oscdump_pid" 2>/dev/null
  wait "$recorder_pid" "$oscdump_pid" 2>/dev/null
  exit 0
fi

# ---- the runs and their checks ----
if [ $# -ne 4 ]; then
  echo "usage: e2e.sh BIN_DIR MAKESCENES UDPRECORDER OSCTRUTHCHECK" >&2
  exit 2
fi
bin_dir=$(readlink -f "$1") make_scenes=$2 recorder=$3 truth_check=$4

namespace=()
if unshare -n true 2>/dev/null; then
  namespace=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  namespace=(unshare -rn)
else
  echo "e2e: cannot make a network namespace here (needs root or user namespaces); skipped"
  exit 77
fi

missing=()
for tool in xvfb-run xauth xdotool oscdump ip timeout "$convert" "$import"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for file in "$bin_dir/strivex" "$make_scenes" "$recorder" "$truth_check"; do
  [ -x "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "e2e: missing ${missing[*]} (scripts/setup installs the packages; build the program and the tools)" >&2
  exit 1
fi
fakenect_dir=$(dirname "$(dpkg -L libfreenect0.5 2>/dev/null | grep '/fakenect/libfreenect.so' | head -n 1)")

work=$(mktemp -d /tmp/strivexE2E.XXXXXX)
keep=${STRIVEX_E2E_KEEP:-0}
cleanup() { if [ "$keep" = 1 ]; then echo "e2e: kept $work"; else rm -rf "$work"; fi; }
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL [$case_name] $*"
  failures=$((failures + 1))
}
pass() { echo "ok   [$case_name] $*"; }
started=$(date +%s.%N)

# The scenes: 14 s of the scripted motion as the fallback movie, its first 4 s as a Kinect
# replay (written mirrored, as one Kinect's picture comes), and the ground truth of both.
echo "e2e: making the scenes in $work"
if ! "$make_scenes" --movie "$work/kinectTest.mov" --truth "$work/truth.csv" --seconds 14 >"$work/scenes.log" 2>&1 ||
  ! "$make_scenes" --recording "$work/replay" --seconds 14 --count 120 >>"$work/scenes.log" 2>&1; then
  cat "$work/scenes.log"
  echo "e2e: the scene tool failed" >&2
  exit 1
fi

settings_on='<sendOSC>
    <val_0>1</val_0>
</sendOSC>
'
settings_off='<sendOSC>
    <val_0>0</val_0>
</sendOSC>
'

# prepare NAME SETTINGS_TEXT: a copy of the program and its data folder for one run.
prepare() {
  case_name=$1
  run="$work/$1"
  mkdir -p "$run/bin/data"
  cp "$bin_dir/strivex" "$run/bin/"
  find "$bin_dir/data" -maxdepth 1 -type f -exec cp {} "$run/bin/data/" \;
  cp "$work/kinectTest.mov" "$run/bin/data/kinectTest.mov"
  port=$((20000 + RANDOM % 40000))
  printf '<ip>127.0.0.1</ip>\n<port>%d</port>\n' "$port" >"$run/bin/data/oscIP.xml"
  printf '%s' "$2" >"$run/bin/data/controlPanelSettings.xml"
  cp "$run/bin/data/controlPanelSettings.xml" "$run/settings.before"
}

# launch SECONDS ACTIONS [VAR=VALUE ...]: runs the prepared copy for about SECONDS.
launch() {
  local seconds=$1 actions=$2
  shift 2
  local t0
  t0=$(date +%s.%N)
  env "$@" "${namespace[@]}" bash "$self" --inside "$run" "$port" "$seconds" "$actions" "$recorder"
  echo "e2e: [$case_name] ran for $(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s$(
    [ -s "$run/esc_seconds" ] && echo ", ended $(cat "$run/esc_seconds") s after Esc")"
  touch "$run/stdout.txt" "$run/stderr.txt" "$run/datagrams.txt"
}

expect_status_0() {
  local status
  status=$(cat "$run/status" 2>/dev/null || echo none)
  if [ "$status" = 0 ]; then pass "Esc ended it with status 0"; else
    fail "exit status $status; $(cat "$run/session.txt" 2>/dev/null)"
    tail -n 20 "$run/stderr.txt"
  fi
}

# expect_lines TEXT COUNT: standard output holds exactly COUNT lines equal to TEXT.
expect_lines() {
  local count
  count=$(grep -cxF -- "$1" "$run/stdout.txt")
  if [ "$count" -eq "$2" ]; then pass "\"$1\" printed $2 time(s)"; else fail "\"$1\" printed $count time(s), expected $2"; fi
}

expect_settings_unchanged() {
  if cmp -s "$run/settings.before" "$run/bin/data/controlPanelSettings.xml"; then pass "settings file unchanged"; else
    fail "settings file changed"
  fi
}

expect_no_datagrams() {
  local count
  count=$(wc -l <"$run/datagrams.txt")
  if [ "$count" -eq 0 ]; then pass "no datagrams"; else fail "$count datagrams"; fi
}

# expect_panel person|empty [X Y]: a good share of the window is not black, the selected
# tab's fill (100, 140, 220) shows, and the capture input's image view "preview" shows the
# person, lit on a black background, or nothing at all. The view is 200 by 150 with its
# corner at X Y in the screenshot: 14 250 with the panel font, 14 282 with bitmap text; the
# share of lit pixels is taken 2 pixels inside its edges.
expect_panel() {
  local want=$1 x=${2:-14} y=${3:-250}
  if [ ! -s "$run/shot.png" ]; then
    fail "no screenshot"
    return
  fi
  local lit tab preview
  lit=$("$convert" "$run/shot.png" -colorspace gray -threshold 2% -format '%[fx:mean]' info: 2>/dev/null)
  tab=$("$convert" "$run/shot.png" -format %c histogram:info:- 2>/dev/null | grep -ci '#648CDC')
  if awk -v l="$lit" 'BEGIN { exit !(l > 0.05) }' && [ "$tab" -gt 0 ]; then
    pass "screenshot shows the panel (share of lit pixels $lit)"
  else
    fail "screenshot does not show the panel (share of lit pixels $lit, tab colour found: $tab)"
  fi
  preview=$("$convert" "$run/shot.png" -crop "196x146+$((x + 2))+$((y + 2))" +repage -colorspace gray -threshold 1% \
    -format '%[fx:mean]' info: 2>/dev/null)
  case $want in
    person)
      if awk -v p="$preview" 'BEGIN { exit !(p > 0.05 && p < 0.5) }'; then
        pass "the preview shows the person (share of lit pixels $preview)"
      else
        fail "the preview does not show the person (share of lit pixels $preview)"
      fi
      ;;
    empty)
      if [ "$preview" = 0 ]; then pass "the preview is black"; else fail "the preview shows something (share of lit pixels $preview)"; fi
      ;;
  esac
}

expect_black_window() {
  local lit
  lit=$("$convert" "$run/shot.png" -colorspace gray -threshold 1% -format '%[fx:mean]' info: 2>/dev/null)
  if [ "$lit" = 0 ]; then pass "hidden panel: the window is black"; else fail "hidden panel: share of lit pixels $lit"; fi
}

# expect_truth ARGS...: the datagrams follow the ground truth (see oscTruthCheck).
expect_truth() {
  if "$truth_check" --datagrams "$run/datagrams.txt" --truth "$work/truth.csv" --oscdump "$run/oscdump.txt" "$@" \
    >"$run/truth.txt" 2>&1; then
    pass "datagrams follow the ground truth"
  else
    fail "datagrams do not follow the ground truth"
  fi
  sed 's/^/       /' "$run/truth.txt"
}

# Tolerances in degrees. Measured over five runs here, optimised and sanitizer builds, alone
# and side by side: medians up to 6.4 (upper arm and forearm), 10.5 (hand) and 4.4 (thumb),
# 90th percentiles up to 18.8 (forearm, the replay's few fast frames) and 30 (hand); the
# limits leave room for the frames a loaded machine drops.
# Upper arm and forearm median and 90th percentile, hand the same, thumb median.
arm_limits=8,25
hand_limits=20,45
thumb_limit=10
# The sanitizers slow the program about fivefold: the Kinect replay, four seconds long, then
# gives 14 to 20 messages, the first of them while the model and the thumb's confidence are
# still settling, and the smoothing, stepped once a frame, lags further behind a fast arm
# (medians of 10.6 for the forearm and 10.8 for the thumb, seen once each). In that build the
# replay has wider limits; they still fail an arm tracked on the wrong side or a stuck thumb.
kinect_arm_limits=$arm_limits kinect_hand_limits=$hand_limits kinect_thumb_limit=$thumb_limit
if ldd "$bin_dir/strivex" 2>/dev/null | grep -q libasan; then
  kinect_arm_limits=15,30 kinect_hand_limits=30,50 kinect_thumb_limit=20
fi

# 1. The fallback movie, sending.
prepare movie "$settings_on"
launch 11 none
expect_status_0
expect_lines " this many devices 0" 1
expect_lines "font loaded okay!" 1
expect_lines "setting up osc on: 127.0.0.1 port $port" 1
[ "$(grep -c "setting up osc on: " "$run/stdout.txt")" -eq 1 ] || fail "more than one osc set-up line"
expect_truth --min-count 20 --first-within 6 --arm "$arm_limits" --hand "$hand_limits" --thumb "$thumb_limit"
expect_panel person
expect_settings_unchanged
if [ -e "$run/bin/data/ip.txt" ]; then pass "ip.txt written"; else fail "no ip.txt"; fi

# 1b. The same with "send osc" stored off: no set-up line and nothing on the wire; 'h'
# hides the panel.
prepare quiet "$settings_off"
launch 6 hide
expect_status_0
expect_lines "font loaded okay!" 1
[ "$(grep -c "setting up osc on: " "$run/stdout.txt")" -eq 0 ] && pass "no osc set-up" || fail "osc was set up"
expect_no_datagrams
expect_black_window
expect_settings_unchanged

# 2. A Kinect replay through the stand-in driver: one device, frames mirrored by the
# program back into the scenes' own orientation; the replay ends after 4 s and the
# program goes on.
prepare kinect "$settings_on"
if [ -z "$fakenect_dir" ] || [ ! -d "$fakenect_dir" ]; then
  fail "the Kinect stand-in library (package libfreenect0.5) is not installed"
else
  launch 9 none LD_LIBRARY_PATH="$fakenect_dir" FAKENECT_PATH="$work/replay"
  expect_status_0
  expect_lines " this many devices 1" 1
  expect_lines "setting up osc on: 127.0.0.1 port $port" 1
  expect_truth --min-count 10 --first-within 4 --arm "$kinect_arm_limits" --hand "$kinect_hand_limits" --thumb "$kinect_thumb_limit"
  if grep -q "No more lines" "$run/stdout.txt"; then pass "the replay ran to its end"; else fail "the replay did not end"; fi
  expect_panel person
  expect_settings_unchanged
  replay_end_after_esc=$(cat "$run/esc_seconds" 2>/dev/null || echo 4)
fi

# 2b. A replay that the stand-in driver cannot read to its end: the recording's frames, then
# a depth file whose header line it cannot read. The library prints its message and ends
# the process from its capture thread (status 1) while the program tracks; nothing of the
# program is destroyed under it, so no sanitizer has anything to report.
prepare badreplay "$settings_on"
if [ -n "$fakenect_dir" ] && [ -d "$fakenect_dir" ]; then
  recording="$work/badreplay/recording"
  mkdir -p "$recording"
  while read -r file; do ln "$work/replay/$file" "$recording/$file"; done <"$work/replay/INDEX.txt"
  cp "$work/replay/INDEX.txt" "$recording/INDEX.txt"
  garbage=d-8.000000-999999999.pgm
  { printf 'P5\0 640 480 65535\n'; head -c 614400 /dev/zero; } >"$recording/$garbage"
  echo "$garbage" >>"$recording/INDEX.txt"
  launch 12 none LD_LIBRARY_PATH="$fakenect_dir" FAKENECT_PATH="$recording"
  status=$(cat "$run/status" 2>/dev/null || echo none)
  if grep -q "ended before Esc" "$run/session.txt" && [ "$status" = 1 ]; then pass "the replay library ended it, status 1"; else
    fail "exit status $status; $(cat "$run/session.txt" 2>/dev/null)"
  fi
  if grep -q "incorrect formatting" "$run/stdout.txt"; then pass "the library's message printed"; else fail "no message from the library"; fi
  if grep -qE "Sanitizer|runtime error" "$run/stderr.txt"; then
    fail "sanitizer report"
    grep -m 3 -A 8 -E "Sanitizer|runtime error" "$run/stderr.txt"
  else
    pass "no sanitizer report"
  fi
  if [ "$(wc -l <"$run/datagrams.txt")" -gt 0 ]; then pass "tracked and sent before the end"; else fail "no datagrams"; fi
  expect_settings_unchanged
fi

# 2c. Esc while the replay waits out a long gap between two recorded timestamps (two seconds
# of frames, then one a minute later): the program ends promptly, not after the gap. The
# capture thread gets a second to stop, so the end may take that much longer than run 2's;
# the limit allows 5 s more. Over five suite runs run 2 ended 0.8 to 7.8 s after Esc, with the
# machine's load, and this run between 2 s sooner and 2.5 s later than run 2.
prepare gapreplay "$settings_on"
if [ -n "$fakenect_dir" ] && [ -d "$fakenect_dir" ]; then
  recording="$work/gapreplay/recording"
  mkdir -p "$recording"
  head -n 60 "$work/replay/INDEX.txt" >"$recording/INDEX.txt"
  while read -r file; do ln "$work/replay/$file" "$recording/$file"; done <"$recording/INDEX.txt"
  late=d-62.000000-999999999.pgm
  ln "$work/replay/$(tail -n 1 "$recording/INDEX.txt")" "$recording/$late"
  echo "$late" >>"$recording/INDEX.txt"
  launch 6 none LD_LIBRARY_PATH="$fakenect_dir" FAKENECT_PATH="$recording"
  expect_status_0
  after=$(cat "$run/esc_seconds" 2>/dev/null || echo none)
  limit=$(awk -v r="${replay_end_after_esc:-4}" 'BEGIN { print r + 5 }')
  if awk -v s="$after" -v l="$limit" 'BEGIN { exit !(s + 0 > 0 && s < l) }'; then pass "ended $after s after Esc"; else
    fail "ended $after s after Esc (limit $limit)"
  fi
fi

# 3a. A settings file that does not parse: nothing of it is applied ("send osc" stays off
# although the text holds it on), the program runs on the defaults and leaves the file.
prepare corrupt "$settings_on<clipMin>
    <val_0>9"
launch 5 none
expect_status_0
[ "$(grep -c "setting up osc on: " "$run/stdout.txt")" -eq 0 ] && pass "nothing applied" || fail "osc was set up"
expect_no_datagrams
expect_panel person
expect_settings_unchanged

# 3b. No movie: the player says so, the program shows its panel and tracks nothing.
prepare nomovie "$settings_on"
rm -f "$run/bin/data/kinectTest.mov"
launch 5 none
expect_status_0
if grep -q "cannot load movie .*kinectTest.mov" "$run/stderr.txt"; then pass "missing movie reported"; else
  fail "missing movie not reported"
fi
expect_no_datagrams
expect_panel empty

# 3c. No font: the panel says so and draws with bitmap text; the tracking goes on.
prepare nofont "$settings_on"
rm -f "$run/bin/data/MONACO.TTF"
launch 7 none
expect_status_0
expect_lines "ahhhhhh why does my font no work!" 1
expect_lines "font loaded okay!" 0
expect_panel person 14 282
if [ "$(wc -l <"$run/datagrams.txt")" -gt 0 ]; then pass "still sending"; else fail "no datagrams"; fi

echo "e2e: $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }') s in all, $failures failure(s)"
if [ "$failures" -gt 0 ]; then
  keep=1
  exit 1
fi
exit 0
