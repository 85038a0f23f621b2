"""Generators of Kestrel's committed content, one module a scene or family; tools/make_content.py
runs them all."""
