#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus and the inputs that once failed, from readable call lists.

The bytes follow physicsFuzz.cpp's Choices: an operation byte, then its arguments, each number a
tag byte and its payload. Run from anywhere; it rewrites tests/fuzz/corpus/seed-* and
tests/fuzz/failures/fault-*.
"""
import math
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

# physicsFuzz.cpp's Choices::number table, in order.
SPECIAL = [0.0, -0.0, 1.0, -1.0, math.nan, math.inf, -math.inf, 'FLT_MIN', '-FLT_MIN', 1e-45, -1e-45,
           'FLT_MAX', '-FLT_MAX', 3e38, -3e38, 1e30, 1e-30, 1e9, 1e-9, 1.26e6, 2e6, 0.5, 0.01, 1e-10, 0.05,
           0.1, 20000.0, 1e-20, 'slop', 42.7]
INT_SPECIAL = [0, 1, -1, 2, 20, 40, 100, 1000, 10000, 10001, 2**31 - 1, -2**31, 1024, 1025]


def num(value):
    """A number: a named special, a whole pixel from -100 to 1399, or any float's bits."""
    for i, s in enumerate(SPECIAL):
        if isinstance(value, str) and value == s:
            return bytes([0, i])
        if isinstance(s, float) and not isinstance(value, str) and (
                (math.isnan(s) and math.isnan(value)) or (s == value and math.copysign(1, s) == math.copysign(1, value))):
            return bytes([0, i])
    if float(value).is_integer() and -100 <= value < 1400:
        return bytes([1]) + struct.pack('<H', int(value) + 100)
    return bytes([3]) + struct.pack('<f', value)


def integer(value):
    if value in INT_SPECIAL:
        return bytes([1, INT_SPECIAL.index(value)])
    return bytes([0]) + struct.pack('<i', value)


def op(n, *args):
    return bytes([n]) + b''.join(args)


b = lambda v: bytes([v])  # noqa: E731
SETUP, BARE = b(1), b(0)
init = op(0)
new_world = lambda with_setup=True: op(1, b(1 if with_setup else 0))  # noqa: E731
set_gravity = lambda x, y: op(2, num(x), num(y))  # noqa: E731
set_fps = lambda f: op(3, num(f))  # noqa: E731
fps_member = lambda f: op(4, num(f))  # noqa: E731
iterations = lambda velocity, n: op(5, b(1 if velocity else 0), integer(n))  # noqa: E731
create_bounds = lambda x, y, w, h: op(6, num(x), num(y), num(w), num(h))  # noqa: E731
update = lambda n=8: op(7, b(n - 1))  # noqa: E731
draw_ground, counts, register_grabbing = op(10), op(11), op(12)
grab_down = lambda x, y: op(13, num(x), num(y), integer(0))  # noqa: E731
grab_dragged = lambda x, y: op(14, num(x), num(y), integer(0))  # noqa: E731
grab_up = lambda x, y: op(15, num(x), num(y), integer(0))  # noqa: E731
press = lambda x, y, button=0: op(16, num(x), num(y), integer(button))  # noqa: E731
drag = lambda x, y, button=0: op(17, num(x), num(y), integer(button))  # noqa: E731
release = lambda x, y, button=0: op(18, num(x), num(y), integer(button))  # noqa: E731
move = lambda x, y: op(19, num(x), num(y), integer(0))  # noqa: E731
landing_circle = lambda x, y, r: op(20, num(x), num(y), num(r))  # noqa: E731
landing_box = lambda x, y, w, h: op(21, num(x), num(y), num(w), num(h))  # noqa: E731
new_circle, new_box = op(22), op(23)
circle_setup = lambda i, x, y, r, world=True: op(24, b(i), num(x), num(y), num(r), b(1 if world else 0))  # noqa: E731
box_setup = lambda i, x, y, w, h, world=True: op(26, b(i), num(x), num(y), num(w), num(h), b(1 if world else 0))  # noqa: E731


