#!/usr/bin/env python3
"""Draws the main window's tile pictures (white glyphs on transparency, PNG) and puts them
into the window descriptions as each tile's "Picture.Data".

Usage: scripts/tile-pictures.py            (run from the repository's top folder)

The toolbar tiles show their pictures unscaled and uncoloured, so they are drawn white at
their shown size; the menu tiles colour theirs with the text colour and fit them to the tile.
"""
import math
import re
import struct
import zlib

SAMPLES = 4  # per pixel and axis: the glyph's edges are anti-aliased by coverage


# ---- shapes: functions of a point in the unit square (y down) telling whether it is inside ----

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner < (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def box(left, top, right, bottom, radius=0.0):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        dx = max(left + radius - x, 0, x - (right - radius))
        dy = max(top + radius - y, 0, y - (bottom - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def frame(left, top, right, bottom, width, radius=0.0):
    outer = box(left, top, right, bottom, radius)
    inner = box(left + width, top + width, right - width, bottom - width, max(radius - width, 0))
    return lambda x, y: outer(x, y) and not inner(x, y)


def line(x1, y1, x2, y2, width):
    length2 = (x2 - x1) ** 2 + (y2 - y1) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / length2))
        px, py = x1 + t * (x2 - x1), y1 + t * (y2 - y1)
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(*points):
    def inside(x, y):
        crossings = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings
    return inside


def arc(cx, cy, r, width, start, end):
    """A stroke along the circle from angle start to end (degrees, clockwise from east)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(hole(x, y) for hole in holes)


# ---- glyphs ----

def page():
    return minus(union(frame(0.2, 0.08, 0.8, 0.92, 0.07), polygon((0.55, 0.08), (0.8, 0.33), (0.55, 0.33))),
                 polygon((0.58, 0.0), (0.9, 0.0), (0.9, 0.31)))


def plus(cx, cy, size, width):
    return union(line(cx - size, cy, cx + size, cy, width), line(cx, cy - size, cx, cy + size, width))


def folder():
    return union(polygon((0.06, 0.2), (0.38, 0.2), (0.46, 0.3), (0.94, 0.3), (0.94, 0.84), (0.06, 0.84)))


def open_folder():
    back = frame(0.06, 0.2, 0.86, 0.84, 0.07, 0.02)
    tab = polygon((0.06, 0.2), (0.38, 0.2), (0.46, 0.3), (0.06, 0.3))
    front = polygon((0.24, 0.42), (0.98, 0.42), (0.84, 0.84), (0.08, 0.84))
    return union(back, tab, front)


def floppy():
    body = minus(box(0.1, 0.1, 0.9, 0.9, 0.05), polygon((0.78, 0.1), (0.9, 0.1), (0.9, 0.22)))
    return minus(body, box(0.3, 0.18, 0.64, 0.36), box(0.24, 0.52, 0.76, 0.82))


def disc(cx=0.5, cy=0.5, r=0.42):
    return minus(circle(cx, cy, r), circle(cx, cy, r * 0.22), ring(cx, cy, r * 0.5, r * 0.42))


def arrow_circle(cx, cy, r, width):
    head = polygon((cx + r - 0.16, cy - 0.02), (cx + r + 0.16, cy - 0.02), (cx + r, cy + 0.17))
    return union(arc(cx, cy, r, width, 200, 360), head,
                 arc(cx, cy, r, width, 20, 180),
                 polygon((cx - r + 0.16, cy + 0.02), (cx - r - 0.16, cy + 0.02), (cx - r, cy - 0.17)))


def flame(cx, top, height):
    r = height * 0.32
    return union(circle(cx, top + height - r, r),
                 polygon((cx, top), (cx - r * 0.97, top + height - r * 1.25), (cx + r * 0.97, top + height - r * 1.25)))


def new_page():
    return union(minus(page(), box(0.42, 0.5, 1.0, 1.0)), plus(0.72, 0.74, 0.2, 0.09))


def save_as():
    return union(minus(floppy(), box(0.48, 0.46, 1.0, 1.0)), line(0.58, 0.92, 0.95, 0.55, 0.11),
                 polygon((0.5, 0.99), (0.53, 0.86), (0.6, 0.94)))


def trash():
    can = minus(polygon((0.22, 0.28), (0.78, 0.28), (0.72, 0.92), (0.28, 0.92)),
                box(0.36, 0.36, 0.42, 0.84), box(0.58, 0.36, 0.64, 0.84))
    return union(can, box(0.14, 0.16, 0.86, 0.23, 0.02), box(0.4, 0.07, 0.6, 0.17, 0.02))


def clear_page():
    return union(minus(page(), box(0.42, 0.5, 1.0, 1.0)),
                 line(0.56, 0.6, 0.88, 0.92, 0.09), line(0.88, 0.6, 0.56, 0.92, 0.09))


def exit_door():
    door = minus(frame(0.12, 0.08, 0.6, 0.92, 0.08), box(0.5, 0.36, 0.7, 0.64))
    return union(door, line(0.34, 0.5, 0.82, 0.5, 0.09),
                 polygon((0.74, 0.32), (0.96, 0.5), (0.74, 0.68)))


def new_folder():
    return union(minus(folder(), box(0.5, 0.48, 1.0, 1.0)), plus(0.76, 0.72, 0.2, 0.1))


def rename():
    return union(frame(0.06, 0.3, 0.94, 0.7, 0.07, 0.04), line(0.62, 0.14, 0.62, 0.86, 0.07),
                 line(0.52, 0.14, 0.72, 0.14, 0.07), line(0.52, 0.86, 0.72, 0.86, 0.07),
                 box(0.2, 0.44, 0.5, 0.56))


def info_circle():
    return minus(circle(0.5, 0.5, 0.44), box(0.44, 0.42, 0.56, 0.76), circle(0.5, 0.29, 0.065))


def disc_info():
    return union(minus(disc(0.42, 0.42, 0.38), circle(0.73, 0.73, 0.3)),
                 minus(circle(0.73, 0.73, 0.24), box(0.7, 0.68, 0.76, 0.88), circle(0.73, 0.59, 0.035)))


def drive():
    return union(minus(box(0.06, 0.3, 0.94, 0.72, 0.05), box(0.18, 0.44, 0.62, 0.5)),
                 circle(0.8, 0.6, 0.04))


def globe():
    return union(ring(0.5, 0.5, 0.44, 0.37), line(0.1, 0.5, 0.9, 0.5, 0.06),
                 lambda x, y: abs(math.hypot((x - 0.5) / 0.45, (y - 0.5)) - 0.4) < 0.035,
                 lambda x, y: abs(y - 0.3) < 0.03 and ring(0.5, 0.5, 0.4, 0)(x, y),
                 lambda x, y: abs(y - 0.7) < 0.03 and ring(0.5, 0.5, 0.4, 0)(x, y))


def update_disc():
    return union(minus(disc(0.44, 0.44, 0.4), circle(0.74, 0.74, 0.3)), arrow_circle(0.74, 0.74, 0.16, 0.07))


def burn_disc():
    return union(minus(disc(0.44, 0.5, 0.4), circle(0.76, 0.7, 0.3)), flame(0.76, 0.44, 0.52))


def refresh():
    """One bold turn with its head at the top, readable at the small size it is shown in."""
    cx, cy, r, end = 0.5, 0.54, 0.33, math.radians(240)
    px, py = cx + r * math.cos(end), cy + r * math.sin(end)
    tx, ty, nx, ny = -math.sin(end), math.cos(end), math.cos(end), math.sin(end)
    head = polygon((px + tx * 0.3, py + ty * 0.3), (px + nx * 0.22, py + ny * 0.22), (px - nx * 0.22, py - ny * 0.22))
    return union(arc(cx, cy, r, 0.17, 300, 240), head)


# ---- PNG ----

def render(shape, size):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            hits = sum(shape((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                       for sx in range(SAMPLES) for sy in range(SAMPLES))
            row += bytes([255, 255, 255, round(255 * hits / SAMPLES ** 2)])
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


# ---- window descriptions ----

def data_lines(picture, indent):
    hexed = picture.hex().upper()
    body = "\n".join(indent + "  " + hexed[i:i + 64] for i in range(0, len(hexed), 64))
    return indent + "Picture.Data = {\n" + body + "}\n"


def put_pictures(form_path, pictures):
    with open(form_path, encoding="utf-8") as source:
        text = source.read()
    for name, picture in pictures.items():
        start = re.search(r"^( *)object " + name + r": TVadMetroTile\n", text, re.M)
        end = re.compile(r"^" + start.group(1) + r"end\n", re.M).search(text, start.end())
        block = text[start.end():end.start()]
        block = re.sub(r"^ *Picture\.Data = \{[^}]*\}\n", "", block, flags=re.M)
        block += data_lines(picture, start.group(1) + "  ")
        text = text[:start.end()] + block + text[end.start():]
    with open(form_path, "w", encoding="utf-8") as target:
        target.write(text)


TOOLBAR = {"btnNew": new_page, "btnOpen": open_folder, "btnSave": floppy, "btnSession": update_disc,
           "btnBurn": burn_disc}
MENU = {"mnuNew": new_page, "mnuOpen": open_folder, "mnuSave": floppy, "mnuSaveAs": save_as,
        "mnuClearProject": clear_page, "mnuExit": exit_door, "mnuCreateFolder": new_folder,
        "mnuDeleteSelected": trash, "mnuRenameSelected": rename, "mnuDiskInformation": disc_info,
        "mnuChooseRecorder": drive, "mnuAbout": info_circle, "mnuWWW": globe}

if __name__ == "__main__":
    toolbar = {name: render(glyph(), 32) for name, glyph in TOOLBAR.items()}
    toolbar["btnRefresh"] = render(refresh(), 13)
    put_pictures("resources/app/FrmMain.form", toolbar)
    put_pictures("resources/app/FrameMainMenu.form", {name: render(glyph(), 20) for name, glyph in MENU.items()})
