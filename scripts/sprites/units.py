import sys; sys.path.insert(0, '/tmp/sp')
from lib import *

HX, HY, HR = 58, 40, 22
TORSO = "M38,96 C37,80 40,68 50,64 L66,64 C76,68 79,80 78,96 Q58,100 38,96 Z"

def glow(d, idx):
    if idx < 5: return
    if idx <= 9:
        a = 0.25 + (idx - 5) * 0.07
        f = d.rg([(0, '#ffffff', a), (0.6, '#bfe6ff', a * 0.6), (1, '#bfe6ff', 0)])
        d.add(circle(58, 62, 56, f, 0))
        if idx >= 8:
            d.add(circle(58, 62, 50, 'none', 0, extra='stroke="#cfeeff" stroke-width="2" stroke-opacity="0.5"'))
        return
    col = {10: '#b6ff7a', 11: '#9cffb0', 12: '#6ff3ff', 13: '#d38cff', 14: '#ffd23a'}[idx]
    a = {10: 0.45, 11: 0.52, 12: 0.6, 13: 0.65, 14: 0.8}[idx]
    if idx == 14:
        rays = []
        for i in range(12):
            ang = math.radians(i * 30 + 15)
            a1, a2 = ang - 0.12, ang + 0.12
            rays.append('M58,62 L%g,%g L%g,%g Z' % (58 + 64 * math.cos(a1), 62 + 64 * math.sin(a1), 58 + 64 * math.cos(a2), 62 + 64 * math.sin(a2)))
        rf = d.rg([(0, '#fff6b0', 0.9), (0.5, '#ffd23a', 0.45), (1, '#ffb000', 0)], cx=58, cy=62, r=62, units=1)
        d.add(path(' '.join(rays), rf, 0))
    f = d.rg([(0, shade(col, 0.6), a), (0.55, col, a * 0.55), (1, col, 0)])
    d.add(circle(58, 62, 58, f, 0))
    d.add(circle(58, 62, 51, 'none', 0, extra='stroke="%s" stroke-width="%g" stroke-opacity="0.7"' % (col, 2 + (idx - 10) * 0.6)))

def shadow(d):
    d.add(ellipse(58, 107, 31, 6, '#000', 0, extra='opacity="0.25"'))

def legs(d, pants, shoes='#3b2a20'):
    f = d.lg([(0, shade(pants, 0.15)), (1, shade(pants, -0.25))])
    d.add(rect(46, 86, 11, 18, f, rx=3, sw=3), rect(60, 86, 11, 18, f, rx=3, sw=3))
    sf = d.vg(shoes, 0.3, -0.2)
    d.add(ellipse(51, 105, 7.5, 4, sf, 3), ellipse(66, 105, 7.5, 4, sf, 3))

def torso(d, color, dd=TORSO):
    d.add(path(dd, d.lg([(0, shade(color, 0.3)), (1, shade(color, -0.2))], 0, 0, 1, 1), 3.5))

def head(d, skin, ears=True):
    sf = d.rg([(0, shade(skin, 0.35)), (0.6, skin), (1, shade(skin, -0.18))], cx=0.4, cy=0.35, r=0.7)
    if ears:
        d.add(circle(HX - 22, HY + 3, 5, sf, 3), circle(HX + 22, HY + 3, 5, sf, 3))
    d.add(circle(HX, HY, HR, sf, 3.5))
    return sf

def eyes(d, y=43, kind='normal'):
    if kind == 'shades':
        d.add(path("M42,39 L56,39 Q56,48 49,48 Q42,48 42,39 Z", '#1d1d26', 2.5),
              path("M60,39 L74,39 Q74,48 67,48 Q60,48 60,39 Z", '#1d1d26', 2.5),
              line(56, 40, 60, 40, OL, 2.5),
              line(45, 41, 49, 41, '#8fb8ff', 1.6, 'opacity="0.8"'), line(63, 41, 67, 41, '#8fb8ff', 1.6, 'opacity="0.8"'))
        return
    d.add(ellipse(50, y, 2.9, 3.7, OL, 0), ellipse(66, y, 2.9, 3.7, OL, 0),
          circle(51, y - 1.5, 1.2, '#fff', 0), circle(67, y - 1.5, 1.2, '#fff', 0))

def cheeks(d, y=50):
    d.add(ellipse(44, y, 3.6, 2.2, '#ff7f6e', 0, extra='opacity="0.5"'), ellipse(72, y, 3.6, 2.2, '#ff7f6e', 0, extra='opacity="0.5"'))

def brows(d, kind='determined', col=OL, y=36):
    if kind == 'determined':
        d.add(line(45, y - 1, 53, y + 1.5, col, 2.6), line(63, y + 1.5, 71, y - 1, col, 2.6))
    elif kind == 'worried':
        d.add(line(45, y + 1.5, 53, y - 1, col, 2.4), line(63, y - 1, 71, y + 1.5, col, 2.4))
    elif kind == 'thick':
        d.add(line(44, y - 1, 54, y + 1.5, col, 4), line(62, y + 1.5, 72, y - 1, col, 4))
    else:
        d.add(line(46, y, 53, y - 1, col, 2.3), line(63, y - 1, 70, y, col, 2.3))

def mouth(d, kind='smile'):
    if kind == 'smile':
        d.add(path("M53,51 Q58,56 63,51", 'none', 2.4))
    elif kind == 'grin':
        d.add(path("M51,50 Q58,51 65,50 Q64,58 58,58 Q52,58 51,50 Z", '#8a2d2d', 2.2),
              path("M52.5,51 Q58,52 63.5,51 L63,53 Q58,54 53,53 Z", '#fff', 0))
    elif kind == 'flat':
        d.add(line(54, 53, 62, 52, OL, 2.4))
    elif kind == 'o':
        d.add(ellipse(58, 53, 2.6, 3, '#8a2d2d', 2))
    elif kind == 'smirk':
        d.add(path("M53,52 Q59,54 64,50", 'none', 2.4))

def hand(d, x, y, skin, r=5.5):
    d.add(circle(x, y, r, d.ball(skin, 0.35, -0.2), 3))

def base(d, idx, skin, shirt, pants, shoes='#3b2a20', torso_path=TORSO):
    glow(d, idx); shadow(d); legs(d, pants, shoes); torso(d, shirt, torso_path)