def four(numbers):
    """A shape or toolkit call's four numbers, the unused ones 0."""
    return b''.join(num(v) for v in (list(numbers) + [0, 0, 0, 0])[:4])


def circle_call(i, choice, *numbers, extra=b''):
    return op(28, b(i), b(choice), four(numbers), extra)


def box_call(i, choice, *numbers, extra=b''):
    return op(31, b(i), b(choice), four(numbers), extra)


def material(d, bounce, friction):
    return (0, d, bounce, friction)


def toolkit(choice, ints=(), numbers=()):
    return op(36, b(choice), b''.join(integer(v) for v in (list(ints) + [0, 0, 0, 0])[:4]), four(numbers))


def contact_listener(actions, callbacks=15):
    """From inside the step: (what, target, four numbers) played in turn by the callbacks asked for
    (a bit each: begin, end, pre-solve, post-solve)."""
    return op(40, b(len(actions) - 1), b''.join(b(what) + b(target) + four(v) for what, target, v in actions),
              b(callbacks))


def shape_field(shape, field, x=0, y=0, bits=0):
    return op(41, b(shape), b(field), num(x), num(y), b(bits))


circle_radius = lambda i, r: op(42, b(1), b(i), num(r), num(0))  # noqa: E731
box_halves = lambda i, hw, hh: op(42, b(0), b(i), num(hw), num(hh))  # noqa: E731
world_fields = lambda gx, gy, bits: op(43, num(gx), num(gy), num(0), b(bits))  # noqa: E731
OWN_CIRCLE, OWN_BOX, OWN_EDGE = 0, 1, 2


def own_shape(kind, *numbers):
    return b(kind) + b''.join(num(v) for v in (list(numbers) + [0] * 5)[:5])


landing_for = lambda shape, x, y: op(44, shape, num(x), num(y))  # noqa: E731


def room_call(choice, room, *rest):
    return op(45, b(choice), four(room), *rest)


def text(t, encoding='utf-8'):
    data = t.encode(encoding) if isinstance(t, str) else t
    return struct.pack('<H', len(data)) + data


def drawing(choice, *numbers, extra=b''):
    return op(46, b(choice), four(numbers), extra)


def notify(choice, key=0, numbers=(), extra=b''):
    return op(48, b(choice), integer(key), four(numbers), extra)


pool_notify = op(49)
pool_add = lambda i, order: op(50, b(i), integer(order))  # noqa: E731
core_listener = lambda which, order: op(51, b(which), integer(order))  # noqa: E731
app_listeners = lambda on: op(52, b(1 if on else 0))  # noqa: E731
delete_circle = lambda i: op(34, b(1), b(i))  # noqa: E731
delete_box = lambda i: op(34, b(0), b(i))  # noqa: E731
spawn = lambda x, y: op(35, num(x), num(y))  # noqa: E731
to_string = lambda v, precision: toolkit(9, [precision], [v])  # noqa: E731
draw = op(38)

