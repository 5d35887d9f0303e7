# Private JACK servers of tests (tests/support/JackTestUtil.h) write their
# process id into the folder named by VELMORA_PRIVATE_JACK_DIR, one file
# each, and remove it when they stop the server. A test that crashed leaves
# its file behind; the run that started it ends that server, and only that
# one: servers of another run on the same machine are never touched.

# stop_recorded_jacks DIR: ends every server recorded in DIR that still runs.
stop_recorded_jacks() {
  local dir="$1" file pid
  [ -d "$dir" ] || return 0
  for file in "$dir"/*; do
    [ -f "$file" ] || continue
    pid="$(tr -dc '0-9' <"$file")"
    rm -f "$file"
    [ -n "$pid" ] || continue
    # A process id is reused once its process is gone: end it only while it
    # is still a private server.
    if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q -- "-n velmora_private_"; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do
        # Gone, or ended and only waiting for its parent to collect it.
        kill -0 "$pid" 2>/dev/null || break
        [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)" = Z ] && break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
}
