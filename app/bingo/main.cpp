// The game's program (placeholder main until the app wiring lands).
int main() { return 0; }
