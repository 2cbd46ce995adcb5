import sys; sys.path.insert(0, '/tmp/sp')
from lib import *
GOLD = [(0, '#fffbe0'), (0.45, '#ffd23a'), (1, '#c98a10')]

def p0():
    d = Doc(40, 40)
    d.add(path("M9,16 L15,8 L26,7 L33,14 L34,25 L27,33 L14,33 L7,26 Z", d.rg([(0, '#c8ccd0'), (0.6, '#8a9098'), (1, '#5a6068')], cx=0.35, cy=0.3, r=0.8), 3))
    d.add(path("M15,11 L24,10 L27,14", 'none', 0, extra='stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.7"'))
    d.add(path("M20,22 L26,26 M24,18 L29,21", 'none', 0, extra='stroke="#4a5058" stroke-width="1.4" stroke-linecap="round"'))
    d.save('proj0')

def p1():
    d = Doc(40, 40); met = '#c9d2da'
    d.add(limb(20, 38, 20, 26, '#a0693a', 4, 2.2))
    d.add(plimb("M9,4 L9,18 Q20,26 31,18 L31,4", met, 3.2, 2.2), plimb("M20,2 L20,24", met, 3.2, 2.2))
    d.add(line(9, 6, 9, 14, '#ffffff', 1, 'opacity="0.7"'), line(20, 4, 20, 14, '#ffffff', 1, 'opacity="0.7"'))
    d.save('proj1')

def p2():
    d = Doc(40, 40)
    d.add(g([limb(0, 10, 0, 19, '#3b3b3b', 4, 2.2), ellipse(0, -4, 14, 13, d.rg([(0, '#7a7a80'), (1, '#252528')], cx=0.4, cy=0.35, r=0.7), 3),
             ellipse(0, -4, 10, 9, '#3a3a40', 0), path("M-7,-8 Q-3,-12 3,-11", 'none', 0, extra='stroke="#ffffff" stroke-width="1.8" opacity="0.55" stroke-linecap="round"')],
            "translate(20,20) rotate(20)"))
    d.save('proj2')

def p3():
    d = Doc(40, 40)
    d.add(g([limb(0, -4, 0, 16, '#a8743f', 4.5, 2.4),
             path("M-13,-12 L9,-12 L12,-9 L12,-1 L9,2 L-13,2 Z", d.vg('#9aa4ae', 0.45, -0.3), 3),
             path("M-13,-11 Q-18,-14 -19,-19 Q-14,-10 -13,1 Z", d.vg('#9aa4ae', 0.4, -0.3), 2.2)], "translate(21,20) rotate(25)"))
    d.save('proj3')

def p4():
    d = Doc(40, 40); met = '#bcc6cf'
    d.add(g([limb(0, -8, 0, 13, met, 5.5, 2.4), plimb("M-7,-18 L-6,-9 Q0,-3 6,-9 L7,-18", met, 5.5, 2.4),
             circle(0, 14, 4.5, met, 2.4), circle(0, 14, 1.8, '#5a6068', 0), line(-1.2, -4, -1.2, 9, '#ffffff', 1.3, 'opacity="0.7"')],
            "translate(20,20) rotate(-30)"))
    d.save('proj4')

def p5():
    d = Doc(40, 40)
    d.add(path("M20,3 C24,12 32,18 32,26 C32,33 26,37 20,37 C14,37 8,33 8,26 C8,18 16,12 20,3 Z", d.rg([(0, '#e0f8ff'), (0.5, '#4ec4ff'), (1, '#1a6ed8')], cx=0.4, cy=0.6, r=0.7), 3))
    d.add(path("M14,24 Q14,19 18,16", 'none', 0, extra='stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.85"'), circle(14, 29, 1.6, '#ffffff', 0, extra='opacity="0.8"'))
    d.save('proj5')

def p6():
    d = Doc(40, 40)
    d.add(g([rect(-5, -10, 10, 24, '#e8f6ff', rx=2, sw=2.4), rect(-3.2, -4, 6.4, 16, d.lg([(0, '#8cffb0'), (1, '#22c36a')]), rx=1, sw=0),
             line(-5, -6, -2, -6, OL, 1), line(-5, 0, -2, 0, OL, 1), line(-5, 6, -2, 6, OL, 1),
             rect(-7.5, 13, 15, 3.5, '#9aa4ae', rx=1.5, sw=2), rect(-1.6, 16.5, 3.2, 3, '#c9d2da', sw=1.6),
             path("M-2.5,-10 L2.5,-10 L1.2,-14 L-1.2,-14 Z", '#c9d2da', 1.8), line(0, -14, 0, -19, OL, 2.6), line(0, -14, 0, -18.5, '#e0e6ea', 1.1)],
            "translate(20,20)"))
    d.save('proj6')

