// Game sources.
