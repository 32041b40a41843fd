#!/usr/bin/env python3
"""Packs the browser page into one self-contained HTML file: the page (page.html and its
scripts from PAGE_DIR: page_keys.js, page_audio_output.js, page_audio.js, page_status.js,
page_picture.js, page_touch.js, page_test.js, page_show.js, page_bar.js, page_address.js and
page.js, in that order), the program's JavaScript and its WebAssembly, compressed with gzip and
inlined as base64, so that the file plays from disk as well as from a web server, and the
program's icon (a PNG) as its favicon. The same inputs give the same file.

    pack_page.py PAGE_DIR PROGRAM.js PROGRAM.wasm ICON.png OUT.html
"""
import base64
import gzip
import sys


# The page's own scripts that page.js uses, inlined before it.
PAGE_HELPERS = ('page_keys.js', 'page_audio_output.js', 'page_audio.js', 'page_status.js', 'page_picture.js',
                'page_touch.js', 'page_test.js', 'page_show.js', 'page_bar.js', 'page_address.js')


def inline_script(text, name):
    # A script element ends at the first "</script": the inlined code must not hold one.
    if '</script' in text.lower():
        sys.exit(f'pack_page.py: {name} holds "</script" and cannot be inlined')
    return text


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    page_dir, program_js, program_wasm, icon_png, out = sys.argv[1:]
    with open(f'{page_dir}/page.html', encoding='utf-8') as f:
        page = f.read()
    with open(f'{page_dir}/page.js', encoding='utf-8') as f:
        script = f.read()
    helpers = ''
    for name in PAGE_HELPERS:
        with open(f'{page_dir}/{name}', encoding='utf-8') as f:
            helpers += inline_script(f.read(), name)
    with open(program_js, encoding='utf-8') as f:
        program = f.read()
    with open(program_wasm, 'rb') as f:
        wasm = base64.b64encode(gzip.compress(f.read(), compresslevel=9, mtime=0)).decode('ascii')
    if script.count('@PROGRAM_WASM@') != 1:
        sys.exit('pack_page.py: page.js must hold @PROGRAM_WASM@ once')
    script = helpers + inline_script(script, 'page.js').replace('@PROGRAM_WASM@', wasm)
    with open(icon_png, 'rb') as f:
        icon = 'data:image/png;base64,' + base64.b64encode(f.read()).decode('ascii')
    for mark, text in (('@PAGE_ICON@', icon), ('@PAGE_SCRIPT@', script),
                       ('@PROGRAM_SCRIPT@', inline_script(program, program_js))):
        if page.count(mark) != 1:
            sys.exit(f'pack_page.py: page.html must hold {mark} once')
        before, after = page.split(mark)
        page = before + text + after
    with open(out, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main()