def chevrons(d, x, y, n, col='#ffd84a', w=10, sw=2):
    for i in range(n):
        yy = y + i * 4
        d.add('<polyline points="%g,%g %g,%g %g,%g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
              % (x - w / 2, yy + 3, x, yy, x + w / 2, yy + 3, OL, sw + 2.2))
        d.add('<polyline points="%g,%g %g,%g %g,%g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
              % (x - w / 2, yy + 3, x, yy, x + w / 2, yy + 3, col, sw))

def rifle(d, body='#3a3d42', wood='#8a5a2b', tr="translate(60,80) rotate(-32)"):
    parts = [
        path("M-36,-3 L-18,-5 L-18,5 L-34,8 Q-38,6 -36,-3 Z", d.vg(wood, 0.3, -0.3), 2.5),
        rect(-19, -6, 34, 10, d.vg(body, 0.35, -0.3), rx=2, sw=2.5),
        rect(14, -4, 30, 5, d.vg(body, 0.3, -0.3), rx=1.5, sw=2.5),
        rect(-6, 3, 7, 11, d.vg(body, 0.2, -0.3), rx=1.5, sw=2.5),
        rect(-14, -10, 14, 4, '#24262a', rx=1.5, sw=2),
    ]
    d.add(g(parts, tr))

# ---------------------------------------------------------------- units
def u0():
    d = Doc(120, 120); skin = '#efc196'; shirt = '#9b8b72'
    base(d, 0, skin, shirt, '#6d5b49', '#4a3a2e',
         "M38,94 C37,80 40,68 50,64 L66,64 C76,68 79,80 78,94 L74,99 L70,93 L65,99 L60,94 L55,99 L50,93 L45,99 Z")
    d.add(rect(62, 74, 9, 8, '#c9a35a', rx=1, sw=2, extra='transform="rotate(12 66 78)"'),
          line(63, 76, 70, 79, OL, 1, 'opacity="0.7"'), line(64, 80, 69, 76, OL, 1, 'opacity="0.7"'))
    d.add(rect(44, 84, 8, 6, '#7a6a55', rx=1, sw=1.8))
    d.add(limb(42, 70, 36, 86, shirt, 8)); hand(d, 36, 89, skin)
    d.add(circle(36, 89, 4, '#9aa0a6', 2))  # rock in the fist
    head(d, skin)
    d.add(path("M36,40 C33,22 45,14 58,15 C72,14 83,22 80,40 L77,32 L73,38 L69,29 L64,35 L58,26 L52,34 L47,28 L43,37 L39,31 Z", d.vg('#6b4424', 0.25, -0.25), 3))
    eyes(d); brows(d, 'worried'); mouth(d, 'flat')
    d.add(ellipse(71, 51, 4, 2.5, '#7a5a3a', 0, extra='opacity="0.35"'))
    d.add(rect(40, 46, 8, 4, '#f5e0b0', rx=1.5, sw=1.5, extra='transform="rotate(-20 44 48)"'))
    # slingshot
    wood = '#8a5a2b'
    d.add(limb(89, 76, 89, 52, wood, 5, 2.5), plimb("M89,53 L81,38", wood, 4.5, 2.5), plimb("M89,53 L97,38", wood, 4.5, 2.5))
    d.add(path("M81,39 Q89,48 97,39", 'none', 0, extra='stroke="#d94a3a" stroke-width="2.5"'))
    d.add(circle(89, 44, 4, d.ball('#9aa0a6'), 2))
    d.add(limb(74, 70, 88, 68, shirt, 8)); hand(d, 89, 66, skin)
    d.save('unit0')

def u1():
    d = Doc(120, 120); skin = '#e8b48a'; shirt = '#d9463b'; denim = '#3d6fb8'
    base(d, 1, skin, shirt, denim, '#5a3b22')
    for x in (46, 54, 62, 70):
        d.add(line(x, 66, x, 96, '#8e2a22', 1.5, 'opacity="0.55"'))
    d.add(line(40, 80, 77, 80, '#8e2a22', 1.5, 'opacity="0.55"'))
    d.add(path("M46,74 L70,74 L71,97 Q58,99 45,97 Z", d.vg(denim, 0.25, -0.2), 3),
          line(47, 74, 45, 64, OL, 6), line(47, 74, 45, 64, denim, 3), line(69, 74, 71, 64, OL, 6), line(69, 74, 71, 64, denim, 3),
          circle(49, 76, 1.8, '#ffd84a', 1.2), circle(67, 76, 1.8, '#ffd84a', 1.2), rect(53, 80, 10, 7, shade(denim, -0.15), rx=1, sw=1.5))
    d.add(limb(42, 70, 37, 86, shirt, 8)); hand(d, 37, 89, skin)
    # pitchfork shaft behind hand
    d.add(limb(93, 104, 93, 22, '#a0693a', 4.5, 2.5))
    met = '#c9d2da'
    d.add(plimb("M81,8 L81,20 Q93,28 105,20 L105,8", met, 3, 2.5), plimb("M93,3 L93,24", met, 3, 2.5))
    head(d, skin)
    d.add(path("M37,34 L35,46 L40,40 Z", '#c27b3a', 2), path("M79,34 L81,46 L76,40 Z", '#c27b3a', 2))
    eyes(d); brows(d, 'normal'); cheeks(d); mouth(d, 'smile')
    d.add(line(62, 53, 72, 58, '#e9c34a', 2))
    hat = '#f2c94c'
    d.add(path("M42,27 C42,9 74,9 74,27 Z", d.vg(hat, 0.3, -0.2), 3))
    d.add(rect(42, 21, 32, 5, '#c0392b', rx=1, sw=2))
    d.add(ellipse(58, 28, 33, 7, d.lg([(0, shade(hat, 0.35)), (1, shade(hat, -0.25))]), 3))
    for x in (36, 46, 58, 70, 80):
        d.add(line(x, 26, x + 2, 31, '#b8902a', 1.2, 'opacity="0.7"'))
    d.add(limb(74, 70, 91, 66, shirt, 8)); hand(d, 93, 64, skin)
    d.save('unit1')

