#!/usr/bin/env python3
"""Reference values for the 80-bit exponential and logarithm, from Python's decimal module.

  extended_math_reference.py constants          prints the constants of src/solver/extended_math.cpp
  extended_math_reference.py table > FILE.h     writes tests/solver/extended_math_reference.h
  extended_math_reference.py bulk N SEED FILE   writes N random exp and ln cases as text lines
                                                "e|l <x hex> <expected hex>" for an offline check

Every value is computed at 100 significant digits (decimal's exp and ln are correctly rounded
at the context precision) and then rounded to nearest, ties to even, into the 80-bit format:
64-bit significand, exponents down to the subnormals at 2^-16445.
"""

import random
import sys
from decimal import Decimal, Context, Inexact, ROUND_HALF_EVEN, ROUND_FLOOR, localcontext

DIGITS = 100
MIN_EXPONENT = -16445  # the least subnormal is 2^-16445
MAX_EXPONENT = 16383   # values below 2^16384


def exact_context():
    # Wide enough for every conversion below to be exact; an inexact one raises.
    return Context(prec=6000, Emax=10**8, Emin=-10**8, traps=[Inexact])


def calc_context():
    return Context(prec=DIGITS, Emax=10**8, Emin=-10**8, rounding=ROUND_HALF_EVEN)


def power_of_two(e, ctx):
    return ctx.power(Decimal(2), e)


def round_to_bits(v, bits=64, min_exponent=MIN_EXPONENT):
    """v -> (N, E) with N * 2^E the nearest value with `bits` significant bits."""
    if v == 0:
        return 0, 0
    sign = -1 if v < 0 else 1
    v = v.copy_abs()  # exact: abs() would round to the default context's 28 digits
    ctx = Context(prec=DIGITS + 40, Emax=10**8, Emin=-10**8)
    e2 = int((ctx.divide(ctx.ln(v), ctx.ln(Decimal(2)))).to_integral_value(rounding=ROUND_FLOOR))
    while power_of_two(e2, ctx) > v:
        e2 -= 1
    while power_of_two(e2 + 1, ctx) <= v:
        e2 += 1
    E = max(e2 - (bits - 1), min_exponent)
    scaled = ctx.multiply(v, power_of_two(-E, ctx))
    N = int(scaled.to_integral_value(rounding=ROUND_HALF_EVEN))
    distance = ctx.subtract(scaled, Decimal(N)).copy_abs()
    if ctx.subtract(distance, Decimal("0.5")).copy_abs() < Decimal("1e-30"):
        sys.stderr.write("warning: near-tie for %s\n" % v)
    if N == 1 << bits:
        N >>= 1
        E += 1
    return sign * N, E


def to_decimal(N, E):
    ctx = exact_context()
    if E >= 0:
        return ctx.multiply(Decimal(N), Decimal(2**E))
    return ctx.divide(Decimal(N), Decimal(2**-E))


def hex_literal(N, E):
    if N == 0:
        return "0.0L"
    sign = "-" if N < 0 else ""
    return "%s0x%016Xp%dL" % (sign, abs(N), E)


def ext(v):
    """The 80-bit value nearest v, as (N, E)."""
    return round_to_bits(v)


def argument(x):
    """An argument as (N, E): as given for a pair, else the 80-bit value nearest x rounded
    to 28 significant digits. The drawn arguments are samples, any value near them serves,
    and the tables have always drawn them so."""
    if isinstance(x, tuple):
        return x
    return ext(Context(prec=28, rounding=ROUND_HALF_EVEN).plus(x))


def exp_case(x):
    N, E = argument(x)
    exact_x = to_decimal(N, E)
    return (N, E), ext(calc_context().exp(exact_x))


def ln_case(x):
    N, E = argument(x)
    ctx = calc_context()
    if abs(E) < 4000:
        return (N, E), ext(ctx.ln(to_decimal(N, E)))
    # ln N + E ln 2 where N 2^E has no short decimal form; far from 1, so nothing cancels.
    return (N, E), ext(ctx.add(ctx.ln(Decimal(N)), ctx.multiply(Decimal(E), ctx.ln(Decimal(2)))))


