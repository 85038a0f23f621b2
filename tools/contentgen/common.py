"""What every generator of the committed content shares: where content/ is, scene references,
and writing JSON and PNG files."""
import copy
import json
import math
import os
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
# The folder the generators write: the checkout's content/, or the folder KESTREL_CONTENT_OUT
# names (set by make_content.py --out before the generators are imported), which is how
# scripts/check-content compares fresh output with what is committed.
CONTENT = Path(os.environ.get("KESTREL_CONTENT_OUT") or ROOT / "content")


def ref(path):
    return {"ref": path}


def write_json(path, data, indent=1):
    with open(path, "w") as out:
        json.dump(data, out, indent=indent)
        out.write("\n")


def png(path, width, height, pixel):
    """A small RGBA PNG whose pixel (x, y) is pixel(x, y) as four bytes."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def disc(size, inside, outside=(0, 0, 0, 0)):
    centre = (size - 1) / 2
    return lambda x, y: inside if math.hypot(x - centre, y - centre) <= size / 2 else outside


def placed(template, name, position, rotation=(0, 0, 0), fields=None):
    """An object template written out in full as a scene object, so the scene can set what the
    template leaves to it: references inside it are made scene paths (from the template's root,
    "." and "A/B", to "NAME" and "NAME/A/B"), and `fields` ({component type: {field: value}})
    are set on the root's components."""
    def repoint(value):
        if isinstance(value, dict):
            if set(value) == {"ref"}:
                path = value["ref"]
                return {"ref": name if path == "." else f"{name}/{path}"}
            return {key: repoint(item) for key, item in value.items()}
        if isinstance(value, list):
            return [repoint(item) for item in value]
        return value
    obj = repoint(copy.deepcopy(template))
    obj.update({"name": name, "position": list(position), "rotation": list(rotation)})
    for component in obj.get("components", []):
        component.setdefault("fields", {}).update((fields or {}).get(component["type"], {}))
    return obj
