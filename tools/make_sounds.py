#!/usr/bin/env python3
"""Generates every sound of the game under content/sounds/: shots, reloads, the weapon switch,
steps and movement loops, pain, impacts, an explosion, interface clicks and a stereo music loop.

Every sound is synthesised from noise bursts, tones and simple filters with a fixed seed per
sound, so the files come out the same on every run. Mono 16-bit at 22,050 Hz (the music loop is
stereo), a fraction of a second each: the game plays many at once and keeps them all in memory.

Run from the repository root: tools/make_sounds.py. The output is committed; rerun after changing
this file. tools/make_sounds.py --out DIR writes the sounds in DIR instead of content/sounds/.
"""
import argparse
import math
import random
import struct
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "content" / "sounds"
RATE = 22050


# --- building blocks: each returns or takes a list of floats in -1..1 at RATE -------------------

def silence(seconds):
    return [0.0] * int(RATE * seconds)


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(RATE * seconds))]


def tone(seconds, hertz, glide_to=None, shape="sine"):
    """A tone whose pitch may glide linearly to glide_to over its length."""
    out, phase, count = [], 0.0, int(RATE * seconds)
    for i in range(count):
        f = hertz if glide_to is None else hertz + (glide_to - hertz) * i / count
        phase += f / RATE
        frac = phase % 1.0
        if shape == "saw":
            out.append(2.0 * frac - 1.0)
        elif shape == "square":
            out.append(1.0 if frac < 0.5 else -1.0)
        else:
            out.append(math.sin(2 * math.pi * phase))
    return out


def lowpass(samples, hertz):
    """One-pole low-pass: dulls what lies above hertz."""
    a = 1.0 - math.exp(-2 * math.pi * hertz / RATE)
    out, y = [], 0.0
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, hertz):
    return [x - y for x, y in zip(samples, lowpass(samples, hertz))]


def bandpass(samples, low, high):
    return lowpass(highpass(samples, low), high)


def decay(samples, rate, attack=0.002):
    """A short linear attack, then an exponential fall of `rate` per second."""
    out = []
    for i, x in enumerate(samples):
        t = i / RATE
        rise = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(x * rise * math.exp(-t * rate))
    return out


def gain(samples, amount):
    return [x * amount for x in samples]


def mix(length_seconds, *parts):
    """Sums (start seconds, samples) parts into one sound of the given length."""
    out = [0.0] * int(RATE * length_seconds)
    for start, samples in parts:
        at = int(RATE * start)
        for i, x in enumerate(samples):
            if at + i < len(out):
                out[at + i] += x
    return out


def normalise(samples, peak=0.9):
    top = max(1e-9, max(abs(x) for x in samples))
    return [x * peak / top for x in samples]