SEEDS = {
    # The sandbox as a user drives it: c before the mouse has moved, in the corners, a click,
    # a drag and a release, then frames drawn.
    'sandbox': SETUP + spawn(0, 0) + spawn(1280, 0) + spawn(640, 700) + update(8) + move(640, 360) +
    press(640, 360) + new_circle + circle_call(0, *material(0.1, 0.9, 0.9)) + circle_setup(0, 640, 360, 60) +
    drag(700, 300) + update(8) + release(700, 300) + update(8) + draw + counts,
    # Every shape call on a circle and a box, before and after setup, then setup again and destroy.
    'shapes': SETUP + new_circle + new_box + circle_call(0, 5, extra=b(1)) + box_call(0, 4, extra=b(0)) +
    circle_call(0, *material(3, 0.53, 0.1)) + box_call(0, *material(3, 0.53, 0.1)) + box_call(0, 6, 2) +
    circle_setup(0, 300, 300, 10) + box_setup(0, 600, 300, 12, 6) + circle_call(0, 10, 1, -1) +
    box_call(0, 14, 600, 290, 0, 1) + circle_call(0, 15, 310, 300, 100, 5) + box_call(0, 13, 1, 0, 2) + update(8) + box_setup(0, 200, 200, 30, 8) + circle_call(0, 16) +
    box_call(0, 21) + circle_call(0, 18) + draw + delete_box(0) + update(4),
    # The world called out of order: before init, its walls replaced, its settings at their ends.
    'world': BARE + update(1) + grab_down(0, 0) + init + create_bounds(0, 0, 1280, 720) +
    create_bounds(1280, 720, -1280, -720) + set_fps(0.5) + set_fps(20000) + iterations(True, 2000) +
    set_gravity(1e9, -1e9) + spawn(640, 360) + update(8) + new_world(False) + update(1) + spawn(1, 1),
    # A grab through the calls, the world ending while it holds.
    'grab': SETUP + spawn(300, 300) + grab_down(300, 300) + grab_dragged(900, 100) + update(8) + grab_up(0, 0) +
    grab_down(300, 300) + init + grab_dragged(1, 1) + grab_up(1, 1) + landing_circle(300, 300, 20) +
    landing_box(300, 300, 20, 20),
    # The toolkit's setters and strings.
    'toolkit': BARE + to_string(60, 1) + to_string(3e38, 30) + to_string(1e-45, 149) + to_string(-1, -1) +
    toolkit(5, [1025]) + toolkit(4, numbers=[math.inf]) + toolkit(2, [0xBF2545]) + toolkit(11, numbers=[4, 20]) +
    toolkit(13, [0]) + toolkit(13, [1]) + toolkit(13, [1]) + toolkit(7, numbers=[640, 360, 1e30]),
}

SEEDS.update({
    # A contact listener that makes, destroys and steps from inside the step, circles piling up.
    'contacts': SETUP + spawn(300, 300) + spawn(310, 300) + spawn(320, 300) + new_box + box_setup(0, 300, 250, 20, 20) +
    contact_listener([(0, 0, ()), (1, 1, ()), (3, 0, ()), (4, 0, ()), (10, 2, (5, 5))]) + update(8) +
    contact_listener([(2, 0, ()), (9, 0, (300, 300)), (13, 0, (0, 20))], callbacks=5) + update(8) + counts,
    # The public fields written straight, then set up and drawn.
    'fields': SETUP + new_circle + new_box + shape_field(0, 0, 1.5) + shape_field(0, 1, 3, -3) + shape_field(1, 8, bits=31) +
    shape_field(1, 9, 2) + circle_setup(0, 300, 300, 10) + box_setup(0, 400, 300, 10, 10) + circle_radius(0, 25) +
    box_halves(0, 30, 5) + world_fields(0, 9.8, 0b101011) + update(4) + draw,
    # A caller's own outlines and rooms, and the units under the world called straight.
    'rooms': SETUP + spawn(300, 300) + update(8) + landing_for(own_shape(OWN_CIRCLE, 1, 0, 0), 300, 300) +
    landing_for(own_shape(OWN_BOX, 1, 0.5, 0, 0, 0.3), 300, 300) + landing_for(own_shape(OWN_EDGE, 0, 0, 1, 1), 1, 1) +
    room_call(0, (0, 0, 10, 10), own_shape(OWN_BOX, 1, 1)) + room_call(1, (0, 0, 42.7, 24)) +
    room_call(2, (0, 0, 42.7, 24), num(10), num(0.5)) +
    room_call(3, (0, 0, 42.7, 24), own_shape(OWN_CIRCLE, 0.5), num(10), num(10), b(1)) + room_call(4, (0, 0, 42.7, 24)),
    # A path filled, the matrix moved and turned, text of every byte.
    'drawing': BARE + drawing(0, 10, 10) + drawing(1, 100, 10) + drawing(1, 50, 80) + drawing(2) + drawing(4) +
    drawing(5, 20, 30) + drawing(7, 45) + drawing(8, 90, 0, 1, 0) + drawing(9, 20, 30, extra=text(bytes(range(256)))) +
    drawing(3) + drawing(4),
    # Keys, scrolls, a resize, dropped files and a message; listeners that add, remove and notify
    # while notified, and one on the mouse that ends the world under the grab.
    'events': SETUP + notify(0, 99) + notify(1, 99) + notify(2, 0, (1, 2, 0, -1)) + notify(3) + notify(4) +
    notify(5, 1280, extra=integer(720)) + notify(6, 0, (5, 5), extra=b(2) + text('/tmp/a') + text('')) +
    notify(7, extra=text('hello')) + app_listeners(True) + move(math.nan, 3e38) + notify(2, 0, (math.inf, 1, 0, 0)) +
    notify(8, 1, (5, 5), extra=b(0)) + core_listener(5, 0) + notify(5, 10, extra=integer(10)) + b(4) + b(0) + b(0) +
    pool_add(0, 0) + pool_add(1, 1) + pool_add(2, 1) + pool_notify + b(1) + b(2) +
    b(2) + b(0) + b(5) + b(0) + b(3) + b(0) + b(0) + b(0) + core_listener(0, 100) + spawn(300, 300) +
    press(300, 300) + b(1) + b(1) + update(4) + release(300, 300),
})

