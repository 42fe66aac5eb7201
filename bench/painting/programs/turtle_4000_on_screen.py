# The same 4,000-step walk with Python's turtle module, animated at its top speed.
import time
import turtle
screen = turtle.Screen()
screen.setup(447, 384)
screen.delay(0)
t = turtle.Turtle()
t.speed(0)
start = time.perf_counter()
for _ in range(4000):
    t.forward(3)
    t.left(7)
screen.update()
print(f"python turtle: {time.perf_counter() - start:.2f} s")
