import sys; sys.path.insert(0, '/tmp/sp')
from lib import *
GOLD = [(0, '#fffbe0'), (0.45, '#ffd23a'), (1, '#c98a10')]
def D(): return Doc(64, 64)
def gear(d, cx, cy, ro, ri, teeth, fill, hole=None):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8))
        r = ro if (i % 4) in (1, 2) else ri
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    d.add(poly(pts, fill, 3))
    d.add(circle(cx, cy, hole or ri * 0.42, '#3a3f48', 3))

def i_gold():
    d = D()
    for k, y in enumerate((48, 40, 32)):
        d.add(ellipse(28, y + 4, 18, 6, '#b8780a', 3), ellipse(28, y, 18, 6, d.lg([(0, '#fff3b0'), (1, '#e0a010')]), 3))
    d.add(circle(44, 24, 14, '#b8780a', 3), circle(44, 22, 14, d.rg(GOLD, cx=0.38, cy=0.3, r=0.8), 3))
    d.add(poly(star_pts(44, 22.5, 7, 3), '#e8a818', 1.6))
    d.save('icon_gold')

def i_gem():
    d = D()
    d.add(poly([(16, 22), (24, 10), (40, 10), (48, 22), (32, 56)], d.lg([(0, '#a8f0ff'), (0.5, '#3ab8f0'), (1, '#1a5ad8')], 0, 0, 1, 1), 3.5))
    d.add(poly([(16, 22), (48, 22), (32, 56)], '#2a7ae8', 0, extra='opacity="0.45"'), poly([(24, 10), (32, 22), (40, 10)], '#e0fbff', 0, extra='opacity="0.7"'))
    d.add(path("M16,22 L48,22 M24,10 L32,22 L40,10 M32,22 L32,56", 'none', 0, extra='stroke="%s" stroke-width="1.6" stroke-linejoin="round" opacity="0.6"' % OL))
    d.add(poly(star_pts(47, 12, 6, 1.5, 4, 0), '#ffffff', 0))
    d.save('icon_gem')

def i_summon():
    d = D()
    d.add(rect(10, 12, 30, 42, d.lg([(0, '#b88aff'), (1, '#6a3ad8')]), rx=5, sw=3, extra='transform="rotate(-12 25 33)"'))
    d.add(rect(20, 10, 30, 42, d.lg([(0, '#ffe27a'), (1, '#ff9a1f')]), rx=5, sw=3, extra='transform="rotate(8 35 31)"'))
    d.add(g([rect(-10, -15, 20, 30, 'none', rx=3, sw=0, extra='stroke="#ffffff" stroke-width="2" stroke-opacity="0.7"'),
             poly(star_pts(0, 0, 8, 3.4), '#ffffff', 2)], "translate(35,31) rotate(8)"))
    d.add(poly(star_pts(52, 12, 9, 2.2, 4, 0), '#fffbe0', 0), poly(star_pts(12, 52, 6, 1.5, 4, 0), '#fffbe0', 0))
    d.save('icon_summon')

def i_upgrade():
    d = D()
    d.add(poly([(32, 4), (56, 30), (42, 30), (42, 58), (22, 58), (22, 30), (8, 30)], d.lg([(0, '#b8ff7a'), (1, '#2a9a22')]), 3.5))
    d.add(path("M32,10 L48,27", 'none', 0, extra='stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.6"'))
    d.save('icon_upgrade')

def i_util():
    d = D()
    d.add(path("M20,22 L20,14 Q20,10 24,10 L40,10 Q44,10 44,14 L44,22", 'none', 0, extra='stroke="%s" stroke-width="8" stroke-linecap="round"' % OL),
          path("M20,22 L20,14 Q20,10 24,10 L40,10 Q44,10 44,14 L44,22", 'none', 0, extra='stroke="#9aa4ae" stroke-width="3.5" stroke-linecap="round"'))
    d.add(rect(6, 20, 52, 36, d.lg([(0, '#ff7a5a'), (1, '#c0302a')]), rx=6, sw=3.5))
    d.add(line(6, 34, 58, 34, OL, 3), rect(26, 30, 12, 9, d.lg([(0, '#fff3b0'), (1, '#d9a21c')]), rx=2, sw=2.5))
    d.add(rect(10, 23, 44, 6, '#ffffff', rx=3, sw=0, extra='opacity="0.3"'))
    d.save('icon_util')

