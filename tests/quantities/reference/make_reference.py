#!/usr/bin/env python3
"""Writes reference.txt: shown texts computed with exact rational arithmetic.

Every operation is done exactly with Fractions and then rounded to the x87
extended format (64-bit significand, ties to even), so the file is an
independent account of what the library must show. Run it again only to
change the cases; the test reads the file.
"""
import random
import re
from fractions import Fraction
from pathlib import Path


def ext(q):
    """Round a rational to the nearest 64-bit-significand binary value."""
    q = Fraction(q)
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    scaled = a / Fraction(2) ** (e - 63)  # in [2^63, 2^64)
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * Fraction(n) * Fraction(2) ** (e - 63)


def add(a, b): return ext(a + b)
def mul(a, b): return ext(a * b)
def div(a, b): return ext(a / b)


PI = ext(Fraction("3.1415926535897932385"))
C = {t: ext(Fraction(t)) for t in ("2.1", "1.05", "1.033", "0.05", "0.0032", "0.005", "0.033", "1.6", "1.5",
                                   "1.03", "0.03", "0.4", "0.6")}
# The thickness allowance a and its rate, by edition of the norm.
ALLOWANCE = {"2000": (C["1.033"], C["0.033"]), "2015": (C["1.03"], C["0.03"])}


def round_half_even(q):
    n = q.numerator // q.denominator
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return n


def scaled_round(x, k):
    return div(Fraction(round_half_even(mul(x, k))), k)


def fmt(x):
    if x == 0:
        return "0"
    if x < 0:
        return "-" + fmt(-x)
    e = 0  # x = 0.d1d2... * 10^e
    while Fraction(10) ** e <= x:
        e += 1
    while Fraction(10) ** (e - 1) > x:
        e -= 1
    digits18 = round_half_even(x / Fraction(10) ** (e - 18))
    if digits18 == 10 ** 18:
        digits18 //= 10
        e += 1
    s = str(digits18)
    n15 = int(s[:15]) + (1 if s[15] >= "5" else 0)
    if n15 == 10 ** 15:
        n15 //= 10
        e += 1
    d = str(n15).rstrip("0")
    if -3 <= e <= 15:
        if e > 0:
            d = d.ljust(e, "0")
            return d[:e] + ("." + d[e:] if len(d) > e else "")
        return "0." + "0" * (-e) + d
    out = d[0] + ("." + d[1:] if len(d) > 1 else "") + "E"
    return out + ("-" if e - 1 < 0 else "") + str(abs(e - 1))


def shown(x):
    return fmt(scaled_round(x, 100))


def bits(x):
    """The exact value as a 64-bit significand and a power of two: n p e is n * 2^e."""
    if x == 0:
        return "0"
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    n = a / Fraction(2) ** (e - 63)
    assert n.denominator == 1
    return ("-" if x < 0 else "") + f"{n.numerator}p{e - 63}"


def surface_diameter(d, t, edition):
    t2 = mul(t, 2)
    insulated = add(add(t2, d), mul(t2, C["0.05"]))
    return add(add(insulated, C["0.0032"]), C["0.005"]) if edition == "2000" else insulated


def pipe(D, L, T, edition="2000"):
    a, rate = ALLOWANCE[edition]
    d, t = div(D, 1000), div(T, 1000)
    pl = mul(PI, L)
    s1 = mul(pl, d)
    s2 = mul(pl, surface_diameter(d, t, edition))
    t33 = mul(t, rate)
    v = mul(mul(pl, add(add(d, t), t33)), add(t, t33))
    return s1, s2, v


def vessel(D, L, T, N, edition="2000", head=C["1.6"]):
    a, rate = ALLOWANCE[edition]
    d, l, t, r = div(D, 1000), div(L, 1000), div(T, 1000), div(D, 2000)
    lp = mul(l, PI)
    s1 = add(mul(lp, d), mul(mul(mul(mul(r, r), PI), head), N))
    g = div(add(mul(t, C["2.1"]), d), 2)
    shell = mul(lp, surface_diameter(d, t, edition))
    s2 = add(shell, mul(mul(mul(mul(g, g), PI), head), N))
    h = div(add(mul(t, a), d), 2)
    t33 = mul(t, rate)
    body = mul(mul(lp, add(add(d, t), t33)), add(t, t33))
    heads = mul(mul(mul(mul(mul(mul(h, h), PI), head), a), t), N)
    return s1, s2, add(body, heads)