def p7():
    d = Doc(40, 40)
    d.add(g([limb(0, -15, 0, 15, '#2a2a2e', 5.5, 2.4), limb(0, 7, 9, 7, '#2a2a2e', 3.5, 2), line(-1.2, -12, -1.2, 4, '#7a7a88', 1.4),
             rect(-3.5, 10, 7, 6, '#4a4a54', rx=1.5, sw=0)], "translate(19,20) rotate(35)"))
    for a in (0, 1):
        d.add(path("M%g,%g A16,16 0 0 1 %g,%g" % ((4, 14, 14, 4) if a == 0 else (36, 26, 26, 36)), 'none', 0, extra='stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.6"'))
    d.save('proj7')

def p8():
    d = Doc(40, 40)
    d.add(circle(20, 20, 15, d.rg([(0, '#ffffff'), (0.7, '#f2efe4'), (1, '#c9c2b0')], cx=0.38, cy=0.32, r=0.75), 3))
    d.add(path("M10,9 Q16,20 10,31", 'none', 0, extra='stroke="#d92b3a" stroke-width="1.6"'), path("M30,9 Q24,20 30,31", 'none', 0, extra='stroke="#d92b3a" stroke-width="1.6"'))
    for t in range(5):
        y = 11 + t * 4.5
        x = 10 + 5.5 * math.sin(math.pi * (y - 9) / 22)
        d.add(line(x - 2, y - 1, x + 1.5, y + 0.5, '#d92b3a', 1.2), line(40 - x + 2, y - 1, 40 - x - 1.5, y + 0.5, '#d92b3a', 1.2))
    d.save('proj8')

def p9():
    d = Doc(40, 40)
    d.add(g([ellipse(0, 0, 17, 10.5, d.rg([(0, '#d09050'), (0.6, '#8a4a22'), (1, '#5a2c12')], cx=0.4, cy=0.35, r=0.7), 3),
             line(-6, -1, 6, -1, '#ffffff', 2), line(-4, -4, -4, 2, '#ffffff', 1.5), line(0, -4, 0, 2, '#ffffff', 1.5), line(4, -4, 4, 2, '#ffffff', 1.5),
             path("M-13,-5 Q-10,0 -13,5", 'none', 0, extra='stroke="#ffffff" stroke-width="1.6"'), path("M13,-5 Q10,0 13,5", 'none', 0, extra='stroke="#ffffff" stroke-width="1.6"')],
            "translate(20,20) rotate(-40)"))
    d.save('proj9')

def p10():
    d = Doc(40, 40)
    d.add(path("M16,24 L24,24 L22,39 L18,39 Z", d.lg([(0, '#fff6c0', 0), (1, '#ffd23a', 0.8)], 0, 1, 0, 0), 0))
    d.add(path("M14,14 Q14,3 20,1 Q26,3 26,14 Z", d.lg([(0, '#ffc48a'), (1, '#b8602a')], 0, 0, 1, 0), 2.6))
    d.add(rect(14, 13, 12, 14, d.lg([(0, '#fff0a0'), (0.5, '#e0a92a'), (1, '#9a6a10')], 0, 0, 1, 0), rx=1, sw=2.6))
    d.add(line(14, 17, 26, 17, '#9a6a10', 1.2), line(17, 5, 17, 11, '#ffffff', 1.4, 'opacity="0.7"'))
    d.save('proj10')

def p11():
    d = Doc(40, 40)
    d.add(ellipse(20, 23, 11, 13, d.rg([(0, '#a8c878'), (0.6, '#55702e'), (1, '#2e3e18')], cx=0.4, cy=0.3, r=0.7), 3))
    for y in (19, 26): d.add(line(10, y, 30, y, '#2e3e18', 1.4))
    d.add(line(20, 11, 20, 35, '#2e3e18', 1.4))
    d.add(rect(16, 5, 8, 6, d.vg('#9aa4ae', 0.4, -0.3), rx=1, sw=2.2), path("M24,8 Q32,9 30,19", 'none', 2.2), circle(29, 5, 3.2, 'none', 2))
    d.add(path("M13,19 Q14,14 18,13", 'none', 0, extra='stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.5"'))
    d.save('proj11')

def p12():
    d = Doc(60, 16)
    d.add(rect(1, 1, 58, 14, d.lg([(0, '#22e0ff', 0), (0.5, '#22e0ff', 0.45), (1, '#22e0ff', 0)]), rx=7, sw=0))
    d.add(rect(4, 4, 52, 8, d.lg([(0, '#7af4ff', 0.2), (0.3, '#7af4ff'), (1, '#7af4ff')], 0, 0, 1, 0), rx=4, sw=0))
    d.add(rect(8, 6, 48, 4, d.lg([(0, '#ffffff', 0.3), (0.4, '#ffffff'), (1, '#ffffff')], 0, 0, 1, 0), rx=2, sw=0))
    d.save('proj12')

