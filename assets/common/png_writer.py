"""The PNG writer of the generated pictures: 8-bit RGBA, no filter, compressed at level 9, so the
same pixels always give the same bytes. Only the standard library is used."""

import os
import struct
import zlib


def _chunk(tag, data):
    c = struct.pack(">I", len(data)) + tag + data
    return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def write_png(path, w, h, rows):
    """Writes `rows` (h rows from the top, each w * 4 bytes of r, g, b, a) to `path`, making its folder."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw += row
    png = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
