"""Writes test.trn, a source of 10 MB: a label on CLS, 41,120 comment lines of 255 bytes
(each one piece for the reader), and a jump back to the label on line 41,122.
"""
comment = b";" + b"-" * 253 + b"\n"
with open("test.trn", "wb") as source:
    source.write(b"START   CLS\n")
    source.write(comment * 41120)
    source.write(b"        JP START\n")
