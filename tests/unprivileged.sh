#!/usr/bin/env bash
# Runs a test binary as user and group 65534 when the tests run as root, as CI runs them: root reads
# and writes past the permissions, so a file that only its creator can open, or a folder that
# refuses a file, would pass unseen there. Run by an ordinary user, the ordinary run of the test
# already is this one, and the test reports skipped.
#   bash unprivileged.sh <test binary> [its arguments]
set -euo pipefail

# The test's SKIP_RETURN_CODE.
skipped=77

binary="$1"
shift

if [ "$(id -u)" -ne 0 ]; then
    echo "Not run as root: the ordinary run of $(basename "$binary") already is an unprivileged one."
    exit "$skipped"
fi
if ! command -v setpriv >/dev/null; then
    echo "unprivileged.sh: setpriv (util-linux) is missing, so $(basename "$binary") cannot run as another user" >&2
    exit 1
fi

# The build folder may lie where the user cannot enter (under /root), so the binary runs from a copy
# in a fresh folder; it links the project's libraries statically and Qt from the system, so the copy
# needs nothing beside it. The user's working folder, HOME and temporary folder are a fresh one
# inside it, so that nothing the run makes outlives it.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"
cp "$binary" "$scratch/"
mkdir -m 0777 "$scratch/home"

status=0
# Qt warns of root's runtime folder, which is not the user's; without one it makes its own in TMPDIR.
(cd "$scratch/home" &&
    env -u XDG_RUNTIME_DIR HOME="$scratch/home" TMPDIR="$scratch/home" QT_QPA_PLATFORM=offscreen \
        setpriv --reuid=65534 --regid=65534 --clear-groups "$scratch/$(basename "$binary")" "$@") || status=$?
# QtTest's exit code counts the failed rows: 77 of them must not read as skipped.
if [ "$status" -eq "$skipped" ]; then
    status=1
fi
exit "$status"
