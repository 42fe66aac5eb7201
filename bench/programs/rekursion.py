# The same recursion as rekursion.qor: tiefe is a value parameter, summe a variable parameter,
# here a one-element list that the callee writes through. The loop runs in a function, where
# CPython is fastest.


def zaehle(tiefe, summe):
    summe[0] = summe[0] + 1
    if tiefe > 0:
        zaehle(tiefe - 1, summe)


def main():
    n = [0]
    for _ in range(90000):
        zaehle(20, n)
    print(f"n = {n[0]}")


main()
