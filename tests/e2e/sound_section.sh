# The display test's sound section, read by run_e2e.sh: the game plays into SDL's disk
# audio driver while it fires, opens a door and is hit by the guard behind it. What it
# played must sound within 100 ms of each event and stay silent while nothing happens.
# The file grows in real time (16-bit stereo, 22050 frames per second); its size just
# before an action marks the action's place. The driver writes through a 4096-byte
# stdio buffer, so the size read may lag the true place by up to that much.

sound_level_text() {
  # The player at (1500, 1500) looking up, just below checkpoint 1 whose script opens
  # door 0 (a wall across the whole map at y 1300) and brings a guard behind it from
  # the box far away where it waited unheard.
  printf '%s\n' MH106 am 0 np 1 nw 5 nchkpts 2 nlist 0 ndoor 1 pjs \
    p-j 1500 1500 0 8 0 0 p-j 2900 100 180 1 0 0 walls cw-al 100 200 100 200 cw-al 0 2999 1300 1310 \
    cw-al 2850 2950 50 55 cw-al 2850 2950 145 150 cw-al 2850 2855 50 150 cw-al 2945 2950 50 150 \
    checkpoints chkpt 0 10 0 10 w0000w0100a01 chkpt 1450 1550 1470 1489 d00t0115001150a02 \
    chkpt 2900 2950 2900 2950 '' kill_lists klist 0 '' doors door 1 6 weapons
  for _ in 1 2 3 4 5 6 7 8; do printf '%s\n' wea 2 0 1000 10 0 0 0; done
  echo models
  for _ in 1 2 3 4 5 6 7 8; do printf '%s\n' model 10 0 0 100 0 0 0 0 0 0 0; done
  printf '%s\n' nazur 'well done' theend
}

sound_bytes() { stat -c %s "$1" 2>/dev/null || echo 0; }
sound_rate=88200  # bytes per second
sound_within=$((4096 + sound_rate / 10))

# Sound must start within 100 ms (plus the driver's buffer) of the action that xdotool
# delivered between the places $2 and $3.
expect_sound_after() {
  local at
  at=$(python3 "$here/sound.py" first "$1" "$2" $(($3 + sound_within))) ||
    fail "$4: nothing heard within 100 ms ($at)"
  echo "  $4: heard $(( (at - $3) * 1000 / sound_rate )) ms after the action's place"
}

expect_silence() {
  python3 "$here/sound.py" silent "$1" "$2" "$3" >/dev/null || fail "$4: sound while nothing happens"
}

# Full screen on a display of the frame's size, so that screen places are frame places.
start_display 640x480
dir=$(make_folder sound)
sound_level_text >"$work/sound_level.txt"
"$game_dir/zelvar-level" build "$work/sound_level.txt" "$dir/level1.dat" >/dev/null || fail "the sound level"
raw="$dir/audio.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
sleep 0.5
quiet_from=$(sound_bytes "$raw"); sleep 0.6; quiet_to=$(sound_bytes "$raw")
((quiet_to > quiet_from)) || fail "the disk audio file does not grow"

xdotool mousemove 240 85
click_at=$(sound_bytes "$raw")
xdotool click 1  # new game
click_done=$(sound_bytes "$raw")
sleep 0.6
xdotool key Escape                # play
sleep 0.8
idle_from=$(sound_bytes "$raw"); sleep 0.6; idle_to=$(sound_bytes "$raw")

fire_at=$(sound_bytes "$raw")
xdotool mousedown 1
fire_done=$(sound_bytes "$raw")
sleep 0.2
xdotool mouseup 1
sleep 0.8

door_at=$(sound_bytes "$raw")
xdotool keydown w
door_done=$(sound_bytes "$raw")
sleep 0.1
xdotool keyup w
sleep 1.5
hit_from=$(( door_at + sound_rate / 2 )); hit_to=$(sound_bytes "$raw")
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after the sound run"
! grep -q 'without sound' "$dir/stderr.txt" || fail "the disk driver refused: $(cat "$dir/stderr.txt")"

expect_silence "$raw" "$quiet_from" "$quiet_to" "the menu"
expect_sound_after "$raw" "$click_at" "$click_done" "the menu button"
expect_silence "$raw" "$idle_from" "$idle_to" "standing in the level"
expect_sound_after "$raw" "$fire_at" "$fire_done" "the shot"
expect_sound_after "$raw" "$door_at" "$door_done" "the door"
# The guard behind the door fires at the player and hits: sound goes on after the door's.
python3 "$here/sound.py" first "$raw" "$hit_from" "$hit_to" >/dev/null || fail "the guard's shots and hits unheard"
echo "ok: sound of the menu, a shot, a door and hits"

# A sound driver that cannot be had: one line on the terminal and in the log, and the
# game plays on silently.
dir=$(make_folder nosound)
SDL_AUDIODRIVER=no-such-driver start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc without sound"
[[ "$(grep -c 'without sound' "$dir/stderr.txt")" == 1 ]] || fail "no single line on the terminal without sound"
[[ "$(grep -c '^sound off: ' "$dir/Log.txt")" == 1 ]] || fail "no single log line without sound"
echo "ok: no sound device"