def i_auto():
    d = D()
    for (dd, arr) in (("M12,30 A20,20 0 0 1 46,16", [(40, 8), (54, 16), (42, 24)]), ("M52,34 A20,20 0 0 1 18,48", [(24, 56), (10, 48), (22, 40)])):
        d.add(path(dd, 'none', 0, extra='stroke="%s" stroke-width="10" stroke-linecap="round"' % OL), path(dd, 'none', 0, extra='stroke="#5ad8ff" stroke-width="5" stroke-linecap="round"'))
        d.add(poly(arr, '#5ad8ff', 3))
    d.add(poly([(26, 22), (44, 32), (26, 42)], d.lg([(0, '#b8ff7a'), (1, '#3aa82a')]), 3))
    d.save('icon_auto')

def i_fast():
    d = D()
    for x in (6, 30):
        d.add(poly([(x, 12), (x + 26, 32), (x, 52), (x, 40), (x + 10, 32), (x, 24)], d.lg([(0, '#ffe27a'), (1, '#ff8a1a')]), 3.5))
    d.save('icon_fast')

def i_pvp():
    d = D()
    for rot in (45, -45):
        d.add(g([poly([(-3.5, -26), (0, -31), (3.5, -26), (3.5, 8), (-3.5, 8)], d.lg([(0, '#ffffff'), (1, '#9aa4ae')], 0, 0, 1, 0), 3),
                 rect(-10, 8, 20, 5, d.lg([(0, '#fff3b0'), (1, '#d9a21c')]), rx=2, sw=2.5), rect(-2.5, 13, 5, 10, '#8a4a22', rx=1.5, sw=2.5),
                 circle(0, 25, 3.2, '#ffd23a', 2)], "translate(32,32) rotate(%d)" % rot))
    d.save('icon_pvp')

def i_rank():
    d = D(); gf = d.lg([(0, '#fff3b0'), (0.5, '#ffd23a'), (1, '#c98a10')], 0, 0, 1, 0)
    d.add(path("M18,14 Q4,14 6,24 Q8,34 22,36", 'none', 0, extra='stroke="%s" stroke-width="8" stroke-linecap="round"' % OL),
          path("M46,14 Q60,14 58,24 Q56,34 42,36", 'none', 0, extra='stroke="%s" stroke-width="8" stroke-linecap="round"' % OL),
          path("M18,14 Q4,14 6,24 Q8,34 22,36", 'none', 0, extra='stroke="#ffd23a" stroke-width="3.5" stroke-linecap="round"'),
          path("M46,14 Q60,14 58,24 Q56,34 42,36", 'none', 0, extra='stroke="#ffd23a" stroke-width="3.5" stroke-linecap="round"'))
    d.add(path("M16,8 L48,8 L46,28 Q44,40 32,42 Q20,40 18,28 Z", gf, 3.5))
    d.add(rect(28, 41, 8, 8, gf, sw=3), rect(18, 48, 28, 9, d.lg([(0, '#a86a3a'), (1, '#6a3a1a')]), rx=2, sw=3))
    d.add(poly(star_pts(32, 24, 8, 3.4), '#fffbe0', 1.8), path("M22,12 L22,26", 'none', 0, extra='stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.7"'))
    d.save('icon_rank')

def i_setting():
    d = D()
    gear(d, 32, 32, 27, 20, 8, d.rg([(0, '#eef2f6'), (1, '#8a96a4')], cx=0.4, cy=0.35, r=0.75), 8)
    d.save('icon_setting')

