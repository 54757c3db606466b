#!/usr/bin/env python3
"""Every example of the help that needs neither a window, a device, a file
that does not ship nor the prompt runs headless without an error report.

    help_examples_test.py BASRUN SOURCE_DIR [CARTRIDGE]

Each example runs in a directory of its own, with a few lines on standard
input for INPUT; the English error messages come from the messages file.
With a cartridge (one of the test ROMs of the build) the examples of the
NES module run too, with that cartridge as their game.nes.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

basrun, src = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
cartridge = sys.argv[3] if len(sys.argv) > 3 and os.path.isfile(sys.argv[3]) else None
sys.path.insert(0, os.path.join(src, "tools", "help"))
import teach  # noqa: E402

messages = []
with open(os.path.join(src, "tools", "messages", "messages.txt"), encoding="utf-8") as f:
    for line in f:
        m = re.match(r'E(\d+) (".*")$', line.strip())
        if m and int(m.group(1)) > 0:
            messages.append(json.loads(m.group(2)))


def error_report(out):
    for line in out.splitlines():
        for msg in messages:
            if line == msg or line.startswith(msg + " in ") or line.startswith(msg + " ("):
                return line
    return None


failed, ran, skipped = [], 0, {}
for command, code in teach.EXAMPLES.items():
    need = teach.NEEDS.get(command)
    with_cartridge = need == "file" and cartridge and '"game.nes"' in code
    if need and not with_cartridge:
        skipped[need] = skipped.get(need, 0) + 1
        continue
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "example.bas")
        with open(path, "w", encoding="utf-8") as f:
            f.write(code + "\n")
        if with_cartridge:
            shutil.copy(cartridge, os.path.join(d, "game.nes"))
        try:
            p = subprocess.run([basrun, path], cwd=d, input=b"ADA\n42\n42\n", capture_output=True,
                               timeout=20, env=dict(os.environ, HOME=d, QUORVEL_ROOT=src))
            out = p.stdout.decode("utf-8", "replace")
            bad = error_report(out) or (None if out.rstrip().endswith("OK") else "no OK at the end")
            if p.returncode != 0:
                bad = "exit status %d: %s" % (p.returncode, p.stderr.decode("utf-8", "replace")[-2000:])
        except subprocess.TimeoutExpired:
            bad, out = "did not end within 20 s", ""
    ran += 1
    if bad:
        failed.append((command, bad, code, out))

for command, bad, code, out in failed:
    print("FAIL %s: %s\n--- example:\n%s\n--- output:\n%s" % (command, bad, code, out))
print("%d examples ran, %d failed; skipped: %s" % (ran, len(failed),
      ", ".join("%d need %s" % (n, k) for k, n in sorted(skipped.items()))))
sys.exit(1 if failed else 0)
