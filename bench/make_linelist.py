#!/usr/bin/env python3
"""Writes a random line list of pipe runs: make_linelist.py ROWS FILE."""
import random
import sys

rows, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(1)
with open(path, "w", newline="") as f:
    f.write("kind,line,diameter,length,thickness\n")
    for i in range(rows):
        f.write(f"pipe,L{i},{rng.randint(15, 1200)},{rng.randint(1, 30000) / 10},"
                f"{rng.choice((0, 30, 40, 50, 60, 80, 100))}\n")
