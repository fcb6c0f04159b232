"""Runner options every soak launch shares."""

# The runs' uploads go to a loopback port where nothing listens (the discard port): the asset pack's
# address is the players' ranking server, which no check may reach.
NO_RANKING_SERVER = ["--ranking-url", "http://127.0.0.1:9"]
