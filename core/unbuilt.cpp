// Services of the system core that are not built yet: each logs once and returns the
// neutral result its callers expect. (None at present.)
