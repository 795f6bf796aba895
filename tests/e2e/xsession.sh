# Sourced by the end-to-end scripts, with $build (the build folder), $locate (the e2e_locate
# program) and, when the script needs more tools than Xvfb and xdotool, $more_tools set: installs the program into a temporary folder $home (inside $work, removed at the
# end with the X server and the program), starts Xvfb on a free display and defines the steps a
# user takes.

for tool in Xvfb xdotool ${more_tools:-}; do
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

# Starts the installed program in its folder; $login is the login form's window.
start_program() {
    cd "$home"
    ./morvane &
    app=$!
    login="$(wait_window ' Morvane - Verdolinapesca')" || fail "the login form did not appear"
}

# Logs in with the default password; $start is the start screen's window.
log_in() {
    focus "$login"
    xdotool type --delay 30 'verdolinapesca'
    xdotool key Return
    start="$(wait_window ' Morvane')" || fail "the start screen did not appear after the default password"
}
