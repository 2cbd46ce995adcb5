import sys; sys.path.insert(0, '/tmp/sp')
from lib import *
GOLD = [(0, '#fffbe0'), (0.45, '#ffd23a'), (1, '#c98a10')]

def bg_battle():
    d = Doc(720, 1280); rnd = random.Random(7)
    d.add(rect(0, 0, 720, 1280, d.lg([(0, '#33452f'), (0.35, '#4d6a3e'), (1, '#5f8248')]), sw=0))
    for i in range(140):
        x = rnd.uniform(0, 720); y = rnd.uniform(0, 1280)
        if 190 < x < 530: continue
        d.add(ellipse(x, y, rnd.uniform(14, 40), rnd.uniform(8, 20), rnd.choice(['#3f5a33', '#6a8f50', '#557a42']), 0, extra='opacity="0.35"'))
    # ruined blocks seen from above, left and right of the road
    for side in (0, 1):
        y = rnd.uniform(-40, 40)
        while y < 1280:
            h = rnd.uniform(120, 200); w = rnd.uniform(110, 150)
            x = (178 - w - rnd.uniform(0, 30)) if side == 0 else (542 + rnd.uniform(0, 30))
            roof = rnd.choice(['#7a6a5a', '#6a6a72', '#8a5a4a', '#6f6450'])
            d.add(rect(x + 8, y + 10, w, h, '#000', rx=4, sw=0, extra='opacity="0.18"'))
            d.add(rect(x, y, w, h, roof, rx=4, sw=0, extra='opacity="0.85"'))
            d.add(rect(x + 10, y + 10, w - 20, h - 20, shade(roof, -0.12), rx=3, sw=0, extra='opacity="0.6"'))
            # a broken corner open to the sky
            cx = x + (w if rnd.random() < 0.5 else 0); cy = y + (h if rnd.random() < 0.5 else 0)
            sx = -1 if cx > x else 1; sy = -1 if cy > y else 1
            d.add(poly([(cx, cy), (cx + sx * w * 0.55, cy), (cx + sx * w * 0.3, cy + sy * h * 0.2), (cx + sx * w * 0.15, cy + sy * h * 0.45), (cx, cy + sy * h * 0.5)], '#3a3430', 0, extra='opacity="0.55"'))
            for k in range(8):
                d.add(circle(cx + sx * rnd.uniform(0, w * 0.5), cy + sy * rnd.uniform(0, h * 0.4), rnd.uniform(3, 8), rnd.choice(['#8a7a6a', '#5a504a', '#9a8a7a']), 0, extra='opacity="0.6"'))
            for k in range(2):
                d.add(line(x + rnd.uniform(10, w - 10), y + 12, x + rnd.uniform(10, w - 10), y + h - 12, shade(roof, -0.3), 2, 'opacity="0.35"'))
            y += h + rnd.uniform(30, 70)
    # the road
    d.add(rect(186, -10, 348, 1300, '#8a8478', sw=0, extra='opacity="0.9"'))
    d.add(rect(206, -10, 308, 1300, d.lg([(0, '#4e4a48'), (0.5, '#625d58'), (1, '#4e4a48')], 0, 0, 1, 0), sw=0))
    for y in range(0, 1280, 40):
        d.add(line(186, y, 206, y, '#6a655c', 2, 'opacity="0.6"'), line(514, y, 534, y, '#6a655c', 2, 'opacity="0.6"'))
    for y in range(10, 1280, 110):
        d.add(rect(355, y, 10, 60, '#d8c27a', rx=3, sw=0, extra='opacity="0.35"'))
    for i in range(26):
        x = rnd.uniform(220, 500); y = rnd.uniform(0, 1280)
        pts = [(x, y)]
        for k in range(4):
            x += rnd.uniform(-18, 18); y += rnd.uniform(8, 22); pts.append((x, y))
        d.add('<polyline points="%s" fill="none" stroke="#2e2a28" stroke-width="2" stroke-linejoin="round" opacity="0.4"/>' % ' '.join('%.0f,%.0f' % p for p in pts))
    for i in range(9):
        x = rnd.uniform(230, 490); y = rnd.uniform(0, 1280)
        d.add(ellipse(x, y, rnd.uniform(10, 22), rnd.uniform(6, 12), '#3a3634', 0, extra='opacity="0.5"'), ellipse(x, y - 2, rnd.uniform(6, 14), rnd.uniform(3, 6), '#2a2624', 0, extra='opacity="0.4"'))
    for i in range(40):
        x = rnd.uniform(200, 520); y = rnd.uniform(0, 1280)
        d.add(circle(x, y, rnd.uniform(2, 5), rnd.choice(['#7a746a', '#8a8070', '#56504a']), 0, extra='opacity="0.6"'))
    for i in range(60):
        x = rnd.choice([rnd.uniform(0, 184), rnd.uniform(536, 720)]); y = rnd.uniform(0, 1280)
        d.add('<polyline points="%g,%g %g,%g %g,%g %g,%g %g,%g" fill="none" stroke="#7aa05a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" opacity="0.55"/>'
              % (x - 6, y, x - 3, y - 9, x, y, x + 3, y - 10, x + 6, y))
    # fog where the horde comes from
    d.add(rect(0, 0, 720, 520, d.lg([(0, '#141820', 0.85), (0.5, '#1a2028', 0.45), (1, '#1a2028', 0)]), sw=0))
    for i in range(10):
        d.add(ellipse(rnd.uniform(0, 720), rnd.uniform(60, 360), rnd.uniform(90, 160), rnd.uniform(25, 45), '#8a96a6', 0, extra='opacity="0.08"'))
    d.add(rect(0, 1080, 720, 200, d.lg([(0, '#000', 0), (1, '#000', 0.3)]), sw=0))
    d.save('bg_battle')

