# The same figure program as figuren_methoden.qor: two rectangles moved by a function that takes the
# figure (as the variable parameter does) and by their own method. The drawing of the qor side is
# left out: its run has no window (see README.md). The loop runs in a function, where CPython is
# fastest.


class Rechteck:
    def __init__(self):
        self.links, self.oben, self.rechts, self.unten = -10, 10, 10, -10

    def verschieben(self, dx, dy):
        self.links += dx
        self.rechts += dx
        self.oben += dy
        self.unten += dy

    def text(self):
        return (f"(sichtbar = wahr,links = {self.links},oben = {self.oben},rechts = {self.rechts},"
                f"unten = {self.unten},randstärke = 1,randart = 0,randfarbe,breite = 20,höhe = 20,"
                "füllfarbe,füllart = 0)")


def schiebe(f, dx, dy):
    f.verschieben(dx, dy)


def main():
    a, b = Rechteck(), Rechteck()
    k = s = 0
    for _ in range(300000):
        k = k + 1
        schiebe(a, 1, 0)
        schiebe(b, 0 - 1, 1)
        if a.links > 1000:
            a.verschieben(0 - 2000, 0)
        if b.oben > 1000:
            b.verschieben(2000, 0 - 2000)
        s = s + a.links - int(b.oben / 1000)
    print(f"k = {k}")
    print(f"s = {s}")
    print(f"a = {a.text()}")
    print(f"b = {b.text()}")


main()
