# The same nested loops as real_sinus.qor. The language's "sin" takes degrees and multiplies them
# by its degree factor 0.017453292; reals are shown with 15 significant digits as "qor run --vars"
# shows them. The loops run in a function, where CPython is fastest.
from math import sin


def main():
    i = 0
    j = 0
    x = 0.0
    y = 0.0
    for _ in range(1000):
        i = i + 1
        for _ in range(2000):
            j = j + 1
            x = x + sin(j * 0.5 * 0.017453292) * 0.25
        y = y + x / 1000
    print(f"i = {i}")
    print(f"j = {j}")
    print(f"x = {x:.15g}")
    print(f"y = {y:.15g}")


main()