BTN = {'green': '#4cc83a', 'blue': '#3a9ae8', 'orange': '#ff9a1f', 'red': '#e8443a', 'gray': '#9aa0a8'}

def button(name, c):
    d = Doc(240, 96)
    d.add(rect(4, 12, 232, 80, shade(c, -0.45), rx=30, sw=4))
    d.add(rect(4, 4, 232, 80, d.lg([(0, shade(c, 0.35)), (0.5, c), (1, shade(c, -0.18))]), rx=30, sw=4))
    d.add(rect(18, 10, 204, 30, d.lg([(0, '#ffffff', 0.55), (1, '#ffffff', 0.08)]), rx=15, sw=0))
    d.add(circle(30, 22, 4, '#ffffff', 0, extra='opacity="0.7"'))
    d.save('btn_' + name)

def round_btn():
    d = Doc(96, 96); c = '#3a9ae8'
    d.add(circle(48, 52, 42, shade(c, -0.45), 4))
    d.add(circle(48, 46, 42, d.lg([(0, shade(c, 0.4)), (0.55, c), (1, shade(c, -0.2))]), 4))
    d.add(ellipse(48, 28, 30, 14, d.lg([(0, '#ffffff', 0.55), (1, '#ffffff', 0.05)]), 0))
    d.save('btn_round')

def close_btn():
    d = Doc(64, 64); c = '#e8443a'
    d.add(circle(32, 35, 27, shade(c, -0.45), 3.5))
    d.add(circle(32, 31, 27, d.lg([(0, shade(c, 0.35)), (1, shade(c, -0.15))]), 3.5))
    d.add(ellipse(32, 19, 18, 8, d.lg([(0, '#ffffff', 0.5), (1, '#ffffff', 0.05)]), 0))
    for (a, b, e, f) in ((22, 21, 42, 41), (42, 21, 22, 41)):
        d.add(line(a, b, e, f, OL, 11), line(a, b, e, f, '#ffffff', 6))
    d.save('btn_close')

def panel(w=600, h=800, name='bg_panel'):
    # The frame keeps its header, border and rivets at their drawn size for
    # every popup shape, so each shape gets its own file instead of a stretch.
    d = Doc(w, h); wood = '#9a5a2a'
    d.add(rect(6, 12, w - 12, h - 18, '#000', rx=40, sw=0, extra='opacity="0.25"'))
    d.add(rect(4, 4, w - 8, h - 16, d.lg([(0, shade(wood, 0.25)), (1, shade(wood, -0.2))]), rx=40, sw=4))
    for f in (0.075, 0.3125, 0.5625, 0.8125):
        y = round(h * f)
        d.add(line(12, y, w - 12, y, shade(wood, -0.3), 2, 'opacity="0.4"'))
    d.add(rect(24, 24, w - 48, h - 56, d.lg([(0, '#fff8e6'), (1, '#f2e2c0')]), rx=26, sw=3.5))
    d.add(rect(24, 24, w - 48, 92, d.lg([(0, '#ffb84a'), (1, '#e07a1a')]), rx=26, sw=3.5))
    d.add(rect(27, 90, w - 54, 24, '#e07a1a', sw=0), line(26, 114, w - 26, 114, OL, 3.5))
    d.add(rect(44, 32, w - 88, 28, d.lg([(0, '#ffffff', 0.5), (1, '#ffffff', 0.05)]), rx=14, sw=0))
    d.add(rect(40, 132, w - 80, h - 180, '#000', rx=18, sw=0, extra='opacity="0.04"'))
    for (x, y) in ((16, 16), (w - 16, 16), (16, h - 24), (w - 16, h - 24)):
        d.add(circle(x, y, 7, d.rg(GOLD, cx=0.35, cy=0.3, r=0.8), 2.5))
    d.save(name)