def u2():
    d = Doc(120, 120); skin = '#f3c9a0'; coat = '#f4f3ee'
    base(d, 2, skin, coat, '#3a3a44', '#2a2a30')
    for y in (72, 80, 88):
        d.add(circle(52, y, 1.9, '#c9c5b8', 1.4), circle(64, y, 1.9, '#c9c5b8', 1.4))
    d.add(poly([(48, 64), (68, 64), (58, 74)], '#e23b3b', 2.5))
    d.add(limb(42, 70, 37, 86, coat, 8)); hand(d, 37, 89, skin)
    head(d, skin)
    eyes(d); brows(d, 'normal'); cheeks(d)
    d.add(path("M58,49 Q52,46 47,50 Q50,53 54,51 Q57,50 58,49 Q59,50 62,51 Q66,53 69,50 Q64,46 58,49 Z", '#6b4424', 2))
    mouth(d, 'smile')
    # chef toque
    tq = d.rg([(0, '#ffffff'), (1, '#dcdcd4')], cx=0.4, cy=0.35, r=0.7)
    d.add(circle(46, 14, 9, tq, 3), circle(70, 14, 9, tq, 3), circle(58, 9, 11, tq, 3))
    d.add(path("M41,27 L41,15 L75,15 L75,27 Q58,30 41,27 Z", tq, 3))
    d.add(line(50, 17, 50, 26, '#cfcfc6', 1.5), line(58, 17, 58, 27, '#cfcfc6', 1.5), line(66, 17, 66, 26, '#cfcfc6', 1.5))
    # frying pan with egg
    d.add(limb(90, 64, 96, 50, '#3b3b3b', 4.5, 2.5))
    d.add(ellipse(102, 36, 15, 13, d.rg([(0, '#6a6a70'), (1, '#252528')], cx=0.4, cy=0.35, r=0.7), 3))
    d.add(ellipse(102, 36, 11, 9.5, '#3a3a40', 0))
    d.add(path("M95,36 Q94,29 101,30 Q108,28 109,35 Q110,42 102,42 Q95,43 95,36 Z", '#fffdf4', 1.5))
    d.add(circle(102, 36, 3.4, d.ball('#ffb020'), 1.4))
    d.add(limb(74, 70, 88, 67, coat, 8)); hand(d, 90, 65, skin)
    d.save('unit2')

def u3():
    d = Doc(120, 120); skin = '#d39a62'; shirt = '#4f7fc4'; vest = '#ff8a1f'
    base(d, 3, skin, shirt, '#4a5868', '#5a3b22')
    d.add(path("M41,95 C40,80 43,70 50,65 L55,65 L55,97 Q47,97 41,95 Z", d.vg(vest, 0.25, -0.15), 3),
          path("M75,95 C76,80 73,70 66,65 L61,65 L61,97 Q69,97 75,95 Z", d.vg(vest, 0.25, -0.15), 3))
    d.add(rect(41, 82, 14, 4, '#f2f2c0', sw=1.5), rect(61, 82, 14, 4, '#f2f2c0', sw=1.5))
    d.add(limb(42, 70, 37, 86, shirt, 8)); hand(d, 37, 89, skin)
    head(d, skin)
    eyes(d); brows(d, 'determined'); cheeks(d); mouth(d, 'grin')
    d.add(path("M44,52 Q47,60 58,62 Q69,60 72,52 Q70,57 58,58 Q46,57 44,52 Z", '#3a2418', 0, extra='opacity="0.35"'))
    hat = '#ffcc2a'
    d.add(path("M36,32 C36,10 80,10 80,32 Z", d.rg([(0, shade(hat, 0.5)), (0.6, hat), (1, shade(hat, -0.2))], cx=0.4, cy=0.3, r=0.7), 3))
    d.add(path("M54,12 L62,12 L62,31 L54,31 Z", shade(hat, -0.1), 2))
    d.add(rect(31, 29, 54, 7, d.vg(hat, 0.2, -0.25), rx=3.5, sw=3))
    # hammer
    d.add(limb(89, 70, 95, 34, '#a8743f', 4.5, 2.5))
    d.add(g([path("M-13,-6 L9,-6 L12,-3 L12,3 L9,6 L-13,6 Z", d.vg('#9aa4ae', 0.4, -0.3), 3),
             path("M-13,-5 Q-20,-8 -22,-14 Q-16,-4 -13,4 Z", d.vg('#9aa4ae', 0.4, -0.3), 2.5)], "translate(95,30) rotate(8)"))
    d.add(limb(74, 70, 88, 70, shirt, 8)); hand(d, 90, 68, skin)
    d.save('unit3')

def u4():
    d = Doc(120, 120); skin = '#f0c095'; suit = '#2f6db5'
    base(d, 4, skin, suit, suit, '#2a2a30')
    d.add(line(58, 66, 58, 96, shade(suit, -0.35), 2))
    d.add(ellipse(48, 74, 5, 3, '#ffffff', 1.5), rect(62, 78, 10, 9, shade(suit, -0.1), rx=1.5, sw=2))
    d.add(path("M64,78 L65,72 L68,75 L70,71 L71,78 Z", '#e23b3b', 1.5))
    d.add(rect(39, 88, 39, 5, '#3a2a20', rx=1, sw=2), rect(55, 87, 7, 7, '#d9b64a', rx=1, sw=1.5))
    d.add(limb(42, 70, 37, 86, suit, 8)); hand(d, 37, 89, skin)
    head(d, skin)
    d.add(path("M37,38 Q35,46 39,50 L40,40 Z", '#3a2418', 2), path("M79,38 Q81,46 77,50 L76,40 Z", '#3a2418', 2))
    eyes(d); brows(d, 'normal'); cheeks(d); mouth(d, 'smirk')
    d.add(ellipse(46, 54, 4, 2, '#2a2a2a', 0, extra='opacity="0.35"'))
    cap = '#d8432f'
    d.add(path("M36,33 C36,13 80,13 80,33 Z", d.rg([(0, shade(cap, 0.4)), (0.6, cap), (1, shade(cap, -0.2))], cx=0.4, cy=0.3, r=0.7), 3))
    d.add(circle(58, 14, 2.5, shade(cap, -0.2), 1.5), rect(51, 20, 14, 8, '#ffffff', rx=2, sw=1.8),
          path("M54,24 L58,21 L62,24 L58,27 Z", cap, 0))
    d.add(path("M34,33 Q58,28 82,33 Q82,39 58,37 Q34,39 34,33 Z", d.vg(shade(cap, -0.15), 0.1, -0.25), 3))
    # wrench
    met = '#bcc6cf'
    d.add(limb(87, 76, 101, 36, met, 6, 2.5))
    d.add(plimb("M95,22 L96,33 Q102,39 108,33 L110,22", met, 6, 2.5))
    d.add(line(90, 66, 99, 40, '#ffffff', 1.5, 'opacity="0.6"'))
    d.add(limb(74, 70, 88, 69, suit, 8)); hand(d, 90, 67, skin)
    d.save('unit4')

