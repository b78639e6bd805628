"""The drawing of ムニョロ and the 21 scene pictures.

Every picture is 150 x 150 pixels of pixel art: the start picture's scene,
enlarged 3 x, with ムニョロ drawn over it from simple shapes (ellipses,
polygons, thick lines), each filled with flat colours and outlined in black.
ムニョロ's body is laid out in the units of the 32 x 32 icon (one unit is one
icon pixel, the origin is the centre of its head), so the pictures and the
icon show the same creature; `SCALE` turns units into picture pixels.

A pose says where ムニョロ stands, which way it faces (`turn`: 90 is in
profile facing left, 0 is facing the viewer, negative faces right), how its
legs stand and what its face shows. The pictures at the bottom of this file
are a list of poses and a few extra drawings (tears, notes, shadows).
"""

import math

SIZE = 150
SCALE = 3.0

# The colour table shared by all scene pictures. The first six entries are
# the start picture's, in its order, so that the scene keeps its colours.
PALETTE = [
    (60, 125, 176),   # 0 blue wall
    (211, 179, 153),  # 1 beige floor
    (0, 0, 0),        # 2 black
    (204, 204, 204),  # 3 light grey of the cushion
    (255, 153, 153),  # 4 pink
    (151, 41, 42),    # 5 dark red
    (255, 255, 255),  # 6 white
    (192, 192, 192),  # 7 light grey of ムニョロ
    (128, 128, 128),  # 8 dark grey
    (128, 128, 0),    # 9 olive
    (170, 225, 255),  # 10 tear, light
    (70, 150, 225),   # 11 tear, deep
    (180, 148, 124),  # 12 shadow on the floor
    (45, 95, 140),    # 13 shadow on the wall
    (255, 120, 130),  # 14 blush
    (255, 225, 80),   # 15 yellow of sparkles and notes
]
BLUE, BEIGE, BLACK, CUSHION, PINK, DARK_RED, WHITE, LIGHT, DARK, OLIVE, TEAR, TEAR_DEEP, \
    FLOOR_SHADOW, WALL_SHADOW, BLUSH, YELLOW = range(16)


# ---------------------------------------------------------------- shapes
# A shape is a set of (x, y) pixels. A pixel belongs to a shape when its
# centre lies inside it.

def _pixels(x0, y0, x1, y1):
    for y in range(max(0, math.floor(y0)), min(SIZE, math.ceil(y1) + 1)):
        for x in range(max(0, math.floor(x0)), min(SIZE, math.ceil(x1) + 1)):
            yield x, y


def ellipse(cx, cy, rx, ry):
    return {(x, y) for x, y in _pixels(cx - rx, cy - ry, cx + rx, cy + ry)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0}


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    shape = set()
    for x, y in _pixels(min(xs), min(ys), max(xs), max(ys)):
        px, py = x + 0.5, y + 0.5
        inside = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                inside = not inside
        if inside:
            shape.add((x, y))
    return shape


