import sys; sys.path.insert(0, '/tmp/sp')
from lib import *

def zombie(name, gold=False):
    d = Doc(100, 100); skin = '#8fc46a'; shirt = '#3e3848' if gold else '#7a6a9a'
    d.add(ellipse(50, 90, 30, 7, '#000', 0, extra='opacity="0.28"'))
    sf = d.rg([(0, shade(skin, 0.35)), (0.6, skin), (1, shade(skin, -0.3))], cx=0.4, cy=0.35, r=0.7)
    # legs mid-stride (one foot forward)
    d.add(rect(36, 70, 11, 16, d.vg('#4a5a7a', 0.1, -0.3), rx=3), rect(53, 66, 11, 16, d.vg('#4a5a7a', 0.1, -0.3), rx=3))
    d.add(ellipse(41, 88, 7, 4, '#3a2a20', 3), ellipse(59, 83, 7, 4, '#3a2a20', 3))
    d.add(path("M30,76 C28,60 34,50 42,48 L58,48 C66,50 72,60 70,76 L66,72 L62,78 L57,73 L52,79 L47,73 L42,79 L37,73 Z", d.lg([(0, shade(shirt, 0.2)), (1, shade(shirt, -0.3))], 0, 0, 1, 1), 3.5))
    d.add(path("M44,56 L50,62 L46,66", 'none', 0, extra='stroke="%s" stroke-width="1.5"' % OL))
    d.add(ellipse(60, 66, 4, 3, skin, 1.5))
    # arms reaching forward/down toward the player
    d.add(plimb("M34,54 Q22,62 22,76", shirt, 8), plimb("M66,54 Q80,60 80,74", shirt, 8))
    for (hx_, hy) in ((22, 79), (80, 77)):
        d.add(circle(hx_, hy, 6, sf, 3))
        d.add(line(hx_ - 3, hy + 4, hx_ - 4, hy + 8, OL, 3.4), line(hx_, hy + 5, hx_, hy + 9, OL, 3.4), line(hx_ + 3, hy + 4, hx_ + 4, hy + 8, OL, 3.4))
        d.add(line(hx_ - 3, hy + 4, hx_ - 4, hy + 8, skin, 1.6), line(hx_, hy + 5, hx_, hy + 9, skin, 1.6), line(hx_ + 3, hy + 4, hx_ + 4, hy + 8, skin, 1.6))
    # head, tilted a little
    hd = [circle(0, 0, 20, sf, 3.5),
          path("M-14,-12 Q-6,-20 2,-18 Q-4,-14 -6,-8 Q-10,-12 -14,-12 Z", '#5a8a3e', 0, extra='opacity="0.8"'),
          path("M6,-19 L9,-12 L13,-16", 'none', 0, extra='stroke="%s" stroke-width="1.6"' % OL),
          line(-15, 0, -9, -6, OL, 1.5), line(-14, -5, -11, -1, OL, 1.2), line(-12, -7, -9, -3, OL, 1.2),
          circle(-7, 0, 5.5, '#fffbe0', 2.2), circle(-7, 1, 2, '#b02020', 0),
          circle(8, -1, 7, '#fffbe0', 2.2), circle(9, 0, 2.6, '#b02020', 0),
          line(-13, -7, -3, -5, OL, 2.6), line(3, -8, 14, -10, OL, 2.6)]
    if gold:
        hd += [path("M-11,7 Q0,6 11,7 Q10,17 0,17 Q-10,17 -11,7 Z", '#5a1010', 2.4)]
        gg = d.lg([(0, '#fffbd0'), (0.5, '#ffd23a'), (1, '#c98a10')])
        for i in range(5):
            x = -10 + i * 4.2
            hd.append(rect(x, 7.5, 3.8, 4.5, gg, rx=0.8, sw=1))
        for i in range(4):
            x = -8 + i * 4.2
            hd.append(rect(x, 12.5, 3.8, 3.5, gg, rx=0.8, sw=1))
        hd += [poly(star_pts(-5, 9, 3.5, 1, 4, 0), '#ffffff', 0), poly(star_pts(7, 10, 2.5, 0.8, 4, 0), '#ffffff', 0)]
    else:
        hd += [path("M-8,8 Q0,6 9,9 Q7,15 0,15 Q-7,15 -8,8 Z", '#5a1010', 2.4),
               poly([(-5, 8), (-3, 12), (-1, 8)], '#fffbe0', 0), poly([(2, 8.5), (4, 12), (6, 9)], '#fffbe0', 0)]
    d.add(g(hd, "translate(50,34) rotate(-8)"))
    if gold:
        gc = d.lg([(0, '#fff3b0'), (1, '#d9a21c')])
        d.add(path("M38,55 Q50,66 62,55", 'none', 0, extra='stroke="%s" stroke-width="5"' % OL),
              path("M38,55 Q50,66 62,55", 'none', 0, extra='stroke="#ffd23a" stroke-width="2.6" stroke-dasharray="2,1.5"'))
        d.add(circle(50, 64, 5, gc, 2), path("M48,62 L52,66 M52,62 L48,66", 'none', 0, extra='stroke="#c98a10" stroke-width="1.2"'))
        d.add(poly(star_pts(74, 20, 6, 1.5, 4, 0), '#fffbe0', 0), poly(star_pts(26, 52, 4, 1, 4, 0), '#fff3b0', 0))
    d.save(name)

