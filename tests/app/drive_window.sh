#!/bin/sh
# Drives the real korvo window on an X display (run it under xvfb-run): opens a document, finds the
# one red object on the screen, acts on it, saves with Ctrl+S and quits through the File menu
# (English captions).
#
#   drive_window.sh KORVO DOCUMENT WORKDIR drag DX DY
#       drags the object by DX, DY pixels with the left button
#   drive_window.sh KORVO DOCUMENT WORKDIR properties KEY...
#       double-clicks the object and types the keys (xdotool key names) into the dialog that opens
#   drive_window.sh KORVO DOCUMENT WORKDIR steps STEP...
#       runs the steps in order, each one argument: "at DX DY" moves the mouse DX, DY pixels from
#       the red object's centre, "screen X Y" to a point of the screen, "click B", "press B",
#       "release B" use mouse button B, "key K" presses key K, "type TEXT" types the text, and
#       "dialog" gives the keyboard to the property dialog that has just opened ("dialog WORD" to the
#       window whose title holds WORD), "shot NAME" saves a
#       screenshot as WORKDIR/NAME.png (to see a drag under way)
#
# Exit status: 0 when everything ran and korvo quit by itself; 2 when no red object showed; 3 when
# korvo did not quit; 4 when its window did not appear. WORKDIR receives the screenshot and
# korvo's output.
set -u
. "$(dirname "$0")/window_common.sh"

korvo=$1
document=$2
work=$3
action=$4
shift 4

"$korvo" "$document" >"$work/korvo.log" 2>&1 &
pid=$!

# The window at the top-left corner of the screen with a fixed size.
win=$(timeout 60 xdotool search --sync --onlyvisible --name 'Korvo 7.0 - ' | head -n 1)
if [ -z "$win" ]; then
    kill "$pid" 2>/dev/null
    exit 4
fi
xdotool windowmove --sync "$win" 0 0 windowsize --sync "$win" 1200 760

# The bounding box of the pure red pixels as "WxH+X+Y", once the splash is gone and the
# document shows.
box=""
tries=0
while [ "$tries" -lt 60 ]; do
    import -window root "$work/screen.png" 2>/dev/null
    box=$(convert "$work/screen.png" -fill black +opaque "#ff0000" -format '%@' info: 2>/dev/null)
    case "$box" in
    0x0* | "" | *x0+*) ;;
    *) break ;;
    esac
    box=""
    tries=$((tries + 1))
    sleep 0.5
done
if [ -z "$box" ]; then
    kill "$pid" 2>/dev/null
    exit 2
fi
width=${box%%x*}
rest=${box#*x}
height=${rest%%+*}
rest=${rest#*+}
left=${rest%%+*}
top=${rest#*+}
x=$((left + width / 2))
y=$((top + height / 2))
echo "red object at ${box}, pressed at ${x},${y}" >"$work/drive.log"

xdotool windowfocus --sync "$win"
sleep 0.3
xdotool mousemove --sync "$x" "$y"
sleep 0.3
case "$action" in
drag)
    dx=$1
    dy=$2
    xdotool mousedown 1
    sleep 0.3
    xdotool mousemove --sync $((x + dx / 2)) $((y + dy / 2))
    sleep 0.3
    xdotool mousemove --sync $((x + dx)) $((y + dy))
    sleep 0.3
    xdotool mouseup 1
    ;;
properties)
    xdotool click --repeat 2 --delay 80 1
    # The dialog is a window of its own. Without a window manager nothing moves the keyboard
    # focus to it, so the drive does.
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name 'properties|Pen and brush|Label|Textrect|Dimension' | head -n 1)
    echo "dialog window: ${dialog}" >>"$work/drive.log"
    sleep 0.5
    if [ -n "$dialog" ]; then
        xdotool windowfocus --sync "$dialog"
    fi
    import -window root "$work/dialog.png" 2>/dev/null
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.2
    done
    ;;
steps)
    for step in "$@"; do
        set -- $step
        case "$1" in
        at) xdotool mousemove --sync $((x + $2)) $((y + $3)) ;;
        screen) xdotool mousemove --sync "$2" "$3" ;;
        click) xdotool click "$2" ;;
        press) xdotool mousedown "$2" ;;
        release) xdotool mouseup "$2" ;;
        key) xdotool key "$2" ;;
        shot) import -window root "$work/$2.png" 2>/dev/null ;;
        type)
            shift
            xdotool type --delay 60 "$*"
            ;;
        dialog)
            # "dialog" alone: a property dialog; "dialog WORD": the window whose title holds WORD.
            dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "${2:-properties|Label|Textrect}" | head -n 1)
            echo "dialog window: ${dialog}" >>"$work/drive.log"
            sleep 0.5
            if [ -n "$dialog" ]; then
                xdotool windowfocus --sync "$dialog"
            fi
            ;;
        esac
        echo "step: $step" >>"$work/drive.log"
        sleep 0.3
    done
    import -window root "$work/drawn.png" 2>/dev/null
    ;;
esac
sleep 0.5
xdotool windowfocus --sync "$win"
xdotool key ctrl+s
sleep 1.5
quit_korvo
echo "korvo quit with status $quit_status" >>"$work/drive.log"
exit 0
