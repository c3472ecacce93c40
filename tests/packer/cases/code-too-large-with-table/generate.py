"""Writes P.BIN: 65,518 bytes, three too many for a string of type U named P with its table."""
with open("P.BIN", "wb") as code:
    code.write(b"x" * 65518)
