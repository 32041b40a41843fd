# pillow_decode.py PCX OUT: decodes a 256-colour PCX file with Pillow and writes its width and
# height (two 16-bit little-endian numbers), its palette indexes row by row, and its palette
# (768 bytes, 8 bits a component).
import struct
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image:
    image.load()
    # Pillow reads a file whose palette is the identity grey ramp as a greyscale image.
    if image.mode == "L":
        palette = bytes(i for i in range(256) for _ in range(3))
    elif image.mode == "P":
        palette = bytes(image.getpalette("RGB"))
    else:
        sys.exit(f"{sys.argv[1]}: Pillow reads mode {image.mode}, not P or L")
    palette = (palette + bytes(768))[:768]
    with open(sys.argv[2], "wb") as out:
        out.write(struct.pack("<HH", image.width, image.height))
        out.write(image.tobytes())
        out.write(palette)
