"""Writes test.trn: a line of 100,000 blanks ending in CLS, then RET.

The reader takes the long line whole: CLS is on line 1, RET on line 2.
"""
with open("test.trn", "wb") as source:
    source.write(b" " * 100000 + b"CLS\n        RET\n")