def boss():
    d = Doc(180, 180); skin = '#9a5ab8'; arm = '#5a2a3a'
    d.add(ellipse(90, 164, 60, 12, '#000', 0, extra='opacity="0.3"'))
    sf = d.rg([(0, shade(skin, 0.35)), (0.6, skin), (1, shade(skin, -0.35))], cx=0.4, cy=0.35, r=0.7)
    af = d.lg([(0, '#d85a5a'), (0.5, '#9a2a3a'), (1, '#4a1020')], 0, 0, 1, 1)
    mf = d.lg([(0, '#e0e4ea'), (1, '#6a7280')])
    # legs
    d.add(rect(58, 124, 24, 30, d.vg('#3a2a3a', 0.2, -0.3), rx=6, sw=4), rect(98, 124, 24, 30, d.vg('#3a2a3a', 0.2, -0.3), rx=6, sw=4))
    d.add(ellipse(70, 156, 15, 7, '#2a1a1a', 4), ellipse(110, 156, 15, 7, '#2a1a1a', 4))
    # massive torso with armour plate
    d.add(path("M40,130 C30,96 40,72 64,66 L116,66 C140,72 150,96 140,130 Q90,142 40,130 Z", sf, 4))
    d.add(path("M58,80 L122,80 L118,122 Q90,132 62,122 Z", af, 4))
    d.add(path("M90,84 L90,124", 'none', 0, extra='stroke="%s" stroke-width="2.5"' % OL))
    for (x, y) in ((66, 88), (114, 88), (68, 114), (112, 114)): d.add(circle(x, y, 2.6, mf, 1.5))
    d.add(path("M76,96 L90,90 L104,96 L100,108 L90,112 L80,108 Z", d.lg([(0, '#ffe27a'), (1, '#c98a10')]), 3))
    d.add(poly(star_pts(90, 101, 6, 2.5, 4, 45), '#ff3a3a', 1.5))
    # arms with spiked shoulder pads
    d.add(plimb("M48,84 Q24,104 30,136", skin, 18, 4), plimb("M132,84 Q156,104 150,136", skin, 18, 4))
    for (cx, sgn) in ((46, -1), (134, 1)):
        d.add(ellipse(cx, 80, 21, 14, af, 4, extra='transform="rotate(%g %g 80)"' % (20 * sgn, cx)))
        d.add(ellipse(cx - 4 * sgn * -1, 76, 9, 4, '#ffffff', 0, extra='opacity="0.25" transform="rotate(%g %g 76)"' % (20 * sgn, cx)))
    for (cx, sgn) in ((46, -1), (134, 1)):
        for k in range(3):
            ang = math.radians(-90 + sgn * (-35 + k * 35) * -1)
            bx = cx + 12 * math.cos(ang) * 0 + (k - 1) * 12 * -sgn * -1; by = 72 - abs(k - 1) * -3 - 2
            d.add(poly([(bx - 5, by + 4), (bx + 5, by + 4), (bx + sgn * 5, by - 13 + abs(k - 1) * 4)], mf, 2.5))
    for (hx_, hy) in ((30, 140), (150, 140)):
        d.add(circle(hx_, hy, 12, sf, 4))
        for dx in (-7, 0, 7):
            d.add(poly([(hx_ + dx - 2.5, hy + 9), (hx_ + dx + 2.5, hy + 9), (hx_ + dx, hy + 18)], '#f0e6d0', 2))
    # head
    d.add(path("M60,28 Q46,8 40,2 Q58,8 72,22 Z", d.lg([(0, '#f4ead0'), (1, '#9a8a6a')]), 3.5))
    d.add(path("M120,28 Q134,8 140,2 Q122,8 108,22 Z", d.lg([(0, '#f4ead0'), (1, '#9a8a6a')]), 3.5))
    d.add(path("M56,50 C54,22 70,14 90,14 C110,14 126,22 124,50 C124,70 112,80 90,80 C68,80 56,70 56,50 Z", sf, 4))
    d.add(path("M62,30 Q90,18 118,30 Q116,24 90,20 Q64,24 62,30 Z", '#000', 0, extra='opacity="0.15"'))
    d.add(path("M66,24 L74,30 L70,34", 'none', 0, extra='stroke="%s" stroke-width="2"' % OL))
    ef = d.rg([(0, '#ffffff'), (0.35, '#ffe04a'), (1, '#ff3a1a')])
    d.add(path("M66,44 L84,48 L82,55 Q72,57 66,50 Z", ef, 3), path("M114,44 L96,48 L98,55 Q108,57 114,50 Z", ef, 3))
    d.add(path("M62,38 L86,46", 'none', 0, extra='stroke="%s" stroke-width="5" stroke-linecap="round"' % OL),
          path("M118,38 L94,46", 'none', 0, extra='stroke="%s" stroke-width="5" stroke-linecap="round"' % OL))
    d.add(path("M68,62 Q90,58 112,62 Q110,76 90,76 Q70,76 68,62 Z", '#3a0a1a', 3.5))
    for i in range(6):
        x = 71 + i * 7.2
        d.add(poly([(x, 62), (x + 6, 62), (x + 3, 68)], '#f0e6d0', 1.5))
    d.add(poly([(72, 62), (78, 62), (75, 52)], '#f0e6d0', 2.5), poly([(102, 62), (108, 62), (105, 52)], '#f0e6d0', 2.5))
    d.add(path("M58,52 Q62,58 60,64", 'none', 0, extra='stroke="%s" stroke-width="2"' % OL))
    d.save('enemy1')

