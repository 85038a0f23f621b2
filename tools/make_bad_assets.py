#!/usr/bin/env python3
"""Writes the broken asset files the loaders' tests read: tests/fixtures/bad/png/ and
tests/fixtures/bad/mesh_file/.

Each PNG is a few dozen bytes and shows one way a PNG can be wrong. A header may claim any size
without the file holding the pixels, which is all a reader that trusts headers needs to fall.
Each composed model breaks one of the limits a model has.
Run from the repository's root: python3 tools/make_bad_assets.py
"""

import json
import os
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
FOLDER = os.path.join("tests", "fixtures", "bad", "png")
MESH_FOLDER = os.path.join("tests", "fixtures", "bad", "mesh_file")


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def header(width: int, height: int, depth: int = 8, colour: int = 6) -> bytes:
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))


def pixels(width: int, height: int, channels: int = 4) -> bytes:
    rows = b"".join(b"\x00" + bytes([128]) * (width * channels) for _ in range(height))
    return chunk(b"IDAT", zlib.compress(rows))


END = chunk(b"IEND", b"")

FILES = {
    # 16000 x 16000: a tiny file whose header asks for 1 GB of pixels.
    "too-large.png": SIGNATURE + header(16000, 16000, colour=0) + pixels(1, 1, 1) + END,
    # One texel wider than the widest texture the game's GPUs take.
    "too-wide-for-gl.png": SIGNATURE + header(16385, 1) + pixels(1, 1) + END,
    # 16 bits a channel at the most pixels an image may have: twice what it may unpack to.
    "too-deep.png": SIGNATURE + header(4096, 4096, depth=16) + pixels(1, 1) + END,
    "header-only.png": SIGNATURE + header(4, 4),
    # A good header, then image data that is not compressed data at all.
    "bad-body.png": SIGNATURE + header(4, 4) + chunk(b"IDAT", b"\x78\x9c\xff\xff\xff\xff") + END,
    # Image data that unpacks to a thousand times what its 4 x 4 pixels need.
    "unpacks-to-more.png": SIGNATURE + header(4, 4) + chunk(b"IDAT", zlib.compress(bytes(80000)))
    + END,
    # A chunk a reader must understand (upper-case first letter) that no reader knows.
    "unknown-chunk.png": SIGNATURE + header(2, 2) + chunk(b"ZZZZ", b"\x01") + pixels(2, 2) + END,
    # A chunk type of control bytes: a NUL, a newline and an escape.
    "control-bytes-in-chunk-type.png": SIGNATURE + header(2, 2) + chunk(b"\x00\n\x1bA", b"")
    + pixels(2, 2) + END,
    # A file other decoders take for an RLE TGA of 16896 x 16928.
    "not-a-png.png": bytes.fromhex("00000a" + "00" * 5 + "00000000" + "0042" + "2042" + "0800"),
    "good.png": SIGNATURE + header(2, 2) + pixels(2, 2) + END,
}


def parts(*items) -> str:
    return json.dumps({"parts": list(items)}, separators=(",", ":")) + "\n"


MESHES = {
    "too-many-parts.json": parts(*[{"primitive": "box"}] * 1025),
    # 300 spheres of 325 vertices each.
    "too-many-vertices.json": parts(*[{"primitive": "sphere"}] * 300),
    "beyond-float.json": '{"parts":[{"primitive":"box","position":[0,1e39,0]}]}\n',
    "far-away.json": parts({"primitive": "box", "position": [0, 3e38, 0]}),
    "flat.json": parts({"primitive": "box", "scale": [1, 0, 1]}),
    "control-bytes-in-key.json": parts({"primitive": "box", "sc\nale\x1b\x7f": [1, 1, 1]}),
}


def main() -> None:
    os.makedirs(FOLDER, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(FOLDER, name), "wb") as out:
            out.write(data)
    os.makedirs(MESH_FOLDER, exist_ok=True)
    for name, text in MESHES.items():
        with open(os.path.join(MESH_FOLDER, name), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