def fixed(v, fraction_bits, ctx):
    """v * 2^fraction_bits rounded to the nearest integer."""
    return int(ctx.multiply(v, power_of_two(fraction_bits, ctx)).to_integral_value(
        rounding=ROUND_HALF_EVEN))


def words(n, count):
    """The non-negative integer n as `count` 64-bit words, most significant first."""
    assert 0 <= n < 1 << (64 * count)
    return ["0x%016X" % ((n >> (64 * i)) & (2**64 - 1)) for i in reversed(range(count))]


def uint128(n):
    """n as an arith::UInt128 initializer, two's complement for a negative n."""
    return "{%s, %s}" % tuple(words(n % (1 << 128), 2))


def print_constants():
    ctx = Context(prec=DIGITS + 40, Emax=10**8, Emin=-10**8, rounding=ROUND_HALF_EVEN)
    ln2 = ctx.ln(Decimal(2))
    print("// e^x")
    print("kSixteenOverLn2 = 0x%016X;  // 16/ln 2 * 2^59" % fixed(ctx.divide(Decimal(16), ln2), 59, ctx))
    print("kLn2OverSixteen = {%s};  // ln 2/16 * 2^192" % ", ".join(words(fixed(ln2, 188, ctx), 3)))
    print("kPowersOfTwo[j] = 2^(j/16) * 2^127:")
    for j in range(16):
        print("    %s," % uint128(fixed(ctx.power(Decimal(2), ctx.divide(Decimal(j), Decimal(16))),
                                       127, ctx)))
    f = Decimal(1)
    print("1/n! * 2^127 for n = 2..8, then 1/n! * 2^79 for n = 9..15:")
    for n in range(1, 16):
        f = ctx.multiply(f, Decimal(n))
        if 2 <= n <= 8:
            print("    %s,  // 1/%d!" % (uint128(fixed(ctx.divide(Decimal(1), f), 127, ctx)), n))
        elif n >= 9:
            print("    0x%016X,  // 1/%d!" % (fixed(ctx.divide(Decimal(1), f), 79, ctx), n))
    print("// ln x")
    print("kLn2 = {%s};  // ln 2 * 2^176" % ", ".join(words(fixed(ln2, 176, ctx), 3)))
    print("1/(n+1) * 2^127 for n = 1..9, then 1/(n+1) * 2^67 for n = 10..20:")
    for n in range(1, 21):
        v = ctx.divide(Decimal(1), Decimal(n + 1))
        if n <= 9:
            print("    %s,  // 1/%d" % (uint128(fixed(v, 127, ctx)), n + 1))
        else:
            print("    0x%016X,  // 1/%d" % (fixed(v, 67, ctx), n + 1))
    # m = M / 2^63 in [1, sqrt 2) is looked up by i = round(M / 2^58) in 32..45, c = C / 2^15
    # with C = round(2^20 / i); m = M / 2^64 in [sqrt 1/2, 1) by i in 45..64, C = round(2^21 / i).
    print("C, then -ln(C / 2^15) * 2^127, for i = 32..45, then for i = 45..64 (halved):")
    cs, ts = [], []
    for halved, low, high in ((0, 32, 45), (1, 45, 64)):
        for i in range(low, high + 1):
            c = int(ctx.divide(Decimal(2 ** (20 + halved)), Decimal(i)).to_integral_value(
                rounding=ROUND_HALF_EVEN))
            cs.append(c)
            ts.append("    %s,  // i = %d" % (
                uint128(fixed(ctx.minus(ctx.ln(ctx.divide(Decimal(c), Decimal(2**15)))), 127, ctx)), i))
    print("    " + ", ".join(str(c) for c in cs) + ",")
    print("\n".join(ts))


def uniform(rng, low, high):
    ctx = calc_context()
    return ctx.add(Decimal(low), ctx.multiply(Decimal(rng.random()), Decimal(high) - Decimal(low)))


def log_uniform(rng, low, high):
    ctx = calc_context()
    a, b = ctx.ln(Decimal(low)), ctx.ln(Decimal(high))
    return ctx.exp(ctx.add(a, ctx.multiply(Decimal(rng.random()), b - a)))