def fade_edges(samples, seconds=0.004):
    """Ramps the first and last few milliseconds, so no sound starts or stops with a click."""
    n = min(len(samples) // 2, int(RATE * seconds))
    out = list(samples)
    for i in range(n):
        out[i] *= i / n
        out[-1 - i] *= i / n
    return out


def write(name, channels):
    """Writes one or two channel lists as 16-bit PCM."""
    frames = bytearray()
    for values in zip(*channels):
        for x in values:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767)))
    with wave.open(str(SOUNDS / f"{name}.wav"), "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def mono(name, samples, peak=0.9):
    write(name, [fade_edges(normalise(samples, peak))])


# --- the sounds -----------------------------------------------------------------------------------

def gunshot(seed, length, crack_hz, body_hz, tail_rate, thump_hz):
    """A shot: a bright crack, a noisy body falling away, and a low thump under them."""
    crack = decay(highpass(noise(0.03, seed), crack_hz), 120)
    body = decay(lowpass(noise(length, seed + 1), body_hz), tail_rate)
    thump = decay(tone(0.25, thump_hz, thump_hz * 0.5), 18)
    return mix(length, (0, gain(crack, 0.8)), (0, body), (0, gain(thump, 0.7)))


def rifle_crack():
    """The firing range's rifle: a burst of noise decaying over 0.25 s (its own small generator's
    noise, so the sound stays as the range has always had it)."""
    out, seed = [], 12345
    for i in range(int(RATE * 0.25)):
        seed = (seed * 1103515245 + 12345) & 0x7fffffff
        out.append(math.exp(-i / RATE * 18) * (seed / 0x3fffffff - 1.0) * 0.8)
    return out


def switch_click():
    """The weapon switch: a short metallic click of two decaying partials, 0.12 s."""
    return [math.exp(-t * 40) * (0.6 * math.sin(2 * math.pi * 1800 * t) +
                                 0.3 * math.sin(2 * math.pi * 4100 * t))
            for t in (i / RATE for i in range(int(RATE * 0.12)))]


def metal_click(seed, hertz, seconds=0.05):
    """A short click of metal on metal: two inharmonic partials and a tick of noise."""
    ring = [a + 0.5 * b for a, b in zip(tone(seconds, hertz), tone(seconds, hertz * 2.76))]
    tick = highpass(noise(seconds, seed), 3000)
    return decay([0.6 * r + 0.5 * t for r, t in zip(ring, tick)], 90)


def footstep(seed, weight):
    """A step on hard ground: a dull thud and a little grit; weight darkens and lengthens it."""
    length = 0.12 + 0.08 * weight
    thud = decay(lowpass(noise(length, seed), 400 + 300 * (1 - weight)), 30)
    grit = decay(bandpass(noise(length, seed + 7), 1500, 4000), 60)
    return mix(length, (0, thud), (0.005, gain(grit, 0.25)))


def steps_loop(seed, period, weight, peak):
    """A movement loop: two steps per period, the second a little different from the first."""
    first = footstep(seed, weight)
    second = footstep(seed + 1, weight * 0.9)
    return normalise(mix(period, (0.0, first), (period / 2, gain(second, 0.9))), peak)


def climb_loop(seed, period):
    """Hands and boots on rungs: two metal clanks per period."""
    clank = lambda s: mix(0.2, (0, metal_click(s, 900, 0.2)), (0, footstep(s + 3, 0.5)))
    return normalise(mix(period, (0.0, clank(seed)), (period / 2, clank(seed + 1))), 0.7)


def pain(seed, start_hz, end_hz, length):
    """A grunt: a buzzing voice that falls in pitch, shaped by two vowel-like resonances."""
    voice = tone(length, start_hz, end_hz, "saw")
    breath = gain(noise(length, seed), 0.15)
    raw = [v + b for v, b in zip(voice, breath)]
    formants = [a + 0.6 * b for a, b in zip(bandpass(raw, 500, 900), bandpass(raw, 1100, 1600))]
    envelope = [min(1.0, i / (0.03 * RATE)) * math.exp(-3.0 * i / RATE) for i in range(len(raw))]
    return [x * e for x, e in zip(formants, envelope)]


def explosion(seed):
    blast = decay(lowpass(noise(1.6, seed), 900), 3.0, 0.004)
    rumble = decay(lowpass(noise(1.6, seed + 1), 120), 1.8, 0.02)
    crack = decay(highpass(noise(0.08, seed + 2), 2000), 40)
    return mix(1.6, (0, blast), (0, gain(rumble, 1.5)), (0, gain(crack, 0.5)))


def music_loop():
    """Four bars of a tense minor vamp, 2 s per two bars: bass left of centre, arpeggio right.
    Every note ends inside the loop, so it repeats without a seam."""
    bar = 1.0
    chords = [(110.0, [220.0, 261.6, 329.6]), (87.3, [174.6, 220.0, 261.6]),
              (98.0, [196.0, 246.9, 293.7]), (82.4, [164.8, 207.7, 246.9])]
    length = bar * len(chords)
    bass, arp = [], []
    for index, (root, notes) in enumerate(chords):
        start = index * bar
        bass.append((start, decay(tone(bar * 0.95, root, shape="saw"), 2.5, 0.01)))
        for step in range(8):
            note = notes[step % 3] * (2 if step >= 4 else 1)
            arp.append((start + step * bar / 8, decay(tone(bar / 8 * 0.9, note, shape="square"),
                                                      14, 0.003)))
    bass_line = lowpass(mix(length, *bass), 600)
    arp_line = lowpass(mix(length, *arp), 2500)
    hats = mix(length, *[(i * bar / 4, decay(highpass(noise(0.05, 900 + i), 5000), 80))
                         for i in range(int(length * 4))])
    left = [0.7 * b + 0.3 * a + 0.15 * h for b, a, h in zip(bass_line, arp_line, hats)]
    right = [0.3 * b + 0.7 * a + 0.15 * h for b, a, h in zip(bass_line, arp_line, hats)]
    top = max(max(abs(x) for x in left), max(abs(x) for x in right))
    write("music_loop", [[x * 0.8 / top for x in left], [x * 0.8 / top for x in right]])


def main():
    global SOUNDS
    parser = argparse.ArgumentParser(description="Writes the game's sounds (content/sounds/).")
    parser.add_argument("--out", metavar="DIR", type=Path,
                        help="write the sounds in DIR instead of content/sounds/")
    arguments = parser.parse_args()
    if arguments.out:
        SOUNDS = arguments.out
    SOUNDS.mkdir(parents=True, exist_ok=True)
    # weapons
    mono("shot_pistol", gunshot(11, 0.35, 2500, 2200, 14, 140))
    mono("shot_rifle", gunshot(12, 0.45, 3500, 3200, 10, 110))
    mono("shot_shotgun", gunshot(13, 0.7, 1800, 1500, 6, 80))
    mono("enemy_attack", gunshot(14, 0.4, 3000, 2600, 12, 120), 0.8)
    mono("reload", mix(0.6, (0.02, metal_click(21, 1400)), (0.1, gain(decay(bandpass(
        noise(0.2, 22), 800, 3000), 12), 0.2)), (0.42, metal_click(23, 1100, 0.08))))
    mono("ready", mix(0.25, (0.0, metal_click(31, 1700)), (0.09, metal_click(32, 1300, 0.08))))
    mono("empty", metal_click(41, 2200, 0.08), 0.6)
    write("rifle", [rifle_crack()])
    write("switch", [switch_click()])
    # the player's body
    for n in range(1, 5):
        mono(f"step{n}", footstep(50 + n, 0.3 + 0.1 * n), 0.7)
    mono("jump", mix(0.25, (0, gain(decay(bandpass(noise(0.2, 61), 600, 2500), 10, 0.03), 0.4)),
                     (0.0, footstep(62, 0.4))), 0.6)
    mono("land", mix(0.3, (0, footstep(63, 1.0)), (0.02, footstep(64, 0.8))), 0.8)
    write("walk_loop", [steps_loop(70, 1.0, 0.5, 0.6)])
    write("run_loop", [steps_loop(72, 0.6, 0.7, 0.75)])
    write("crouch_loop", [steps_loop(74, 1.3, 0.2, 0.4)])
    write("climb_loop", [climb_loop(76, 1.0)])
    mono("pain1", pain(81, 190, 120, 0.4))
    mono("pain2", pain(82, 240, 150, 0.35))
    mono("pain3", pain(83, 160, 100, 0.5))
    # the world
    mono("hit_flesh", mix(0.15, (0, decay(lowpass(noise(0.15, 91), 700), 35)),
                          (0, gain(decay(tone(0.1, 90, 60), 40), 0.6))))
    mono("hit_metal", mix(0.4, (0, metal_click(92, 2600, 0.4)), (0, metal_click(93, 3700, 0.3))),
         0.7)
    mono("explosion", explosion(95))
    # the interface
    mono("click", metal_click(101, 3000, 0.04), 0.6)
    music_loop()


if __name__ == "__main__":
    main()
