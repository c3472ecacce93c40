"""Makes the output name a symbolic link to the listing."""
import os

os.symlink("PROG.LST", "PROG.85S")
