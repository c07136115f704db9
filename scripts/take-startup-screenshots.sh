#!/usr/bin/env bash
# Takes the README's screenshots of the start-up (docs/screenshots/splash.png and about.png)
# from the real program under Xvfb and openbox: the splash while the program starts, and the
# about box that the About button shows over the main window (clicked with xdotool).
# The program runs from a copy of the build's program folder, started from another folder.
set -euo pipefail
if [ -z "${CLAVENOR_SHOTS_INNER:-}" ]; then
    here=$(cd "$(dirname "$0")/.." && pwd)
    cmake -S "$here" -B "$here/build" >/dev/null
    cmake --build "$here/build" --target clavenor Res Form -j2
    CLAVENOR_SHOTS_INNER=1 exec xvfb-run -a -s "-screen 0 1024x640x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/startup-shotsXXXX)
wm=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cp -r "$here/build/Clavenor" "$work/Clavenor"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1.5
(cd / && exec "$work/Clavenor/clavenor" >/dev/null 2>&1) &
pid=$!
mkdir -p "$here/docs/screenshots"

# The splash: up for two seconds; taken after one, with a margin of desktop around it.
sleep 1
splash=$(xdotool search --sync --onlyvisible --classname clavenor | head -1)
eval "$(xdotool getwindowgeometry --shell "$splash")"
import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" +repage \
    "$here/docs/screenshots/splash.png"

# The about box over the main window (captioned with the product name and the version).
main=$(xdotool search --sync --onlyvisible --name '^Clavenor [0-9]' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
# btnAbout lies at 618,73 of the window, 48 pixels square.
xdotool mousemove $((X + 642)) $((Y + 97))
sleep 0.5
xdotool click 1
xdotool search --sync --onlyvisible --name '^About ' >/dev/null
sleep 1
import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 120))+$((X - 20))+$((Y - 60))" +repage \
    "$here/docs/screenshots/about.png"
xdotool key Return
echo "wrote docs/screenshots/splash.png and docs/screenshots/about.png"