def u5():
    d = Doc(120, 120); skin = '#f3c9a0'; coat = '#3c4149'
    base(d, 5, skin, coat, coat, '#1e1e22')
    y1 = '#f5d93b'
    d.add(rect(39, 82, 38, 5, y1, sw=1.8), rect(39, 86, 38, 1.6, '#d8dde2', sw=0))
    d.add(line(58, 66, 58, 96, '#1e2126', 2.5))
    for y in (71, 77): d.add(rect(55, y, 6, 2.5, '#d8dde2', rx=1, sw=1.2))
    d.add(limb(42, 70, 37, 86, coat, 8), line(38, 80, 41, 81, y1, 3)); hand(d, 37, 89, skin)
    # hose runs from the nozzle down behind
    d.add(plimb("M92,66 Q110,80 100,106", '#b8432f', 6, 2.5))
    head(d, skin)
    eyes(d); brows(d, 'determined'); cheeks(d); mouth(d, 'smile')
    d.add(path("M38,40 Q40,46 42,47 L42,38 Z", '#7a4a22', 1.5), path("M78,40 Q76,46 74,47 L74,38 Z", '#7a4a22', 1.5))
    red = '#db2b2b'
    d.add(path("M28,36 Q58,44 88,36 Q90,30 80,30 L36,30 Q26,30 28,36 Z", d.vg(shade(red, -0.1), 0.1, -0.3), 3))
    d.add(path("M36,32 C36,8 80,8 80,32 Z", d.rg([(0, shade(red, 0.45)), (0.6, red), (1, shade(red, -0.25))], cx=0.4, cy=0.3, r=0.7), 3))
    d.add(line(58, 10, 58, 31, shade(red, -0.3), 2.5))
    d.add(path("M51,14 L65,14 L66,24 Q58,31 50,24 Z", d.lg([(0, '#fff3b0'), (1, '#e2a21c')]), 2.2), circle(58, 20, 2.6, red, 1.2))
    # nozzle + spray
    d.add(g([rect(-4, -10, 8, 18, d.lg([(0, '#ffe58a'), (1, '#c98a1c')], 0, 0, 1, 0), rx=2, sw=2.5),
             path("M-5,-10 L5,-10 L3,-17 L-3,-17 Z", '#e0a93a', 2.5)], "translate(92,56) rotate(28)"))
    for (x, y, r) in ((101, 38, 2.6), (106, 31, 2), (97, 33, 1.8), (110, 25, 1.5), (103, 24, 1.4)):
        d.add(circle(x, y, r, '#6fd0ff', 1.2))
    d.add(limb(74, 70, 89, 67, coat, 8)); hand(d, 90, 66, skin)
    d.save('unit5')

def u6():
    d = Doc(120, 120); skin = '#c68a5a'; coat = '#f5f7fa'; scrub = '#2bb3a3'
    base(d, 6, skin, coat, scrub, '#e8e8e8')
    d.add(path("M50,64 L66,64 L58,80 Z", d.vg(scrub, 0.2, -0.2), 2.5))
    d.add(line(58, 80, 58, 97, '#c4cbd3', 2))
    d.add(path("M50,66 Q44,80 52,86", 'none', 0, extra='stroke="#3a3a44" stroke-width="2.2"'),
          path("M66,66 Q72,78 66,84", 'none', 0, extra='stroke="#3a3a44" stroke-width="2.2"'),
          circle(52, 87, 3, '#c9d2da', 1.8))
    d.add(rect(64, 84, 9, 8, '#eef1f4', rx=1, sw=1.5), line(66, 83, 66, 88, '#2f6db5', 1.6))
    d.add(path("M46,72 L49,72 L49,69 L52,69 L52,72 L55,72 L55,75 L52,75 L52,78 L49,78 L49,75 L46,75 Z", '#e23b3b', 1))
    d.add(limb(42, 70, 37, 86, coat, 8)); hand(d, 37, 89, skin)
    head(d, skin)
    hair = '#2a1a12'
    for (x, y, r) in ((40, 30, 7), (46, 22, 8), (56, 18, 9), (66, 20, 8), (74, 27, 7.5), (78, 34, 5)):
        d.add(circle(x, y, r, hair, 2.5))
    d.add(path("M38,34 Q58,22 78,32 Q70,26 58,26 Q46,26 38,34 Z", hair, 0))
    eyes(d); brows(d, 'normal'); cheeks(d); mouth(d, 'smile')
    d.add(line(37, 28, 78, 26, OL, 4), line(37, 28, 78, 26, '#e8e8e8', 2))
    d.add(circle(58, 25, 6.5, d.rg([(0, '#ffffff'), (0.5, '#c9d2da'), (1, '#7d8a96')], cx=0.35, cy=0.35, r=0.7), 2.2), circle(58, 25, 1.8, '#2b1d14', 0))
    # giant syringe
    body = [rect(-6, -20, 12, 34, '#e8f6ff', rx=2, sw=2.5, extra='fill-opacity="0.95"'),
            rect(-4, -8, 8, 20, d.lg([(0, '#8cffb0'), (1, '#22c36a')]), rx=1, sw=0),
            line(-6, -12, -2, -12, OL, 1.2), line(-6, -4, -2, -4, OL, 1.2), line(-6, 4, -2, 4, OL, 1.2),
            rect(-9, 13, 18, 4, '#9aa4ae', rx=1.5, sw=2), rect(-2, 17, 4, 8, '#c9d2da', sw=2), rect(-7, 25, 14, 3.5, '#9aa4ae', rx=1.5, sw=2),
            path("M-3,-20 L3,-20 L1.5,-26 L-1.5,-26 Z", '#c9d2da', 2), line(0, -26, 0, -36, OL, 3), line(0, -26, 0, -35, '#e0e6ea', 1.4)]
    d.add(g(body, "translate(96,50) rotate(30)"))
    d.add(limb(74, 70, 88, 68, coat, 8)); hand(d, 90, 66, skin)
    d.save('unit6')

