# The start the end-to-end scripts share, sourced after they set `name` (their prefix in messages) and
# `tools` (the commands they need): checks the tools and the binary, runs the script again inside Xvfb,
# and gives it a work folder, the screenshot folder, `shot` and `fail`. The script's own `pid` (a
# started qor) is stopped at the end.
qor=$(realpath "${1:-build/src/app/qor}")
for tool in xvfb-run xdotool import "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "$name: $tool fehlt (scripts/setup.sh)" >&2; exit 1; }
done
[ -x "$qor" ] || { echo "$name: $qor fehlt" >&2; exit 1; }

if [ -z "${QOR_SMOKE_INSIDE:-}" ]; then
  export QOR_SMOKE_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$qor"
fi

export QT_QPA_PLATFORM=xcb # the test suite's offscreen platform would show nothing on the display
work=$(mktemp -d)
shots=${QOR_SMOKE_SHOTS:-$work}
mkdir -p "$shots"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  import -window root "$shots/fehler.png" 2>/dev/null || true
  echo "$name: $*" >&2
  exit 1
}
shot() { import -window root "$shots/$1.png"; }
