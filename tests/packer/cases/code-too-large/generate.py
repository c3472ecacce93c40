"""Writes P.BIN: 65,525 bytes, one too many for a string of type 0 named P."""
with open("P.BIN", "wb") as code:
    code.write(b"\x01" * 65525)