def stroke(points, width):
    """A thick line through the points, with round ends and joints."""
    r = width / 2
    shape = set()
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        for x, y in _pixels(min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
            if (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= r * r:
                shape.add((x, y))
    return shape


def arc(cx, cy, rx, ry, start, end, steps=12):
    """Points along an ellipse, angles in degrees, 0 to the right, 90 down."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


def drop(cx, cy, r, length):
    """A tear: a round bottom at (cx, cy) with a point `length` above it."""
    return ellipse(cx, cy, r, r) | polygon([(cx - r * 0.92, cy - r * 0.35), (cx, cy - length),
                                            (cx + r * 0.92, cy - r * 0.35)])


def inner(shape, steps=1):
    """The shape without its border pixels (a pixel with a neighbour outside)."""
    for i in range(steps):
        neighbours = ((1, 0), (-1, 0), (0, 1), (0, -1)) if i % 2 == 0 else \
            ((1, 1), (-1, -1), (1, -1), (-1, 1), (1, 0), (-1, 0), (0, 1), (0, -1))
        shape = {(x, y) for x, y in shape
                 if all((x + dx, y + dy) in shape for dx, dy in neighbours)}
    return shape


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, background=None):
        """A picture over the background, or a transparent layer without one."""
        if background is None:
            self.rows = [[None] * SIZE for _ in range(SIZE)]
        else:
            self.rows = [list(row) for row in background]

    def composite(self, layer, angle, pivot):
        """Paints the layer's opaque pixels turned by `angle` degrees
        (clockwise) about `pivot`, taking the nearest pixel."""
        a = math.radians(angle)
        cos_a, sin_a = math.cos(a), math.sin(a)
        px, py = pivot
        for y in range(SIZE):
            for x in range(SIZE):
                dx, dy = x + 0.5 - px, y + 0.5 - py
                sx = math.floor(px + dx * cos_a + dy * sin_a)
                sy = math.floor(py - dx * sin_a + dy * cos_a)
                if 0 <= sx < SIZE and 0 <= sy < SIZE and layer.rows[sy][sx] is not None:
                    self.rows[y][x] = layer.rows[sy][sx]

    def fill(self, shape, colour):
        """Paints the shape; colour is an index or a function of (x, y)."""
        for x, y in shape:
            if 0 <= x < SIZE and 0 <= y < SIZE:
                self.rows[y][x] = colour(x, y) if callable(colour) else colour

    def part(self, shape, colour, outline=2, line=BLACK):
        """Paints the shape with a border `outline` pixels wide."""
        core = inner(shape, outline)
        self.fill(shape - core, line)
        self.fill(core, colour)

    def shade(self, shape, colour, only):
        """Paints the pixels of the shape that now have one of the colours in `only`."""
        self.fill({(x, y) for x, y in shape
                   if 0 <= x < SIZE and 0 <= y < SIZE and self.rows[y][x] in only}, colour)


def scene_background(start_grid):
    """The start picture enlarged 3 x in whole blocks, so that the first frame
    of the arrival follows it without a jump."""
    factor = SIZE // len(start_grid)
    return [[start_grid[y // factor][x // factor] for x in range(SIZE)] for y in range(SIZE)]


# ---------------------------------------------------------------- ムニョロ

class Pose:
    """Where ムニョロ stands and what it shows. Lengths are in icon units."""

    def __init__(self, x, ground=146, turn=0, **kw):
        self.x = x                # picture column of the head's centre
        self.ground = ground      # picture row just below the feet
        self.turn = turn          # 90 profile facing left, 0 facing the viewer
        self.lift = 0.0           # the whole body raised above the ground (a hop)
        self.bob = 0.0            # the body lowered (knees giving), in units
        self.stride = 0.0         # walking: front foot forward (+) or back (-)
        self.raise_front = 0.0    # walking: front foot lifted
        self.raise_back = 0.0
        self.sit = 0.0            # sitting on the floor: body lowered, feet out in front
        self.spread = 0.0         # legs apart (a jump)
        self.head_down = 0.0      # head lowered and features looking down
        self.head_angle = 0.0     # head turned about the neck, degrees clockwise
        self.eyes = "open"        # open, happy, shut, squeeze, teary, half
        self.look = (0.0, 0.0)    # where the pupils look, -1..1 in x and y
        self.brows = False        # brows raised at the inner ends: sad, worried
        self.mouth = "open"       # open, wail, smile, wavy, small
        self.blush = False
        self.scale = SCALE
        for key, value in kw.items():
            if not hasattr(self, key):
                raise AttributeError(key)
            setattr(self, key, value)


class Munyoro:
    """Lays out one pose and draws it; also tells where its eyes are, so that
    a picture can add tears."""

    def __init__(self, pose):
        self.p = pose
        a = math.radians(pose.turn)
        self.s = math.sin(a)
        self.c = math.cos(a)
        # The icon's feet reach 20 units below the head's centre.
        self.hx = pose.x
        self.hy = pose.ground - (20.0 - pose.bob - pose.sit) * pose.scale - pose.lift
        self.head_x = self.hx
        self.head_y = self.hy + pose.head_down * 1.5 * pose.scale

    # units to picture pixels, relative to the body or to the head
    def body(self, x, y):
        return (self.hx + x * self.p.scale, self.hy + y * self.p.scale)

    def head(self, x, y):
        return (self.head_x + x * self.p.scale, self.head_y + y * self.p.scale)

    def surface(self, azimuth, elevation):
        """A point on the dome seen from the front: (x, y, depth), where
        azimuth 0 is the way ムニョロ faces and depth > 0 is visible."""
        w = math.radians(self.p.turn + azimuth)
        e = math.radians(elevation)
        x = -math.sin(w) * 12.0 * math.cos(e)
        y = -math.sin(e) * 9.0
        return x, y, math.cos(w) * math.cos(e)

    def neck(self):
        return self.head(self.s * 3.0, 3.6)

    def turned(self, x, y):
        """Where a point of the head shows once the head is turned about the neck."""
        a = math.radians(self.p.head_angle)
        nx, ny = self.neck()
        dx, dy = x - nx, y - ny
        return nx + dx * math.cos(a) - dy * math.sin(a), ny + dx * math.sin(a) + dy * math.cos(a)

    def eye_positions(self):
        """Picture position, width factor and side (-1 left, 1 right) of each
        visible eye, as shown."""
        return [self.turned(px, py) + (f, side) for px, py, f, side in self._eyes()]

    def _eyes(self):
        result = []
        for azimuth in (-38.0, 38.0):
            x, y, depth = self.surface(azimuth, 12.0 - 14.0 * self.p.head_down)
            if depth > 0.2:
                # closer together when seen from the front
                px, py = self.head(x * (0.85 - 0.12 * abs(self.c)), y + 1.0)
                side = -1 if px < self.head_x else 1
                result.append((px, py, max(0.5, min(1.0, depth * 1.35)), side))
        return result

    def draw(self, canvas):
        p, s, c = self.p, self.s, self.c
        u = p.scale
        ol = 2 if u >= 2.5 else 1

        # Legs and feet, behind the body. Leg tops sit under the body.
        legs = []
        for which, side_x, front_x in (("front", -0.5, -4.0), ("back", 7.0, 4.0)):
            x = s * side_x + c * front_x
            stride = p.stride if which == "front" else -p.stride
            raised = p.raise_front if which == "front" else p.raise_back
            splay = (-1 if front_x < 0 else 1) * p.spread * abs(c)
            foot_x = x - s * (stride + p.sit * (0.9 if which == "front" else 0.5)) + splay
            foot_y = 18.5 - raised - p.sit
            legs.append((which, x, foot_x, foot_y, front_x))
        # Draw the far leg first.
        legs.sort(key=lambda leg: 0 if (leg[0] == "back" and abs(s) > 0.5) else 1)
        for which, x, foot_x, foot_y, front_x in legs:
            far = which == "back" and abs(s) > 0.5
            top = self.body(x, 9.5)
            knee = self.body((x + foot_x) / 2, (9.5 + foot_y) / 2)
            bottom = self.body(foot_x, foot_y - 0.8)
            canvas.part(stroke([top, knee, bottom], 2.2 * u), DARK if far else LIGHT, outline=ol)
            # The foot points the way ムニョロ faces; seen from the front it
            # points a little outwards.
            direction = -s if abs(s) > 0.3 else (-1 if front_x < 0 else 1) * 0.5
            fx, fy = self.body(foot_x - direction * 0.8, foot_y)
            rx = (3.4 if which == "front" else 3.0) * u * (0.75 + 0.25 * abs(s))
            foot = ellipse(fx, fy, rx, 1.55 * u) | ellipse(fx + direction * 0.6 * u, fy - 0.5 * u, rx * 0.7, 1.4 * u)
            canvas.part(foot, DARK if far else LIGHT, outline=ol)

        # The jaw: the block under the head from which the prongs stick out.
        half = 5.75 + 2.5 * c * c
        centre = s * 3.25
        x0, y0 = self.body(centre - half, 3.0)
        x1, y1 = self.body(centre + half, 10.6)
        jaw = polygon([(x0, y0), (x1, y0), (x1, y1 - 1.8 * u), (x1 - 1.8 * u, y1),
                       (x0 + 1.8 * u, y1), (x0, y1 - 1.8 * u)])
        jaw_cx = (x0 + x1) / 2

        def jaw_colour(x, y):
            # light from the upper left, the far side in shadow
            t = (x + 0.5 - jaw_cx) / ((x1 - x0) / 2)
            return DARK if t > 0.62 else LIGHT if t > -0.25 else WHITE

        canvas.part(jaw, jaw_colour, outline=ol)

        # The mouth, seen when ムニョロ faces the viewer.
        if c > 0.3:
            mx = jaw_cx - s * half * 0.55 * u
            my = self.body(0, 6.8)[1]
            open_y = {"open": 1.5, "wail": 2.6, "smile": 2.5, "wavy": 0.0, "small": 0.9}[p.mouth]
            width = {"open": 4.2, "wail": 5.2, "smile": 6.0, "wavy": 4.2, "small": 2.6}[p.mouth] * c
            if p.mouth == "wavy":
                points = [(mx + (i - 4) * width * u / 4, my + (0.5 if i % 2 else -0.5) * u) for i in range(9)]
                canvas.fill(stroke(points, 1.3 * u * 0.8), BLACK)
            else:
                if p.mouth == "smile":
                    mouth = polygon(arc(mx, my - open_y * 0.6 * u, width * u, open_y * 1.6 * u, 0, 180, 16))
                    mouth |= ellipse(mx, my - open_y * 0.6 * u, width * u, 0.8 * u)
                else:
                    mouth = ellipse(mx, my, width * u, open_y * u)
                canvas.part(mouth, DARK_RED, outline=ol)
                if p.mouth in ("wail", "smile"):
                    tongue = ellipse(mx, my + open_y * 0.75 * u, width * 0.5 * u, open_y * 0.45 * u) & inner(mouth, ol)
                    canvas.fill(tongue, PINK)
                # the prongs seen from the front: points at the corners of the mouth
                fang = 1.2 * u
                ytop = my - open_y * u - 0.2 * u
                for side in (-1, 1):
                    fx = mx + side * width * u * 0.55
                    if p.mouth != "smile":
                        canvas.part(polygon([(fx - fang, ytop), (fx + fang, ytop), (fx, ytop + 2.0 * fang)]), WHITE, outline=1)

        # The prongs in profile: an upper and a lower point, the open mouth between.
        if abs(s) > 0.3:
            reach = 12.0 * abs(s)
            front = centre - s * half
            sign = -1 if s > 0 else 1
            for y_base, thick, tip_y, colour in ((3.0, 3.0, 4.6, WHITE), (7.2, 3.4, 9.0, LIGHT)):
                base = front - sign * 0.5
                prong = polygon([self.body(base, y_base), self.body(base, y_base + thick),
                                 self.body(front + sign * reach, tip_y + 0.3),
                                 self.body(front + sign * reach, tip_y - 0.3)])
                canvas.part(prong, colour, outline=ol)

        # The head: a dome, in profile with its pointed front. A turned head
        # is drawn on a layer of its own first.
        body_canvas = canvas
        if p.head_angle:
            canvas = Canvas()
        hx, hy = self.head_x, self.head_y
        dome = {(x, y) for x, y in ellipse(hx, hy, 12.2 * u, 9.0 * u) if y + 0.5 < hy + 3.6 * u}
        nose = None
        if abs(s) > 0.85:
            sign = -1 if s > 0 else 1
            dome |= polygon([self.head(sign * 16.6, 0.6), self.head(sign * 16.6, 1.5),
                             self.head(sign * 6.0, 3.6), self.head(sign * 7.5, -5.0)])
        else:
            bx, by = -s * 10.0, 0.6 + 0.8 * c
            tip = (bx - s * 6.5, by + 2.4 * c + 0.6)
            nose = polygon([self.head(bx + c * 2.2, by - s * 1.8 - 1.2 * c), self.head(*tip),
                            self.head(bx - c * 2.2, by + s * 1.8 - 1.2 * c)])
        rx, ry = 12.2 * u, 9.0 * u

        def dome_colour(x, y):
            dx = (x + 0.5 - hx) / rx
            dy = (y + 0.5 - hy) / ry
            v = 0.62 * dx + 0.5 * dy
            return DARK if v > 0.58 else LIGHT if v > 0.22 else WHITE

        canvas.part(dome, dome_colour, outline=ol)
        # olive specks on the dome, turning with it
        for azimuth, elevation in ((-75, 34), (-110, 28), (-96, 12), (75, 34), (110, 28), (96, 12), (0, 62)):
            x, y, depth = self.surface(azimuth, elevation)
            if depth > 0.15:
                sx, sy = self.head(x * 0.95, y * 0.95)
                canvas.fill(ellipse(sx, sy, 0.75 * u, 0.7 * u), OLIVE)
        if nose and c > 0.05:
            canvas.part(nose, lambda x, y: LIGHT if x + 0.5 > hx - s * 10 * u else WHITE, outline=ol)

        self.draw_face(canvas)
        if p.head_angle:
            body_canvas.composite(canvas, p.head_angle, self.neck())

    def draw_face(self, canvas):
        p = self.p
        u = p.scale
        for px, py, f, side in self._eyes():
            w, h = 2.1 * u * f, 2.7 * u
            lx, ly = p.look
            if p.brows:
                # the inner end, towards the middle of the face, higher
                a = (px - side * w * 1.1, py - h - 2.5 * u)
                b = (px + side * w * 1.1, py - h - 0.7 * u)
                canvas.fill(stroke([a, b], 1.1 * u), BLACK)
            if p.eyes == "half":          # lids half down, looking at the floor
                eye = {(x, y) for x, y in ellipse(px, py, w, h) if y + 0.5 > py - h * 0.15}
                canvas.part(eye, WHITE, outline=max(1, int(u // 2)))
                pupil = ellipse(px + lx * w * 0.35, py + h * 0.45, w * 0.6, h * 0.45) & inner(eye)
                canvas.fill(pupil, BLACK)
                canvas.fill(stroke([(px - w * 1.15, py - h * 0.1), (px + w * 1.15, py - h * 0.1)], 1.1 * u), BLACK)
            elif p.eyes in ("open", "teary"):
                eye = ellipse(px, py, w, h * (1.15 if p.eyes == "teary" else 1.0))
                canvas.part(eye, WHITE, outline=max(1, int(u // 2)))
                if p.eyes == "teary":
                    canvas.fill(ellipse(px, py + h * 0.9, w * 1.0, h * 0.55) & inner(eye), TEAR)
                pr = 1.35 if p.eyes == "teary" else 1.0
                pupil = ellipse(px + lx * w * 0.35, py + ly * h * 0.35 + 0.3 * u, w * 0.62 * pr, h * 0.6 * pr) & inner(eye)
                canvas.fill(pupil, BLACK)
                canvas.fill(ellipse(px + lx * w * 0.35 - w * 0.25, py + ly * h * 0.35 - h * 0.25, 0.55 * u, 0.55 * u) & pupil, WHITE)
                if p.eyes == "teary":
                    canvas.fill(ellipse(px + w * 0.25, py + h * 0.25, 0.35 * u, 0.35 * u) & pupil, WHITE)
            elif p.eyes == "happy":       # ^
                canvas.fill(stroke(arc(px, py + h * 0.35, w * 1.05, h * 0.9, 200, 340, 8), 1.2 * u), BLACK)
            elif p.eyes == "shut":        # closed, curved down: crying
                canvas.fill(stroke(arc(px, py - h * 0.3, w * 1.1, h * 0.7, 20, 160, 8), 1.2 * u), BLACK)
            elif p.eyes == "squeeze":     # > <
                mid = 1 if side < 0 else -1
                canvas.fill(stroke([(px - mid * w, py - h * 0.75), (px + mid * w * 0.9, py),
                                    (px - mid * w, py + h * 0.75)], 1.2 * u), BLACK)
        if p.blush:
            for px, py, f, side in self._eyes():
                canvas.fill(ellipse(px - side * 0.6 * u, py + 2.7 * u, 2.0 * u * f, 1.0 * u), BLUSH)


# ---------------------------------------------------------------- extras

def tear_stream(canvas, x, y, length, width, wobble=0.0):
    """A stream of tears running down from (x, y)."""
    points = [(x + wobble * math.sin(i * 1.3), y + length * i / 6) for i in range(7)]
    canvas.part(stroke(points, width + 2), TEAR, outline=1, line=TEAR_DEEP)
    canvas.fill(stroke([(px - width * 0.2, py) for px, py in points[1:-1]], max(1.0, width * 0.25)), WHITE)


def tear_drop(canvas, x, y, r, length=None):
    canvas.part(drop(x, y, r, length or r * 2.2), TEAR, outline=1, line=TEAR_DEEP)
    canvas.fill(ellipse(x - r * 0.35, y - r * 0.25, max(0.8, r * 0.3), max(0.8, r * 0.3)), WHITE)


def floor_shadow(canvas, x, y, rx, ry):
    canvas.shade(ellipse(x, y, rx, ry), FLOOR_SHADOW, (BEIGE,))
    canvas.shade(ellipse(x, y, rx, ry), DARK, (CUSHION,))


def note(canvas, x, y, u=1.0):
    """A musical note (♪)."""
    canvas.part(ellipse(x, y, 3.2 * u, 2.4 * u), YELLOW, outline=1)
    canvas.fill(stroke([(x + 2.6 * u, y - 0.5), (x + 2.6 * u, y - 10 * u), (x + 6 * u, y - 7 * u)], 1.6 * u), BLACK)


def sparkle(canvas, x, y, r):
    canvas.part(polygon([(x, y - r), (x + r * 0.3, y - r * 0.3), (x + r, y), (x + r * 0.3, y + r * 0.3),
                         (x, y + r), (x - r * 0.3, y + r * 0.3), (x - r, y), (x - r * 0.3, y - r * 0.3)]),
                YELLOW, outline=1)


# ---------------------------------------------------------------- the pictures

FINAL_X = 84      # where ムニョロ stops, facing the viewer
WALK_SPEED = 2    # picture pixels per frame, the same all through the arrival
REST_X = FINAL_X + 13 * WALK_SPEED   # where ムニョロ stands at rest in frame 1


def walk_phase(n):
    """The legs in frame n of the walk (1 at rest to 11 feet together again):
    (stride, front foot raised, back foot raised, bob).

    The planted foot stays put on the floor while the body moves on, so the
    stride changes by the walking speed, in units, every frame; the other
    foot swings forward, lifted most halfway through its swing. The walk is
    the front foot out, the back foot all the way through, the front foot
    again: it starts from rest and stops with the feet back at their resting
    places, ready to turn."""
    t = (n - 1) * WALK_SPEED / SCALE      # how far the body has gone, in units
    reach = 10 * WALK_SPEED / SCALE / 4   # the widest stride: the walk is 4 of them
    if t <= reach:
        stride, swinging, phase = t, "front", t / reach
    elif t <= 3 * reach:
        stride, swinging, phase = 2 * reach - t, "back", (t - reach) / (2 * reach)
    else:
        stride, swinging, phase = t - 4 * reach, "front", (t - 3 * reach) / reach
    raised = 1.8 * math.sin(math.pi * phase)
    bob = 0.35 * abs(stride) / reach      # lowest with the legs apart
    return (stride, raised if swinging == "front" else 0.0, raised if swinging == "back" else 0.0, bob)


def arrival_pose(n):
    """Frame n (1 to 14): ムニョロ stands at rest near the right, in profile
    facing left (frame 1 is also the picture shown on its own when nothing is
    done), walks left towards the middle at an even pace, stops and turns to
    the viewer."""
    x = REST_X - WALK_SPEED * (n - 1)
    if n == 1:
        return Pose(x, turn=90, look=(-0.5, 0.1))
    if n <= 11:
        stride, front, back, bob = walk_phase(n)
        return Pose(x, turn=90, stride=stride, raise_front=front, raise_back=back,
                    bob=bob, look=(-0.7, 0.0))
    turn = {12: 62, 13: 30, 14: 0}[n]
    return Pose(x, turn=turn, look=(0.0, 0.0) if n == 14 else (-0.4, 0.0),
                bob=0.4 if n == 13 else 0.0)


def picture(name, background):
    canvas = Canvas(background)
    if name.isdigit():
        n = int(name)
        pose = arrival_pose(n)
        floor_shadow(canvas, pose.x - (6 if pose.turn > 45 else 0), 145, 40, 4)
        Munyoro(pose).draw(canvas)
        return canvas.rows
    draw = DRAWINGS[name]
    draw(canvas)
    return canvas.rows


def _naku(canvas):
    """Cries: eyes shut, a tear falling from each, mouth open wailing."""
    m = Munyoro(Pose(FINAL_X, eyes="shut", mouth="wail", brows=True))
    floor_shadow(canvas, FINAL_X, 145, 40, 4)
    m.draw(canvas)
    for px, py, f, side in m.eye_positions():
        tear_drop(canvas, px + side * 7, py + 8, 3.2)
        tear_drop(canvas, px + side * 10, py + 20, 2.4)


def _naku2(canvas):
    """Cries very hard: eyes squeezed, tears spraying out in arcs, a puddle."""
    m = Munyoro(Pose(FINAL_X, eyes="squeeze", mouth="wail", brows=True, bob=0.6))
    floor_shadow(canvas, FINAL_X, 145, 40, 4)
    canvas.shade(ellipse(FINAL_X, 144, 58, 5), TEAR, (BEIGE, FLOOR_SHADOW, CUSHION, DARK))
    m.draw(canvas)
    for px, py, f, side in m.eye_positions():
        for i in range(7):
            t = (i + 0.6) / 7
            x = px + side * (7 + 34 * t)
            y = py + 2 - 16 * t + 44 * t * t
            tear_drop(canvas, x, y, 4.0 - 1.6 * t)


def _naku3(canvas):
    """Tears roll down its cheeks: eyes open and brimming, streams down both
    cheeks with big drops falling off."""
    m = Munyoro(Pose(FINAL_X, eyes="teary", mouth="open", brows=True))
    floor_shadow(canvas, FINAL_X, 145, 40, 4)
    m.draw(canvas)
    for px, py, f, side in m.eye_positions():
        tear_stream(canvas, px + side * 2, py + 8, 22, 3.0, wobble=0.8)
        tear_drop(canvas, px + side * 2, py + 38, 3.0)
        tear_drop(canvas, px + side * 3, py + 52, 2.6)


def _sabi(canvas):
    """A little close to tears: big eyes brimming, a tear hanging at each,
    mouth pressed wavy, knees trembling."""
    m = Munyoro(Pose(FINAL_X, eyes="teary", mouth="wavy", brows=True, look=(0, 0.3)))
    floor_shadow(canvas, FINAL_X, 145, 40, 4)
    m.draw(canvas)
    for px, py, f, side in m.eye_positions():
        tear_drop(canvas, px + side * 7, py + 7, 2.8)
    # it trembles: shaking lines at its sides
    for side in (-1, 1):
        for i in range(2):
            x = FINAL_X + side * (33 + i * 6)
            y = 92 + i * 8
            canvas.fill(stroke([(x, y), (x + side * 2.5, y + 3), (x, y + 6), (x + side * 2.5, y + 9)], 1.4), BLACK)


def _komaru(canvas):
    """A little lonely: sitting on the floor turned away to the right, head
    hung, drawing circles on the floor with its foot; gloom hangs over it."""
    m = Munyoro(Pose(92, turn=-90, eyes="half", head_down=0.5, look=(0.4, 0.9), sit=4.0, head_angle=15))
    floor_shadow(canvas, 100, 145, 36, 4)
    spiral = [(128 + 0.55 * i * math.cos(i * 0.75), 140 + 0.3 * i * math.sin(i * 0.75))
              for i in range(24)]
    canvas.fill(stroke(spiral, 1.3), DARK)
    m.draw(canvas)
    # gloom lines hanging over it
    for i, x in enumerate((76, 84, 92, 100, 108)):
        canvas.fill(stroke([(x, 48 + (i % 2) * 4), (x, 64 + (i % 2) * 4)], 1.6), WALL_SHADOW)


def _warau(canvas):
    """Laughs: eyes happy arcs, a wide open smile, blushing cheeks."""
    m = Munyoro(Pose(FINAL_X, eyes="happy", mouth="smile", blush=True))
    floor_shadow(canvas, FINAL_X, 145, 40, 4)
    m.draw(canvas)
    sparkle(canvas, FINAL_X - 48, 58, 6)
    sparkle(canvas, FINAL_X + 46, 50, 5)


def _warau2(canvas):
    """Laughs and jumps for joy: off the ground, legs apart, notes around."""
    m = Munyoro(Pose(FINAL_X, eyes="happy", mouth="smile", blush=True, lift=14, spread=2.5,
                     raise_front=1.0, raise_back=1.0, head_angle=-8))
    floor_shadow(canvas, FINAL_X, 145, 28, 3)
    m.draw(canvas)
    note(canvas, FINAL_X - 50, 50)
    note(canvas, FINAL_X + 46, 40)
    note(canvas, FINAL_X + 54, 80, 0.8)


DRAWINGS = {
    "naku": _naku, "naku2": _naku2, "naku3": _naku3, "sabi": _sabi, "komaru": _komaru,
    "warau": _warau, "warau2": _warau2,
}

NAMES = [str(n) for n in range(1, 15)] + ["naku", "naku2", "naku3", "sabi", "komaru", "warau", "warau2"]