def u7():
    d = Doc(120, 120); skin = '#f0c095'; navy = '#24407a'
    base(d, 7, skin, navy, '#1c2c52', '#141418')
    d.add(path("M52,64 L64,64 L58,70 Z", '#d8e0f0', 2), path("M56,68 L60,68 L61,84 L58,88 L55,84 Z", '#141a2e', 1.8))
    d.add(poly(star_pts(68, 75, 5.5, 2.6), d.lg([(0, '#fff3b0'), (1, '#d9a21c')]), 1.8))
    d.add(rect(44, 73, 7, 5, shade(navy, -0.15), rx=1, sw=1.5), rect(39, 89, 39, 5, '#141418', rx=1, sw=2), rect(55, 88, 7, 7, '#d9d9d9', rx=1, sw=1.5))
    d.add(limb(42, 70, 37, 86, navy, 8), line(40, 74, 43, 75, '#ffd84a', 2)); hand(d, 37, 89, skin)
    head(d, skin)
    d.add(path("M37,36 Q36,44 39,48 L40,36 Z", '#4a2e1a', 1.5), path("M79,36 Q80,44 77,48 L76,36 Z", '#4a2e1a', 1.5))
    eyes(d); brows(d, 'determined'); mouth(d, 'flat')
    d.add(path("M30,22 Q58,4 86,22 L80,30 L36,30 Z", d.rg([(0, shade(navy, 0.35)), (1, shade(navy, -0.2))], cx=0.4, cy=0.3, r=0.8), 3))
    d.add(rect(36, 26, 44, 7, '#141418', rx=1, sw=2.5))
    d.add(path("M36,32 Q58,42 80,32 L80,31 L36,31 Z", '#101014', 3))
    d.add(path("M53,15 L63,15 L64,22 Q58,28 52,22 Z", d.lg([(0, '#fff3b0'), (1, '#d9a21c')]), 2))
    d.add(line(42, 36, 74, 36, '#ffffff', 1, 'opacity="0.25"'))
    # baton
    d.add(limb(87, 76, 101, 34, '#2a2a2e', 5.5, 2.5), limb(88, 68, 80, 68, '#2a2a2e', 3.5, 2))
    d.add(line(92, 62, 99, 40, '#6a6a78', 1.5))
    d.add(limb(74, 70, 87, 70, navy, 8)); hand(d, 89, 68, skin)
    d.save('unit7')

def u8():
    d = Doc(120, 120); skin = '#f3c9a0'; jersey = '#f6f6f2'; red = '#d92b3a'
    base(d, 8, skin, jersey, '#e8e8e0', '#1e1e22')
    for x in (45, 51, 65, 71): d.add(line(x, 68, x, 96, '#8fa8d8', 1.2, 'opacity="0.7"'))
    d.add(line(58, 65, 58, 97, red, 2.5))
    d.add(path("M50,64 L58,72 L66,64", 'none', 0, extra='stroke="%s" stroke-width="3"' % red))
    d.add(rect(39, 88, 39, 4, '#1e2a66', rx=1, sw=1.8))
    d.add(rect(46, 94, 11, 3, red, sw=0), rect(60, 94, 11, 3, red, sw=0))
    # glove on the free hand
    d.add(limb(42, 70, 37, 84, jersey, 8))
    d.add(path("M28,82 Q28,74 36,76 Q46,76 45,86 Q44,96 35,96 Q27,94 28,82 Z", d.rg([(0, '#d08b4a'), (1, '#7a4420')], cx=0.4, cy=0.35, r=0.7), 3))
    d.add(path("M31,86 Q36,82 41,86", 'none', 0, extra='stroke="#5a3014" stroke-width="1.5"'))
    # bat over the shoulder (behind the head)
    d.add(g([path("M-3,0 L3,0 L5,-40 Q5,-50 0,-50 Q-5,-50 -5,-40 Z", d.lg([(0, '#f0c48a'), (1, '#b57a3c')], 0, 0, 1, 0), 3),
             rect(-3.5, -2, 7, 12, '#2a2a2e', rx=2, sw=2.5), ellipse(0, 11, 5, 2.5, '#2a2a2e', 2)], "translate(88,62) rotate(22)"))
    head(d, skin)
    d.add(rect(44, 47, 8, 2.5, OL, sw=0), rect(64, 47, 8, 2.5, OL, sw=0))
    eyes(d, 42); brows(d, 'determined', y=35); mouth(d, 'smirk')
    d.add(path("M36,33 C36,13 80,13 80,33 Z", d.rg([(0, shade(red, 0.4)), (0.6, red), (1, shade(red, -0.2))], cx=0.4, cy=0.3, r=0.7), 3))
    d.add(circle(58, 14, 2.5, shade(red, -0.2), 1.5), path("M58,14 L58,32", 'none', 0, extra='stroke="%s" stroke-width="1.2"' % shade(red, -0.3)))
    d.add(path("M52,20 L64,20 L62,28 L54,28 Z", '#ffffff', 1.6))
    d.add(path("M34,33 Q58,28 82,33 Q82,39 58,37 Q34,39 34,33 Z", shade(red, -0.15), 3))
    d.add(limb(74, 70, 86, 66, jersey, 8)); hand(d, 88, 64, skin)
    d.save('unit8')

