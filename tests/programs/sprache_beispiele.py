#!/usr/bin/env python3
"""Runs every example of the language description: each ```qor block is written as a program file (code
page 1252, with the header line) and run with "qor run --vars"; it must run to its end (exit 0) without a
hint of the check on stderr, and when a ```ausgabe block follows it, print exactly that.
   sprache_beispiele.py QOR DOCUMENT WORKDIR"""
import pathlib
import re
import subprocess
import sys

qor, document, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
blocks = re.findall(r"^```(\w+)\n(.*?)^```$", document.read_text(encoding="utf-8"), re.S | re.M)
failed = 0
examples = 0
for index, (kind, text) in enumerate(blocks):
    if kind != "qor":
        continue
    examples += 1
    program = work / f"sprache_{examples}.qor"
    lines = ["// QOR 1.5 - Programm"] + text.rstrip("\n").split("\n")
    program.write_bytes("\r\n".join(lines).encode("cp1252") + b"\r\n")
    run = subprocess.run([qor, "run", "--vars", str(program)], capture_output=True)
    out, err = run.stdout.decode("utf-8"), run.stderr.decode("utf-8")
    problems = []
    if run.returncode != 0:
        problems.append(f"exit status {run.returncode}")
    if err:
        problems.append(f"stderr: {err.strip()}")
    if index + 1 < len(blocks) and blocks[index + 1][0] == "ausgabe" and out != blocks[index + 1][1]:
        problems.append(f"output differs:\n{out}--- expected:\n{blocks[index + 1][1]}")
    if problems:
        failed += 1
        print(f"example {examples} (first line: {lines[1]}):\n  " + "\n  ".join(problems))
if examples == 0:
    print("no examples found")
    sys.exit(1)
print(f"{examples} examples, {failed} failed")
sys.exit(1 if failed else 0)