# The popup shapes the battle screen uses (width x height in canvas units).
PANELS = {'bg_panel_s': (600, 460), 'bg_panel_m': (600, 640),
          'bg_panel_w': (640, 760), 'bg_panel_l': (640, 1040)}

def bottom():
    d = Doc(720, 300); wood = '#8a5028'
    d.add(rect(0, 0, 720, 300, d.lg([(0, shade(wood, 0.15)), (1, shade(wood, -0.35))]), sw=0))
    for y in (70, 140, 210):
        d.add(line(0, y, 720, y, shade(wood, -0.4), 3, 'opacity="0.5"'), line(0, y + 3, 720, y + 3, shade(wood, 0.3), 1.5, 'opacity="0.3"'))
    rnd = random.Random(3)
    for i in range(14):
        y = rnd.choice([35, 105, 175, 245]); x = rnd.uniform(20, 700)
        d.add(ellipse(x, y, rnd.uniform(20, 50), 3, shade(wood, -0.3), 0, extra='opacity="0.3"'))
    d.add(rect(0, 0, 720, 14, d.lg([(0, '#ffd27a'), (1, '#b8702a')]), sw=0), line(0, 15, 720, 15, OL, 4))
    d.add(rect(0, 16, 720, 12, d.lg([(0, '#000', 0.35), (1, '#000', 0)]), sw=0))
    d.save('bg_bottom')

def slot():
    d = Doc(120, 120)
    d.add(rect(6, 6, 108, 108, '#000', rx=18, sw=0, extra='opacity="0.18"'))
    d.add(rect(6, 6, 108, 108, 'none', rx=18, sw=0, extra='stroke="#ffffff" stroke-width="3" stroke-opacity="0.35" stroke-dasharray="14,8"'))
    d.add(rect(12, 12, 96, 96, '#ffffff', rx=14, sw=0, extra='opacity="0.05"'))
    d.save('slot')

def card_frame():
    d = Doc(128, 128)
    d.add(rect(4, 4, 120, 120, d.rg([(0, '#ffffff', 0.3), (1, '#ffffff', 0.12)]), rx=20, sw=0))
    d.add(rect(6, 6, 116, 116, 'none', rx=18, sw=0, extra='stroke="%s" stroke-width="11"' % OL))
    d.add(rect(6, 6, 116, 116, 'none', rx=18, sw=0, extra='stroke="#f4f0e6" stroke-width="6"'))
    d.add(path("M14,10 L60,10", 'none', 0, extra='stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"'))
    for (x, y) in ((13, 13), (115, 13), (13, 115), (115, 115)):
        d.add(circle(x, y, 4, '#ffffff', 2))
    d.save('card_frame')

def bars():
    d = Doc(400, 32)
    d.add(rect(2, 2, 396, 28, '#2a2220', rx=14, sw=3))
    d.add(rect(6, 6, 388, 10, '#000', rx=5, sw=0, extra='opacity="0.35"'))
    d.save('progress_bg')
    d = Doc(400, 32)
    d.add(rect(4, 4, 392, 24, d.lg([(0, '#d8ff7a'), (0.5, '#6ad83a'), (1, '#3a9a22')]), rx=12, sw=0))
    d.add(rect(10, 7, 380, 7, '#ffffff', rx=3.5, sw=0, extra='opacity="0.45"'))
    d.save('progress_fill')
    d = Doc(560, 80)
    d.add(rect(2, 2, 556, 76, '#14101a', rx=38, sw=0, extra='opacity="0.78"'))
    d.add(rect(4, 4, 552, 72, 'none', rx=36, sw=0, extra='stroke="#ffffff" stroke-width="2" stroke-opacity="0.25"'))
    d.save('toast_bg')
    d = Doc(8, 8)
    d.add(rect(0, 0, 8, 8, '#000', sw=0, extra='opacity="0.6"'))
    d.save('popup_dim')
    d = Doc(48, 48)
    d.add(poly(star_pts(24, 25, 21, 9), d.rg(GOLD, cx=0.4, cy=0.35, r=0.7), 3))
    d.add(path("M15,18 L22,17", 'none', 0, extra='stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.8"'))
    d.save('star')

for n, c in BTN.items(): button(n, c)
for f in (bg_battle, round_btn, close_btn, panel, bottom, slot, card_frame, bars): f()
for n, (w, h) in PANELS.items(): panel(w, h, n)
