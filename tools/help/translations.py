"""The texts of teach.py in German, French, Spanish, Japanese and Russian:
one table per language from the English text to its translation.
make_help.py --missing lists what a table still lacks."""

DE = {}
FR = {}
ES = {}
JA = {}
RU = {}

TABLES = [None, DE, FR, ES, JA, RU]