def p13():
    d = Doc(40, 40)
    d.add(path("M16,31 Q20,42 24,31 Z", d.lg([(0, '#fff3b0'), (0.5, '#ff9a2a'), (1, '#ff3a1a', 0.3)]), 0))
    d.add(path("M17,30 Q20,37 23,30 Z", '#ffffff', 0))
    d.add(poly([(15, 22), (9, 31), (15, 29)], '#c0392b', 2.2), poly([(25, 22), (31, 31), (25, 29)], '#c0392b', 2.2))
    d.add(path("M15,30 L15,12 Q15,3 20,1 Q25,3 25,12 L25,30 Z", d.lg([(0, '#ffffff'), (0.6, '#c9d2da'), (1, '#7d8a96')], 0, 0, 1, 0), 2.6))
    d.add(path("M15,12 Q15,3 20,1 Q25,3 25,12 Z", d.lg([(0, '#ff8a7a'), (1, '#b81e1e')], 0, 0, 1, 0), 2.6))
    d.add(rect(15, 18, 10, 3, '#3a4220', sw=0), line(18, 5, 18, 10, '#ffffff', 1.4, 'opacity="0.7"'))
    d.add(poly([(18, 30), (22, 30), (20, 34)], '#7d8a96', 1.6))
    d.save('proj13')

def p14():
    d = Doc(40, 40)
    d.add(circle(20, 20, 19, d.rg([(0, '#fff6b0', 0.9), (0.6, '#ffd23a', 0.35), (1, '#ffb000', 0)]), 0))
    d.add(poly(star_pts(20, 21, 15, 6.5), d.rg(GOLD, cx=0.4, cy=0.35, r=0.7), 2.8))
    d.add(poly(star_pts(20, 21, 7, 3), '#fffbe0', 0, extra='opacity="0.8"'))
    d.add(circle(15, 15, 1.8, '#ffffff', 0))
    d.save('proj14')

def laser():
    d = Doc(256, 24)
    d.add(rect(0, 0, 256, 24, d.lg([(0, '#22b8ff', 0), (0.5, '#22c8ff', 0.75), (1, '#22b8ff', 0)]), sw=0))
    d.add(rect(0, 3, 256, 18, d.lg([(0, '#5aeaff', 0.1), (0.5, '#7af4ff', 1), (1, '#5aeaff', 0.1)]), sw=0))
    d.add(rect(0, 9, 256, 6, d.lg([(0, '#e0ffff'), (0.5, '#ffffff'), (1, '#e0ffff')]), sw=0))
    for x in range(0, 256, 32):
        d.add(ellipse(x + 16, 12, 10, 2, '#ffffff', 0, extra='opacity="0.6"'))
    d.save('laser')

def burst(d, cx, cy, ro, ri, n, seed, fill, sw=0, jitter=0.25):
    rnd = random.Random(seed); pts = []
    for i in range(2 * n):
        a = math.radians(i * 180.0 / n + rnd.uniform(-6, 6))
        r = (ro if i % 2 == 0 else ri) * (1 + rnd.uniform(-jitter, jitter) * (1 if i % 2 == 0 else 0.4))
        pts.append((round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)))
    d.add(poly(pts, fill, sw))

def explosion(name, outer, mid, core, smoke, kind):
    d = Doc(128, 128); rnd = random.Random(name)
    if kind != 'elec':
        for i in range(9):
            a = i * 40 + rnd.uniform(-10, 10); r = rnd.uniform(40, 48)
            x = 64 + r * math.cos(math.radians(a)); y = 64 + r * math.sin(math.radians(a))
            d.add(circle(x, y, rnd.uniform(9, 14), d.rg([(0, shade(smoke, 0.3)), (1, smoke)], cx=0.35, cy=0.3, r=0.8), 2.5, extra='opacity="0.85"'))
    big = 1.0 if kind in ('big', 'gold', 'elec') else 0.78
    burst(d, 64, 64, 58 * big, 34 * big, 11, name + 'a', d.rg([(0, mid), (1, outer)]), 3.5)
    burst(d, 64, 64, 42 * big, 24 * big, 9, name + 'b', d.rg([(0, core), (1, mid)]), 0)
    d.add(circle(64, 64, 18 * big, d.rg([(0, '#ffffff'), (0.6, core), (1, core, 0)]), 0))
    if kind == 'elec':
        for i in range(6):
            a = math.radians(i * 60 + 15); pts = [(64, 64)]
            for k in range(1, 5):
                r = k * 14; off = (15 if k % 2 else -15)
                pts.append((64 + r * math.cos(a + math.radians(off)), 64 + r * math.sin(a + math.radians(off))))
            dd = 'M' + ' L'.join('%.1f,%.1f' % p for p in pts)
            d.add(path(dd, 'none', 0, extra='stroke="#1a4aa8" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'),
                  path(dd, 'none', 0, extra='stroke="#e0ffff" stroke-width="2.2" stroke-linejoin="round" stroke-linecap="round"'))
    if kind == 'gold':
        for i in range(8):
            a = math.radians(i * 45 + 20); r = rnd.uniform(44, 56)
            d.add(poly(star_pts(64 + r * math.cos(a), 64 + r * math.sin(a), 6, 1.6, 4, 0), '#fffbe0', 0))
        for i in range(5):
            a = math.radians(i * 72 + 50); r = 30
            d.add(circle(64 + r * math.cos(a), 64 + r * math.sin(a), 5, d.rg(GOLD, cx=0.35, cy=0.3, r=0.8), 1.8))
    if kind in ('big', 'small'):
        for i in range(6):
            a = math.radians(i * 60 + rnd.uniform(0, 40)); r = rnd.uniform(52, 60) * big
            x = 64 + r * math.cos(a); y = 64 + r * math.sin(a)
            d.add(poly([(x, y - 3), (x + 3, y + 2), (x - 3, y + 2)], '#4a3020', 1.5))
    d.save(name)