# Each of these failed before the fix it is named after (and passes since).
FAILURES = {
    # setRotationFriction(NaN) and then setup: Box2D's assert on the body's angular damping.
    'fault-rotation-friction-nan': SETUP + new_circle + circle_call(0, *material(3, 0, 0)) +
    circle_call(0, 6, math.nan) + circle_setup(0, 300, 300, 10),
    # The public fps at 0: the next update steps by an infinite time and the world turns NaN.
    'fault-fps-member-zero': SETUP + spawn(300, 300) + fps_member(0) + update(2),
    # The landing of a circle at 3.4e38 px, 3.4e38 px wide: filled = inf.
    'fault-landing-huge': SETUP + landing_circle(3e38, 3e38, 3e38) + landing_box(3e38, 3e38, 3e38, 3e38),
    # A grab of a heavy body (340 kg) dragged to 3e38 px: the held body NaN.
    'fault-grab-dragged-far': SETUP + new_circle + circle_call(0, *material(30, 0.5, 0.5)) +
    circle_setup(0, 300, 300, 60) + press(300, 300) + drag(3e38, -3e38) + update(8) + release(0, 0) +
    spawn(600, 300) + press(600, 300) + update(8),
    # ofToString of 3e38 with 30 digits: cut at 63 characters; with INT_MAX digits: 56 s, 10.5 GB.
    'fault-to-string-long': BARE + to_string(3e38, 30) + to_string(-3e38, 2**31 - 1),
    # ofxPhysicsLanding::find of a 1 m circle in a room 1e-20 m a side (an area a float holds): filled inf.
    'fault-landing-tiny-room': SETUP + room_call(3, (0, 0, 1e-20, 1e-20), own_shape(OWN_CIRCLE, 1), num(0), num(0), b(1)),
    # ofxPhysicsRoom::filled of that room around a circle made at its corner: inf.
    'fault-room-filled-tiny': SETUP + spawn(0, 0) + room_call(1, (0, 0, 1e-20, 1e-20)),
    # ofxPhysicsLanding::find of a box of half-size -1 by 1 m, which Box2D winds clockwise, in that
    # room: its area came out negative, filled -inf.
    'fault-landing-box-turned-inside': SETUP
    + room_call(3, (0, 0, 1e-20, 1e-20), own_shape(OWN_BOX, -1, 1), num(0), num(0), b(1)),
}


def main():
    for folder, inputs in (('corpus', {'seed-' + k: v for k, v in SEEDS.items()}), ('failures', FAILURES)):
        (HERE / folder).mkdir(exist_ok=True)
        for name, data in inputs.items():
            (HERE / folder / name).write_bytes(data)


if __name__ == '__main__':
    main()
