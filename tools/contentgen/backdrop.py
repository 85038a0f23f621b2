"""The backdrop every loading page stands on (the loading scenes and the menu's, the shop's and
the mission's loading panels): the industrial yard at dusk, in silhouette against a low sun, its
lanes running to the horizon. A small sprite stretched over the screen; the page's words and bar
sit on its dark sky and floor."""
import math
import random

from contentgen.common import CONTENT, png
from contentgen.ui_gallery import image

# The backdrop's sprite, and its size: small, as it is stretched (filtered) over the screen.
BACKDROP = "loading_backdrop"
BACKDROP_SIZE = (512, 288)


def backdrop_image():
    """The Image of a loading page's background."""
    return image((1, 1, 1, 1), sprite=BACKDROP)


def _mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def _skyline(width, horizon, rng):
    """The yard's outline, the highest silhouette row of each column, and its lit windows: sheds
    and blocks, chimneys, a crane and a water tower, in front of a ridge of far hills."""
    top = [horizon] * width
    lit = set()

    def block(x0, x1, height, windows=True):
        for x in range(max(x0, 0), min(x1, width)):
            top[x] = min(top[x], horizon - height)
        if windows:
            for y in range(int(horizon - height) + 4, int(horizon) - 3, 6):
                for x in range(x0 + 3, x1 - 3, 6):
                    if rng.random() < 0.16:
                        lit.update({(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)})

    x = 0
    while x < width:
        w = rng.randint(18, 46)
        block(x, x + w, rng.randint(8, 34))
        x += w + rng.randint(0, 6)
    for cx, height in ((40, 78), (52, 64), (300, 84), (452, 70)):  # chimneys
        block(cx - 3, cx + 4, height, windows=False)
    # The crane: a mast, its jib across (a thin beam with the sky under it) and the hook's cable.
    mast, jib = 112, horizon - 96
    block(mast - 2, mast + 2, horizon - jib + 8, windows=False)
    beams = {(x, y) for x in range(mast - 22, mast + 64) for y in range(jib, jib + 3)}
    beams |= {(mast + 50, y) for y in range(jib + 3, jib + 34)}
    beams |= {(x, y) for x in range(mast + 47, mast + 54) for y in range(jib + 34, jib + 38)}
    # The water tower: a tank on two legs (the legs' gap shows the sky).
    tank = range(386, 410)
    for x in tank:
        top[x] = min(top[x], horizon - 62)
    gaps = {(x, y) for x in range(389, 407) for y in range(int(horizon - 44), int(horizon) - 30)}
    return top, lit, gaps, beams


def backdrop_pixel(width, height):
    rng = random.Random(7)
    horizon = int(height * 0.72)
    top, lit, gaps, beams = _skyline(width, horizon, rng)
    ridge = [horizon - 30 - 14 * math.sin(x / 37.0) - 9 * math.sin(x / 11.0 + 1.3)
             for x in range(width)]
    stars = {(rng.randrange(width), rng.randrange(int(height * 0.4))) for _ in range(60)}
    sun = (width * 0.66, horizon - 40, 15.0)
    sky_top, sky_mid, sky_low = (10, 12, 22), (34, 28, 52), (120, 64, 48)
    hills, yard, window = (30, 27, 42), (11, 12, 18), (250, 190, 100)
    ground_near, ground_far, line = (6, 7, 11), (16, 16, 24), (28, 27, 38)

    def pixel(x, y):
        if y >= horizon:  # the yard's floor, with its lanes running to the horizon
            t = (y - horizon) / (height - horizon)
            colour = _mix(ground_far, ground_near, t ** 0.6)
            offset = (x - width / 2) / max(t * width, 1)
            if abs(offset - round(offset * 4) / 4) * t * width < 0.9 and abs(offset) < 0.8:
                colour = _mix(colour, line, 0.8)
        elif y >= top[x] and (x, y) not in gaps:
            colour = window if (x, y) in lit else yard
        elif (x, y) in beams:
            colour = yard
        elif y >= ridge[x]:
            colour = _mix(hills, sky_low, 0.25 * (y - ridge[x]) / (horizon - ridge[x]))
        else:
            t = y / horizon
            colour = _mix(sky_top, sky_mid, t / 0.6) if t < 0.6 else _mix(sky_mid, sky_low,
                                                                         (t - 0.6) / 0.4)
            d = math.hypot(x - sun[0], y - sun[1])
            colour = _mix(colour, (255, 150, 70), 0.55 * math.exp(-d / 60))  # the glow
            if d <= sun[2]:
                colour = _mix((255, 196, 110), (255, 230, 160), 1 - d / sun[2])
            elif (x, y) in stars and t < 0.5:
                colour = _mix(colour, (200, 205, 230), 0.5)
        return (*(int(c + 0.5) for c in colour), 255)

    return pixel


def write_backdrop():
    width, height = BACKDROP_SIZE
    png(CONTENT / "sprites" / f"{BACKDROP}.png", width, height, backdrop_pixel(width, height))