def u9():
    d = Doc(120, 120); skin = '#b97a4a'; jers = '#e0353b'; helm = '#2456c8'
    glow(d, 9); shadow(d); legs(d, '#f0f0ea', '#1e1e22')
    d.add(path("M32,76 C30,64 40,60 50,62 L66,62 C76,60 86,64 84,76 L78,80 L78,96 Q58,100 38,96 L38,80 Z", d.lg([(0, shade(jers, 0.3)), (1, shade(jers, -0.2))], 0, 0, 1, 1), 3.5))
    d.add(path("M32,76 C30,64 40,60 50,64 L48,78 Z", shade(jers, 0.1), 2.5), path("M84,76 C86,64 76,60 66,64 L68,78 Z", shade(jers, 0.1), 2.5))
    d.add(rect(48, 74, 20, 12, 'none', rx=2, sw=0, extra='stroke="#ffffff" stroke-width="3"'))
    d.add(line(53, 76, 53, 84, '#ffffff', 3), line(63, 76, 63, 84, '#ffffff', 3))
    d.add(limb(38, 76, 36, 88, jers, 8), line(35, 82, 39, 82, '#ffffff', 2.5)); hand(d, 36, 91, skin)
    # helmet with face opening and cage
    hf = d.rg([(0, shade(helm, 0.5)), (0.6, helm), (1, shade(helm, -0.3))], cx=0.4, cy=0.3, r=0.75)
    d.add(circle(58, 38, 25, hf, 3.5))
    d.add(path("M58,13 L58,63", 'none', 0, extra='stroke="#ffffff" stroke-width="5"'))
    d.add(path("M42,34 Q58,28 74,34 L76,54 Q58,64 40,54 Z", d.rg([(0, shade(skin, 0.3)), (1, skin)], cx=0.5, cy=0.3, r=0.7), 3))
    d.add(line(58, 13, 58, 31, '#ffffff', 5))
    d.add(ellipse(50, 42, 2.8, 3.4, OL, 0), ellipse(66, 42, 2.8, 3.4, OL, 0), circle(51, 40.6, 1.1, '#fff', 0), circle(67, 40.6, 1.1, '#fff', 0))
    brows(d, 'determined', y=37); mouth(d, 'grin')
    d.add(circle(35, 44, 4, shade(helm, -0.3), 2))
    d.add(path("M38,47 L78,47", 'none', 0, extra='stroke="%s" stroke-width="6" stroke-linecap="round"' % OL),
          path("M38,47 L78,47", 'none', 0, extra='stroke="#d8dde2" stroke-width="3" stroke-linecap="round"'),
          path("M42,56 Q58,64 74,56", 'none', 0, extra='stroke="%s" stroke-width="6" stroke-linecap="round"' % OL),
          path("M42,56 Q58,64 74,56", 'none', 0, extra='stroke="#d8dde2" stroke-width="3" stroke-linecap="round"'),
          line(58, 47, 58, 60, OL, 5), line(58, 47, 58, 60, '#d8dde2', 2.2))
    # football held high
    d.add(limb(78, 72, 90, 60, jers, 8))
    d.add(g([ellipse(0, 0, 13, 8.5, d.rg([(0, '#c98a4a'), (0.6, '#8a4a22'), (1, '#5a2c12')], cx=0.4, cy=0.35, r=0.7), 3),
             line(-5, -1, 5, -1, '#ffffff', 1.8), line(-3, -3.5, -3, 1.5, '#ffffff', 1.4), line(0, -3.5, 0, 1.5, '#ffffff', 1.4), line(3, -3.5, 3, 1.5, '#ffffff', 1.4),
             path("M-11,-3 Q-9,0 -11,3", 'none', 0, extra='stroke="#ffffff" stroke-width="1.4"'), path("M11,-3 Q9,0 11,3", 'none', 0, extra='stroke="#ffffff" stroke-width="1.4"')],
            "translate(96,48) rotate(-30)"))
    hand(d, 92, 57, skin)
    d.save('unit9')

def soldier_helmet(d, col, rim=True, net=False):
    d.add(path("M32,37 C30,10 86,10 84,37 Q58,31 32,37 Z", d.rg([(0, shade(col, 0.4)), (0.6, col), (1, shade(col, -0.3))], cx=0.4, cy=0.3, r=0.75), 3.5))
    if net:
        for x in range(36, 84, 7):
            d.add(line(x, 14 + abs(58 - x) * 0.25, x + 6, 34, shade(col, -0.4), 1.1, 'opacity="0.7"'))
            d.add(line(x + 6, 14 + abs(58 - x) * 0.25, x, 34, shade(col, -0.4), 1.1, 'opacity="0.7"'))
    if rim:
        d.add(path("M30,37 Q58,29 86,37 Q86,42 58,37 Q30,42 30,37 Z", shade(col, -0.2), 2.5))

def u10():
    d = Doc(120, 120); skin = '#f0c095'; fat = '#5b7a3a'
    base(d, 10, skin, fat, shade(fat, -0.1), '#2a2218')
    d.add(path("M52,64 L58,72 L64,64", 'none', 0, extra='stroke="%s" stroke-width="2"' % shade(fat, -0.4)))
    d.add(rect(45, 73, 9, 7, shade(fat, -0.12), rx=1, sw=1.6), rect(63, 73, 9, 7, shade(fat, -0.12), rx=1, sw=1.6))
    d.add(line(55, 64, 56, 75, '#9aa0a6', 1.2), rect(54, 75, 5, 7, '#c9d2da', rx=1, sw=1.2))
    d.add(rect(39, 89, 39, 5, '#3b3020', rx=1, sw=2))
    head(d, skin)
    eyes(d); brows(d, 'determined'); cheeks(d); mouth(d, 'flat')
    d.add(line(37, 40, 42, 58, '#3b3020', 2), line(79, 40, 74, 58, '#3b3020', 2))
    soldier_helmet(d, '#5f7d3b')
    rifle(d)
    d.add(plimb("M42,70 Q40,84 52,86", fat, 8)); chevrons(d, 41, 73, 1, w=8)
    hand(d, 53, 86, skin)
    d.add(limb(74, 70, 78, 70, fat, 8)); hand(d, 79, 70, skin)
    d.save('unit10')

