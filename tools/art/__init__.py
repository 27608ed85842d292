"""The game's pictures, drawn as SVG: the drawing library (svg.py) and one module per family of
pictures, each with a pictures() function. `python3 -m tools.art` writes them all into assets/;
`python3 -m tools.art --check` fails on any difference from the committed files (README.md)."""