def girl():
    d = Doc(100, 100); skin = '#f8d2b0'; hair = '#8a4a22'; dress = '#ff6fa8'
    d.add(ellipse(50, 92, 24, 5.5, '#000', 0, extra='opacity="0.25"'))
    sf = d.rg([(0, shade(skin, 0.4)), (0.6, skin), (1, shade(skin, -0.15))], cx=0.4, cy=0.35, r=0.7)
    hf = d.vg(hair, 0.25, -0.3)
    d.add(rect(42, 76, 7, 12, sf, rx=3, sw=2.5), rect(51, 76, 7, 12, sf, rx=3, sw=2.5))
    d.add(ellipse(45, 89, 5.5, 3.2, '#e23b5a', 2.5), ellipse(55, 89, 5.5, 3.2, '#e23b5a', 2.5))
    d.add(path("M40,56 L60,56 L70,80 Q50,86 30,80 Z", d.lg([(0, shade(dress, 0.3)), (1, shade(dress, -0.2))]), 3))
    d.add(path("M32,78 Q50,84 68,78", 'none', 0, extra='stroke="#ffffff" stroke-width="2.5" stroke-dasharray="3,2"'))
    d.add(path("M42,56 L50,62 L58,56", 'none', 0, extra='stroke="#ffffff" stroke-width="2"'))
    d.add(poly(star_pts(50, 70, 4, 1.8), '#fff3b0', 1.2))
    d.add(limb(41, 60, 33, 72, skin, 6, 2.5), limb(59, 60, 67, 72, skin, 6, 2.5))
    # teddy in one hand
    d.add(circle(70, 74, 6, d.ball('#c98a4a'), 2.2), circle(66, 69, 2.4, '#c98a4a', 1.6), circle(74, 69, 2.4, '#c98a4a', 1.6),
          circle(68, 73, 0.9, OL, 0), circle(72, 73, 0.9, OL, 0), ellipse(70, 76, 2, 1.4, '#f0d0a0', 0))
    d.add(circle(32, 73, 3.6, sf, 2.2))
    # pigtails
    d.add(ellipse(27, 42, 7, 10, hf, 3, extra='transform="rotate(20 27 42)"'), ellipse(73, 42, 7, 10, hf, 3, extra='transform="rotate(-20 73 42)"'))
    d.add(circle(31, 33, 3, '#ff4a8a', 2), circle(69, 33, 3, '#ff4a8a', 2))
    d.add(circle(50, 38, 19, sf, 3.5))
    d.add(path("M31,38 C30,20 42,17 50,17 C60,17 71,21 69,38 Q64,28 56,27 Q52,33 44,30 Q38,32 31,38 Z", hf, 3))
    d.add(path("M56,21 Q62,17 66,22 Q62,24 58,25 Z", '#ffffff', 0, extra='opacity="0.35"'))
    d.add(path("M58,18 L66,12 L68,20 Z", '#ff4a8a', 2), path("M58,18 L50,12 L49,20 Z", '#ff4a8a', 2), circle(58, 18, 2.5, '#ff8abf', 1.6))
    d.add(ellipse(43, 41, 3, 3.8, OL, 0), ellipse(57, 41, 3, 3.8, OL, 0), circle(44, 39.5, 1.3, '#fff', 0), circle(58, 39.5, 1.3, '#fff', 0))
    d.add(line(40, 36.5, 41, 37.5, OL, 1.2), line(60, 37.5, 61, 36.5, OL, 1.2))
    d.add(ellipse(38, 47, 3.5, 2, '#ff7f9e', 0, extra='opacity="0.6"'), ellipse(62, 47, 3.5, 2, '#ff7f9e', 0, extra='opacity="0.6"'))
    d.add(path("M46,48 Q50,52 54,48", 'none', 2))
    d.save('girl')

zombie('enemy0'); zombie('enemy2', gold=True); boss(); girl()
