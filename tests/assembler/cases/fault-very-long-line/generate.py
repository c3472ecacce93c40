"""Writes test.trn: a line of 100,000 blanks ending in CLS, then RET.

The reader cuts the long line into pieces of 255 bytes: 392 pieces of blanks, then a piece of
40 blanks and CLS, which is line 393; RET is line 394.
"""
with open("test.trn", "wb") as source:
    source.write(b" " * 100000 + b"CLS\n        RET\n")
