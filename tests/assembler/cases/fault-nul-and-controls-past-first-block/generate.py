"""Writes test.trn: a label on CLS, 655 comment lines of 100 bytes, a JP whose line runs across
the end of the reader's first 64 KB block, then, in the second block only, control characters
and NUL bytes: a NUL ends its line's text, and the lines after it are still read whole.
"""
comment = b";" + b"-" * 98 + b"\n"
across = b"        JP START ; across the end of the first block"
with open("test.trn", "wb") as source:
    source.write(b"START   CLS\n")
    source.write(comment * 655)
    source.write(across + b"-" * (99 - len(across)) + b"\n")
    source.write(b"\x01RET\r\n")
    source.write(b"\tJP\tSTART\x00 JP START\n")
    source.write(b"\x00        JP START\n")
    source.write(b"        RET\n")
