#!/usr/bin/env python3
"""Writes the bundle's small artwork: plain shapes of our own, one colour each, as RGBA PNGs.

Row icons and title images are drawn as templates on the device (only their alpha counts), so each
is a silhouette; the product icon and the two promotion pictures are opaque squares.
Run from anywhere: python3 settings/tools/make_images.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.path.join(HERE, "..", "Resources")
BINDLE = os.path.join(HERE, "..", "BindleSettings")

# name: (folder, width, height, shape, rgb)
IMAGES = {
    "icon.png": (BUNDLE, 80, 80, "tile", (4, 108, 152)),
    "Pagewell.png": (BUNDLE, 80, 80, "tile", (240, 200, 60)),
    "LaneRush.png": (BUNDLE, 80, 80, "tile", (200, 40, 50)),
    "ZentakSettingsIcon.png": (BUNDLE, 90, 30, "bar", (4, 108, 152)),
    "about.png": (BUNDLE, 60, 30, "bar", (0, 0, 0)),
    "love.png": (BUNDLE, 22, 22, "heart", (0, 0, 0)),
    "alertStyle.png": (BUNDLE, 29, 29, "square", (0, 0, 0)),
    "doubleTap.png": (BUNDLE, 29, 29, "rings", (0, 0, 0)),
    "autoDismiss.png": (BUNDLE, 29, 29, "cross", (0, 0, 0)),
    "alertIcon.png": (BUNDLE, 29, 29, "square", (0, 0, 0)),
    "classicProgress.png": (BUNDLE, 29, 29, "bar", (0, 0, 0)),
    "progressStyle.png": (BUNDLE, 29, 29, "ring", (0, 0, 0)),
    "classicProgressColor.png": (BUNDLE, 29, 29, "disc", (0, 0, 0)),
    "labelOnIcon.png": (BUNDLE, 29, 29, "bar", (0, 0, 0)),
    "labelStyle.png": (BUNDLE, 29, 29, "cross", (0, 0, 0)),
    "labelOnIconColor.png": (BUNDLE, 29, 29, "disc", (0, 0, 0)),
    "defaultProgress.png": (BUNDLE, 29, 29, "ring", (0, 0, 0)),
    "alarmETA.png": (BUNDLE, 29, 29, "rings", (0, 0, 0)),
    "alarmETAStyle.png": (BUNDLE, 29, 29, "square", (0, 0, 0)),
    # Row icons of the specifier lists.
    "settings.png": (BUNDLE, 29, 29, "cross", (0, 0, 0)),
    "respring.png": (BUNDLE, 29, 29, "ring", (0, 0, 0)),
    "info.png": (BUNDLE, 29, 29, "rings", (0, 0, 0)),
    "web.png": (BUNDLE, 29, 29, "ring", (0, 0, 0)),
    "follow.png": (BUNDLE, 29, 29, "heart", (0, 0, 0)),
    "mail.png": (BUNDLE, 29, 29, "square", (0, 0, 0)),
    "issues.png": (BUNDLE, 29, 29, "cross", (0, 0, 0)),
    "reset.png": (BUNDLE, 29, 29, "bar", (0, 0, 0)),
    "package.png": (BUNDLE, 29, 29, "square", (0, 0, 0)),
    "configuration.png": (BINDLE, 90, 30, "bar", (0, 0, 0)),
    "killswitch.png": (BINDLE, 29, 29, "disc", (0, 0, 0)),
}


def inside(shape, x, y, w, h):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    r = min(w, h) / 2 - 1
    d = math.hypot(x - cx, y - cy)
    if shape == "tile":
        return True
    if shape == "bar":
        return h * 0.3 <= y <= h * 0.7 and 1 <= x <= w - 2
    if shape == "square":
        return abs(x - cx) <= r * 0.8 and abs(y - cy) <= r * 0.8
    if shape == "disc":
        return d <= r
    if shape == "ring":
        return r * 0.6 <= d <= r
    if shape == "rings":
        return d <= r * 0.3 or r * 0.6 <= d <= r
    if shape == "cross":
        return abs(x - cx) <= r * 0.25 or abs(y - cy) <= r * 0.25
    if shape == "heart":
        u, v = (x - cx) / r, (cy - y) / r
        return (u * u + v * v - 0.6) ** 3 - u * u * v ** 3 <= 0
    raise ValueError(shape)


def png(w, h, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    for name, (folder, w, h, shape, rgb) in IMAGES.items():
        pixels = []
        for y in range(h):
            for x in range(w):
                pixels += [*rgb, 255] if inside(shape, x, y, w, h) else [0, 0, 0, 0]
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(w, h, pixels))


if __name__ == "__main__":
    main()
