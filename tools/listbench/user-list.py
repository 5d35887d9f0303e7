#!/usr/bin/env python3
"""Times the load of a long user sound list: the Tyros 5 Panel list as the
program itself saves it (`smftool sounds save-list 74 --group panel`),
repeated N times as the user file, read by `smftool sounds pages 74` and by
`smftool sounds open SONG --model 74 --strip 1`. Prints, per N, the list's
lines and size, and each command's processor seconds (user and system, so
that a busy machine changes them little) and peak memory.
usage: user-list.py SMFTOOL SONG N...   (e.g. build/tools/smftool/smftool song.mid 1 40 120 200)"""
import os
import subprocess
import sys
import tempfile


def run(tool, args, env):
    """Processor seconds and peak resident memory (MB) of one smftool run."""
    p = subprocess.Popen([tool] + args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    seconds = usage.ru_utime + usage.ru_stime
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"smftool {' '.join(args)} failed: {err}")
    return seconds, usage.ru_maxrss / 1024


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    tool, song, counts = sys.argv[1], sys.argv[2], [int(n) for n in sys.argv[3:]]
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, VELMORA_DATA_DIR=os.path.join(tmp, "data"), VELMORA_CONFIG_DIR=os.path.join(tmp, "config"))
        os.makedirs(env["VELMORA_DATA_DIR"])
        os.makedirs(env["VELMORA_CONFIG_DIR"])
        user = os.path.join(env["VELMORA_DATA_DIR"], "_Yamaha_Tyros5_Panel.txt")
        subprocess.run([tool, "sounds", "save-list", "74", "--group", "panel", "--overwrite"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(user, "rb") as f:
            one = f.read()
        lines = one.count(b"\n")
        print("copies\tlines\tMB\tpages cpu s\tpages MB\topen cpu s\topen MB")
        for n in counts:
            with open(user, "wb") as f:
                f.write(one * n)
            pages = run(tool, ["sounds", "pages", "74"], env)
            opened = run(tool, ["sounds", "open", song, "--model", "74", "--strip", "1"], env)
            print(f"{n}\t{lines * n}\t{len(one) * n / 1e6:.1f}\t{pages[0]:.2f}\t{pages[1]:.0f}\t"
                  f"{opened[0]:.2f}\t{opened[1]:.0f}")


if __name__ == "__main__":
    main()