def exp_arguments(rng, count_scale=1):
    xs = []
    for (low, high, n) in [(-11400, 11356.5, 120), (-1.35, -1.25, 30), (-0.56, -0.52, 30),
                           (0.33, 0.37, 30), (-709.9, -709.7, 20), (1, 50, 40),
                           (-0.7, 0.7, 40), (-1e-6, 1e-6, 12), (-11399.5, -11355, 20),
                           (11350, 11356.52, 12), (0.52, 0.56, 20), (-50, -1, 20)]:
        xs += [uniform(rng, low, high) for _ in range(n * count_scale)]
    return xs


def ln_arguments(rng, count_scale=1):
    xs = []
    for (low, high, n) in [(0.2886, "1.8e308", 120), (0.999, 1.001, 30), (1 - 1e-12, 1 + 1e-12, 12),
                           (2.72, 2.74, 30), (0.2886, 0.2888, 24), (0.2886, 30, 40)]:
        xs += [log_uniform(rng, low, high) for _ in range(n * count_scale)]
    return xs


def neighbours(x, count=1):
    """The 80-bit values from `count` below the one nearest x to `count` above it."""
    N, E = ext(x)
    out = []
    for d in range(-count, count + 1):
        n, e = abs(N) + d, E
        if n >= 1 << 64:
            n, e = n >> 1, e + 1
        elif n < 1 << 63 and e > MIN_EXPONENT:
            n, e = (n << 1) | 1, e - 1  # the value below a power of two
        out.append(to_decimal(-n if N < 0 else n, e))
    return out


def exact(N, E):
    """N 2^E as it is: no rounding, and no decimal expansion of a tiny or huge power."""
    return (N, E)


def exp_boundary_arguments():
    """Where the table method of the exponential changes its course, and simple arguments
    whose e^x lies right next to a half."""
    ctx = calc_context()
    ln2 = ctx.ln(Decimal(2))
    xs = []
    # 1 + x + x^2 / 2 at or next to a half below or above 1.
    for N, E in ((-(1 << 63), -128), (-((1 << 63) + 1), -128), (-((1 << 63) + 3), -128),
                 (-3 << 62, -127), (1 << 63, -127), ((1 << 64) - 1, -128),
                 ((1 << 63) + 1, -127), (-((1 << 64) - 1), -130)):
        xs.append(exact(N, E))
    # The ends of the paths: N = 0 below 2^-7, x exact from 2^-65, 1 + x below 2^-70.
    for e in (-7, -65, -66, -70):
        for sign in (1, -1):
            xs += [sign * v for v in neighbours(power_of_two(e, ctx))]
    # Halves between multiples of ln 2 / 32: N = 0 to 1, j = 31 to 0, -1 to -2, and near both ends.
    for n in (0, 31, -1, -33, -32, 355, 524255, -512, -524257, -524289, -526273):
        xs += neighbours(ctx.multiply(Decimal(2 * n + 1), ctx.divide(ln2, Decimal(64))))
    # Results that round up to a power of two: 1/2, 1/4, 2^-71, 2^1375.
    for N, E in ((-0xB17217F7D1CF79AC, -63), (-0xB17217F7D1CF79AC, -62),
                 (-0x9E099D58B6DCC85D, -57), (0x944A48E7A9E652BE, -52)):
        xs.append(exact(N, E))
    # The same with a table of sixteen: N = 0 below 2^-6, halves between multiples of ln 2 / 16.
    for sign in (1, -1):
        xs += [sign * v for v in neighbours(power_of_two(-6, ctx))]
    for n in (0, 15, -1, -17, -16, 177, 262127, -256, -262129, -262145, -263137):
        xs += neighbours(ctx.multiply(Decimal(2 * n + 1), ctx.divide(ln2, Decimal(32))))
    # The least normal result, half the least subnormal, and the lower end.
    xs += neighbours(ctx.multiply(Decimal(-16382), ln2), 2)
    xs += neighbours(ctx.multiply(Decimal(-16446), ln2), 2)
    xs += [Decimal(-11400), Decimal("-11399.9")]
    return xs


