#!/usr/bin/env python3
"""What an estimator would otherwise write: pipe quantities with the csv
module and floats. linelist.py IN OUT"""
import csv
import math
import sys

with open(sys.argv[1], newline="") as src, open(sys.argv[2], "w", newline="") as dst:
    reader = csv.reader(src)
    writer = csv.writer(dst, lineterminator="\n")
    header = next(reader)
    writer.writerow(header + ["anticorrosion_area_m2", "insulation_surface_m2", "insulation_volume_m3"])
    for row in reader:
        D, L, T = float(row[2]) / 1000, float(row[3]), float(row[4]) / 1000
        s1 = math.pi * L * D
        s2 = 0 if T == 0 else math.pi * L * (D + 2.1 * T + 0.0082)
        v = math.pi * L * (D + 1.033 * T) * 1.033 * T
        writer.writerow(row + [f"{round(s1, 2):g}", f"{round(s2, 2):g}", f"{round(v, 2):g}"])
