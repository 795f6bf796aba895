# What the end-to-end scripts share (sourced, after `set -euo pipefail`): a temporary folder
# removed on exit with the program and the X server, the installation into it, an X server of its
# own, and the moves of a user: waiting for a window, clicking a control found by e2e_locate,
# focusing a window. The caller sets `locate` to the e2e_locate tool and `app` once it starts the
# program.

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

# On stderr, so that a failure inside a command substitution is still seen.
fail() { echo "FAIL: $*" >&2; exit 1; }

# Installs the build tree $1 into $work/Morvane, the folder `home` names.
install_program() {
    cmake --install "$1" --prefix "$work/Morvane" >/dev/null
    home="$work/Morvane"
}

start_display() {
    local display=90
    while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$display"
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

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

# Clicks the named control of a form whose window is $2 ($4: how many clicks, 1 when not given).
click() {
    local form="$1" wid="$2" control="$3" WIDTH HEIGHT X Y SCREEN WINDOW x y
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r x y < <("$locate" "$form" "$WIDTH" "$HEIGHT" "$control" 2>/dev/null) || fail "no control $control on $form"
    xdotool mousemove --window "$wid" "$x" "$y" click --repeat "${4:-1}" --delay 80 1
    sleep 0.3
}

focus() {
    xdotool mousemove --window "$1" 5 5
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

# Logs in with the default password and prints the start screen's window id.
log_in() {
    local login
    login="$(wait_window ' Morvane - Verdolinapesca')" || fail "the login form did not appear"
    focus "$login"
    xdotool type --delay 30 'verdolinapesca'
    xdotool key Return
    wait_window ' Morvane' || fail "the start screen did not appear after the default password"
}
