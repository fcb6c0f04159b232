# Sourced by the desktop person tests, inside the virtual display: finds the runner's window and gives
# a person's hands and eyes. Needs $shots (where screenshots go) and the runner started as $game.
find_window() {
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --name '^Runner$' 2>/dev/null | head -1 || true)
        [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || { echo "FAIL: no window"; kill "$game"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$win")"
}
# A design point (origin bottom left, 800 x 480 stretched over the window) to the screen.
click() {
    sx=$((X + $1 * WIDTH / 800)); sy=$((Y + (480 - $2) * HEIGHT / 480))
    xdotool mousemove "$sx" "$sy" click 1
}
press() { xdotool key --window "$win" "$1"; }
shot() { import -window root "$shots/$1.png"; }
