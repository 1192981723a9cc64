#!/usr/bin/env python3
"""Writes a random line list: make_linelist.py ROWS FILE [pipe|mixed|dn].

pipe: plain pipe runs. mixed: pipes, heat-traced pipes and vessels with
nozzles, with a few quoted notes (commas, quotes, line breaks), numbers in
unusual but valid forms, and lines that cannot be computed. dn: a take-off
as estimators type it, pipes by their DN sizes (a few by the outer
diameter), some of the 2015 edition, and vessels."""
import random
import sys

rows, path = int(sys.argv[1]), sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else "pipe"
rng = random.Random(1)
THICKNESS = (0, 30, 40, 50, 60, 80, 100)


def number():
    """A diameter-like number in one of the forms people type."""
    forms = (
        lambda: str(rng.randint(15, 1200)),
        lambda: f"{rng.randint(150, 12000) / 10}",
        lambda: f"{rng.randint(1500, 120000) / 100}",
        lambda: f" {rng.randint(15, 1200)} ",
        lambda: f"{rng.randint(2, 120)}E1",
        lambda: f"+{rng.randint(15, 1200)}.",
    )
    return rng.choice(forms[:3] if rng.random() < 0.97 else forms[3:])()


# The metric series' outer diameters, mm.
OUTER = (18, 25, 32, 38, 45, 57, 76, 89, 108, 133, 159, 219, 273, 325, 377, 426, 478, 529,
         630, 720, 820, 920, 1020)


def note():
    r = rng.random()
    if r < 0.90:
        return ""
    if r < 0.95:
        return f"N{rng.randint(1, 999)}"
    if r < 0.98:
        return '"near the pump, east side"'
    if r < 0.995:
        return '"say ""hot"" here"'
    return '"two\nlines"'


def nozzles():
    items = [f"{rng.randint(15, 600)}x{rng.randint(100, 400)}"
             for _ in range(rng.choice((0, 1, 1, 2, 3)))]
    return ";".join(items)


def mixed_line(i, sized=False):
    if sized:
        return sized_line(i)
    r = rng.random()
    if r < 0.45:
        return (f"pipe,P{i},{number()},{rng.randint(1, 30000) / 10},"
                f"{rng.choice(THICKNESS)},,,,,,{note()}")
    if r < 0.65:
        gap = rng.choice(("", "15", "12.5", "20"))
        tracing = rng.choice(("", "single", "wide", "Wide"))
        return (f"pipe,T{i},{rng.randint(25, 600)},{rng.randint(1, 5000) / 10},"
                f"{rng.choice(THICKNESS[1:])},,{rng.choice((10, 15, 20, 25, 25.4, 32))},"
                f"{gap},{tracing},,{note()}")
    if r < 0.98:
        heads = rng.choice(("", "0", "1", "2", "2", "0.5"))
        return (f"vessel,V{i},{rng.randint(300, 4000)},{rng.randint(500, 20000)},"
                f"{rng.choice(THICKNESS)},{heads},,,,{nozzles()},{note()}")
    return rng.choice((
        f"pipe,E{i},abc,10,50,,,,,,bad number",
        f"tank,E{i},1,1,1,,,,,,unknown kind",
        f"vessel,E{i},1000,3000,50,1,,,,500-200,bad nozzle",
        f"pipe,E{i},,10,50,,,,,,empty diameter",
    ))


def sized_line(i):
    r = rng.random()
    if r < 0.65:
        return (f"pipe,P{i},{rng.choice(OUTER)},{rng.randint(1, 30000) / 10},"
                f"{rng.choice(THICKNESS)},,,,,,{note()}")
    if r < 0.8:
        return (f"pipe,T{i},{rng.choice(OUTER[5:])},{rng.randint(1, 5000) / 10},"
                f"{rng.choice(THICKNESS[1:])},,{rng.choice(OUTER[:3])},15,single,,{note()}")
    if r < 0.98:
        return (f"vessel,V{i},{rng.randint(4, 20) * 200},{rng.randint(500, 20000)},"
                f"{rng.choice(THICKNESS)},2,,,,{nozzles()},{note()}")
    return f"pipe,E{i},abc,10,50,,,,,,bad number"


with open(path, "w", newline="") as f:
    if mode == "pipe":
        f.write("kind,line,diameter,length,thickness\n")
        for i in range(rows):
            f.write(f"pipe,L{i},{rng.randint(15, 1200)},{rng.randint(1, 30000) / 10},"
                    f"{rng.choice(THICKNESS)}\n")
    elif mode in ("mixed", "sized"):
        f.write("kind,line,diameter,length,thickness,heads,tracing_diameter,tracing_gap,"
                "tracing,nozzles,note\n")
        for i in range(rows):
            f.write(mixed_line(i, mode == "sized") + "\n")
    elif mode == "dn":
        sizes = (15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300, 350, 400,
                 450, 500, 600)
        f.write("kind,line,diameter,length,thickness,edition,heads,note\n")
        for i in range(rows):
            edition = "2015" if rng.random() < 0.2 else ""
            if rng.random() < 0.9:
                size = rng.choice(sizes)
                diameter = f"DN{size}" if rng.random() < 0.9 else str(rng.choice((57, 89, 108, 159)))
                f.write(f"pipe,P{i},{diameter},{rng.randint(1, 3000) / 10},"
                        f"{rng.choice(THICKNESS)},{edition},,{note()}\n")
            else:
                f.write(f"vessel,V{i},{rng.choice((800, 1000, 1200, 1600, 2000, 2400))},"
                        f"{rng.choice((2000, 3000, 4500, 6000))},{rng.choice(THICKNESS)},"
                        f"{edition},2,{note()}\n")
    else:
        sys.exit(f"make_linelist.py: unknown kind of list '{mode}'")