# The fittings' formulas exactly as the norm's table prints them (anti-corrosion
# area, insulation volume, insulation surface), read by evaluate() below.
FITTINGS = {
    "valve": ("π · D · 2.5D · K · N", "π · (D + aδ) · 2.5D · aδ · K · N", "π · (D + 2.1δ) · 2.5D · K · N"),
    "flange": ("π · D · 1.5D · K · N", "π · (D + aδ) · 1.5D · aδ · K · N", "π · (D + 2.1δ) · 1.5D · K · N"),
    "elbow": ("π · D · 1.5D · K · 2π · N / B", "π · (D + aδ) · 1.5D · 2π · aδ · N / B",
              "π · (D + 2.1δ) · 1.5D · 2π · N / B"),
}


def term(text, env):
    """A coefficient and symbols written together (2.5D, aδ, 2π): one product."""
    coefficient, symbols = re.fullmatch(r"([0-9.]*)(\D*)", text).groups()
    values = ([ext(Fraction(coefficient))] if coefficient else []) + [env[c] for c in symbols]
    out = values[0]
    for v in values[1:]:
        out = mul(out, v)
    return out


def factor(text, env):
    if text.startswith("("):
        left, right = text[1:-1].split(" + ")
        return add(term(left, env), term(right, env))
    return term(text, env)


def evaluate(formula, env):
    """Left to right, one rounding per operation."""
    parts = re.split(r" ([·/]) ", formula)
    out = factor(parts[0], env)
    for op, text in zip(parts[1::2], parts[2::2]):
        out = mul(out, factor(text, env)) if op == "·" else div(out, factor(text, env))
    return out


def fitting(kind, D, T, N, edition):
    base, angle = (kind[:5], kind[5:]) if kind.startswith("elbow") else (kind, "")
    env = {"π": PI, "D": div(D, 1000), "δ": div(T, 1000), "K": C["1.05"], "N": N,
           "a": ALLOWANCE[edition][0], "B": Fraction(4 if angle == "90" else 8)}
    area, volume, surface = (evaluate(f, env) for f in FITTINGS[base])
    return area, surface, volume


# A dome roof's cap and a flange turn-up, as the norm prints them (a dome's
# anti-corrosion area, insulation volume and surface; a turn-up's area).
DOME = ("2π · r · h · N", "2π · r · (h + aδ) · aδ · N", "2π · r · (h + 2.1δ) · N")
TURNUP = "π · (D + A) · A · N"


def dome(R, H, T, N, edition):
    env = {"π": PI, "r": div(R, 1000), "h": div(H, 1000), "δ": div(T, 1000), "N": N,
           "a": ALLOWANCE[edition][0]}
    area, volume, surface = (evaluate(f, env) for f in DOME)
    return area, surface, volume


def turnup(D, A, N):
    return evaluate(TURNUP, {"π": PI, "D": div(D, 1000), "A": div(A, 1000), "N": N})


def traced(D, d2, gap, wide):
    return add(add(D, mul(d2, C["1.5"])) if wide else add(D, d2), gap)


def nozzle(d, h, T, edition="2000"):
    a = ALLOWANCE[edition][0]
    t = div(T, 1000)
    s = mul(mul(add(mul(t, C["2.1"]), div(d, 1000)), PI), add(mul(t, C["1.05"]), div(h, 1000)))
    ta = mul(t, a)
    v = mul(mul(mul(mul(add(ta, div(d, 1000)), PI), add(ta, div(h, 1000))), t), a)
    return s, v


def layered(D, L, Ts, edition, base):
    """Each layer by the pipe's formula on the diameter it is laid on; S1 on the
    pipe, S2 on the outermost layer."""
    below, volumes, diameters = Fraction(0), [], []
    s1 = s2 = None
    for T in Ts:
        Dn = add(D, mul(C["2.1"] if base == "allowed" else Fraction(2), below))
        a, s, v = pipe(Dn, L, T, edition)
        s1 = s1 if s1 is not None else mul(mul(PI, L), div(D, 1000))
        s2 = s
        volumes.append(v)
        diameters.append(Dn)
        below = add(below, T)
    return s1, s2, volumes, diameters


# A rectangular duct as the 2015 edition prints it: V = [2(A + B) + 4×1.03δ]×1.03δ×L,
# S = [2(A + B) + 8×1.05δ]×L, painting on 2(A + B)·L.
def duct(A, B, L, T):
    a, b, t = div(A, 1000), div(B, 1000), div(T, 1000)
    p = mul(2, add(a, b))
    at = mul(C["1.03"], t)
    s1 = mul(p, L)
    v = mul(mul(add(p, mul(4, at)), at), L)
    s2 = mul(add(p, mul(8, mul(C["1.05"], t))), L)
    return s1, s2, v


def parse(text):
    return ext(Fraction(text))


def decimal(rng, whole, places):
    text = str(rng.randint(0, whole))
    p = rng.choice(places)
    if p:
        text += "." + "".join(rng.choice("0123456789") for _ in range(p))
    return text


