"""Writes test.trn: 69,999 empty lines, then END X on line 70,000, past what 16 bits count."""
with open("test.trn", "wb") as source:
    source.write(b"\n" * 69999 + b"        END X\n")