def ln_boundary_arguments():
    """Where the table method of the logarithm changes its course, and simple arguments
    whose ln x lies right next to a half."""
    xs = []
    # 1 plus or minus a few units of the last place: z - z^2 / 2 at or next to a half.
    for N, E in (((1 << 64) - 2, -64), ((1 << 63) + 1, -63), ((1 << 64) - 1, -64),
                 ((1 << 64) - 3, -64), ((1 << 63) + 3, -63), ((1 << 63) + (1 << 20), -63)):
        xs.append(exact(N, E))
    # The edges of the table's intervals, (2q + 1) 2^56 in the significand, on either side of
    # 1 (where the entry with c = 1 ends) and of sqrt 2, at 2^0 and at 2^-1 and 2^40.
    for q in (64, 65, 89, 90, 91, 126, 127):
        for e in (0, -1, 40):
            for d in (-1, 0):
                xs.append(exact(((2 * q + 1) << 56) + d, e - 63))
    # The same for intervals twice as wide, (2q + 1) 2^57.
    for q in (32, 33, 44, 45, 62, 63):
        for e in (0, -1, 40):
            for d in (-1, 0):
                xs.append(exact(((2 * q + 1) << 57) + d, e - 63))
    for significand in (0xB504F333F9DE6483, 0xB504F333F9DE6484):
        for e in (0, -1, -16382, 16383):
            xs.append(exact(significand, e - 63))
    # Subnormals with few and many leading zeros, the least normal and the largest value.
    for N in (3, 0x12345, (1 << 63) - 1, (1 << 62) + 1):
        xs.append(exact(N, MIN_EXPONENT))
    xs += [exact(1 << 63, -16382 - 63), exact((1 << 64) - 1, MAX_EXPONENT - 63)]
    return xs


def print_table():
    rng = random.Random(20240611)
    exp_xs = [Decimal(n) for n in range(1, 51)]
    exp_xs += [Decimal(v) for v in ("0", "-1.3", "-0.54", "0.35", "-709.78", "-1.31597377779629",
                                    "0.5372744491738566", "-0.3517337112491958", "709.78",
                                    "11356.523", "-11355.0", "-11398.0", "-11399.4", "1e-30",
                                    "-1e-30", "0.6931471805599453", "-11356.5", "11356.5")]
    exp_xs += exp_arguments(rng)
    ln_xs = [Decimal(v) for v in ("1", "2", "0.5", "2.7317869838474396", "0.288663833735071",
                                  "1.7976931348623157e308", "10", "3", "0.75", "1.5",
                                  "2.718281828459045", "1.0000000000000000002",
                                  "0.99999999999999999995")]
    ln_xs += ln_arguments(rng)
    exp_xs += exp_boundary_arguments()
    ln_xs += ln_boundary_arguments()
    out = sys.stdout
    out.write("// Generated by extended_math_reference.py table: do not edit.\n")
    out.write("// {x, e^x or ln x}, computed at %d digits and rounded to the nearest 80-bit value.\n"
              % DIGITS)
    out.write("#pragma once\n\n#include \"real.h\"\n\nnamespace extended_math_reference {\n\n")
    out.write("struct Case {\n  Extended x;\n  Extended expected;\n};\n\n")
    for name, xs, case in (("kExpCases", exp_xs, exp_case), ("kLnCases", ln_xs, ln_case)):
        out.write("inline constexpr Case %s[] = {\n" % name)
        for x in xs:
            (xn, xe), (yn, ye) = case(x)
            out.write("    {%s, %s},\n" % (hex_literal(xn, xe), hex_literal(yn, ye)))
        out.write("};\n\n")
    out.write("}  // namespace extended_math_reference\n")


def print_bulk(count, seed, path):
    rng = random.Random(seed)
    with open(path, "w") as f:
        scale = max(1, count // 500)
        for x in exp_arguments(rng, scale):
            (xn, xe), (yn, ye) = exp_case(x)
            f.write("e %s %s\n" % (hex_literal(xn, xe), hex_literal(yn, ye)))
        for x in ln_arguments(rng, scale):
            (xn, xe), (yn, ye) = ln_case(x)
            f.write("l %s %s\n" % (hex_literal(xn, xe), hex_literal(yn, ye)))


if __name__ == "__main__":
    if sys.argv[1:2] == ["constants"]:
        print_constants()
    elif sys.argv[1:2] == ["table"]:
        print_table()
    elif sys.argv[1:2] == ["bulk"]:
        print_bulk(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    else:
        sys.exit(__doc__)
