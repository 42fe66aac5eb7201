# The same text building as texte.qor: pieces and a number joined onto a text, a line started anew
# every 40 pieces (texts cannot be compared in the language, so a counter decides). The loop runs
# in a function, where CPython is fastest.


def main():
    t = ""
    zeile = ""
    i = n = zeilen = 0
    for _ in range(1000000):
        i = i + 1
        t = t + "ab" + str(i) + ","
        if i > 39:
            zeile = t
            t = ""
            i = 0
            zeilen = zeilen + 1
        n = n + 1
    print(f"t = '{t}'")
    print(f"zeile = '{zeile}'")
    print(f"i = {i}")
    print(f"n = {n}")
    print(f"zeilen = {zeilen}")


main()
