// Replaced by the middleware layer.