def u11():
    d = Doc(120, 120); skin = '#d39a62'; fat = '#4f6b30'
    glow(d, 11); shadow(d)
    # rifle slung behind the shoulder
    d.add(g([rect(-3, -30, 6, 40, '#3a3d42', rx=1.5, sw=2.5), rect(-4, 6, 8, 14, '#8a5a2b', rx=2, sw=2.5)], "translate(34,62) rotate(-18)"))
    legs(d, shade(fat, -0.05), '#2a2218'); torso(d, fat)
    for (x, y, rx, ry, c) in ((46, 76, 5, 3, '#3a5222'), (68, 70, 4, 3, '#6e8a42'), (70, 88, 5, 3, '#3a5222'), (50, 90, 4, 2.5, '#6e8a42')):
        d.add(ellipse(x, y, rx, ry, c, 0, extra='opacity="0.8"'))
    d.add(path("M42,68 L74,92", 'none', 0, extra='stroke="%s" stroke-width="7" stroke-linecap="round"' % OL),
          path("M42,68 L74,92", 'none', 0, extra='stroke="#6b5230" stroke-width="4" stroke-linecap="round"'))
    for t in (0.3, 0.5, 0.7):
        d.add(rect(42 + 32 * t - 2, 68 + 24 * t - 2.5, 4, 5, '#c9a040', rx=1, sw=1.2))
    d.add(rect(39, 89, 39, 5, '#3b3020', rx=1, sw=2))
    d.add(limb(42, 70, 37, 86, fat, 8)); chevrons(d, 39.5, 73, 2, w=8)
    hand(d, 37, 89, skin)
    head(d, skin)
    eyes(d); brows(d, 'determined'); mouth(d, 'grin')
    d.add(line(65, 50, 70, 55, '#7a4a2a', 1.4, 'opacity="0.6"'))
    soldier_helmet(d, '#587a36', net=True)
    # goggles on the helmet
    d.add(rect(40, 22, 36, 5, '#3a3020', rx=2, sw=1.8))
    d.add(ellipse(50, 24, 6.5, 5, d.rg([(0, '#c8f2ff'), (1, '#3d8fb8')], cx=0.35, cy=0.3, r=0.8), 2.5),
          ellipse(66, 24, 6.5, 5, d.rg([(0, '#c8f2ff'), (1, '#3d8fb8')], cx=0.35, cy=0.3, r=0.8), 2.5))
    # grenade raised
    d.add(limb(74, 70, 86, 58, fat, 8))
    d.add(ellipse(92, 46, 8, 9.5, d.rg([(0, '#9ab86a'), (0.6, '#55702e'), (1, '#2e3e18')], cx=0.4, cy=0.3, r=0.7), 3))
    d.add(line(85, 44, 99, 44, '#2e3e18', 1.2), line(85, 49, 99, 49, '#2e3e18', 1.2), line(92, 37, 92, 55, '#2e3e18', 1.2))
    d.add(rect(89, 33, 7, 5, '#9aa4ae', rx=1, sw=2), path("M96,35 Q103,36 101,44", 'none', 2))
    d.add(circle(100, 31, 3, 'none', 2))
    hand(d, 88, 56, skin)
    d.save('unit11')

def u12():
    d = Doc(120, 120); skin = '#f0c095'; arm = '#3f5230'
    base(d, 12, skin, '#55683f', '#3a4a2c', '#1e1e18')
    d.add(path("M42,70 Q58,64 74,70 L75,90 Q58,94 41,90 Z", d.vg(arm, 0.25, -0.25), 3))
    d.add(rect(46, 74, 10, 8, shade(arm, -0.15), rx=1.5, sw=1.6), rect(60, 74, 10, 8, shade(arm, -0.15), rx=1.5, sw=1.6))
    chevrons(d, 58, 84, 3, col='#ffd84a', w=10, sw=1.8)
    d.add(rect(39, 90, 39, 5, '#2a2218', rx=1, sw=2))
    head(d, skin)
    d.add(path("M44,52 Q50,62 58,62 Q66,62 72,52 Q66,58 58,58 Q50,58 44,52 Z", '#5a3a22', 0, extra='opacity="0.4"'))
    brows(d, 'thick', y=35); mouth(d, 'flat')
    # glowing visor
    d.add(path("M38,38 L78,38 L76,48 L62,48 L58,45 L54,48 L40,48 Z", d.lg([(0, '#b8ffff'), (0.5, '#22d8ff'), (1, '#0a7ab8')]), 2.8))
    d.add(line(43, 41, 54, 41, '#ffffff', 1.8, 'opacity="0.85"'))
    soldier_helmet(d, '#4a5e32')
    d.add(rect(50, 15, 16, 6, '#2a3020', rx=2, sw=2), circle(58, 18, 1.8, '#6ff3ff', 0))
    # laser rifle
    gun = [path("M-38,-2 L-22,-7 L-18,6 L-34,9 Z", d.vg('#5a6270', 0.3, -0.3), 2.5),
           path("M-22,-9 L20,-9 L26,-4 L26,4 L-22,6 Z", d.lg([(0, '#f4f7fa'), (1, '#9aa7b4')]), 2.8),
           rect(-14, -6, 30, 6, d.lg([(0, '#d8ffff'), (0.5, '#2ee6ff'), (1, '#0a8ad0')]), rx=3, sw=1.8),
           rect(24, -3, 18, 5, d.vg('#5a6270', 0.3, -0.3), rx=2, sw=2.2),
           circle(43, -0.5, 3.5, d.rg([(0, '#ffffff'), (0.5, '#6ff3ff'), (1, '#0aa0e0', 0.2)]), 0),
           rect(-6, 5, 8, 9, d.vg('#5a6270', 0.3, -0.3), rx=1.5, sw=2.2),
           rect(-10, -14, 16, 5, '#2a3038', rx=2, sw=2), circle(4, -11.5, 1.6, '#ff4a4a', 0)]
    d.add(g(gun, "translate(60,80) rotate(-32)"))
    d.add(plimb("M42,70 Q40,84 52,86", '#55683f', 8)); hand(d, 53, 86, skin)
    d.add(limb(74, 70, 78, 70, '#55683f', 8)); hand(d, 79, 70, skin)
    d.save('unit12')