def main():
    rng = random.Random(20261215)
    lines = []
    for _ in range(2500):
        D, L, T = decimal(rng, 3000, [0, 0, 1, 2]), decimal(rng, 2000, [0, 1, 2, 3]), decimal(rng, 250, [0, 0, 0, 1])
        s1, s2, v = pipe(parse(D), parse(L), parse(T))
        lines.append(f"pipe {D} {L} {T} | {shown(s1)} {shown(s2)} {shown(v)}")
    for _ in range(2500):
        D, L, T = decimal(rng, 6000, [0, 0, 1]), decimal(rng, 30000, [0, 0, 1]), decimal(rng, 250, [0, 0, 1])
        N = rng.choice(["0", "1", "2", "2", "3", "0.5"])
        s1, s2, v = vessel(parse(D), parse(L), parse(T), parse(N))
        lines.append(f"vessel {D} {L} {T} {N} | {shown(s1)} {shown(s2)} {shown(v)}")
    for _ in range(1000):
        D, d2, gap = decimal(rng, 1000, [0, 0, 1, 2]), decimal(rng, 60, [0, 1]), decimal(rng, 30, [0, 0, 1])
        wide = rng.random() < 0.5
        lines.append(f"traced {D} {d2} {gap} {'wide' if wide else 'single'} | {fmt(traced(parse(D), parse(d2), parse(gap), wide))}")
    def nozzles(edition):
        T = decimal(rng, 200, [0, 0, 1])
        area, volume = "0", "0"
        items = []
        for _ in range(rng.randint(1, 6)):
            d, h = decimal(rng, 1200, [0, 0, 1]), decimal(rng, 500, [0, 0, 1])
            s, v = nozzle(parse(d), parse(h), parse(T), edition)
            area = fmt(scaled_round(add(parse(area), parse(fmt(s))), 1000))
            volume = fmt(scaled_round(add(parse(volume), parse(fmt(v))), 1000))
            items.append(f"{d}x{h}={fmt(s)},{fmt(v)},{area},{volume}")
        lines.append(f"nozzles {T}{' 2015' if edition == '2015' else ''} | {' '.join(items)}")

    for _ in range(500):
        nozzles("2000")
    for _ in range(3000):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 19)))
        cut = rng.randint(0, len(digits))
        text = (digits[:cut] or "0") + "." + digits[cut:] + f"e{rng.randint(-30, 30)}"
        lines.append(f"format {text} | {fmt(parse(text))}")
    # The two editions and the head factor; the first lines are the worked
    # vessel at the program's 1.6 and the norm's printed 1.5.
    norm = [("2000", "vessel", "1000 3000 50 1", "1.6"), ("2000", "vessel", "1000 3000 50 1", "1.5"),
            ("2015", "vessel", "1000 3000 50 1", "1.6"), ("2015", "vessel", "1000 3000 50 1", "1.5")]
    for _ in range(600):
        norm.append((rng.choice(["2000", "2015"]), "pipe", " ".join(
            [decimal(rng, 3000, [0, 0, 1, 2]), decimal(rng, 2000, [0, 1, 2, 3]), decimal(rng, 250, [0, 0, 0, 1])]), ""))
    for _ in range(600):
        inputs = [decimal(rng, 6000, [0, 0, 1]), decimal(rng, 30000, [0, 0, 1]), decimal(rng, 250, [0, 0, 1]),
                  rng.choice(["0", "1", "2", "2", "3", "0.5"])]
        head = rng.choice(["1.6", "1.5", "1.5", decimal(rng, 3, [1, 2])])
        norm.append((rng.choice(["2000", "2015"]), "vessel", " ".join(inputs), head))
    for _ in range(1600):
        kind = rng.choice(["valve", "flange", "elbow90", "elbow45"])
        inputs = [decimal(rng, 1600, [0, 0, 1, 2]), decimal(rng, 250, [0, 0, 0, 1]),
                  rng.choice(["1", "1", "2", "3", "12", "0", "0.5", str(rng.randint(1, 400))])]
        norm.append((rng.choice(["2000", "2015"]), kind, " ".join(inputs), ""))
    for edition, kind, inputs, head in norm:
        values = [parse(x) for x in inputs.split()]
        if kind == "pipe":
            results = pipe(*values, edition)
        elif kind == "vessel":
            results = vessel(*values, edition, parse(head))
        else:
            results = fitting(kind, *values, edition)
        words = " ".join(x for x in (edition, kind, inputs, head) if x)
        # Unrounded too: a change in the order of operations shows there first.
        lines.append(f"norm {words} | {' '.join(shown(x) for x in results)} = {' '.join(bits(x) for x in results)}")
    # Nozzles of 2015 vessels come last, so every earlier line keeps its draws.
    for _ in range(300):
        nozzles("2015")
    # Domes and turn-ups come after every earlier draw. First the worked tank
    # roof (crown radius 12 m, rise 1.091 m), bare and insulated, in both
    # editions, and a count above 1.
    roofs = [(edition, "dome", f"12000 1091 {T} {N}") for edition in ("2000", "2015")
             for T, N in (("0", "1"), ("80", "1"), ("80", "3"))]
    for _ in range(400):
        inputs = [decimal(rng, 60000, [0, 0, 1]), decimal(rng, 9000, [0, 0, 1]),
                  rng.choice(["0", decimal(rng, 250, [0, 0, 0, 1]), decimal(rng, 250, [0, 0, 1])]),
                  rng.choice(["1", "1", "2", "3", "12", "0.5", str(rng.randint(1, 400))])]
        roofs.append((rng.choice(["2000", "2015"]), "dome", " ".join(inputs)))
    for edition, kind, inputs in roofs:
        results = dome(*[parse(x) for x in inputs.split()], edition)
        lines.append(f"norm {edition} {kind} {inputs} | {' '.join(shown(x) for x in results)}"
                     f" = {' '.join(bits(x) for x in results)}")
    # The turn-up's formula is the same in both editions.
    turnups = [("2000", "219 50 1"), ("2015", "219 50 1"), ("2000", "219 50 4")]
    for _ in range(300):
        inputs = [decimal(rng, 1600, [0, 0, 1, 2]), decimal(rng, 150, [0, 0, 1]),
                  rng.choice(["1", "1", "2", "4", "12", "0.5", str(rng.randint(1, 400))])]
        turnups.append((rng.choice(["2000", "2015"]), " ".join(inputs)))
    for edition, inputs in turnups:
        area = turnup(*[parse(x) for x in inputs.split()])
        lines.append(f"norm {edition} turnup {inputs} | {shown(area)} = {bits(area)}")
    # Layers and ducts come after every earlier draw. First the worked pipe
    # (273 mm, two layers of 60 mm, 300 m) and the worked duct (800 x 500 mm,
    # 30 mm, 10 m).
    layers = [(edition, "273 300 60+60", base) for edition in ("2015", "2000")
              for base in ("allowed", "outer")]
    for _ in range(400):
        count = rng.choice([2, 2, 2, 3, 4])
        # Each layer above zero, as a line's layers must be.
        Ts = "+".join(str(rng.randint(1, 120)) + rng.choice(["", "", ".5"]) for _ in range(count))
        inputs = f"{decimal(rng, 3000, [0, 0, 1, 2])} {decimal(rng, 2000, [0, 1, 2, 3])} {Ts}"
        layers.append((rng.choice(["2000", "2015"]), inputs, rng.choice(["allowed", "allowed", "outer"])))
    for edition, inputs, base in layers:
        D, L, Ts = inputs.split()
        s1, s2, volumes, diameters = layered(parse(D), parse(L), [parse(t) for t in Ts.split("+")],
                                             edition, base)
        results = [s1, s2] + volumes
        lines.append(f"norm {edition} layers {inputs} {base} | {' '.join(fmt(d) for d in diameters)}"
                     f" {' '.join(shown(x) for x in results)} = {' '.join(bits(x) for x in results)}")
    ducts = [("2015", "800 500 10 30"), ("2015", "800 500 10 0")]
    for _ in range(400):
        inputs = [decimal(rng, 4000, [0, 0, 1]), decimal(rng, 4000, [0, 0, 1]),
                  decimal(rng, 2000, [0, 1, 2, 3]), rng.choice(["0", decimal(rng, 150, [0, 0, 0, 1])])]
        ducts.append(("2015", " ".join(inputs)))
    for edition, inputs in ducts:
        results = duct(*[parse(x) for x in inputs.split()])
        lines.append(f"norm {edition} duct {inputs} | {' '.join(shown(x) for x in results)}"
                     f" = {' '.join(bits(x) for x in results)}")
    # Joints to patch, after every earlier draw: the worked 108 mm pipe with
    # 10 joints, and both sides of 426 mm.
    joints = ["108 10", "426 1", "426.01 1", "630 3"]
    for _ in range(300):
        count = rng.choice(["1", "2", "10", "0", str(rng.randint(1, 500))])
        joints.append(f"{decimal(rng, 1600, [0, 0, 1, 2])} {count}")
    for inputs in joints:
        D, N = (parse(x) for x in inputs.split())
        area = mul(mul(mul(PI, div(D, 1000)), C["0.4"] if D <= 426 else C["0.6"]), N)
        lines.append(f"norm 2000 joints {inputs} | {shown(area)} = {bits(area)}")
    Path(__file__).with_name("reference.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
