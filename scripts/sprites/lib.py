import os, math, random
# The sprites are written next to the game's other assets.
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'sprites')
OL = '#2b1d14'

def hx(c):
    c = c.lstrip('#'); return [int(c[i:i+2], 16) for i in (0, 2, 4)]
def tohex(r):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in r)
def shade(c, f):
    """f>0 lighten towards white, f<0 darken towards black"""
    r = hx(c)
    if f >= 0: return tohex([v + (255 - v) * f for v in r])
    return tohex([v * (1 + f) for v in r])

class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h; self.defs = []; self.body = []; self.n = 0
    def lg(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        self.n += 1
        if not hasattr(self, 'pend'): self.pend = {}
        self.pend[self.n] = ('L', norm(stops), x1, y1, x2, y2, units)
        return 'LG:%d' % self.n
    def rg(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        # nanosvg mis-renders bounding-box radial gradients, so these are resolved
        # to user-space gradients per shape at save time
        self.n += 1
        if not hasattr(self, 'pend'): self.pend = {}
        self.pend[self.n] = ('R', norm(stops), cx, cy, r, units)
        return 'RG:%d' % self.n
    def vg(self, c, top=0.35, bot=-0.25):
        return self.lg([(0, shade(c, top)), (1, shade(c, bot))])
    def ball(self, c, hi=0.55, lo=-0.3):
        return self.rg([(0, shade(c, hi)), (0.55, c), (1, shade(c, lo))], cx=0.38, cy=0.32, r=0.75)
    def add(self, *s):
        self.body.extend(s)
    def resolve(self, txt):
        import re
        def bbox(tag):
            def num(a):
                m = re.search(r'\b' + a + r'="([-0-9.]+)"', tag); return float(m.group(1)) if m else 0.0
            if tag.startswith('<circle'):
                cx, cy, r = num('cx'), num('cy'), num('r'); return cx - r, cy - r, cx + r, cy + r
            if tag.startswith('<ellipse'):
                cx, cy, rx, ry = num('cx'), num('cy'), num('rx'), num('ry'); return cx - rx, cy - ry, cx + rx, cy + ry
            if tag.startswith('<rect'):
                x, y = num('x'), num('y'); return x, y, x + num('width'), y + num('height')
            m = re.search(r'(?:points|d)="([^"]*)"', tag)
            v = [float(t) for t in re.findall(r'-?[0-9]*\.?[0-9]+', m.group(1))]
            xs, ys = v[0::2], v[1::2]
            return min(xs), min(ys), max(xs), max(ys)
        def rep(m):
            tag = m.group(0); kind, k = m.group(1), int(m.group(2))
            gradient = self.pend[k]
            stops = gradient[1]
            st_ = ''.join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a) for o, c, a in stops)
            self.n += 1; gid = 'q%d' % self.n
            if gradient[0] == 'R':
                _, _, cx, cy, r, units = gradient
                if units:
                    gx, gy, gr = cx, cy, r
                else:
                    x0, y0, x1, y1 = bbox(tag); w, h = x1 - x0, y1 - y0
                    gx, gy, gr = x0 + cx * w, y0 + cy * h, r * max(w, h)
                self.defs.append('<radialGradient id="%s" cx="%.2f" cy="%.2f" r="%.2f" gradientUnits="userSpaceOnUse">%s</radialGradient>' % (gid, gx, gy, gr, st_))
            else:
                _, _, ax, ay, bx, by, units = gradient
                if not units:
                    x0, y0, x1, y1 = bbox(tag); w, h = x1 - x0, y1 - y0
                    ax, ay, bx, by = x0 + ax * w, y0 + ay * h, x0 + bx * w, y0 + by * h
                self.defs.append('<linearGradient id="%s" x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" gradientUnits="userSpaceOnUse">%s</linearGradient>' % (gid, ax, ay, bx, by, st_))
            return tag.replace('%sG:%d' % (kind, k), 'url(#%s)' % gid)
        prev = None
        while prev != txt:
            prev = txt
            txt = re.sub(r'<[a-z]+ [^>]*?"([LR])G:(\d+)"[^>]*>', rep, txt, count=0)
        return txt
    def save(self, name):
        self.body = [self.resolve(b) for b in self.body]
        txt = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (self.w, self.h, self.w, self.h))
        if self.defs: txt += '<defs>\n' + '\n'.join(self.defs) + '\n</defs>\n'
        txt += '\n'.join(self.body) + '\n</svg>\n'
        with open(os.path.join(OUT, name + '.svg'), 'w') as f: f.write(txt)

def norm(stops):
    o = []
    for s in stops:
        if len(s) == 2: o.append((s[0], s[1], 1))
        else: o.append(s)
    return o

def A(**k):
    out = []
    for key, v in k.items():
        if v is None: continue
        out.append('%s="%s"' % (key.replace('_', '-'), v))
    return ' '.join(out)

def st(sw):
    return 'stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (OL, sw)

def circle(cx, cy, r, fill, sw=3, stroke=None, extra=''):
    s = st(sw) if sw else ('' if 'stroke=' in extra else 'stroke="none"')
    if stroke: s = s.replace(OL, stroke)
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s %s/>' % (cx, cy, r, fill, s, extra)
def ellipse(cx, cy, rx, ry, fill, sw=3, stroke=None, extra=''):
    s = st(sw) if sw else ('' if 'stroke=' in extra else 'stroke="none"')
    if stroke: s = s.replace(OL, stroke)
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s %s/>' % (cx, cy, rx, ry, fill, s, extra)
def rect(x, y, w, h, fill, rx=0, sw=3, stroke=None, extra=''):
    s = st(sw) if sw else ('' if 'stroke=' in extra else 'stroke="none"')
    if stroke: s = s.replace(OL, stroke)
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s %s/>' % (x, y, w, h, rx, fill, s, extra)
def path(d, fill, sw=3, stroke=None, extra=''):
    s = st(sw) if sw else ('' if 'stroke=' in extra else 'stroke="none"')
    if stroke: s = s.replace(OL, stroke)
    return '<path d="%s" fill="%s" %s %s/>' % (d, fill, s, extra)
def poly(pts, fill, sw=3, stroke=None, extra=''):
    s = st(sw) if sw else ('' if 'stroke=' in extra else 'stroke="none"')
    if stroke: s = s.replace(OL, stroke)
    p = ' '.join('%g,%g' % xy for xy in pts)
    return '<polygon points="%s" fill="%s" %s %s/>' % (p, fill, s, extra)
def line(x1, y1, x2, y2, color, w, extra=''):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round" %s/>' % (x1, y1, x2, y2, color, w, extra)
def limb(x1, y1, x2, y2, color, w=8, ow=3):
    """thick outlined capsule"""
    return line(x1, y1, x2, y2, OL, w + 2 * ow) + line(x1, y1, x2, y2, color, w)
def plimb(d, color, w=8, ow=3):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>' % (d, OL, w + 2 * ow) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>' % (d, color, w))
def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts
def g(inner, tr):
    return '<g transform="%s">%s</g>' % (tr, ''.join(inner) if isinstance(inner, list) else inner)
