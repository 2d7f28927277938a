# Reads UTF-8 lines and writes each in Unicode normalization form KC: the
# script tests compare words with pdftotext's this way (PHP 5.6 has no intl).
import sys
import unicodedata

data = sys.stdin.buffer.read().decode("utf-8", "replace")
sys.stdout.buffer.write("\n".join(unicodedata.normalize("NFKC", line) for line in data.split("\n")).encode("utf-8"))