def u13():
    d = Doc(120, 120); skin = '#e8b48a'; jac = '#556b2f'; gold = '#ffcf3a'
    base(d, 13, skin, jac, '#3e4e22', '#141410')
    d.add(path("M50,64 L58,76 L66,64 Z", '#e9e2c8', 2), path("M56,68 L60,68 L60,84 L58,86 L56,84 Z", '#3a2a18', 1.5))
    for y in (80, 88): d.add(circle(58, y, 1.8, gold, 1.2))
    d.add(rect(44, 70, 8, 3, '#d8dde2', rx=1, sw=1.4), rect(64, 70, 8, 3, '#d8dde2', rx=1, sw=1.4))
    d.add(rect(63, 76, 10, 4, '#c0392b', rx=0.5, sw=1.2), rect(66, 76, 3, 4, '#ffd84a', sw=0))
    d.add(rect(39, 90, 39, 5, '#2a2218', rx=1, sw=2), rect(55, 89, 7, 7, gold, rx=1, sw=1.5))
    d.add(limb(42, 70, 37, 86, jac, 8), line(38, 80, 42, 80, gold, 2)); hand(d, 37, 89, skin)
    head(d, skin)
    d.add(path("M37,36 Q36,46 39,50 L41,36 Z", '#3a2418', 1.5), path("M79,36 Q80,46 77,50 L75,36 Z", '#3a2418', 1.5))
    eyes(d, kind='shades'); mouth(d, 'smirk')
    # officer cap
    d.add(path("M28,22 Q58,2 88,22 L80,30 L36,30 Z", d.rg([(0, shade(jac, 0.35)), (1, shade(jac, -0.25))], cx=0.4, cy=0.3, r=0.8), 3))
    d.add(rect(36, 25, 44, 7, '#2a2218', rx=1, sw=2.5), line(38, 28.5, 78, 28.5, gold, 1.5))
    d.add(path("M36,32 Q58,41 80,32 L80,31 L36,31 Z", '#141410', 3))
    d.add(rect(53, 13, 10, 5, '#e8edf2', rx=1, sw=1.8))
    # rocket launcher on the shoulder
    tube = [rect(-30, -7, 60, 14, d.vg('#6b7a3a', 0.35, -0.35), rx=3, sw=3),
            rect(-33, -8.5, 6, 17, '#3a4220', rx=1.5, sw=2.5), rect(24, -8.5, 6, 17, '#3a4220', rx=1.5, sw=2.5),
            path("M30,-5 L38,-5 Q46,0 38,5 L30,5 Z", d.vg('#e23b3b', 0.35, -0.3), 2.5),
            rect(-8, -13, 12, 6, '#2a2a2e', rx=1.5, sw=2), rect(-2, 7, 5, 9, '#2a2a2e', rx=1, sw=2),
            line(-26, -3, 22, -3, '#ffffff', 1.5, 'opacity="0.35"')]
    d.add(g(tube, "translate(82,54) rotate(-24)"))
    d.add(limb(74, 70, 82, 66, jac, 8)); hand(d, 84, 64, skin)
    d.save('unit13')

def u14():
    d = Doc(120, 120); skin = '#f0c095'; jac = '#2f4a2a'; gold = '#ffcf3a'
    glow(d, 14); shadow(d)
    d.add(path("M40,66 Q22,86 26,104 Q58,112 90,104 Q94,86 76,66 Z", d.lg([(0, '#e23b3b'), (1, '#7a0f1a')]), 3))
    legs(d, '#22361f', '#0e0e0c'); torso(d, jac)
    d.add(line(58, 66, 58, 96, '#1a2a18', 2))
    for y in (74, 81, 88): d.add(circle(58, y, 2, gold, 1.2))
    d.add(path("M44,66 L72,94", 'none', 0, extra='stroke="%s" stroke-width="7"' % OL), path("M44,66 L72,94", 'none', 0, extra='stroke="#c0392b" stroke-width="4"'))
    for i, c in enumerate(('#2f6db5', '#e23b3b', '#ffd84a', '#2bb3a3')):
        d.add(rect(43 + (i % 2) * 6, 71 + (i // 2) * 4, 6, 3.5, c, sw=1))
    d.add(poly(star_pts(48, 84, 4.5, 2), gold, 1.4), circle(48, 84, 1.3, '#e23b3b', 0))
    gf = d.lg([(0, '#fff3b0'), (0.5, gold), (1, '#c98a10')])
    d.add(path("M34,66 Q40,60 52,64 L50,70 L36,71 Z", gf, 2.5), path("M82,66 Q76,60 64,64 L66,70 L80,71 Z", gf, 2.5))
    for x in (36, 39, 42, 45, 48): d.add(line(x, 71, x, 75, gold, 1.6))
    for x in (68, 71, 74, 77, 80): d.add(line(x, 71, x, 75, gold, 1.6))
    d.add(rect(39, 90, 39, 5, '#1a1a14', rx=1, sw=2), rect(54, 89, 9, 7, gf, rx=1, sw=1.5))
    d.add(limb(40, 72, 37, 86, jac, 8), line(37, 82, 41, 82, gold, 2.4)); hand(d, 37, 89, skin)
    head(d, skin)
    d.add(path("M37,34 Q35,46 40,50 L41,36 Z", '#d8d8d8', 1.5), path("M79,34 Q81,46 76,50 L75,36 Z", '#d8d8d8', 1.5))
    d.add(ellipse(50, 43, 3, 2, OL, 0), ellipse(66, 43, 3, 2, OL, 0))
    brows(d, 'thick', col='#e8e8e8', y=37)
    d.add(line(44, 36, 54, 38.5, OL, 1.2), line(62, 38.5, 72, 36, OL, 1.2))
    d.add(path("M58,49 Q50,45 42,51 Q46,57 52,53 Q56,52 58,51 Q60,52 64,53 Q70,57 74,51 Q66,45 58,49 Z", '#f4f4f4', 2))
    # general's cap with braid and stars
    d.add(path("M26,22 Q58,0 90,22 L81,30 L35,30 Z", d.rg([(0, shade(jac, 0.4)), (1, shade(jac, -0.25))], cx=0.4, cy=0.3, r=0.8), 3))
    d.add(rect(35, 24, 46, 8, gf, rx=1, sw=2.5))
    for x in (45, 52, 58, 64, 71):
        pass
    for x in (47, 58, 69): d.add(poly(star_pts(x, 28, 3.4, 1.4), '#fffbe0', 0.8))
    d.add(path("M35,32 Q58,42 81,32 L81,31 L35,31 Z", '#101010', 3))
    d.add(path("M40,33.5 Q58,40 76,33.5", 'none', 0, extra='stroke="%s" stroke-width="1.6"' % gold))
    d.add(path("M48,6 L68,6 L70,16 Q58,24 46,16 Z", gf, 2.2))
    d.add(poly(star_pts(58, 12, 5, 2.2), '#fff', 0))
    d.add(poly(star_pts(58, 12, 3.6, 1.6), '#e23b3b', 0))
    # golden star baton
    d.add(limb(87, 74, 97, 38, gold, 4.5, 2.5))
    d.add(poly(star_pts(99, 30, 12, 5.2, rot=-80), d.rg([(0, '#ffffff'), (0.4, '#fff07a'), (1, '#e09a10')]), 3))
    d.add(circle(99, 30, 2.6, '#ffffff', 0))
    d.add(limb(76, 72, 87, 70, jac, 8)); hand(d, 89, 68, skin)
    d.save('unit14')

for f in (u0, u1, u2, u3, u4, u5, u6, u7, u8, u9, u10, u11, u12, u13, u14): f()
