// The framed windows of the guessing game.
