#!/bin/sh
# Starts the real korvo window on an X display (run it under xvfb-run) without a document, notes
# the window's place and size, and quits through the File menu (English captions).
#
#   settings_window.sh KORVO WORKDIR
#
# Exit status: 0 when korvo quit by itself; 3 when it did not quit; 4 when its window did not
# appear. WORKDIR receives korvo's output and geometry.log ("X Y W H" of the window as the X
# server places it).
set -u
. "$(dirname "$0")/window_common.sh"

korvo=$1
work=$2

"$korvo" >"$work/korvo.log" 2>&1 &
pid=$!

win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvo 7\.0$' | head -n 1)
if [ -z "$win" ]; then
    kill "$pid" 2>/dev/null
    exit 4
fi
# Past the splash.
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "$X $Y $WIDTH $HEIGHT" >"$work/geometry.log"

quit_korvo
exit 0
