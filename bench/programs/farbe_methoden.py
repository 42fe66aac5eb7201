# The same calls as farbe_methoden.qor on a small colour class that behaves like the built-in one:
# every change clamps the components to 0 … 255 and recomputes the colour value. An attribute
# written from outside notifies the object, so the plain write is followed by that call here. The
# loop runs in a function, where CPython is fastest.


def begrenzt(wert):
    return 0 if wert < 0 else 255 if wert > 255 else wert


class Farbe:
    def __init__(self):
        self.rot = 0
        self.grün = 0
        self.blau = 0
        self.farbwert = 0

    def geändert(self):
        self.rot = begrenzt(self.rot)
        self.grün = begrenzt(self.grün)
        self.blau = begrenzt(self.blau)
        self.farbwert = self.rot + 256 * self.grün + 65536 * self.blau

    def setzeRGB(self, rot, grün, blau):
        self.rot = rot
        self.grün = grün
        self.blau = blau
        self.geändert()

    def grünSetzen(self, grün):
        self.grün = grün
        self.geändert()


def main():
    f = Farbe()
    k = 0
    for _ in range(1500000):
        k = k + 1
        f.setzeRGB(k // 200, 1, 2)
        f.grünSetzen(f.rot + 1)
        f.blau = f.grün - 1
        f.geändert()
    print(f"k = {k}")
    print(f"f = (rot = {f.rot},grün = {f.grün},blau = {f.blau})")


main()
