// Player support.
