"""Makes the output name a symbolic link to the code file."""
import os

os.symlink("PROG.BIN", "PROG.85S")
