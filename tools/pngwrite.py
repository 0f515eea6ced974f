"""Writes 8-bit RGBA PNG files with the standard library only (zlib), for the art tools that
need no third-party modules. Imported by make_icon.py and make_effect_textures.py."""
import struct
import zlib


def write_png(path, width, height, rgba):
    """rgba: width * height * 4 byte values, rows top to bottom. Makes the parent folder."""
    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)