def spark():
    d = Doc(48, 48)
    d.add(circle(24, 24, 22, d.rg([(0, '#ffffff', 0.9), (0.4, '#ffe27a', 0.5), (1, '#ff9a2a', 0)]), 0))
    burst(d, 24, 24, 22, 5, 8, 'spark', d.rg([(0, '#ffffff'), (0.5, '#fff3a0'), (1, '#ffb020')]), 0, 0.15)
    d.add(circle(24, 24, 5, '#ffffff', 0))
    d.save('hit_spark')

def muzzle():
    d = Doc(48, 48)
    d.add(circle(24, 28, 20, d.rg([(0, '#ffffff', 0.9), (0.5, '#ffd23a', 0.5), (1, '#ff6a1a', 0)]), 0))
    d.add(path("M24,2 L29,18 L42,10 L33,24 L44,32 L30,32 L24,46 L18,32 L4,32 L15,24 L6,10 L19,18 Z", d.rg([(0, '#ffffff'), (0.45, '#ffe27a'), (1, '#ff8a1a')], cx=0.5, cy=0.55, r=0.55), 0))
    d.add(ellipse(24, 26, 7, 9, '#ffffff', 0))
    d.save('muzzle_flash')

def coin():
    d = Doc(48, 48)
    d.add(circle(24, 25, 20, '#b8780a', 3))
    d.add(circle(24, 23, 20, d.rg(GOLD, cx=0.38, cy=0.3, r=0.8), 3))
    d.add(circle(24, 23, 14, 'none', 0, extra='stroke="#c98a10" stroke-width="2.5"'))
    d.add(poly(star_pts(24, 23.5, 9, 4), d.lg([(0, '#fff3b0'), (1, '#e0a010')]), 1.8))
    d.add(path("M11,17 Q14,9 22,7", 'none', 0, extra='stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.8"'))
    d.save('coin')

def shine():
    d = Doc(64, 64)
    d.add(circle(32, 32, 30, d.rg([(0, '#fffbe0', 0.8), (0.4, '#ffd23a', 0.3), (1, '#ffd23a', 0)]), 0))
    d.add(poly(star_pts(32, 32, 30, 4, 4, -90), d.rg([(0, '#ffffff'), (0.6, '#fff3a0'), (1, '#ffd23a', 0.6)]), 0))
    d.add(poly(star_pts(32, 32, 16, 3, 4, -45), '#ffffff', 0, extra='opacity="0.75"'))
    d.add(circle(32, 32, 4, '#ffffff', 0))
    d.save('gold_shine')

def ring():
    d = Doc(96, 96)
    d.add(circle(48, 48, 40, 'none', 0, extra='stroke="#ffd27a" stroke-width="10" stroke-opacity="0.35"'))
    d.add(circle(48, 48, 40, 'none', 0, extra='stroke="#ffffff" stroke-width="4.5"'))
    d.add(circle(48, 48, 34, 'none', 0, extra='stroke="#ffffff" stroke-width="1.5" stroke-opacity="0.5"'))
    d.save('hit_ring')

for f in (p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, laser, spark, muzzle, coin, shine, ring): f()
explosion('explosion0', '#ff7a1a', '#ffc23a', '#fff3a0', '#8a8a8a', 'small')
explosion('explosion1', '#e8361a', '#ff8a1a', '#ffe27a', '#5a4a40', 'big')
explosion('explosion2', '#1a6ed8', '#4ec4ff', '#d8ffff', '#3a5a8a', 'elec')
explosion('explosion3', '#d98a10', '#ffd23a', '#fffbe0', '#e0b040', 'gold')