def i_stage():
    d = D()
    d.add(limb(16, 8, 16, 58, '#8a5a2b', 4, 2.5), ellipse(16, 58, 10, 3.5, '#6a8a3a', 2.5))
    d.add(path("M18,10 Q30,4 40,10 Q50,16 58,10 L58,34 Q50,40 40,34 Q30,28 18,34 Z", d.lg([(0, '#ff7a5a'), (1, '#d02a2a')]), 3))
    d.add(poly(star_pts(37, 22, 6, 2.6), '#fff3b0', 1.5), circle(16, 7, 4, '#ffd23a', 2.5))
    d.save('icon_stage')

def i_sound():
    d = D(); f = d.lg([(0, '#ffffff'), (1, '#b8c2cc')])
    d.add(path("M8,24 L20,24 L34,10 L34,54 L20,40 L8,40 Z", f, 3.5))
    for r in (10, 18):
        dd = "M%g,%g A%g,%g 0 0 1 %g,%g" % (38 + r * 0.2, 32 - r * 0.9, r, r, 38 + r * 0.2, 32 + r * 0.9)
        d.add(path(dd, 'none', 0, extra='stroke="%s" stroke-width="8" stroke-linecap="round"' % OL), path(dd, 'none', 0, extra='stroke="#ffffff" stroke-width="3.5" stroke-linecap="round"'))
    d.save('icon_sound')

def i_music():
    d = D(); f = d.lg([(0, '#ffffff'), (1, '#b8c2cc')])
    d.add(path("M22,46 L22,14 L54,6 L54,40", 'none', 0, extra='stroke="%s" stroke-width="9" stroke-linejoin="round"' % OL),
          path("M22,46 L22,14 L54,6 L54,40", 'none', 0, extra='stroke="#ffffff" stroke-width="4" stroke-linejoin="round"'))
    d.add(poly([(22, 14), (54, 6), (54, 15), (22, 23)], f, 3))
    d.add(ellipse(16, 48, 9, 7, f, 3.5, extra='transform="rotate(-20 16 48)"'), ellipse(48, 42, 9, 7, f, 3.5, extra='transform="rotate(-20 48 42)"'))
    d.save('icon_music')

def i_video():
    d = D()
    d.add(rect(4, 12, 56, 40, d.lg([(0, '#5a5a6a'), (1, '#2a2a34')]), rx=6, sw=3.5))
    for x in range(9, 60, 10):
        d.add(rect(x, 15, 5, 4, '#ffffff', rx=1, sw=0, extra='opacity="0.8"'), rect(x, 45, 5, 4, '#ffffff', rx=1, sw=0, extra='opacity="0.8"'))
    d.add(poly([(25, 22), (42, 32), (25, 42)], d.lg([(0, '#b8ff7a'), (1, '#3aa82a')]), 3))
    d.save('icon_video')

def i_lock():
    d = D()
    d.add(path("M20,28 L20,20 Q20,8 32,8 Q44,8 44,20 L44,28", 'none', 0, extra='stroke="%s" stroke-width="10" stroke-linecap="round"' % OL),
          path("M20,28 L20,20 Q20,8 32,8 Q44,8 44,20 L44,28", 'none', 0, extra='stroke="#c9d2da" stroke-width="5" stroke-linecap="round"'))
    d.add(rect(10, 26, 44, 32, d.lg([(0, '#ffe27a'), (1, '#d98a10')]), rx=7, sw=3.5))
    d.add(circle(32, 38, 5, OL, 0), rect(30, 40, 4, 10, OL, rx=1.5, sw=0), rect(14, 29, 36, 6, '#ffffff', rx=3, sw=0, extra='opacity="0.35"'))
    d.save('icon_lock')

def hand():
    d = D(); skin = '#fbe0c8'
    f = d.lg([(0, '#ffffff'), (1, '#f0cfb0')], 0, 0, 1, 1)
    d.add(path("M22,6 Q22,2 26,2 Q30,2 30,6 L30,26 Q34,23 38,26 Q42,23 46,27 Q50,25 53,29 L54,44 Q54,58 42,60 L32,60 Q24,60 20,52 L12,38 Q10,33 14,32 Q18,31 22,38 Z", f, 3.5))
    d.add(path("M38,26 L38,36 M46,27 L46,36", 'none', 0, extra='stroke="%s" stroke-width="2.4" stroke-linecap="round"' % OL))
    d.add(rect(28, 52, 24, 10, d.lg([(0, '#5ab8ff'), (1, '#2a6ad8')]), rx=3, sw=3))
    d.save('hand')

