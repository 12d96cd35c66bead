# Shared steps of the window drives, sourced by them (POSIX sh).

# Quits korvo through the File menu (English captions) and waits for it to end; exits the drive
# with status 3 when it does not quit within 30 seconds. Needs $win and $pid.
quit_korvo() {
    xdotool windowfocus --sync "$win"
    sleep 0.3
    xdotool key alt+f
    sleep 0.5
    xdotool key x
    waited=0
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$waited" -ge 60 ]; then
            kill "$pid" 2>/dev/null
            exit 3
        fi
        waited=$((waited + 1))
        sleep 0.5
    done
    wait "$pid"
    quit_status=$?
}
