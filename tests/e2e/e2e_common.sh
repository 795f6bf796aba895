# Sourced by the end-to-end scripts after they set $build (the build folder) and $locate (the
# e2e_locate tool): installs the program into a temporary folder, starts an X server, and gives
# the helpers that find windows and click named controls. Everything goes when the script exits.
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (bash morvane.sh test installs it)"; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/Morvane" >/dev/null
home="$work/Morvane"

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; exit 1; }

# Prints the id of the visible window whose title is exactly $1.
wait_window() {
    local wid
    for _ in $(seq 150); do
        wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
        if [ -n "$wid" ]; then echo "$wid"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Clicks the named control of a form whose window is $2.
click() {
    local form="$1" wid="$2" control="$3" WIDTH HEIGHT X Y SCREEN WINDOW x y
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r x y < <("$locate" "$form" "$WIDTH" "$HEIGHT" "$control") || fail "no control $control on $form"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    sleep 0.3
}

focus() {
    xdotool mousemove --window "$1" 5 5
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}


# Starts the installed program in its folder, sees that only the login form shows, logs in with
# the default password and sets $start to the start screen's window.
log_in() {
    local login visible
    cd "$home"
    ./morvane &
    app=$!
    login="$(wait_window ' Morvane - Verdolinapesca')" || fail "the login form did not appear"
    visible="$(xdotool search --onlyvisible --name 'Morvane' | wc -l)"
    [ "$visible" -eq 1 ] || fail "$visible windows visible at start, expected only the login form"
    focus "$login"
    xdotool type --delay 30 'verdolinapesca'
    xdotool key Return
    start="$(wait_window ' Morvane')" || fail "the start screen did not appear after the default password"
}

# Answers the notice that follows a save.
dismiss_notice() {
    local box
    box="$(wait_window ' Morvane')" || fail "no message after saving"
    focus "$box"
    xdotool key Return
    sleep 0.5
}
