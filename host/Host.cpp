// The desktop host services live here.
