#!/usr/bin/env python3
"""Draw the application picture: two meshing spur gears.

Writes, next to this script:
  Images/Gears.png  1000 x 902, 8-bit grey + alpha (PNG colour type 4)
  Gears.ico         one 64 x 64 32-bit BGRA image (BMP-in-ICO)
  icons/hicolor/NxN/apps/org.reducer.Reducer.png, the desktop icon at the
                    usual theme sizes, grey + alpha like the big picture

The gears are real involute spur gears (20 deg pressure angle, standard
addendum 1.0 m and dedendum 1.25 m) placed at their theoretical centre
distance, so the teeth interleave as in a real mesh.
Each pixel's coverage comes from an approximate signed distance to the
outline, which gives anti-aliased edges without supersampling the big
picture.  Only the standard library is used, and the output is fully
deterministic.

Usage: python3 make_gears_icon.py   (paths are resolved from this file)
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PNG_PATH = os.path.join(HERE, "Images", "Gears.png")
ICO_PATH = os.path.join(HERE, "Gears.ico")

PNG_W, PNG_H = 1000, 902
ICO_SIZE = 64
ICON_NAME = "org.reducer.Reducer"
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)

# Gear pair in module units (m = 1).
Z_SMALL, Z_LARGE = 12, 20
PRESSURE_ANGLE = math.radians(20.0)
ADDENDUM, DEDENDUM = 1.0, 1.25
BACKLASH = 0.24            # circular backlash on the pitch circle; leaves a visible mesh gap
ROOT_FILLET = 0.6          # blend widths, module units
TIP_ROUND = 0.15
BORE_SMALL, BORE_LARGE = 1.8, 2.7
LINE_OF_CENTRES = math.radians(37.0)   # small gear lower left, large upper right
MARGIN_PX = 6.0


def smooth_min(a, b, k):
    """min() with a blend of width k: rounds the convex corner at the tip."""
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k / 4.0


def smooth_max(a, b, k):
    """max() with a blend of width k: the root fillet between tooth and rim."""
    h = max(k - abs(a - b), 0.0) / k
    return max(a, b) + h * h * k / 4.0


class Gear:
    """Involute spur gear outline, evaluated as a signed distance (inside > 0)."""

    def __init__(self, z, bore, cx, cy, tooth_angle):
        self.z = z
        self.rp = z / 2.0                              # pitch radius
        self.rb = self.rp * math.cos(PRESSURE_ANGLE)   # base radius
        self.ra = self.rp + ADDENDUM                   # tip radius
        self.rf = self.rp - DEDENDUM                   # root radius
        self.bore = bore
        self.cx, self.cy = cx, cy
        self.pitch = 2.0 * math.pi / z                 # angular pitch
        self.tooth_angle = tooth_angle                 # axis of one tooth
        # Half tooth angle at the pitch circle, plus the involute function
        # there: psi(r) = psi_p + inv(alpha_p) - inv(alpha_r).
        s = math.pi / 2.0 - BACKLASH / 2.0             # tooth thickness on pitch circle
        inv_p = math.tan(PRESSURE_ANGLE) - PRESSURE_ANGLE
        self.psi0 = s / (2.0 * self.rp) + inv_p
        self.psi_base = self.psi0                      # inv(0) = 0 at the base circle
        self.root_half_width = self.rb * math.sin(self.psi_base)

    def half_angle(self, r):
        """Half angular thickness of a tooth at radius r (radial flank below rb)."""
        if r <= self.rb:
            return self.psi_base
        rb = self.rb
        inv_r = math.sqrt(r * r - rb * rb) / rb - math.acos(rb / r)
        return self.psi0 - inv_r

    def distance(self, x, y, scale):
        """Signed distance, in pixels, from (x, y) in module units to the outline."""
        dx, dy = x - self.cx, y - self.cy
        r = math.hypot(dx, dy)
        if r >= self.ra + 2.0 / scale:
            return -2.0
        # Angle measured from the nearest tooth axis, in [-pitch/2, pitch/2].
        phi = math.atan2(dy, dx) - self.tooth_angle
        phi = (phi + 0.5 * self.pitch) % self.pitch - 0.5 * self.pitch
        phi = abs(phi)
        # Distance to the flank: the angular gap times the radius, projected
        # onto the flank normal (which is tangent to the base circle).
        if r > self.rb:
            d_flank = (self.half_angle(r) - phi) * self.rb
        else:
            # Below the base circle the flank continues as a straight line
            # parallel to the tooth axis, keeping the root sturdy.
            d_flank = self.root_half_width - r * math.sin(phi)
        d_tooth = smooth_min(self.ra - r, d_flank, TIP_ROUND)
        d_body = smooth_max(self.rf - r, d_tooth, ROOT_FILLET)
        return min(d_body, r - self.bore) * scale


def layout():
    """Place the pair in module units and find the pixel transform of the PNG."""
    a = (Z_SMALL + Z_LARGE) / 2.0                      # centre distance
    ra1 = Z_SMALL / 2.0 + ADDENDUM
    ra2 = Z_LARGE / 2.0 + ADDENDUM
    x1, y1 = 0.0, 0.0
    # Image y grows downwards, so "upper right" is a negative y offset.
    x2, y2 = a * math.cos(LINE_OF_CENTRES), -a * math.sin(LINE_OF_CENTRES)
    xmin, xmax = min(x1 - ra1, x2 - ra2), max(x1 + ra1, x2 + ra2)
    ymin, ymax = min(y1 - ra1, y2 - ra2), max(y1 + ra1, y2 + ra2)
    scale = min((PNG_W - 2 * MARGIN_PX) / (xmax - xmin),
                (PNG_H - 2 * MARGIN_PX) / (ymax - ymin))
    ox = (PNG_W - scale * (xmax - xmin)) / 2.0 - scale * xmin
    oy = (PNG_H - scale * (ymax - ymin)) / 2.0 - scale * ymin
    # One tooth of the small gear points at the large one; the large gear
    # then shows a tooth space on the line of centres, so the teeth mesh.
    theta = math.atan2(y2 - y1, x2 - x1)
    small = Gear(Z_SMALL, BORE_SMALL, x1, y1, theta)
    large = Gear(Z_LARGE, BORE_LARGE, x2, y2,
                 theta + math.pi + math.pi / Z_LARGE)
    return [small, large], scale, ox, oy


def render(width, height, gears, scale, ox, oy, ss=1):
    """Coverage (0..255) of the gear pair, row-major, with ss x ss samples."""
    alpha = bytearray(width * height)
    # Per gear, only visit the pixels of its tip-circle bounding box.
    for g in gears:
        r_px = g.ra * scale + 2
        cx, cy = ox + g.cx * scale, oy + g.cy * scale
        x0, x1 = max(0, int(cx - r_px)), min(width, int(cx + r_px) + 1)
        y0, y1 = max(0, int(cy - r_px)), min(height, int(cy + r_px) + 1)
        sub_scale = scale * ss
        for py in range(y0, y1):
            row = py * width
            for px in range(x0, x1):
                cov = 0.0
                for sy in range(ss):
                    y = (py + (sy + 0.5) / ss - oy) / scale
                    for sx in range(ss):
                        x = (px + (sx + 0.5) / ss - ox) / scale
                        d = g.distance(x, y, sub_scale)
                        cov += min(1.0, max(0.0, d + 0.5))
                a = int(cov / (ss * ss) * 255.0 + 0.5)
                if a > alpha[row + px]:                # union of the two gears
                    alpha[row + px] = a
    return alpha


def png_chunk(tag, data):
    return (struct.pack(">I", len(data)) + tag + data
            + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))


def write_png(path, width, height, alpha):
    """Black (grey 0) pixels with the given alpha; 'Sub' filter on every row."""
    raw = bytearray()
    bpp = 2
    for y in range(height):
        line = bytearray(width * bpp)
        line[1::2] = alpha[y * width:(y + 1) * width]
        raw.append(1)                                  # filter type 1 (Sub)
        prev = bytearray(bpp) + line[:-bpp]
        raw += bytes((c - p) & 0xFF for c, p in zip(line, prev))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 4, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def write_ico(path, size, alpha):
    """One 32-bit BGRA BMP entry: header with doubled height, bottom-up
    pixels, then the 1-bpp AND mask (set = transparent)."""
    pixels = bytearray()
    mask = bytearray()
    mask_row_bytes = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        row = alpha[y * size:(y + 1) * size]
        for a in row:
            pixels += bytes((0, 0, 0, a))
        bits = bytearray(mask_row_bytes)
        for x, a in enumerate(row):
            if a == 0:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits
    image_size = len(pixels) + len(mask)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         image_size, 0, 0, 0, 0)
    entry = header + pixels + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    dirent = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                         len(entry), 6 + 16)
    with open(path, "wb") as f:
        f.write(icondir + dirent + entry)


def render_square(size, gears, scale, ox, oy, ss):
    """The picture scaled to the square's width, centred vertically."""
    k = size / PNG_W
    return render(size, size, gears, scale * k, ox * k,
                  oy * k + (size - PNG_H * k) / 2.0, ss)


def main():
    gears, scale, ox, oy = layout()
    alpha = render(PNG_W, PNG_H, gears, scale, ox, oy)
    os.makedirs(os.path.dirname(PNG_PATH), exist_ok=True)
    write_png(PNG_PATH, PNG_W, PNG_H, alpha)

    write_ico(ICO_PATH, ICO_SIZE, render_square(ICO_SIZE, gears, scale, ox, oy, 8))

    for size in THEME_SIZES:
        folder = os.path.join(HERE, "icons", "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        # Fewer samples per pixel at the large sizes, where edges are sharp anyway.
        ss = 8 if size <= 64 else 4
        write_png(os.path.join(folder, ICON_NAME + ".png"), size, size,
                  render_square(size, gears, scale, ox, oy, ss))


if __name__ == "__main__":
    main()
