# The same counted loop as zaehlschleife.qor, printed as "qor run --vars" prints its variables.
# s stays positive and far inside 32 bits, so "//" gives what the Integer "/" gives. The loop runs
# in a function, where CPython is fastest (module-level names are dictionary lookups).


def main():
    i = 0
    s = 0
    for _ in range(3000000):
        i = i + 1
        s = (s + i * 7) // 3 - 1
    print(f"i = {i}")
    print(f"s = {s}")


main()
