#!/usr/bin/env python3
# po/page-strings.py PAGE.html OUT.js: the page's texts where xgettext can
# read them. Every text between tags and every attribute value that holds
# Hangul becomes a JavaScript string literal, and the page's scripts are
# copied as they are, each on its line of the page, so the catalogue's
# references name the page's own lines.
import html.parser
import json
import re
import sys

hangul = re.compile('[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]')


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.fragments = []  # (line, JavaScript)
        self.script = False

    def handle_starttag(self, tag, attrs):
        line = self.getpos()[0]
        for _, value in attrs:
            if value and hangul.search(value):
                self.fragments.append((line, json.dumps(value, ensure_ascii=False) + ';'))
        self.script = tag == 'script'

    def handle_endtag(self, tag):
        self.script = False

    def handle_data(self, data):
        line = self.getpos()[0]
        if self.script:
            for i, text in enumerate(data.split('\n')):
                self.fragments.append((line + i, text))
        elif hangul.search(data):
            self.fragments.append((line, json.dumps(data.strip(), ensure_ascii=False) + ';'))


source, out = sys.argv[1], sys.argv[2]
with open(source, encoding='utf-8') as f:
    text = f.read()
page = Page()
page.feed(text)
lines = [''] * (text.count('\n') + 2)
for line, js in page.fragments:
    lines[line - 1] += js
with open(out, 'w', encoding='utf-8') as f:
    f.write('\n'.join(lines))