def emblem():
    d = Doc(320, 320)
    d.add(circle(160, 160, 156, d.rg([(0, '#fff6b0', 0.7), (0.6, '#ffd23a', 0.2), (1, '#ffd23a', 0)]), 0))
    sh = "M160,18 L276,52 Q282,180 160,300 Q38,180 44,52 Z"
    d.add(path("M160,26 L282,60 Q288,188 160,308 Q32,188 38,60 Z", '#000', 0, extra='opacity="0.25"'))
    d.add(path(sh, d.lg([(0, '#fff3b0'), (0.5, '#ffc22a'), (1, '#c9800a')], 0, 0, 1, 1), 6))
    inner = "M160,38 L258,66 Q262,176 160,278 Q58,176 62,66 Z"
    d.add(path(inner, d.lg([(0, '#3a5ad8'), (0.6, '#2a3a9a'), (1, '#1a1a5a')]), 4))
    d.add(circle(210, 92, 22, '#fffbe0', 0, extra='opacity="0.9"'), circle(218, 86, 18, '#2e46b8', 0))
    for (x, y) in ((100, 84), (130, 70), (236, 120), (88, 118)): d.add(poly(star_pts(x, y, 5, 1.4, 4, 0), '#ffffff', 0))
    # skyline
    rnd = random.Random(4); x = 66; pts = ['M62,210']
    bl = [(66, 180), (88, 150), (108, 170), (124, 130), (146, 160), (176, 120), (198, 150), (218, 140), (236, 170), (258, 185)]
    for i, (bx, by) in enumerate(bl[:-1]):
        nx = bl[i + 1][0]
        pts.append('L%d,%d L%d,%d' % (bx, by, nx, by))
    pts.append('L262,210 Z')
    d.add(path(' '.join(pts), '#141a3a', 3))
    for (bx, by) in bl[:-1]:
        for k in range(2):
            d.add(rect(bx + 5 + k * 8, by + 10, 4, 6, '#ffd86a', sw=0, extra='opacity="0.85"'))
    d.add(path("M70,206 Q160,196 254,206 Q230,246 160,276 Q90,246 70,206 Z", d.lg([(0, '#6ad83a'), (1, '#2a8a22')]), 4))
    # heart with girl silhouette
    hp = "M160,250 C120,222 96,196 100,170 C104,146 136,140 160,166 C184,140 216,146 220,170 C224,196 200,222 160,250 Z"
    d.add(path(hp, d.lg([(0, '#ff8aaa'), (0.6, '#ff3a6a'), (1, '#c01a4a')]), 5))
    d.add(path("M122,168 Q124,156 138,156", 'none', 0, extra='stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.7"'))
    sil = '#7a0a2a'
    d.add(circle(160, 176, 11, sil, 0), circle(147, 174, 5.5, sil, 0), circle(173, 174, 5.5, sil, 0))
    d.add(path("M160,188 L172,220 L148,220 Z", sil, 0), line(152, 220, 152, 230, sil, 5), line(168, 220, 168, 230, sil, 5))
    d.add(path("M60,54 L160,26", 'none', 0, extra='stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"'))
    for (x, y) in ((160, 18), (276, 52), (44, 52)):
        d.add(circle(x, y, 9, d.rg([(0, '#ffffff'), (0.4, '#fff07a'), (1, '#d9a21c')]), 3))
    d.save('emblem')

for f in (i_gold, i_gem, i_summon, i_upgrade, i_util, i_auto, i_fast, i_pvp, i_rank, i_setting, i_stage, i_sound, i_music, i_video, i_lock, hand, emblem): f()
